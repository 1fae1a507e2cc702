/*
 * Runs several finite-time actions side by side on one target, for as long as the longest of them.
 * The constructor drops null actions and takes the longest duration. startWithTarget starts every
 * child and sizes finished_ to one flag per child, so it must come before update. update drives
 * each unfinished child with the spawn's elapsed time scaled to that child's own length, and stop
 * stops only the children that have not finished yet.
 */
#include "fw/Spawn.h"

#include <algorithm>

namespace fw {

Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions) : ActionInterval(0.0), actions_(std::move(actions)) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
    double longest = 0.0;
    // With no actions the duration stays 0.
    for (const auto& action : actions_) longest = std::max(longest, action->duration());
    setDuration(longest);
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (const auto& action : actions_) copies.push_back(action->cloneFinite());
    auto copy = Spawn::create(std::move(copies));
    copy->setTag(tag());
    return copy;
}

std::shared_ptr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<FiniteTimeActionPtr> reversed;
    for (const auto& action : actions_) reversed.push_back(action->reverse());
    return Spawn::create(std::move(reversed));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

double Spawn::secondsUntilChangeAt(double elapsed) const {
    double soonest = kNoChangeDue;
    // Only unfinished children count; with none left the answer is kNoChangeDue.
    for (std::size_t i = 0; i < actions_.size() && i < finished_.size(); ++i) {
        if (!finished_[i]) soonest = std::min(soonest, actions_[i]->secondsUntilChangeAt(elapsed));
    }
    return soonest;
}

// The final update is exactly 1. An eased fraction beyond 1 (the overshoot of an elastic or back
// ease) is no end: the actions as long as the spawn get it as it is, and finish at the final update.
void Spawn::update(double t) {
    const double time = t * duration();
    const bool final = t == 1.0;
    for (std::size_t i = 0; i < actions_.size() && target_ != nullptr; ++i) {
        if (finished_[i]) continue;
        const auto action = actions_[i];
        const double length = action->duration();
        // Example: a 2 s spawn with a 1 s child at t = 0.3 gives time 0.6, so the child gets 0.6;
        // at t = 0.6 time is 1.2, past its end, so it gets 1 and stops. A zero-length child ends
        // on its first update, which keeps the division below from dividing by zero.
        const bool ends = final || length <= 0.0 || (t < 1.0 && time + kActionTimeEpsilon >= length);
        action->update(ends ? 1.0 : time / length);
        // A callback that stopped the spawn cleared the target, so the spawn returns without
        // marking or stopping this child.
        if (target_ == nullptr) return;
        if (ends) {
            finished_[i] = true;
            action->stop();
        }
    }
}

}  // namespace fw
