#include "sdl/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace sdl {

FramePacer::FramePacer(double interval) : interval_(interval) {}

void FramePacer::restart(double now) {
    nextFrame_ = now;
    previousFrame_ = now - interval_;
    idle_ = false;
    endsIdleSleep_ = false;
}

void FramePacer::wake() {
    if (!idle_) return;
    nextFrame_ = std::min(nextFrame_, previousFrame_ + interval_);
    idle_ = false;
}

double FramePacer::secondsUntilFrame(double now) const { return std::max(0.0, nextFrame_ - now); }

double FramePacer::beginFrame(double now) {
    const double passed = std::max(0.0, now - previousFrame_);
    // Nothing moved during an idle sleep and nothing was due before its end: the frame that ends it
    // covers the time slept, so what comes due after it (a timer on the game clock) is on time.
    const double longest = endsIdleSleep_ ? idleFor_ + kLongestStep : kLongestStep;
    intervalsCovered_ = endsIdleSleep_ ? static_cast<std::uint64_t>(std::max(1.0, std::round(passed / interval_))) : 1u;
    // More than an interval late (a stall, a slow frame, the end of a sleep): the frames after this
    // one are paced from it, never run back to back to make up for the lost ones.
    if (now - nextFrame_ > interval_) nextFrame_ = now;
    nextFrame_ += interval_;
    previousFrame_ = now;
    idle_ = false;
    endsIdleSleep_ = false;
    return std::min(passed, longest);
}

void FramePacer::endFrame(double quiet, bool mayIdle) {
    // Quiet past the next frame's time: that frame would change nothing (an animation between its
    // pictures), so the next one comes when something is due.
    if (!mayIdle || !(quiet > interval_)) return;
    nextFrame_ = previousFrame_ + quiet;
    idle_ = true;
    endsIdleSleep_ = true;
    idleFor_ = quiet;
    ++idleSleeps_;
}

}  // namespace sdl
