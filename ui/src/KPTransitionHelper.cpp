/*
 * Slides UI nodes on and off screen along eased paths. Every public method ends in slide(), which
 * may first stop the node's actions and then runs one sequence: a delay, an eased SlideTo move
 * and, if asked, removal from the parent. The on-screen methods stop actions themselves, jump the
 * node just past a screen edge, and pass stop = false so the jump is not lost. Off-screen targets
 * lie just beyond an edge, computed from the node's bounding box times its scale. moveWith picks
 * the duration and easing for each Motion.
 */
#include "ui/KPTransitionHelper.h"

#include <memory>
#include <vector>

#include "fw/Actions.h"
#include "fw/Node.h"
#include "ui/EaseElasticOutKel.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

// A move to a point, or along one axis only, that adds up with other moves running on the node as
// fw::MoveBy does: what moved the node meanwhile shifts its path, so an x slide can run beside a
// y slide. An axis it does not move is left to whatever else moves the node. Alone it lands
// exactly on its target.
class SlideTo : public fw::ActionInterval {
public:
    // Both moves x and y. XOnly and YOnly hand the untouched coordinate back to whatever the node
    // holds at each step.
    enum class Axes { Both, XOnly, YOnly };

    SlideTo(double duration, fw::Vec2 end, Axes axes) : fw::ActionInterval(duration), end_(end), axes_(axes) {}
    std::shared_ptr<fw::Action> clone() const override { return std::make_shared<SlideTo>(*this); }

    // The start is captured when the action starts, not when it is built, so after a DelayTime the
    // path begins wherever the node then is.
    void startWithTarget(fw::Node* target) override {
        fw::ActionInterval::startWithTarget(target);
        start_ = previous_ = target->position();
        shift_ = {};
    }

    void update(double t) override {
        fw::Node* node = target();
        if (node == nullptr) return;
        const fw::Vec2 now = node->position();
        // Gathers movement made by other actions since the last step. If something moved the node
        // +5 in x between frames, shift_.x grows by 5 and this path stays offset by 5 from then
        // on.
        shift_ += now - previous_;
        // At t == 1 it uses end_ directly, so rounding in the interpolation cannot leave the node
        // short of its target.
        const fw::Vec2 own = t == 1.0 ? end_ : start_ + (end_ - start_) * static_cast<float>(t);
        fw::Vec2 next = own + shift_;
        // Overwriting the unmoved axis with the node's live value means shift_ on that axis never
        // feeds back into the position.
        if (axes_ == Axes::YOnly) next.x = now.x;
        if (axes_ == Axes::XOnly) next.y = now.y;
        node->setPosition(next);
        // Records what this action set, so the next step's difference counts only other actions'
        // movement.
        previous_ = next;
    }

private:
    fw::Vec2 end_;
    SlideTo::Axes axes_;
    fw::Vec2 start_;
    fw::Vec2 previous_;
    fw::Vec2 shift_;
};

using Axes = SlideTo::Axes;

// Elastic wraps the move in EaseElasticOutKel over kElasticDuration. Gentle and Exit ease out at
// kEaseRate, and ExitEaseIn eases in over the exit duration.
enum class Motion { Elastic, Gentle, Exit, ExitEaseIn };

fw::ActionIntervalPtr moveWith(Motion motion, fw::Vec2 target, Axes axes) {
    switch (motion) {
        case Motion::Elastic:
            return EaseElasticOutKel::create(std::make_shared<SlideTo>(KPTransitionHelper::kElasticDuration, target, axes));
        case Motion::Gentle:
            return fw::EaseOut::create(std::make_shared<SlideTo>(KPTransitionHelper::kGentleDuration, target, axes),
                                       KPTransitionHelper::kEaseRate);
        case Motion::Exit:
            return fw::EaseOut::create(std::make_shared<SlideTo>(KPTransitionHelper::kExitDuration, target, axes),
                                       KPTransitionHelper::kEaseRate);
        case Motion::ExitEaseIn:
            return fw::EaseIn::create(std::make_shared<SlideTo>(KPTransitionHelper::kExitDuration, target, axes),
                                      KPTransitionHelper::kEaseRate);
    }
    // Reached only for a Motion value outside the four enumerators.
    return nullptr;
}

// Delay, move and, when asked, removal: the one sequence every slide runs. Answers it.
std::shared_ptr<fw::Action> slide(fw::Node& node, fw::Vec2 target, Axes axes, double delay, Motion motion,
                                  bool remove = false, bool stop = true) {
    // Callers that reposition the node first pass false, having already stopped its actions before
    // the jump.
    if (stop) node.stopAllActions();
    std::vector<fw::FiniteTimeActionPtr> steps{fw::DelayTime::create(delay), moveWith(motion, target, axes)};
    if (remove) {
        // The lambda holds only a weak pointer, so the pending sequence does not keep the node
        // alive. If the node is not owned by a shared_ptr, the weak pointer is empty and removal
        // is skipped.
        std::weak_ptr<fw::Node> weak = node.weak_from_this();
        steps.push_back(fw::CallFunc::create([weak] {
            if (const auto alive = weak.lock()) alive->removeFromParent(true);
        }));
    }
    // Returns the running action so callers such as transitionNodeToXPosition can keep or stop it.
    return node.runAction(fw::Sequence::create(std::move(steps)));
}

