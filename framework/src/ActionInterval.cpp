/*
 * Interval actions add up stepped seconds, turn the total into a progress fraction from 0 to 1 and
 * pass it to update. The step that reaches 1 marks the action done, and later steps do nothing.
 */
#include "fw/ActionInterval.h"

namespace fw {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double ActionInterval::fractionAt(double elapsed) const {
    const double d = duration();
    // This is checked before the division, so a zero duration gives 1 at once. An elapsed time
    // within epsilon of the end also counts as finished.
    if (elapsed + kActionTimeEpsilon >= d) return 1.0;
    if (elapsed <= 0.0) return 0.0;
    return elapsed / d;
}

double ActionInterval::secondsUntilChange() const { return done_ ? 0.0 : secondsUntilChangeAt(elapsed_); }

void ActionInterval::step(double dt) {
    if (done_) return;
    elapsed_ += dt;
    const double t = fractionAt(elapsed_);
    if (t >= 1.0) done_ = true;
    update(t);
}

}  // namespace fw
