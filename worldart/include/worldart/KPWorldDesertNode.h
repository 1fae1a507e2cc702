#pragma once
// The world node of the desert band: levels 86-110. Over its gradient and decoration: a fox that
// nods and swings its tail, cactus arms going up and down, prickly-pear pads swaying, mountains
// and a crack shifting with the scroll, a sandstorm and sleep marks over the fox (both left out on
// a low-end device), and a skull that jumps away when tapped.
#include <memory>

#include "worldart/KPWorldBaseNode.h"

namespace fw {
class ParticleSystem;
}

namespace zel {

class KPWorldDesertNode : public KPWorldBaseNode {
public:
    static constexpr const char* kSkullUid = "dw_skull_1";
    static constexpr const char* kFoxHeadUid = "dw_fox_head_1";
    // Names of what goOnStage adds beside the decoration.
    static constexpr const char* kBottomBlendName = "dw_bottom_blend";
    static constexpr const char* kTopStripName = "dw_top_strip";
    static constexpr const char* kSkullButtonName = "dw_skull_button";

    static std::shared_ptr<KPWorldDesertNode> create();

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

    // The skull jumps away (or back: the ambient toggle alternates) unless it is still moving.
    void onSkullTapped();

    // The emitters of the last goOnStage (none on a low-end device); kept detached once off stage.
    const std::shared_ptr<fw::ParticleSystem>& sandStormParticleSystem() const { return sandStormParticleSystem_; }
    const std::shared_ptr<fw::ParticleSystem>& zzzParticleSystem() const { return zzzParticleSystem_; }

protected:
    void goOnStage() override;
    void goOffStage() override;

private:
    void addBackgroundLayers();
    void animateFox();
    void animateCacti();
    void setUpParallax();
    void addEmitters();
    void addSkullButton();

    std::shared_ptr<fw::ParticleSystem> sandStormParticleSystem_;
    std::shared_ptr<fw::ParticleSystem> zzzParticleSystem_;
};

}  // namespace zel
