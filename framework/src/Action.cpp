/*
 * Starting binds both the current and the original target and clears the step flag; stopping drops
 * only the current target.
 */
#include "fw/Action.h"

namespace fw {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    tookAStep_ = false;
}

void Action::stop() { target_ = nullptr; }

void Action::update(double) {}

std::shared_ptr<FiniteTimeAction> FiniteTimeAction::reverse() const { return cloneFinite(); }

double FiniteTimeAction::secondsUntilChangeAt(double) const { return 0.0; }

}  // namespace fw
