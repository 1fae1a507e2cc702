#include "fw/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "fw/Action.h"

namespace fw {
namespace {
// An empty weak_ptr means "no guard"; a weak_ptr that already expired cannot guard anything either.
bool isGuard(const std::weak_ptr<const void>& lifetime) { return !lifetime.expired(); }
}  // namespace

void Scheduler::insertUpdate(UpdateEntry entry) {
    const auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                                     [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, std::weak_ptr<const void> lifetime, int priority, bool paused, Callback fn,
                               RestQuery resting) {
    unscheduleUpdate(target);
    UpdateEntry entry;
    entry.target = target;
    entry.guarded = isGuard(lifetime);
    entry.lifetime = std::move(lifetime);
    entry.priority = priority;
    entry.paused = paused;
    entry.fn = std::move(fn);
    entry.resting = std::move(resting);
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto drop = [&](std::vector<UpdateEntry>& list) {
        for (auto& e : list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                needsSweep_ = true;
            }
        }
    };
    drop(updates_);
    drop(pendingUpdates_);
    if (!updating_) sweep();
}

// The queries skip entries whose guard has expired: a target is only an address, and a new object
// given a freed target's address must start with nothing scheduled.
bool Scheduler::hasUpdate(const void* target) const {
    auto has = [&](const std::vector<UpdateEntry>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const UpdateEntry& e) { return e.target == target && !e.dead && !expired(e); });
    };
    return has(updates_) || has(pendingUpdates_);
}

void Scheduler::schedule(const void* target, std::weak_ptr<const void> lifetime, const std::string& key, Callback fn,
                         double interval, unsigned times, double delay, bool paused) {
    unschedule(target, key);
    if (times == 0) return;
    TimerEntry entry;
    entry.target = target;
    entry.guarded = isGuard(lifetime);
    entry.lifetime = std::move(lifetime);
    entry.key = key;
    entry.fn = std::move(fn);
    entry.interval = std::max(0.0, interval);
    entry.remaining = times;
    entry.nextFire = delay > 0.0 ? delay : entry.interval;
    entry.paused = paused;
    // Scheduled by a frame's update: it began at that frame's time, and the next frame's whole step
    // counts, however long the window sleeps before it.
    entry.stepped = updating_;
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(entry));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto drop = [&](std::vector<TimerEntry>& list) {
        for (auto& e : list) {
            if (e.target == target && e.key == key && !e.dead) {
                e.dead = true;
                needsSweep_ = true;
            }
        }
    };
    drop(timers_);
    drop(pendingTimers_);
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    auto has = [&](const std::vector<TimerEntry>& list) {
        return std::any_of(list.begin(), list.end(), [&](const TimerEntry& e) {
            return e.target == target && e.key == key && !e.dead && !expired(e);
        });
    };
    return has(timers_) || has(pendingTimers_);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto dropUpdates = [&](std::vector<UpdateEntry>& list) {
        for (auto& e : list) {
            if (e.target == target) e.dead = true;
        }
    };
    auto dropTimers = [&](std::vector<TimerEntry>& list) {
        for (auto& e : list) {
            if (e.target == target) e.dead = true;
        }
    };
    dropUpdates(updates_);
    dropUpdates(pendingUpdates_);
    dropTimers(timers_);
    dropTimers(pendingTimers_);
    needsSweep_ = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e.priority != kSystemPriority) e.dead = true;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& e : *list) e.dead = true;
    }
    needsSweep_ = true;
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(const void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
}

