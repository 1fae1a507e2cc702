#pragma once
// Per-frame work: the director calls update(dt) once a frame. In each update, in this order:
//   1. system updates (the action manager), 2. per-target update callbacks, lower priority first
//   and equal priorities in order of scheduling, 3. timers in order of scheduling.
// Targets are opaque keys (nodes pass themselves) with an optional lifetime guard: once the guard
// has expired the target's entries are skipped and dropped. Work scheduled during an update starts
// in the next update; work removed during an update does not run again.
// A paused target's callbacks wait, and its timers do not count time while paused.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Scheduler {
public:
    using Callback = std::function<void(double dt)>;
    static constexpr unsigned kRepeatForever = UINT_MAX;
    static constexpr int kSystemPriority = INT_MIN;
    // The most a timer's first frame counts: one frame, whatever time passed before it was scheduled.
    static constexpr double kLongestFirstStep = 1.0 / 60.0;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Multiplies every dt passed on (1 = real speed).
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale; }

    // Answers true while a per-frame callback has nothing to move: it then keeps no frames coming.
    using RestQuery = std::function<bool()>;

    // One per-frame callback per target; scheduling again replaces it. With `resting`, the
    // callback still runs in every update, but while `resting` answers true it does not count in
    // secondsUntilDue(): a host may sleep until input, a timer or an action is due.
    void scheduleUpdate(const void* target, std::weak_ptr<const void> lifetime, int priority, bool paused, Callback fn,
                        RestQuery resting = {});
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // fn(dt) fires `times` times (kRepeatForever: until unscheduled): first `delay` seconds from now when
    // delay > 0, otherwise one interval from now, then every `interval` seconds. An interval of 0 fires
    // once per frame. A frame longer than the interval fires the timer once per elapsed interval (dt is
    // then the interval). Scheduling an existing key of the target replaces it.
    void schedule(const void* target, std::weak_ptr<const void> lifetime, const std::string& key, Callback fn,
                  double interval, unsigned times, double delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;

    void unscheduleAllForTarget(const void* target);
    // Everything but the system updates.
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(double dt);
    // Seconds (unscaled, as passed to update) until a per-target update or a timer would run:
    // 0 while any unpaused target update that is not resting, or any every-frame timer, is live;
    // +infinity when nothing waits. System updates are not counted (the action manager answers for itself).
    double secondsUntilDue() const;

private:
    struct UpdateEntry {
        const void* target = nullptr;
        std::weak_ptr<const void> lifetime;
        bool guarded = false;
        int priority = 0;
        bool paused = false;
        bool dead = false;
        Callback fn;
        RestQuery resting;
    };
    struct TimerEntry {
        const void* target = nullptr;
        std::weak_ptr<const void> lifetime;
        bool guarded = false;
        std::string key;
        Callback fn;
        double interval = 0.0;
        unsigned remaining = 0;  // fires left; kRepeatForever = no limit
        double elapsed = 0.0;    // since scheduling, while not paused
        bool stepped = false;    // a frame counted for it: the first counts at most one frame
        double nextFire = 0.0;   // on the elapsed scale
        double lastFire = 0.0;
        bool paused = false;
        bool dead = false;
    };

    static bool expired(const UpdateEntry& e) { return e.guarded && e.lifetime.expired(); }
    static bool expired(const TimerEntry& e) { return e.guarded && e.lifetime.expired(); }
    void insertUpdate(UpdateEntry entry);
    void runTimer(std::size_t index, double dt);
    void sweep();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> pendingTimers_;
    double timeScale_ = 1.0;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace fw
