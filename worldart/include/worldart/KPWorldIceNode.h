#pragma once
// The world node of the antarctic band: levels 36-60. On stage it sets its decoration moving with
// the map's scrolling: 22 clouds on the map content that part sideways below a line high on the
// screen, 26 floes that drift, two mountains and a volcano in parallax; it snows while the snow
// emitter stands in the top quarter of the screen, the volcano smokes and the yeti plays. A low-end
// device gets no particles, no clouds, no parallax and a yeti at rest.
//
// Units: points (phone values times 2.4 on an iPad), particles per second.
#include <memory>

#include "worldart/KPWorldBaseNode.h"

namespace fw {
class ParticleSystem;
}

namespace zel {

class KPWorldIceNode : public KPWorldBaseNode {
public:
    static constexpr int kCloudCount = 22;
    static constexpr int kFloeCount = 26;
    // The rate a resumed snow emitter runs at, whatever its definition file says.
    static constexpr double kSnowRate = 31.25;

    static std::shared_ptr<KPWorldIceNode> create();

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;
    // Switches the snow on while its emitter is at or above three quarters of the screen height,
    // off below; only a crossing changes the rate.
    void mapScrolled() override;

    // One cloud's sideways travel at the bottom edge of the screen: two to three screen widths, to
    // either side with even odds; never quite three.
    static float getRandYPos();
    // The floe of that number (1-26) as its uid names it.
    static std::string floeName(int number);
    // The clouds' uids in the order they are set moving.
    static std::vector<std::string> cloudNames();

    // Kept after going off stage (stopped and detached) until the next build replaces them.
    const std::shared_ptr<fw::ParticleSystem>& snowParticleSystem() const { return snowParticleSystem_; }
    const std::shared_ptr<fw::ParticleSystem>& volcanoSmokeParticleSystem() const { return volcanoSmokeParticleSystem_; }

protected:
    void goOnStage() override;
    void goOffStage() override;

private:
    void startClouds();
    void startFloes();
    void startLandforms();
    void startSnow();
    void startVolcanoSmoke();
    void removeClouds();
    void startYeti();
    void stopYeti();

    std::shared_ptr<fw::ParticleSystem> snowParticleSystem_;
    std::shared_ptr<fw::ParticleSystem> volcanoSmokeParticleSystem_;
};

}  // namespace zel
