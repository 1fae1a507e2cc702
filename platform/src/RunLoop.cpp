#include "platform/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/GameClock.h"

namespace plat {

namespace {
constexpr double kMinimumTimerInterval = 0.0001;
constexpr double kDueTolerance = 1e-4;  // seconds: far below a frame, above clock rounding
}

RunLoop::~RunLoop() {
    for (auto& [key, entry] : entries_) {
        if (entry.timer) entry.timer->loop_ = nullptr;
    }
}

RunLoop& RunLoop::main() {
    // Never destroyed: timers and calls may be scheduled during static destruction.
    static auto* loop = new RunLoop();
    return *loop;
}

CallId RunLoop::insert(double due, Entry entry) {
    const Key key{due, nextSeq_++};
    const CallId id = entry.id;
    entries_.emplace(key, std::move(entry));
    keysById_[id] = key;
    return id;
}

CallId RunLoop::performAfterDelay(double seconds, std::function<void()> fn) {
    const double due = gameClock().now() + std::max(0.0, seconds);
    return insert(due, Entry{nextId_++, currentPass_, std::move(fn), nullptr});
}

CallId RunLoop::performAtDate(double date, std::function<void()> fn) {
    const CallId id = nextId_++;
    dated_.push_back(DatedCall{id, date, std::move(fn)});
    return id;
}

void RunLoop::runDatedCalls() {
    // Taken out before any runs: a call may schedule or cancel dated calls.
    const double now = processClock().now();
    std::vector<DatedCall> due;
    for (auto it = dated_.begin(); it != dated_.end();) {
        if (it->date <= now) {
            due.push_back(std::move(*it));
            it = dated_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due) call.call();
}

void RunLoop::cancel(CallId id) {
    const auto dated = std::find_if(dated_.begin(), dated_.end(), [id](const DatedCall& call) { return call.id == id; });
    if (dated != dated_.end()) {
        dated_.erase(dated);
        return;
    }
    auto it = keysById_.find(id);
    if (it == keysById_.end()) return;
    auto entry = entries_.find(it->second);
    keysById_.erase(it);
    if (entry == entries_.end()) return;
    if (entry->second.timer) {
        // Cancelling a timer's entry is invalidating the timer.
        auto timer = entry->second.timer;
        timer->invalidate();
        return;
    }
    // The call dies after the maps are consistent: its captures may cancel other calls.
    const Entry removed = takeEntry(entry);
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn) {
    interval = std::max(kMinimumTimerInterval, interval);
    const double due = gameClock().now() + interval;
    std::shared_ptr<Timer> timer(new Timer(this, interval, repeats, due, std::move(fn)));
    timer->entryId_ = insert(due, Entry{nextId_++, currentPass_, nullptr, timer});
    return timer;
}

void RunLoop::reinsertTimer(std::shared_ptr<Timer> timer) {
    // Keeps the timer's place in the pass it belongs to, so it can catch up in this very pass.
    const Key key{timer->fireDate_, nextSeq_++};
    const CallId id = timer->entryId_;
    entries_.emplace(key, Entry{id, 0, nullptr, std::move(timer)});
    keysById_[id] = key;
}

void RunLoop::removeTimerEntry(CallId id) {
    auto it = keysById_.find(id);
    if (it == keysById_.end()) return;
    const auto entry = entries_.find(it->second);
    keysById_.erase(it);
    if (entry == entries_.end()) return;
    const Entry removed = takeEntry(entry);
}

RunLoop::Entry RunLoop::takeEntry(std::map<Key, Entry>::iterator it) {
    Entry entry = std::move(it->second);
    entries_.erase(it);
    return entry;
}

bool RunLoop::popNextDue(double now, Entry& out) {
    // A clock advanced frame by frame adds up rounding; this slack keeps a call due at the same frame
    // as an action of the same delay.
    const double dueLimit = now + kDueTolerance;
    for (auto it = entries_.begin(); it != entries_.end() && it->first.due <= dueLimit; ++it) {
        if (it->second.pass == currentPass_) continue;  // scheduled during this pass: next pass
        out = std::move(it->second);
        keysById_.erase(out.id);
        entries_.erase(it);
        return true;
    }
    return false;
}

void RunLoop::post(std::function<void()> fn) { postCall(std::move(fn), false); }

void RunLoop::postInBackgroundToo(std::function<void()> fn) { postCall(std::move(fn), true); }

void RunLoop::postCall(std::function<void()> fn, bool inBackground) {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(Posted{std::move(fn), inBackground});
    if (postWaker_) postWaker_();
}

void RunLoop::setPostWaker(std::function<void()> waker) {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    postWaker_ = std::move(waker);
}

void RunLoop::runPosted(bool inBackground) {
    // Taken out under the lock and run without it: a posted call may post again (next pass) and
    // other threads keep posting meanwhile.
    std::vector<Posted> calls;
    {
        const std::lock_guard<std::mutex> lock(postedMutex_);
        if (inBackground) {
            std::vector<Posted> waiting;
            for (auto& call : posted_) (call.inBackground ? calls : waiting).push_back(std::move(call));
            posted_.swap(waiting);
        } else {
            calls.swap(posted_);
        }
    }
    for (auto& call : calls) {
        if (call.fn) call.fn();
    }
}

void RunLoop::runBackgroundCalls() {
    runPosted(true);
    runDatedCalls();
}

void RunLoop::runDue() {
    runPosted(false);
    runDatedCalls();
    const std::uint64_t outerPass = currentPass_;
    currentPass_ = ++passCounter_;
    const double now = gameClock().now();
    Entry entry;
    while (popNextDue(now, entry)) {
        if (entry.call) {
            auto call = std::move(entry.call);
            call();
            continue;
        }
        auto timer = std::move(entry.timer);
        if (!timer || !timer->valid_) continue;
        if (timer->repeats_) {
            // Schedule the next fire first so the callback sees the right fireDate() and can
            // invalidate it.
            // A late timer fires once, then keeps its rhythm from the next fire date after now,
            // as system timers do: after a long suspension a one-second timer must not fire
            // thousands of times in one pass.
            const double fired = timer->fireDate_;
            const double missed = std::floor((now + kDueTolerance - fired) / timer->interval_);
            timer->fireDate_ = fired + timer->interval_ * (std::max(0.0, missed) + 1.0);
            reinsertTimer(timer);
            timer->fire();
        } else {
            // Already out of the loop; valid while it fires, as a one-shot timer is.
            timer->loop_ = nullptr;
            timer->fire();
            timer->valid_ = false;
            timer->callback_ = nullptr;
        }
    }
    currentPass_ = outerPass;
}

std::size_t RunLoop::pendingCount() const {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    return entries_.size() + dated_.size() + posted_.size();
}

double RunLoop::nextDue() const {
    {
        // A posted call runs at the next pass, whatever the clock says.
        const std::lock_guard<std::mutex> lock(postedMutex_);
        if (!posted_.empty()) return -std::numeric_limits<double>::infinity();
    }
    return entries_.empty() ? std::numeric_limits<double>::infinity() : entries_.begin()->first.due;
}

void RunLoop::reset() {
    // Taken out whole before anything dies: a dropped call may hold the last reference to an object
    // whose destructor cancels, posts or schedules work on this loop.
    std::vector<Posted> posted;
    {
        const std::lock_guard<std::mutex> lock(postedMutex_);
        posted.swap(posted_);
    }
    std::vector<DatedCall> droppedDated = std::exchange(dated_, {});
    std::map<Key, Entry> dropped = std::exchange(entries_, {});
    keysById_.clear();
    for (auto& [key, entry] : dropped) {
        if (!entry.timer) continue;
        entry.timer->loop_ = nullptr;
        entry.timer->invalidate();
    }
}

} // namespace plat
