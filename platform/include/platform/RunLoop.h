#pragma once
// The main run loop: delayed calls and timers, all on the game clock (plat::gameClock(), never the
// wall clock, so a stall or a clock set back changes nothing).
// Nothing runs by itself: the owner of the frame loop calls runDue() (the framework's director
// does it once per frame, after moving the game clock on), and everything whose due time is at or
// before gameClock().now() runs then, earliest first, first scheduled first among equal times.
//
// Work scheduled while runDue() is running (delayed calls and new timers) waits for the next
// runDue(), even when it is already due, so a call that re-schedules itself cannot spin.
// A repeating timer fires at most once per pass; a late one fires once and resumes its rhythm at
// the next multiple of its interval after now (no burst after a long suspension).
//
// The loop belongs to the thread that drives it (the main thread for main()); only post() may be
// called from other threads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Timer.h"

namespace plat {

using CallId = std::uint64_t;

class RunLoop {
public:
    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

    // The process-wide loop that the frame loop drives.
    static RunLoop& main();

    // Runs fn once, `seconds` after now (negative counts as 0). The id can cancel it.
    CallId performAfterDelay(double seconds, std::function<void()> fn);
    // Runs fn once at the first pass at or after the date `date` of the process clock (a date, not
    // play time: it comes while the game clock stands still, and at once when the date was set
    // past it). The id can cancel it.
    CallId performAtDate(double date, std::function<void()> fn);
    // Runs the calls whose date has come; runDue() does it too.
    void runDatedCalls();
    // What hosts run while they run no frames (in the background), when the game clock stands
    // still: the calls posted with postInBackgroundToo, then the calls whose date has come.
    void runBackgroundCalls();

    // Drops a pending delayed or dated call; unknown or finished ids are ignored.
    void cancel(CallId id);

    // A timer whose first fire is `interval` seconds from now. Intervals below 0.1 ms are
    // raised to 0.1 ms. The loop keeps the timer until it is invalidated (or, if it does not
    // repeat, until it has fired).
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> fn);

    // Thread-safe: fn runs on the loop's own thread at its next runDue(), before that pass's delayed
    // calls and timers; posted calls run in the order they were posted. A call posted while runDue()
    // is running waits for the next pass. (Replies that arrive on worker threads come back this way.)
    void post(std::function<void()> fn);
    // The same, for a call that runs in the background too (runBackgroundCalls): answers that
    // cannot wait for the game's return, as the desktop notification service's.
    void postInBackgroundToo(std::function<void()> fn);
    // Called on the posting thread after each post(), so that a host sleeping until something is
    // due wakes for the posted call (it must be thread-safe and must not post). None by default.
    void setPostWaker(std::function<void()> waker);

    // Runs the posted calls, then everything that is due at gameClock().now().
    void runDue();
    // Posted calls, delayed calls and valid timers still waiting.
    std::size_t pendingCount() const;
    // The game-clock time of the earliest waiting call or timer (+infinity when none waits,
    // -infinity while a posted call waits: it runs at the next pass).
    double nextDue() const;
    // Drops every delayed call and invalidates every timer (tests).
    void reset();

private:
    friend class Timer;
    struct Key {
        double due;
        std::uint64_t seq;
        bool operator<(const Key& other) const {
            return due < other.due || (due == other.due && seq < other.seq);
        }
    };
    struct Entry {
        CallId id;
        std::uint64_t pass;  // the runDue pass that created it (0: outside any pass)
        std::function<void()> call;
        std::shared_ptr<Timer> timer;
    };

    CallId insert(double due, Entry entry);
    void reinsertTimer(std::shared_ptr<Timer> timer);
    void removeTimerEntry(CallId id);
    Entry takeEntry(std::map<Key, Entry>::iterator it);
    bool popNextDue(double now, Entry& out);
    // Every posted call; in the background only those posted to run there too.
    void runPosted(bool inBackground);
    void postCall(std::function<void()> fn, bool inBackground);

    struct DatedCall {
        CallId id;
        double date;
        std::function<void()> call;
    };

    std::map<Key, Entry> entries_;
    std::vector<DatedCall> dated_;
    std::unordered_map<CallId, Key> keysById_;
    std::uint64_t nextSeq_ = 1;
    CallId nextId_ = 1;
    std::uint64_t currentPass_ = 0;
    std::uint64_t passCounter_ = 0;

    mutable std::mutex postedMutex_;
    struct Posted {
        std::function<void()> fn;
        bool inBackground = false;
    };
    std::vector<Posted> posted_;  // guarded by postedMutex_
    std::function<void()> postWaker_;            // guarded by postedMutex_
};

} // namespace plat
