/*
 * Scale actions: ScaleTo interpolates both axes from the target's scale at start to fixed end
 * values. ScaleBy reuses it by setting those ends to the start times its factors.
 */
#include "fw/ScaleTo.h"

#include "fw/Node.h"

namespace fw {

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(double t) {
    if (target_ == nullptr) return;
    // At t of 1 the end values are set exactly, with no interpolation rounding.
    if (t == 1.0) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(static_cast<float>(startX_ + (endX_ - startX_) * t), static_cast<float>(startY_ + (endY_ - startY_) * t));
}

std::shared_ptr<FiniteTimeAction> ScaleBy::reverse() const {
    return ScaleBy::create(duration(), factorX_ != 0.0f ? 1.0f / factorX_ : 0.0f, factorY_ != 0.0f ? 1.0f / factorY_ : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

}  // namespace fw
