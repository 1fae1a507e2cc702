#include "platform/Timer.h"

#include "platform/RunLoop.h"

namespace plat {

Timer::Timer(RunLoop* loop, double interval, bool repeats, double fireDate, Callback callback)
    : loop_(loop), interval_(interval), repeats_(repeats), fireDate_(fireDate), callback_(std::move(callback)) {}

Timer::~Timer() = default;

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    if (loop_) loop_->removeTimerEntry(entryId_);
    loop_ = nullptr;
    // The callback's captures are released now, unless it is running: then after it returns.
    if (!firing_) callback_ = nullptr;
}

void Timer::fire() {
    firing_ = true;
    // Keep a copy alive: the callback may drop the last outside reference to this timer's owner.
    auto callback = callback_;
    if (callback) callback(*this);
    firing_ = false;
    if (!valid_) callback_ = nullptr;
}

} // namespace plat
