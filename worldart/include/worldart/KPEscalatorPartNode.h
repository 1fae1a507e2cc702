#pragma once
// A piece of moving staircase of the beyond-two band: the stairs picture seen through the stairs
// mask, its steps gliding one step (22 points, 52.8 on an iPad) every half second and jumping back,
// so a stairs picture whose pattern repeats every step looks like it runs for ever.
//
// Direction codes: 0 steps glide down the part's own frame, 1 up, 2 stand still (the low-end
// form: no action at all); any other code moves as 0. The caller places, turns and flips the part;
// a part whose vertical scale is negated runs the other way on screen.
//
// Retina phones show the standard-resolution iPad art: the part itself is scaled by 0.8333333 and
// its travel grows by the same rate inside, so the steps still cover 22 points on screen.
#include <memory>

#include "fw/Node.h"

namespace fw {
class ClippingNode;
class Sprite;
}  // namespace fw

namespace zel {

class KPEscalatorPartNode : public fw::Node {
public:
    static constexpr int kDirectionDown = 0;
    static constexpr int kDirectionUp = 1;
    static constexpr int kDirectionStill = 2;
    // Phone points of the part's own frame; seconds.
    static constexpr float kStartHeight = 12.5f;
    static constexpr float kTravel = 22.0f;
    static constexpr double kStepSeconds = 0.5;
    static constexpr float kStencilAlphaThreshold = 0.01f;

    static std::shared_ptr<KPEscalatorPartNode> initWithDirection(int direction);

    const std::shared_ptr<fw::Sprite>& stairs() const { return stairs_; }
    const std::shared_ptr<fw::ClippingNode>& clipping() const { return clipping_; }

private:
    void build();
    void startMoving(int direction);

    std::shared_ptr<fw::ClippingNode> clipping_;
    std::shared_ptr<fw::Sprite> stairs_;
};

}  // namespace zel
