#pragma once
// The process clock: dates. Every "date" in the program is a double: seconds since the Unix epoch.
// Game code reads dates only through processClock() so tests and the headless backend can
// install a VirtualClock and drive time by hand. Durations of play (delayed calls, timers,
// actions) run on the game clock instead (GameClock.h): a date may jump, play time may not.
#include <memory>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual double now() const = 0;
};

// Wall-clock time of the operating system.
class SystemClock final : public Clock {
public:
    double now() const override;
};

// Time that moves only when told to; starts at the given date.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0.0) : now_(start) {}
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void setNow(double date) { now_ = date; }

private:
    double now_;
};

// The clock the whole process uses (a SystemClock until another one is installed).
Clock& processClock();
// Installs a clock for the whole process; nullptr restores the system clock.
void setProcessClock(std::shared_ptr<Clock> clock);
// Shorthand for processClock().now().
double now();

} // namespace plat
