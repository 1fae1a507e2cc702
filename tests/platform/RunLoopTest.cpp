#include <cmath>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/GameClock.h"
#include "platform/RunLoop.h"

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { plat::gameClock().reset(); }
    void TearDown() override { loop.reset(); }
    void advance(double seconds) {
        plat::gameClock().advance(seconds);
        loop.runDue();
    }

    plat::RunLoop loop;
    std::vector<std::string> order;
};

TEST_F(RunLoopTest, DelayedCallsRunEarliestFirstAndFifoAmongEqualDueTimes) {
    loop.performAfterDelay(2.0, [&] { order.push_back("b@2"); });
    loop.performAfterDelay(1.0, [&] { order.push_back("a@1"); });
    loop.performAfterDelay(2.0, [&] { order.push_back("c@2"); });
    auto timer = loop.scheduleTimer(2.0, false, [&](plat::Timer&) { order.push_back("t@2"); });
    loop.performAfterDelay(3.0, [&] { order.push_back("late@3"); });

    advance(0.999);
    EXPECT_TRUE(order.empty());
    advance(1.001);
    EXPECT_EQ(order, (std::vector<std::string>{"a@1", "b@2", "c@2", "t@2"}));
    EXPECT_FALSE(timer->isValid());  // a one-shot timer is done once fired
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST_F(RunLoopTest, DatedCallsComeWithTheDateWhileTheGameClockStandsStill) {
    auto clock = std::make_shared<plat::VirtualClock>(1000.0);
    plat::setProcessClock(clock);
    loop.performAtDate(1060.0, [&] {
        order.push_back("at 1060");
        loop.performAtDate(1000.0, [&] { order.push_back("scheduled in a pass"); });
    });
    const plat::CallId cancelled = loop.performAtDate(1030.0, [&] { order.push_back("cancelled"); });
    loop.cancel(cancelled);
    advance(100.0);  // play time is no date
    EXPECT_TRUE(order.empty());
    clock->setNow(1059.0);
    loop.runDatedCalls();
    EXPECT_TRUE(order.empty());
    clock->setNow(5000.0);  // the date set far past it: the call comes once
    loop.runDatedCalls();
    EXPECT_EQ(order, std::vector<std::string>{"at 1060"});
    loop.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"at 1060", "scheduled in a pass"}));
    EXPECT_EQ(loop.pendingCount(), 0u);
    plat::setProcessClock(nullptr);
}

// In the background the host runs no frames: answers posted to come there too still come, then the
// calls whose date has come; other posted calls and delayed ones wait for the game's return.
TEST_F(RunLoopTest, TheBackgroundPassRunsOnlyCallsPostedForItThenDatedOnes) {
    auto clock = std::make_shared<plat::VirtualClock>(1000.0);
    plat::setProcessClock(clock);
    loop.performAfterDelay(0.0, [&] { order.push_back("delayed"); });
    loop.performAtDate(1000.0, [&] { order.push_back("dated"); });
    std::thread([&] {
        loop.post([&] { order.push_back("posted"); });
        loop.postInBackgroundToo([&] { order.push_back("answer"); });
    }).join();
    loop.runBackgroundCalls();
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "dated"}));
    loop.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"answer", "dated", "posted", "delayed"}));
    plat::setProcessClock(nullptr);
}

TEST_F(RunLoopTest, CallScheduledFromInsideACallWaitsForTheNextRun) {
    loop.performAfterDelay(1.0, [&] {
        order.push_back("outer");
        loop.performAfterDelay(0.0, [&] { order.push_back("inner@0"); });
        loop.performAfterDelay(0.5, [&] { order.push_back("inner@0.5"); });
    });
    advance(5.0);
    EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
    loop.runDue();  // same time: the zero-delay call runs now
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner@0"}));
    advance(0.5);  // delays count from when the call was made (the time of that run)
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner@0", "inner@0.5"}));
}

