/*
 * Instant actions fire once. The first step after a start calls update(1.0), and later steps do
 * nothing until the action is started again. The concrete actions change the target only when one
 * is set.
 */
#include "fw/ActionInstant.h"

#include "fw/Node.h"

namespace fw {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

// The step length is ignored, and done_ is set before update runs.
void ActionInstant::step(double) {
    if (done_) return;
    done_ = true;
    update(1.0);
}

// Show and Hide reverse into each other.
std::shared_ptr<FiniteTimeAction> Show::reverse() const { return Hide::create(); }
void Show::update(double) {
    if (target_ != nullptr) target_->setVisible(true);
}

std::shared_ptr<FiniteTimeAction> Hide::reverse() const { return Show::create(); }
void Hide::update(double) {
    if (target_ != nullptr) target_->setVisible(false);
}

void ToggleVisibility::update(double) {
    if (target_ != nullptr) target_->setVisible(!target_->isVisible());
}

void RemoveSelf::update(double) {
    if (target_ != nullptr) target_->removeFromParent(cleanup_);
}

void Place::update(double) {
    if (target_ != nullptr) target_->setPosition(position_);
}

}  // namespace fw
