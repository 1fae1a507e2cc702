#pragma once
// The world node of the undersea band: levels 11-35; level 11 lies in the strip shared with the home base.
//
// On stage: five wave crests roll (neighbours in opposite senses), seventeen pieces of flotsam,
// anemones and wiggle lines drift with the map's parallax, the ship's wheel turns to and fro,
// thirteen seaweed plants sway over the decoration, and the squid at the top of the band lives
// while the undersea pack is unfinished (pulsing star, shaking body, bobbing side legs). Once the
// player's progress has passed the pack (level 36 unlocked) the squid shows its dead pupils and
// stands still, and an invisible button over its star makes it pulse, shake and bob once per tap
// (a tap while the star still pulses does nothing). The squid's state is read at each goOnStage.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldSeaNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldSeaNode> create();

    // The first global level after the undersea pack.
    static constexpr int kFirstLevelAfterPack = 36;
    static constexpr const char* kStarButtonName = "sw_star_button";

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

    // The star button's action: one pulse, one shake and one bob, unless the star still pulses.
    void onSquidTapped();

protected:
    void goOnStage() override;

private:
    void rollWaveCrests();
    void setParallaxDrift();
    void plantSeaweed();
    void wakeSquid();
    void laySquidToRest();
};

}  // namespace zel