TEST_F(RunLoopTest, SelfReschedulingZeroDelayCallDoesNotSpin) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        loop.performAfterDelay(0.0, again);
    };
    loop.performAfterDelay(0.0, again);
    loop.runDue();
    loop.runDue();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST_F(RunLoopTest, CancelledCallNeverRuns) {
    const plat::CallId id = loop.performAfterDelay(1.0, [&] { order.push_back("cancelled"); });
    loop.performAfterDelay(1.0, [&] { order.push_back("kept"); });
    loop.cancel(id);
    loop.cancel(id);      // twice is harmless
    loop.cancel(999999);  // unknown too
    advance(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"kept"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresOnceInOrderPerPassAndKeepsItsRhythm) {
    std::vector<double> fireDates;
    auto timer = loop.scheduleTimer(1.0, true, [&](plat::Timer& t) {
        // fireDate() already names the next fire while the callback runs.
        fireDates.push_back(t.fireDate());
        order.push_back("tick");
    });
    loop.performAfterDelay(2.5, [&] { order.push_back("call@2.5"); });

    advance(1.0);
    advance(2.2);  // late by more than two intervals: one fire, no burst
    EXPECT_EQ(fireDates, (std::vector<double>{2.0, 4.0}));
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "call@2.5"}));
    EXPECT_DOUBLE_EQ(timer->fireDate(), 4.0);
    EXPECT_TRUE(timer->isValid());
    EXPECT_EQ(loop.pendingCount(), 1u);

    advance(8.0 * 3600.0);  // a long suspension: still a single fire
    EXPECT_EQ(fireDates.size(), 3u);
}

TEST_F(RunLoopTest, TimerInvalidatedInsideItsOwnFireStopsAndReleasesItsCallback) {
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owner;
    int fires = 0;
    auto timer = loop.scheduleTimer(1.0, true, [&fires, owner](plat::Timer& t) {
        ++fires;
        if (fires == 2) t.invalidate();
    });
    owner.reset();
    for (int second = 0; second < 10; ++second) advance(1.0);  // ten fires due, it stops at the second
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop.pendingCount(), 0u);
    EXPECT_TRUE(watch.expired());  // the captured state is gone once the fire returned
}

TEST_F(RunLoopTest, TimerInvalidatedFromOutsideIsDroppedAndStaysQuiet) {
    int fires = 0;
    auto timer = loop.scheduleTimer(1.0, true, [&](plat::Timer&) { ++fires; });
    advance(1.0);
    timer->invalidate();
    EXPECT_EQ(loop.pendingCount(), 0u);
    advance(5.0);
    EXPECT_EQ(fires, 1);
}

TEST_F(RunLoopTest, ResetDropsEverythingAndInvalidatesTimers) {
    int runs = 0;
    loop.performAfterDelay(1.0, [&] { ++runs; });
    auto timer = loop.scheduleTimer(1.0, true, [&](plat::Timer&) { ++runs; });
    loop.reset();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop.pendingCount(), 0u);
    advance(5.0);
    EXPECT_EQ(runs, 0);
}

// Runs a function when the last owner lets go: stands for an object a call keeps alive.
struct OnRelease {
    std::function<void()> fn;
    ~OnRelease() { fn(); }
};

TEST_F(RunLoopTest, ResetSurvivesDroppedCallsThatCancelOtherWorkWhenTheyDie) {
    int runs = 0;
    plat::CallId other = 0;
    std::weak_ptr<plat::Timer> weakTimer;
    auto guard = std::make_shared<OnRelease>(OnRelease{[&] {
        loop.cancel(other);
        if (auto t = weakTimer.lock()) t->invalidate();
    }});
    // The earliest call holds the guard, so it is the last to go when the loop is emptied.
    loop.performAfterDelay(0.5, [guard] {});
    guard.reset();
    for (int i = 0; i < 8; ++i) other = loop.performAfterDelay(1.0 + i, [&] { ++runs; });
    auto timer = loop.scheduleTimer(1.0, true, [&](plat::Timer&) { ++runs; });
    weakTimer = timer;

    loop.reset();
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop.pendingCount(), 0u);
    advance(5.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(RunLoopTest, DatesPlayNoPartInWhatIsDue) {
    auto dates = std::make_shared<plat::VirtualClock>(1.7e9);
    plat::setProcessClock(dates);
    int calls = 0;
    int fires = 0;
    loop.performAfterDelay(1.0, [&] { ++calls; });
    auto timer = loop.scheduleTimer(0.5, true, [&](plat::Timer&) { ++fires; });
    dates->setNow(1.7e9 - 86400.0);  // the date set back a day
    advance(1.0);
    dates->advance(7 * 86400.0);  // and on by a week
    loop.runDue();
    plat::setProcessClock(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fires, 1);
    EXPECT_DOUBLE_EQ(timer->fireDate(), 1.5);
}

TEST(GameClock, MovesOnlyForwardByFiniteSteps) {
    plat::GameClock clock;
    clock.advance(0.5);
    clock.advance(-3.0);
    clock.advance(std::numeric_limits<double>::quiet_NaN());
    clock.advance(std::numeric_limits<double>::infinity());
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(clock.now(), 0.75);
}

TEST(RunLoopLifetime, TimerOutlivingItsLoopCanStillBeInvalidated) {
    std::shared_ptr<plat::Timer> timer;
    {
        plat::RunLoop loop;
        timer = loop.scheduleTimer(1.0, true, [](plat::Timer&) {});
    }
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
}

TEST(ProcessClock, InstallsAndRestoresTheVirtualClock) {
    auto clock = std::make_shared<plat::VirtualClock>(5.0);
    plat::setProcessClock(clock);
    clock->advance(2.5);
    EXPECT_DOUBLE_EQ(plat::now(), 7.5);
    clock->setNow(100.0);
    EXPECT_DOUBLE_EQ(plat::processClock().now(), 100.0);
    plat::setProcessClock(nullptr);
    EXPECT_GT(plat::now(), 1.6e9);  // the wall clock again (after 2020)
}

// Replies that arrive on a worker thread are handed to the loop and run on its own thread, in order,
// only when the loop runs.
TEST_F(RunLoopTest, CallsPostedFromAnotherThreadRunOnTheLoopsThreadInTheirOrder) {
    constexpr int kCalls = 200;
    std::vector<int> seen;
    bool allOnThisThread = true;
    const std::thread::id loopThread = std::this_thread::get_id();
    std::latch allPosted(1);
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i) {
            loop.post([&, i] {
                seen.push_back(i);
                allOnThisThread = allOnThisThread && std::this_thread::get_id() == loopThread;
            });
        }
        allPosted.count_down();
    });
    allPosted.wait();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(loop.pendingCount(), static_cast<std::size_t>(kCalls));
    loop.runDue();
    worker.join();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnThisThread);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

