#pragma once
// One beam of a penrose figure: through a mask of the penrose base shape, a conveyor of four
// coloured segments slides one step S along the beam every 3 s (a 2 s move eased in and out at
// rate 2, then a 1 s wait), the arriving segment's extra shape swinging in; after three steps the
// conveyor jumps back home, where the fourth segment (the first one's colour) hands over to the
// first. One cycle is 9 s.
//
// The side id picks the phase: 1 starts home at step 1, 2 one step on at step 2, any other id two
// steps on at step 3, so the three beams of a figure run 3 s apart.
//
// Lengths are phone points (2.4 times on an iPad): S = (13.5395, -23.3296), home H = (13.5395, 0).
// The cycle's calls hold the conveyor and the segments weakly.
#include <array>
#include <memory>
#include <vector>

#include "fw/Action.h"
#include "fw/Node.h"

namespace fw {
class ClippingNode;
}

namespace zel {

class KPPenroseSingleSideCompositeNode;

class KPPenroseBeamNode : public fw::Node {
public:
    static constexpr fw::Vec2 kStep{13.5395f, -23.3296f};
    static constexpr fw::Vec2 kHome{13.5395f, 0.0f};
    static constexpr double kMoveSeconds = 2.0;
    static constexpr double kMoveEaseRate = 2.0;
    static constexpr double kWaitSeconds = 1.0;
    static constexpr double kCycleSeconds = 3 * (kMoveSeconds + kWaitSeconds);
    static constexpr float kStencilAlphaThreshold = 0.01f;

    static std::shared_ptr<KPPenroseBeamNode> initPenroseBeamNodeWithStartingSideNid(int sideId);

    // Places the conveyor for the side and starts its endless cycle (sent once, by the initialiser).
    void startAnimationWithSide(int sideId);

    const std::shared_ptr<fw::Node>& sidesContainerNode() const { return sidesContainerNode_; }
    const std::shared_ptr<KPPenroseSingleSideCompositeNode>& composite(int k) const { return composites_.at(k - 1); }
    const std::shared_ptr<fw::ClippingNode>& clipping() const { return clipping_; }

    // The step vector and home position in device points.
    static fw::Vec2 step();
    static fw::Vec2 home();

private:
    void build();
    // The calls and moves of cycle step k (1 to 3), and the jump home.
    void appendStep(int k, std::vector<fw::FiniteTimeActionPtr>& actions) const;
    fw::FiniteTimeActionPtr resetCall() const;

    std::shared_ptr<fw::Node> sidesContainerNode_;
    std::array<std::shared_ptr<KPPenroseSingleSideCompositeNode>, 4> composites_;
    std::shared_ptr<fw::ClippingNode> clipping_;
};

}  // namespace zel
