#pragma once
// One band of the world map. The map content stacks nine of them bottom to top and keeps a window
// of three on stage; each world describes itself through the overridable getters below (sheet,
// level positions, band height, overlap with the band below, pack, music, background colour) and
// loads its art when it goes on stage and drops it when it goes off.
//
// Heights and offsets come back in device points (the phone value, times 2.4 on iPad); level
// positions stay in phone points for the map to scale.
//
// Decoration: going on stage builds the world's sprite items (getSpriteItems, in table order) into
// KPWorldSprites and polygon shapes; going off stage removes them all, the sprites it put on the
// parent ("above_everything") and the shape textures it drew included, and drops the sheet.
//
// Status: 0 created (nothing loaded), 1 off stage, 2 on stage; only switchToStatus moves it, and a
// switch to the status already held does nothing. While on stage the world hears the map-scrolled
// notification and reports to its parent (KPWorldParent) when it holds the middle of the screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/Node.h"
#include "platform/ObserverToken.h"
#include "worldart/KPWorldMapItem.h"
#include "worldart/KPWorldSpriteItem.h"

namespace zel {

class KPWorldSprite;

class KPWorldBaseNode : public fw::Node {
public:
    static constexpr float kIPadFactor = 2.4f;
    // Where "above_everything" decoration goes on the parent: over every world and level button.
    static constexpr int kAboveEverythingZ = 50;

    enum Status : int { kStatusCreated = 0, kStatusOffStage = 1, kStatusOnStage = 2 };

    KPWorldBaseNode() = default;
    ~KPWorldBaseNode() override;

    // Status 0 and the completion flag: completed when the player's progress (at most the number of
    // levels) lies in a later pack and this world's end animation is not still due.
    virtual void initWorld();

    void switchToStatus(int status);
    int status() const { return status_; }
    // Starts decoding the world's sheet off the main thread, so a coming goOnStage finds its
    // pixels ready; kept while the hold lives. Null when there is nothing to decode ahead (no
    // sheet, or it is loaded).
    std::shared_ptr<void> prefetchArt() const;
    bool isCompleted() const { return isCompleted_; }
    // Made anew by every goOnStage of a world with a sheet; none before.
    const std::shared_ptr<fw::Node>& containerNode() const { return containerNode_; }

    // ---- What a world says about itself -------------------------------------------------------
    virtual std::optional<std::string> getBatchName() const { return std::nullopt; }
    virtual std::vector<KPWorldSpriteItem> getSpriteItems() const { return {}; }
    virtual std::vector<KPWorldMapItem> getMapItems() const { return {}; }
    virtual float getIdealContentHeight() const { return 0.0f; }
    virtual float offsetFromPreviousWorld() const { return 0.0f; }
    virtual bool shouldRenderAllInBatch() const { return false; }
    virtual std::string getCorrespondingPackName() const;
    // The registry's index of the pack of that name (-1 when none has it).
    int getCorrespondingPackIndex() const;
    virtual std::string getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
    virtual fw::Color3B getBackgroundColor() const { return {0, 0, 0}; }

    // Builds one piece of decoration (a picture sprite or a polygon shape) into the tree.
    void addSpriteWithItem(const KPWorldSpriteItem& item);
    // The decoration node of that uid: first among the container's children (worlds that render
    // all in the container), then the world's children, then anywhere under the world; or none.
    std::shared_ptr<fw::Node> getSpriteByName(const std::string& uid) const;
    // The sprites this world put on its parent, and the texture keys of the shapes it drew.
    const std::vector<std::shared_ptr<KPWorldSprite>>& spritesAddedToParent() const { return spritesAddedToParentArr_; }
    const std::vector<std::string>& shapeTextureNames() const { return shapeTextureNamesArr_; }

    // The level positions with the world node's current y as "offset".
    std::vector<KPYPosAdjustedMapItem> getYPosAdjustedMapItems() const;
    // A layer of the background colour as wide as the screen and as high as the band, at the world
    // node's current position, named "backgroundNode <batch name>".
    virtual std::shared_ptr<fw::Node> createBackgroundNode() const;
    // Plays the world's completion animation and clears the player's completed-pack marker.
    virtual void endOfWorldAnimation();

    void startReceivingNotifications();
    void stopReceivingNotifications();
    bool isReceivingNotifications() const { return scrolledObserver_.isActive(); }
    // Reports to the parent when the middle of the screen lies strictly inside the band (its lower
    // edge taken at the top of the strip shared with the band below).
    virtual void mapScrolled();

protected:
    // Loads the sheet, makes the container and starts hearing scrolls. Overrides call it first.
    virtual void goOnStage();
    // Stops actions, removes the art, drops the sheet and stops hearing scrolls. Overrides call it last.
    virtual void goOffStage();
    // A phone length in device points.
    static float forDevice(float phonePoints);
    // The decoration sprites `prefix`1 to `prefix``count` blink, and each drifts with the scroll by
    // its own 0 to 50 points (one draw per star, in order). Missing ones are passed over.
    void blinkAndDriftStars(const std::string& prefix, int count);
    // The name the background layer gets.
    std::string backgroundNodeName() const;
    // The sprite a picture item starts as (the yeti's body is a node of its own kind).
    virtual std::shared_ptr<KPWorldSprite> makePictureSprite(const KPWorldSpriteItem& item) const;
    // For a world that removed its sprites on the parent itself: nothing left for goOffStage there.
    void forgetSpritesAddedToParent() { spritesAddedToParentArr_.clear(); }

private:
    void addPictureSprite(const KPWorldSpriteItem& item);
    void addShape(const KPWorldSpriteItem& item);
    void removeDecorationOnParent();
    void removeShapeTextures();
    // The band's animations wait while no part of it is within the screen's band margins.
    void holdStillWhileOffScreen(float bandBottomOnScreen);
    // Within a band that shows, each node that moves things every frame (orbits, emitters, swaying
    // plants) waits only while nothing it moves can reach the screen: an orbit is judged by its body
    // anywhere on its ellipse, an emitter by where its particles can go, and anything an orbit
    // carries along (a moon's orbit on its planet) by every place it is carried to.
    static void holdFrameDrivenNodesOffScreen(fw::Node& band);

    std::vector<std::shared_ptr<KPWorldSprite>> spritesAddedToParentArr_;
    std::vector<std::string> shapeTextureNamesArr_;
    int missingPictures_ = 0;  // pictures of the last build that were found nowhere
    int status_ = kStatusCreated;
    bool isCompleted_ = false;
    std::shared_ptr<fw::Node> containerNode_;
    plat::ObserverToken scrolledObserver_;
};

}  // namespace zel
