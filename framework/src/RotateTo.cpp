/*
 * Rotation actions: RotateTo turns the shorter way to an absolute angle, and RotateBy adds a fixed
 * delta to the rotation it started from.
 */
#include "fw/RotateTo.h"

#include <cmath>

#include "fw/Node.h"

namespace fw {

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->rotation(), 360.0f);
    diff_ = end_ - start_;
    // Wraps the difference into -180..180 so the turn takes the short way: from 350 to 10, the raw
    // difference -340 becomes 20.
    if (diff_ > 180.0f) diff_ -= 360.0f;
    if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(double t) {
    if (target_ != nullptr) target_->setRotation(static_cast<float>(start_ + diff_ * t));
}

std::shared_ptr<FiniteTimeAction> RotateBy::reverse() const { return RotateBy::create(duration(), -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(double t) {
    if (target_ != nullptr) target_->setRotation(static_cast<float>(start_ + delta_ * t));
}

}  // namespace fw
