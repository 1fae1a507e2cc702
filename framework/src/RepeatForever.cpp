/*
 * Runs an interval action over and over. Each step advances the inner action; whenever it
 * finishes, it is stopped, restarted on the same target and given the time that overran its end,
 * so rounds chain without losing time.
 */
#include "fw/RepeatForever.h"

#include <algorithm>

namespace fw {

RepeatForever::RepeatForever(ActionIntervalPtr action) : inner_(std::move(action)) {}

std::shared_ptr<Action> RepeatForever::clone() const {
    auto copy = RepeatForever::create(inner_ ? std::static_pointer_cast<ActionInterval>(inner_->clone()) : nullptr);
    copy->setTag(tag());
    return copy;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && target_ != nullptr) inner_->stop();
    Action::stop();
}

double RepeatForever::secondsUntilChange() const {
    if (!inner_ || target_ == nullptr) return kNoChangeDue;
    if (inner_->duration() <= kActionTimeEpsilon) return 0.0;
    const double left = std::max(0.0, inner_->duration() - inner_->elapsed());
    return std::min(inner_->secondsUntilChange(), left);
}

void RepeatForever::step(double dt) {
    if (!inner_ || target_ == nullptr) return;
    inner_->step(dt);
    while (target_ != nullptr && inner_->isDone()) {
        // Overrun past the round's end: a step of 0.3 s with 0.1 s left carries 0.2 s into the
        // next round.
        const double excess = inner_->elapsed() - inner_->duration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A round of (almost) no length would spin; it runs again next frame.
        if (inner_->duration() <= kActionTimeEpsilon || excess <= 0.0) return;
        inner_->step(excess);
    }
}

}  // namespace fw
