#pragma once
// A one-shot or repeating timer on a RunLoop (see RunLoop::scheduleTimer).
// The run loop keeps a valid timer alive; invalidate() removes it and releases its callback.
#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

class RunLoop;

class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Stops the timer for good. Safe to call from inside its own callback and more than once.
    void invalidate();
    bool isValid() const { return valid_; }
    bool repeats() const { return repeats_; }
    // Seconds between fires (as scheduled).
    double interval() const { return interval_; }
    // The game-clock time of the next fire (of the last one once the timer is no longer valid).
    double fireDate() const { return fireDate_; }

private:
    friend class RunLoop;
    Timer(RunLoop* loop, double interval, bool repeats, double fireDate, Callback callback);
    void fire();

    RunLoop* loop_;
    std::uint64_t entryId_ = 0;
    double interval_;
    bool repeats_;
    double fireDate_;
    bool valid_ = true;
    bool firing_ = false;
    Callback callback_;
};

} // namespace plat
