#include "fw/Repeat.h"

#include <algorithm>
#include <cmath>

namespace fw {

Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action ? action->duration() * times : 0.0), inner_(std::move(action)), times_(inner_ ? times : 0) {}

std::shared_ptr<Action> Repeat::clone() const {
    auto copy = Repeat::create(inner_ ? inner_->cloneFinite() : nullptr, times_);
    copy->setTag(tag());
    return copy;
}

std::shared_ptr<FiniteTimeAction> Repeat::reverse() const {
    return Repeat::create(inner_ ? inner_->reverse() : nullptr, times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
    completed_ = times_;
    ActionInterval::stop();
}

double Repeat::secondsUntilChangeAt(double elapsed) const {
    if (completed_ >= times_) return kNoChangeDue;
    const double length = inner_->duration();
    if (length <= 0.0) return 0.0;
    const double within = elapsed - static_cast<double>(completed_) * length;
    const double inner = inner_->secondsUntilChangeAt(within);
    // The last round's end is the repeat's own, which whatever drives it answers for.
    return completed_ + 1 == times_ ? inner : std::min(inner, std::max(0.0, length - within));
}

// Rounds that ended by `time` get their final update, one after the other, and the next round starts
// from the target's state at that moment; the round in which `time` falls gets its fraction.
void Repeat::update(double t) {
    if (times_ == 0 || target_ == nullptr) return;
    const double length = inner_->duration();
    const double time = t * duration();
    unsigned reached = times_;
    if (t < 1.0 && length > 0.0) {
        reached = static_cast<unsigned>(std::min<double>(times_, std::floor((time + kActionTimeEpsilon) / length)));
    }
    while (completed_ < reached) {
        inner_->update(1.0);
        if (target_ == nullptr) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) inner_->update((time - completed_ * length) / length);
}

}  // namespace fw
