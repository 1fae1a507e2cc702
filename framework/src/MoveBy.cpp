/*
 * MoveBy shifts its target by delta_ relative to wherever the target is, folding in any movement
 * from elsewhere between updates. MoveTo interpolates from the starting position to a fixed end_,
 * landing exactly on end_ at t = 1.
 */
#include "fw/MoveBy.h"

#include "fw/Node.h"

namespace fw {
namespace {
Vec2 lerp(Vec2 from, Vec2 delta, double t) {
    return {static_cast<float>(from.x + delta.x * t), static_cast<float>(from.y + delta.y * t)};
}
}  // namespace

std::shared_ptr<FiniteTimeAction> MoveBy::reverse() const { return MoveBy::create(duration(), -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->position();
}

void MoveBy::update(double t) {
    if (target_ == nullptr) return;
    // Whatever moved the target since our last update shifts our path too.
    start_ += target_->position() - previous_;
    const Vec2 next = lerp(start_, delta_, t);
    target_->setPosition(next);
    previous_ = next;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(double t) {
    if (target_ == nullptr) return;
    target_->setPosition(t == 1.0 ? end_ : lerp(start_, end_ - start_, t));
}

}  // namespace fw