void Scheduler::resumeTarget(const void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (auto& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    for (const auto& e : updates_) {
        if (e.target == target && !e.dead) return e.paused;
    }
    for (const auto& e : timers_) {
        if (e.target == target && !e.dead) return e.paused;
    }
    return false;
}

void Scheduler::update(double rawDt) {
    const double dt = rawDt * timeScale_;
    updating_ = true;

    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        if (expired(updates_[i])) {
            updates_[i].dead = true;
            needsSweep_ = true;
            continue;
        }
        // A copy: the callback may unschedule itself (its entry stays until the sweep, but copying
        // keeps the function alive independently of the vector).
        const Callback fn = updates_[i].fn;
        const auto keepAlive = updates_[i].lifetime.lock();
        fn(dt);
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) runTimer(i, dt);

    updating_ = false;
    // Taken out first: the dead ones among them may destroy nodes that unschedule work.
    std::vector<UpdateEntry> addedUpdates = std::exchange(pendingUpdates_, {});
    std::vector<TimerEntry> addedTimers = std::exchange(pendingTimers_, {});
    for (auto& entry : addedUpdates) {
        if (!entry.dead) insertUpdate(std::move(entry));
    }
    for (auto& entry : addedTimers) {
        if (!entry.dead) timers_.push_back(std::move(entry));
    }
    sweep();
}

double Scheduler::secondsUntilDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    auto consider = [&](const std::vector<UpdateEntry>& updates) {
        for (const auto& e : updates) {
            if (e.dead || e.paused || e.priority == kSystemPriority || expired(e)) continue;
            // Asked only of a live target (checked just above).
            if (!e.resting || !e.resting()) return true;
        }
        return false;
    };
    if (consider(updates_) || consider(pendingUpdates_)) return 0.0;
    if (!(timeScale_ > 0.0)) return soonest;
    auto timersIn = [&](const std::vector<TimerEntry>& timers) {
        for (const auto& t : timers) {
            if (t.dead || t.paused || expired(t)) continue;
            // One scheduled between frames begins at the next frame (its first counts one frame at most).
            const double left = t.nextFire - t.elapsed;
            soonest = std::min(soonest, std::max(0.0, (t.stepped ? left : std::min(left, kLongestFirstStep)) / timeScale_));
        }
    };
    timersIn(timers_);
    timersIn(pendingTimers_);
    return soonest;
}

void Scheduler::runTimer(std::size_t i, double dt) {
    if (timers_[i].dead || timers_[i].paused) return;
    if (expired(timers_[i])) {
        timers_[i].dead = true;
        needsSweep_ = true;
        return;
    }
    const auto keepAlive = timers_[i].lifetime.lock();
    // A timer scheduled between frames (by input, or a call that woke a window asleep for
    // seconds) counts from now: the time slept before it is not its time. One scheduled by a
    // frame's update began at that frame's time (see schedule).
    timers_[i].elapsed += timers_[i].stepped ? dt : std::min(dt, kLongestFirstStep);
    timers_[i].stepped = true;
    // Fires once per due date reached; an interval of 0 fires once per frame.
    while (!timers_[i].dead && !timers_[i].paused && timers_[i].elapsed + kActionTimeEpsilon >= timers_[i].nextFire) {
        TimerEntry& timer = timers_[i];
        const double passed = timer.interval > 0.0 ? timer.nextFire - timer.lastFire : timer.elapsed - timer.lastFire;
        timer.lastFire = timer.interval > 0.0 ? timer.nextFire : timer.elapsed;
        const bool zeroInterval = timer.interval <= 0.0;
        timer.nextFire += timer.interval;
        if (timer.remaining != kRepeatForever && --timer.remaining == 0) {
            timer.dead = true;
            needsSweep_ = true;
        }
        const Callback fn = timer.fn;
        fn(passed);
        if (zeroInterval) break;
    }
}

void Scheduler::sweep() {
    if (!needsSweep_) return;
    // The removed callbacks may hold the last reference to a node whose destructor unschedules its own
    // work (and sweeps again): they die only once both lists are consistent.
    std::vector<UpdateEntry> deadUpdates;
    std::vector<TimerEntry> deadTimers;
    const auto updatesEnd = std::stable_partition(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return !e.dead; });
    std::move(updatesEnd, updates_.end(), std::back_inserter(deadUpdates));
    updates_.erase(updatesEnd, updates_.end());
    const auto timersEnd = std::stable_partition(timers_.begin(), timers_.end(), [](const TimerEntry& e) { return !e.dead; });
    std::move(timersEnd, timers_.end(), std::back_inserter(deadTimers));
    timers_.erase(timersEnd, timers_.end());
    needsSweep_ = false;
}

}  // namespace fw