// The loop keeps running passes while two threads post at the same time; nothing is lost or run twice.
TEST_F(RunLoopTest, PostingWhileTheLoopRunsLosesNothing) {
    constexpr int kPerThread = 2000;
    int ran = 0;
    std::latch start(3);
    auto postMany = [&] {
        start.arrive_and_wait();
        for (int i = 0; i < kPerThread; ++i) loop.post([&] { ++ran; });
    };
    std::thread first(postMany), second(postMany);
    start.arrive_and_wait();
    while (ran < 2 * kPerThread) loop.runDue();
    first.join();
    second.join();
    loop.runDue();
    EXPECT_EQ(ran, 2 * kPerThread);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(RunLoopTest, PostedCallsRunBeforeDueCallsAndOnePostedDuringAPassWaitsForTheNext) {
    loop.performAfterDelay(0.0, [&] {
        order.push_back("due");
        loop.post([&] { order.push_back("posted by due"); });
    });
    loop.post([&] {
        order.push_back("posted");
        loop.post([&] { order.push_back("posted by posted"); });
    });
    loop.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "due"}));
    loop.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "due", "posted by posted", "posted by due"}));
}

TEST_F(RunLoopTest, ResetDropsPostedCalls) {
    bool ran = false;
    loop.post([&] { ran = true; });
    loop.reset();
    EXPECT_EQ(loop.pendingCount(), 0u);
    loop.runDue();
    EXPECT_FALSE(ran);
}

} // namespace

TEST_F(RunLoopTest, DelayedCallIsDueOnTheFrameItsDelayEndsDespiteRounding) {
    // Hours into a session, stepped in 1/60 s frames as the director does.
    for (int frame = 0; frame < 6 * 60 * 60 * 60; ++frame) plat::gameClock().advance(1.0 / 60.0);
    for (double delay : {0.1, 0.3, 0.5, 1.2, 2.0}) {
        bool fired = false;
        loop.performAfterDelay(delay, [&] { fired = true; });
        const int frames = static_cast<int>(std::lround(delay * 60.0));
        for (int frame = 0; frame < frames; ++frame) advance(1.0 / 60.0);
        EXPECT_TRUE(fired) << "delay " << delay;
    }
}

namespace {

// A host sleeping until something is due hears of every call posted from another thread.
TEST_F(RunLoopTest, EveryPostWakesTheWakerOnThePostingThread) {
    std::atomic<int> wakes{0};
    std::atomic<bool> wokenOnTheWorker{true};
    loop.setPostWaker([&] { ++wakes; });
    std::thread worker([&] {
        const std::thread::id here = std::this_thread::get_id();
        loop.setPostWaker([&, here] {
            ++wakes;
            wokenOnTheWorker = wokenOnTheWorker && std::this_thread::get_id() == here;
        });
        loop.post([] {});
        loop.post([] {});
    });
    worker.join();
    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(wokenOnTheWorker);
    loop.setPostWaker(nullptr);
    loop.post([] {});
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(loop.pendingCount(), 3u);
}

}  // namespace
