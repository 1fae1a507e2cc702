/*
 * Tests the frame scheduler driven through fw::TestHarness, where one step is kFrameInterval (1/60
 * s, so ten steps add up to 10/60). It covers per-node updates ordered by priority and named
 * timers with interval, repeat and delay. It checks that this work pauses while a node is off
 * stage or held still, that cleanup removes it, and that a target's lifetime guard ends it. Time
 * scale is covered too, and so is Director::secondsUntilDue, which tells the host how long it may
 * sleep. Run-loop timers and delayed calls are shown to count frames, not the date clock.
 * Director::mainLoop(dt) runs one frame with a step of dt.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fw/Actions.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/Scheduler.h"
#include "fw/TestHarness.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"

namespace {

// Counts its update calls and adds up the dt they receive.
class CountingNode : public fw::Node {
public:
    void update(double dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    double total = 0.0;
};

class SchedulerTest : public ::testing::Test {
protected:
    // The scene runs before each test, so a node added to it is on stage and its work counts time.
    void SetUp() override { harness.runScene(scene); }
    // Timer callbacks record this frame count to show which frame they fired in.
    int frame() const { return static_cast<int>(harness.director().totalFrames()); }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
};

TEST_F(SchedulerTest, PerNodeUpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<std::string> order;
    // Each node gets both a named timer "tick" and an update with the given priority; the "u"
    // suffix marks the update in `order`.
    auto make = [&](const std::string& label, int priority) {
        auto node = fw::Node::create();
        scene->addChild(node);
        node->schedule("tick", [&order, label](double) { order.push_back(label); });
        // The lower priority runs first. b at -5 precedes a and c at 0, and a precedes c because
        // it was scheduled earlier.
        fw::Director::shared().scheduler().scheduleUpdate(node.get(), node, priority, false,
                                                          [&order, label](double) { order.push_back(label + "u"); });
        return node;
    };
    auto a = make("a", 0);
    auto b = make("b", -5);
    auto c = make("c", 0);
    harness.step();
    // Updates by priority first, then the timers in order of scheduling.
    EXPECT_EQ(order, (std::vector<std::string>{"bu", "au", "cu", "a", "b", "c"}));
}

TEST_F(SchedulerTest, UpdateGetsTheFrameStepAndStopsWhileTheNodeIsOffStage) {
    auto node = std::make_shared<CountingNode>();
    scene->addChild(node);
    node->scheduleUpdate();
    harness.step(10);
    EXPECT_EQ(node->updates, 10);
    EXPECT_NEAR(node->total, 10.0 / 60, 1e-9);
    // Without cleanup the update stays scheduled but paused while off stage, and it resumes once
    // the node is added again.
    node->removeFromParent(false);
    harness.step(10);
    EXPECT_EQ(node->updates, 10);
    scene->addChild(node);
    harness.step(1);
    EXPECT_EQ(node->updates, 11);
    node->unscheduleUpdate();
    harness.step(1);
    EXPECT_EQ(node->updates, 11);
}

TEST_F(SchedulerTest, TimersFireOnTheirDueFrames) {
    auto node = fw::Node::create();
    scene->addChild(node);
    std::vector<int> once, repeating, delayed;
    // A 0.5 s delay is 30 frames, so it fires once, at frame 30. The quarter-second timer fires
    // every 15 frames.
    node->scheduleOnce([&] { once.push_back(frame()); }, 0.5);
    node->schedule("every quarter", [&](double dt) {
        EXPECT_NEAR(dt, 0.25, 1e-9);
        repeating.push_back(frame());
    }, 0.25);
    // An interval of 0.5 with a delay of 0.1 first fires after 6 frames, then 30 frames later at
    // 36. The next firing, at 66, falls beyond the 60 frames stepped.
    node->schedule("delayed", [&](double) { delayed.push_back(frame()); }, 0.5, 0.1);
    harness.step(60);
    EXPECT_EQ(once, (std::vector<int>{30}));
    EXPECT_EQ(repeating, (std::vector<int>{15, 30, 45, 60}));
    EXPECT_EQ(delayed, (std::vector<int>{6, 36}));
    // The one-shot timer is named "once#1" here, and it is gone once it has fired; the repeating
    // timer stays.
    EXPECT_FALSE(node->isScheduled("once#1"));
    EXPECT_TRUE(node->isScheduled("every quarter"));
}

TEST_F(SchedulerTest, ALongFrameFiresARepeatingTimerOncePerElapsedInterval) {
    auto node = fw::Node::create();
    scene->addChild(node);
    int fired = 0;
    node->schedule("tick", [&](double dt) {
        EXPECT_NEAR(dt, 0.25, 1e-9);
        ++fired;
    }, 0.25);
    // One normal frame of 1/60 s is short of the 0.25 interval.
    fw::Director::shared().mainLoop(fw::Director::kFrameInterval);
    EXPECT_EQ(fired, 0);
    // The one-second frame brings the total to 1/60 + 1.0, which holds four whole intervals. The
    // timer fires four times, each call getting dt 0.25 rather than the whole step.
    fw::Director::shared().mainLoop(1.0);
    EXPECT_EQ(fired, 4);
}

// A window asleep for seconds is woken by input, whose handler starts a timer and an action; the
// frame that ends the sleep steps the game by the whole time slept: what was started meanwhile
// begins in that frame (its first step is one frame at most), so a pop-up's opening is seen from
// its start and a delayed call waits its delay.
TEST_F(SchedulerTest, WhatInputStartsAfterALongSleepBeginsInTheFrameThatEndsIt) {
    auto node = fw::Node::create();
    scene->addChild(node);
    // The node has run one frame before the "input" below schedules new work.
    harness.step(1);
    int fired = 0;
    node->scheduleOnce([&] { ++fired; }, 0.5);
    node->runAction(fw::MoveBy::create(1.0, {100.0f, 0.0f}));
    // Work started since the last frame gets at most one frame of this 8-second step. The 0.5 s
    // delay is not used up, and the move advances only kFrameInterval of its 1.0 s.
    fw::Director::shared().mainLoop(8.0);
    EXPECT_EQ(fired, 0) << "the delay counts from the input";
    // After one frame the move is at 100 × (1/60), about 1.67 points.
    EXPECT_NEAR(node->positionX(), 100.0f * fw::Director::kFrameInterval, 1e-3) << "one frame into the move";
    // Counting the long frame as one, 29 frames (29/60 s) are short of 0.5; the next step reaches
    // 30/60.
    harness.step(28);
    EXPECT_EQ(fired, 0);
    harness.step(1);
    EXPECT_EQ(fired, 1) << "half a second of frames after the input";
    // Thirty more frames bring the move to 60 frames, which is its full second.
    harness.step(30);
    EXPECT_NEAR(node->positionX(), 100.0f, 1e-3);
}

TEST_F(SchedulerTest, TimersOfAnOffStageNodeWaitWithoutCountingTime) {
    auto node = fw::Node::create();
    int fired = 0;
    // The node is never on stage during these 60 frames, so its 0.5 s delay is still entirely left
    // after them.
    node->scheduleOnce([&] { ++fired; }, 0.5);
    harness.step(60);
    EXPECT_EQ(fired, 0);
    scene->addChild(node);
    harness.step(29);
    EXPECT_EQ(fired, 0);
    harness.step(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, ACallbackCanUnscheduleItselfAndScheduleMore) {
    auto node = fw::Node::create();
    scene->addChild(node);
    int a = 0, b = 0;
    node->schedule("a", [&](double) {
        ++a;
        // The callback may unschedule itself and add "b" while it runs. "b" does not run in the
        // same pass.
        node->unschedule("a");
        node->schedule("b", [&](double) { ++b; });
    });
    harness.step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // starts with the next update
    harness.step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    // Drops every named timer of the node at once.
    node->unscheduleAllSelectors();
    harness.step(1);
    EXPECT_EQ(b, 3);
}

TEST_F(SchedulerTest, CleanupStopsTimersAndADestroyedNodeNeverFires) {
    int fired = 0;
    auto cleaned = fw::Node::create();
    scene->addChild(cleaned);
    cleaned->scheduleOnce([&] { ++fired; }, 0.1);
    // Removing with cleanup (the default) drops the pending timer. Its 0.1 s, or 6 frames, would
    // otherwise have elapsed within the 20 frames stepped below.
    cleaned->removeFromParent();  // cleanup
    auto dropped = std::make_shared<CountingNode>();
    scene->addChild(dropped);
    dropped->scheduleUpdate();
    dropped->removeFromParent(false);
    // The node has been removed without cleanup and its last owner here is gone. Nothing is
    // asserted about it; the 20 frames must run without calling into it.
    dropped.reset();
    harness.step(20);
    EXPECT_EQ(fired, 0);
}

// A target's address is only a key: once its guard has gone, another object may be given the same
// address, and it must not find the gone object's work as its own.
TEST_F(SchedulerTest, WorkOfAGoneTargetIsNoLongerReportedForItsAddress) {
    // A plain int serves as the target, since the scheduler uses its address only as a key.
    fw::Scheduler& scheduler = harness.director().scheduler();
    int target = 0;
    auto lifetime = std::make_shared<int>(0);
    // `lifetime` is the guard. Once it is reset, the same address reports neither an update nor
    // "tick".
    scheduler.scheduleUpdate(&target, lifetime, 0, false, [](double) {});
    // Arguments after the name are: interval 0.1 s, repeat forever, no delay, and false.
    scheduler.schedule(&target, lifetime, "tick", [](double) {}, 0.1, fw::Scheduler::kRepeatForever, 0.0, false);
    ASSERT_TRUE(scheduler.hasUpdate(&target));
    ASSERT_TRUE(scheduler.isScheduled(&target, "tick"));
    lifetime.reset();
    EXPECT_FALSE(scheduler.hasUpdate(&target));
    EXPECT_FALSE(scheduler.isScheduled(&target, "tick"));
}

TEST_F(SchedulerTest, TimeScaleStretchesTime) {
    auto node = fw::Node::create();
    scene->addChild(node);
    node->runAction(fw::MoveBy::create(1.0, {100, 0}));
    // At half speed, one second of advance moves the 1.0 s action only halfway: 50 of 100 points.
    fw::Director::shared().scheduler().setTimeScale(0.5);
    harness.advance(1.0);
    EXPECT_NEAR(node->positionX(), 50.0f, 1e-3);
}

}  // namespace

namespace {

// The date clock may stall or jump; play time (run-loop calls, timers, actions) moves only by frames.
class GameClockFrameTest : public ::testing::Test {
protected:
    // The node is on stage before any test body runs.
    void SetUp() override {
        harness.runScene(scene);
        scene->addChild(node);
    }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<fw::Node> node = fw::Node::create();
};

TEST_F(GameClockFrameTest, DelayedCallsAndActionsOfOneDelayEndOnTheSameFrameWhateverTheDateDoes) {
    struct DateChange {
        const char* name;
        double seconds;
    };
    // The same node serves all three date changes, so each pass first stops its actions and resets
    // its position.
    for (const DateChange change : {DateChange{"a stall of five seconds", 5.0}, DateChange{"the date set back a day", -86400.0},
                                    DateChange{"the date set on a week", 7 * 86400.0}}) {
        SCOPED_TRACE(change.name);
        node->stopAllActions();
        node->setPosition(0, 0);
        bool called = false;
        bool ticked = false;
        node->runAction(fw::MoveBy::create(1.0, {60, 0}));
        // The move, the delayed call and the non-repeating timer are all due after 1.0 s, which is
        // 60 frames.
        plat::RunLoop::main().performAfterDelay(1.0, [&] { called = true; });
        // The timer is kept in `timer` until the end of the pass.
        auto timer = plat::RunLoop::main().scheduleTimer(1.0, false, [&](plat::Timer&) { ticked = true; });
        harness.step(30);
        // The date clock jumps between frame 30 and frame 31. All three must still be pending
        // after 59 frames and all finish on frame 60.
        harness.clock().advance(change.seconds);
        harness.step(29);
        EXPECT_FALSE(called);
        EXPECT_FALSE(ticked);
        EXPECT_LT(node->position().x, 60.0f);
        harness.step();
        EXPECT_TRUE(called);
        EXPECT_TRUE(ticked);
        EXPECT_NEAR(node->position().x, 60.0f, 1e-3f);
    }
}

}  // namespace

namespace {

// A node whose update moves something only while it says so.
class RestingNode : public fw::Node {
public:
    // Counts the frames in which update runs.
    void update(double) override { ++updates; }
    // While this returns true, its scheduled update does not on its own make a frame due.
    bool updateIsResting() const override { return resting; }
    bool resting = false;
    int updates = 0;
};

TEST_F(SchedulerTest, ARestingUpdateKeepsNoFramesComingYetRunsInEveryFrameThatRuns) {
    auto node = std::make_shared<RestingNode>();
    scene->addChild(node);
    node->scheduleUpdate();
    fw::Director& director = harness.director();
    // A scheduled update that isn't resting makes a frame due at once.
    EXPECT_EQ(director.secondsUntilDue(), 0.0);
    node->resting = true;
    // Resting, with nothing else scheduled, the host may sleep until input arrives.
    EXPECT_EQ(director.secondsUntilDue(), std::numeric_limits<double>::infinity());
    node->schedule("tick", [](double) {}, 2.0);
    // A new 2 s timer starts counting at the next frame, so that frame is due one frame from now.
    EXPECT_NEAR(director.secondsUntilDue(), fw::Director::kFrameInterval, 1e-9) << "it begins at the next frame";
    harness.step();
    // After one frame, 2.0 − 1/60 seconds remain until the timer.
    EXPECT_NEAR(director.secondsUntilDue(), 2.0 - fw::Director::kFrameInterval, 1e-9);
    harness.step(2);
    // The update ran in all three frames that did run, even while resting.
    EXPECT_EQ(node->updates, 3);
    node->resting = false;
    EXPECT_EQ(director.secondsUntilDue(), 0.0);
}

}  // namespace

namespace {

// Held still, a subtree keeps its work paused, work it is given later included, and keeps no
// frames coming; let go, everything goes on from where it was, but what another hold still keeps.
TEST_F(SchedulerTest, AHeldSubtreeWaitsWithWhatItIsGivenLaterUntilLetGo) {
    auto holder = fw::Node::create();
    auto child = std::make_shared<CountingNode>();
    auto heldOnItsOwn = std::make_shared<CountingNode>();
    scene->addChild(holder);
    holder->addChild(child);
    child->addChild(heldOnItsOwn);
    fw::Director& director = harness.director();
    const auto idle = std::numeric_limits<double>::infinity();

    // The holder and heldOnItsOwn are held separately; the child below the holder is held through
    // its ancestor.
    holder->setHeldStill(true);
    heldOnItsOwn->setHeldStill(true);
    // Updates, an action and a node added later are all given while the hold is on, and they must
    // wait too.
    child->scheduleUpdate();
    heldOnItsOwn->scheduleUpdate();
    child->runAction(fw::MoveBy::create(1.0, {100.0f, 0.0f}));
    auto late = std::make_shared<CountingNode>();
    child->addChild(late);
    late->scheduleUpdate();
    // Held work keeps no frames coming, so the host may sleep.
    EXPECT_EQ(director.secondsUntilDue(), idle);
    harness.step(5);
    EXPECT_EQ(child->updates, 0);
    EXPECT_EQ(late->updates, 0);
    EXPECT_EQ(child->position().x, 0.0f);

    holder->setHeldStill(false);
    // Letting go makes frames due again at once.
    EXPECT_EQ(director.secondsUntilDue(), 0.0);
    harness.step(5);
    EXPECT_EQ(child->updates, 5);
    EXPECT_EQ(late->updates, 5);
    EXPECT_GT(child->position().x, 0.0f);
    // Letting go of the holder does not release a descendant that has a hold of its own.
    EXPECT_EQ(heldOnItsOwn->updates, 0) << "its own hold still keeps it";

    holder->removeFromParent(false);
    // The hold is set while the holder is off stage, before it is added again.
    holder->setHeldStill(true);
    scene->addChild(holder);
    const int before = child->updates;
    harness.step(3);
    EXPECT_EQ(child->updates, before) << "entering the stage does not let a held subtree go";
}

}  // namespace
