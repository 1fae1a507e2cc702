#pragma once
// The world node of the beyond-two band: levels 161-185.
//
// Going on stage it lays a gradient under the lowest 550 points, builds its 84 pieces of
// decoration and brings them to life: blinking stars with parallax, five escalators, ripples in
// both black holes, curious ladders, blinking lamps, parallax shapes, two part-circles turning
// about a point beside them, two pulsing circles and two animated penrose figures. On a low-end
// device the stars, ladders, lamps, circles and shapes keep still, the escalators stand and the two
// static triangle pictures stay in place of the figures; the gradient, the ripples and the turning
// part-circles remain everywhere. Every visit builds all of it afresh (new particle systems, new
// random star offsets and lamp periods).
#include <memory>

#include "worldart/KPWorldBaseNode.h"

namespace fw {
class ParticleSystem;
}

namespace zel {

class KPWorldBeyondTwoNode : public KPWorldBaseNode {
public:
    static constexpr int kStarCount = 28;
    static constexpr int kEscalatorCount = 5;
    // Above every other piece of the container (escalators and figures sit at 0).
    static constexpr int kFrontLinesZ = 8;

    static std::shared_ptr<KPWorldBeyondTwoNode> create();

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

    // The black holes' systems of the latest visit (kept, removed, until the next one).
    const std::shared_ptr<fw::ParticleSystem>& rippleParticleSystem1() const { return rippleParticleSystem1_; }
    const std::shared_ptr<fw::ParticleSystem>& rippleParticleSystem2() const { return rippleParticleSystem2_; }

protected:
    void goOnStage() override;

private:
    void addGradient();
    void animateStars();
    void addEscalators();
    void bringLinesToFront();
    void addRipples();
    void animateLaddersAndLamps();
    void setParallaxShapes();
    void turnPartCircles();
    void pulseCircles();
    void replaceTrianglesByFigures();
    std::shared_ptr<fw::ParticleSystem> rippleInside(const std::string& blackHoleUid,
                                                     const std::string& definitionFile);

    std::shared_ptr<fw::ParticleSystem> rippleParticleSystem1_;
    std::shared_ptr<fw::ParticleSystem> rippleParticleSystem2_;
};

}  // namespace zel
