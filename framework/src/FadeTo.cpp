/*
 * FadeTo eases opacity from the value read when the action starts to end_, landing exactly on end_
 * at t = 1. FadeIn and FadeOut set opacity straight from t or 1 − t, and each reverses into the
 * other.
 */
#include "fw/FadeTo.h"

#include "fw/Node.h"

namespace fw {

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(double t) {
    if (target_ != nullptr) target_->setOpacity(t == 1.0 ? end_ : static_cast<float>(start_ + (end_ - start_) * t));
}

std::shared_ptr<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(duration()); }

void FadeIn::update(double t) {
    if (target_ != nullptr) target_->setOpacity(static_cast<float>(t));
}

std::shared_ptr<FiniteTimeAction> FadeOut::reverse() const { return FadeIn::create(duration()); }

void FadeOut::update(double t) {
    if (target_ != nullptr) target_->setOpacity(static_cast<float>(1.0 - t));
}

}  // namespace fw
