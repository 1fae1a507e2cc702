#include <cmath>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/RunLoop.h"

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<plat::VirtualClock>(1000.0);
        plat::setProcessClock(clock);
    }
    void TearDown() override {
        loop.reset();
        plat::setProcessClock(nullptr);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        loop.runDue();
    }

    std::shared_ptr<plat::VirtualClock> clock;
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
    EXPECT_EQ(fireDates, (std::vector<double>{1002.0, 1004.0}));
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "call@2.5"}));
    EXPECT_DOUBLE_EQ(timer->fireDate(), 1004.0);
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

} // namespace

TEST_F(RunLoopTest, DelayedCallIsDueOnTheFrameItsDelayEndsDespiteDateRounding) {
    // A clock near today's dates, stepped in 1/60 s frames as the director does.
    clock->setNow(1.7e9 + 0.123);
    for (double delay : {0.1, 0.3, 0.5, 1.2, 2.0}) {
        bool fired = false;
        loop.performAfterDelay(delay, [&] { fired = true; });
        const int frames = static_cast<int>(std::lround(delay * 60.0));
        for (int frame = 0; frame < frames; ++frame) advance(1.0 / 60.0);
        EXPECT_TRUE(fired) << "delay " << delay;
    }
}