float boxWidth(const fw::Node& node) { return node.boundingBox().size.width; }
float boxHeight(const fw::Node& node) { return node.boundingBox().size.height; }

// At scale 1 the plain screen centre is used; otherwise the centre is computed with the node
// passed in.
float centredX(const fw::Node& node) {
    return node.scale() == 1.0f ? KPPositionHelper::getCenterPoint().x
                                : KPPositionHelper::getCenterPointWithObject(node).x;
}

}  // namespace

std::shared_ptr<fw::Action> KPTransitionHelper::transitionOnScreenFromLeft(fw::Node& node, float x, float delay) {
    node.stopAllActions();
    // The node is reset only if it sits right of x = 0; one already at or left of 0 starts from
    // where it is. With width 100 and scale 2 it jumps to x = -200.
    if (node.positionX() > 0.0f) node.setPositionX(-(boxWidth(node) * node.scale()));
    return slide(node, {x, node.positionY()}, Axes::XOnly, delay, Motion::Elastic, false, false);
}

void KPTransitionHelper::transitionOnScreenFromLeft(fw::Node& node) {
    transitionOnScreenFromLeft(node, centredX(node), 0.0f);
}

void KPTransitionHelper::transitionOnScreenFromRight(fw::Node& node, float x, float delay) {
    node.stopAllActions();
    // Unlike the left entry, the node always jumps to screen width plus its scaled width, wherever
    // it was.
    node.setPositionX(KPPositionHelper::getScreenWidth() + boxWidth(node) * node.scale());
    slide(node, {x, node.positionY()}, Axes::XOnly, delay, Motion::Elastic, false, false);
}

void KPTransitionHelper::transitionOnScreenFromRight(fw::Node& node) {
    transitionOnScreenFromRight(node, centredX(node), 0.0f);
}

void KPTransitionHelper::transitionOnScreenFromTop(fw::Node& node, float y, float delay, bool nonBouncy) {
    node.stopAllActions();
    // Uses contentSize height here, while the bottom entry uses the bounding-box height.
    node.setPositionY(KPPositionHelper::getScreenHeight() + node.contentSize().height * node.scale());
    slide(node, {node.positionX(), y}, Axes::YOnly, delay, nonBouncy ? Motion::Gentle : Motion::Elastic, false, false);
}

void KPTransitionHelper::transitionOnScreenFromBottom(fw::Node& node, float y, float delay, bool nonBouncy) {
    node.stopAllActions();
    node.setPositionY(-(boxHeight(node) * node.scale()));
    slide(node, {node.positionX(), y}, Axes::YOnly, delay, nonBouncy ? Motion::Gentle : Motion::Elastic, false, false);
}

void KPTransitionHelper::transitionOffScreenTop(fw::Node& node, float delay, bool remove) {
    // The target is one scaled height above the top edge, keeping x.
    const fw::Vec2 target{node.positionX(), KPPositionHelper::getScreenHeight() + boxHeight(node) * node.scale()};
    slide(node, target, Axes::YOnly, delay, Motion::Exit, remove);
}

void KPTransitionHelper::transitionOffScreenBottom(fw::Node& node, float delay) {
    // Goes 20 points further below the scaled height, and this variant never removes the node.
    slide(node, {node.positionX(), -20.0f - boxHeight(node) * node.scale()}, Axes::YOnly, delay, Motion::ExitEaseIn);
}

void KPTransitionHelper::transitionOffScreenLeft(fw::Node& node, float delay, bool remove) {
    const double s = node.scale();
    // For content width 100, scale 2 and bounding width 200, x = 100 × 1 / 2 - 200 × 2 - 2 = 50 -
    // 400 - 2 = -352.
    const double x = node.contentSize().width * (s - 1.0) / 2.0 - boxWidth(node) * s - 2.0;
    slide(node, {static_cast<float>(x), node.positionY()}, Axes::XOnly, delay, Motion::Exit, remove);
}

void KPTransitionHelper::transitionOffScreenRight(fw::Node& node, bool remove) {
    const fw::Vec2 target{KPPositionHelper::getScreenWidth() + boxWidth(node) * node.scale(), node.positionY()};
    // Has no delay parameter, so it starts at once.
    slide(node, target, Axes::XOnly, 0.0, Motion::Exit, remove);
}

void KPTransitionHelper::transitionNode(fw::Node& node, fw::Vec2 position, float delay) {
    slide(node, position, Axes::Both, delay, Motion::Elastic);
}

std::shared_ptr<fw::Action> KPTransitionHelper::transitionNodeToXPosition(fw::Node& node, float x, float delay,
                                                                           bool stopAllActions) {
    // Passing false for stopAllActions lets this x move run beside other moves, which SlideTo adds
    // together.
    return slide(node, {x, node.positionY()}, Axes::XOnly, delay, Motion::Elastic, false, stopAllActions);
}

void KPTransitionHelper::transitionNodeToYPosition(fw::Node& node, float y, float delay) {
    slide(node, {node.positionX(), y}, Axes::YOnly, delay, Motion::Elastic);
}

}  // namespace zel
