#pragma once
// The world node of the beyond band: levels 136-160; the last lies above the band's top.
//
// On stage it paints five stacked flat and gradient layers under its decoration and keeps a stream
// of small abstract animations going: every 0.5 s one spawn kind, chosen at random, takes one of
// 13 fixed slots of the band (the free one highest on the band), plays there and frees the slot at
// its end. Some kinds drop extras at their centre (orbiting arcs, a dial line circle) that take no
// slot and end themselves. The ticks run on the band's own scheduler, so they wait with its pieces
// while the band is held still out of view. Going off stage ends the loop and every piece; the
// next visit starts with all slots free.
//
// Slot points are phone points, 2.4 times on iPad when a piece is placed.
#include <cstdint>
#include <functional>
#include <optional>

#include "fw/Geometry.h"
#include "worldart/KPWorldBaseNode.h"

namespace fw {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace fw

namespace zel {

class KPWorldBeyondNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldBeyondNode> create();

    // The exclusion that excludes no colour.
    static constexpr int kExcludeNoColor = 999;

    // One of the band's three primitive shapes (filled circle, triangle, square) at scale 1, the
    // triangle anchored at its centroid; one draw picks it.
    static std::shared_ptr<fw::Sprite> getARandomShape();
    // The same choice, each shape at its own small scale (circle 0.5, triangle 0.3, square 0.4).
    static std::shared_ptr<fw::Sprite> getARandomPrimitiveShape();
    // Colours the node with one of the band's four colours, drawing again while the draw equals
    // excludeColor, and answers the colour's index. Pass one call's answer to the next as its
    // exclusion to get two different colours; kExcludeNoColor excludes nothing.
    static int tintARandomColor(fw::Node& node, int excludeColor);

    // One of the 13 places where a spawn kind plays.
    struct Slot {
        float xpos;  // phone points
        float ypos;
        bool isTaken;
        std::string uid;  // "1" (lowest on the band) to "13"
    };
    static constexpr double kSpawnInterval = 0.5;

    // Starts one spawn kind and schedules the next tick kSpawnInterval later.
    void performOneAnimation();
    // A next tick is scheduled (on stage, until it goes off).
    bool isSpawning() const;
    // Takes the free slot last in the list (highest on the band) and answers a copy of it, or
    // nothing when all are taken.
    std::optional<Slot> getAnAvailableLocationForAnimation();
    // Frees every slot of that uid; an unknown uid changes nothing.
    void releaseALocationSpotByUid(const std::string& uid);
    const std::vector<Slot>& animationLocations() const { return animationLocations_; }

    // ---- The spawn kinds: each takes a slot (or does nothing) and frees it when it ends ------
    void spawnADancingPrimitive();
    void spawnAStar();
    void spawnASwirl();
    void spawnAFightingPair();
    void spawnABigAndSmall();
    void spawnATearDropGroup();
    void spawnACollideAndBreak();
    // ---- Extras, taking no slot ------------------------------------------------------------------
    // An arc that fades in after `delay`, circles `point` by `angle` degrees over `duration` and
    // fades out and leaves (all in seconds).
    void spawnAPartCircleAt(fw::Vec2 point, float scale, float duration, float angle, float delay);
    void spawnARandomPartCircleAt(fw::Vec2 point);
    // A random dial line circle that turns at the point for 9 to 14 s and then leaves.
    void spawnADialLineCircleAt(fw::Vec2 point);

    // A random point inside the band (device points).
    fw::Vec2 getARandomPosInWorld() const;
    // Thirteen wiggle places along the band's edges (phone points); no art uses them.
    std::vector<KPWorldSpriteItem> getWiggleItems() const;

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

protected:
    void goOnStage() override;
    void goOffStage() override;

private:
    void addBackgroundLayers();
    void scheduleNextAnimation();
    // A slot's point in device points.
    static fw::Vec2 pointOf(const Slot& slot);
    // The frame every slot kind shares: the piece at the slot's point runs `steps` and then ends
    // (`end`) and frees the slot; it is added to the world after its actions are set.
    void playInSlot(const Slot& slot, const std::shared_ptr<fw::Node>& piece,
                    std::vector<std::shared_ptr<fw::FiniteTimeAction>> steps,
                    std::function<void(fw::Node&)> end);
    // A tinted sprite of the world's sheet at scale 0.01, the start of the sprite kinds.
    static std::shared_ptr<fw::Sprite> tintedSeed(const std::string& frame);

    std::vector<Slot> animationLocations_;
    // Bumped by goOffStage: a step left from an earlier stage visit does nothing.
    std::uint64_t stageGeneration_ = 0;
};

}  // namespace zel
