#include "fw/Sequence.h"

#include <algorithm>

namespace fw {
namespace {
std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}
}  // namespace

Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions) : ActionInterval(0.0), actions_(withoutNulls(std::move(actions))) {
    double total = 0.0;
    startTimes_.reserve(actions_.size());
    for (const auto& action : actions_) {
        startTimes_.push_back(total);
        total += action->duration();
    }
    setDuration(total);
}

std::shared_ptr<Action> Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (const auto& action : actions_) copies.push_back(action->cloneFinite());
    auto copy = Sequence::create(std::move(copies));
    copy->setTag(tag());
    return copy;
}

std::shared_ptr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<FiniteTimeActionPtr> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) reversed.push_back((*it)->reverse());
    return Sequence::create(std::move(reversed));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

double Sequence::secondsUntilChangeAt(double elapsed) const {
    if (current_ >= actions_.size() || !currentStarted_) return 0.0;
    const FiniteTimeAction& action = *actions_[current_];
    const double within = elapsed - startTimes_[current_];
    const double left = std::max(0.0, action.duration() - within);
    return std::min(action.secondsUntilChangeAt(within), left);
}

// Walks forward from the current action: every action whose end lies at or before `time` gets its
// final update and stops; the action in which `time` falls gets its fraction. A callback that stops
// the sequence (target gone) ends the walk at once. The final update is exactly 1; an eased fraction
// beyond 1 (an elastic or back overshoot) carries the last action beyond its end without ending it.
void Sequence::update(double t) {
    const double time = t * duration();
    const bool atEnd = t == 1.0;
    while (target_ != nullptr && current_ < actions_.size()) {
        const auto action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double start = startTimes_[current_];
        const double length = action->duration();
        const bool last = current_ + 1 == actions_.size();
        const bool overshoot = last && t > 1.0 && length > 0.0;
        if (atEnd || (!overshoot && time + kActionTimeEpsilon >= start + length)) {
            action->update(1.0);
            if (target_ == nullptr || !currentStarted_) return;
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // Frame steps can sum to a hair below the start time of the action that has just begun.
        action->update(std::max(0.0, (time - start) / length));
        return;
    }
}

}  // namespace fw
