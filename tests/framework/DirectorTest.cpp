#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Actions.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "platform/RunLoop.h"

namespace {

using fwtest::LoggingScene;

class DirectorTest : public ::testing::Test {
protected:
    std::shared_ptr<LoggingScene> makeScene(const std::string& label) {
        auto scene = std::make_shared<LoggingScene>(label, log);
        scene->scheduleUpdate();
        return scene;
    }

    fw::TestHarness harness;
    fw::Director& director = fw::Director::shared();
    std::shared_ptr<std::vector<std::string>> log = fwtest::makeLog();
};

TEST_F(DirectorTest, FirstSceneEntersAtTheStartOfTheFirstFrame) {
    auto a = makeScene("A");
    director.runWithScene(a);
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_TRUE(log->empty());
    harness.step();
    EXPECT_EQ(director.runningScene(), a);
    EXPECT_EQ(*log, (std::vector<std::string>{"A:enter", "A:entered", "A:update"}));
}

TEST_F(DirectorTest, ReplacementAskedDuringAFrameTakesEffectAtTheStartOfTheNext) {
    auto a = makeScene("A");
    auto b = makeScene("B");
    harness.runScene(a);
    a->runAction(fw::Sequence::create(fw::DelayTime::create(0.1), fw::CallFunc::create([&] {
                                          log->push_back("replace");
                                          director.replaceScene(b);
                                      })));
    harness.step(6);
    EXPECT_EQ(director.runningScene(), a);  // still A for the rest of frame 6 (and its drawing)
    EXPECT_EQ(director.nextScene(), b);
    log->clear();
    harness.step();
    EXPECT_EQ(director.runningScene(), b);
    EXPECT_EQ(*log, (std::vector<std::string>{"A:exit", "A:cleanup", "B:enter", "B:entered", "B:update"}));
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowPausedAndPopBringsItBack) {
    auto a = makeScene("A");
    auto b = makeScene("B");
    harness.runScene(a);
    auto mover = fw::Node::create();
    a->addChild(mover);
    mover->runAction(fw::MoveBy::create(1.0, {100, 0}));
    harness.advance(0.5);
    director.pushScene(b);
    harness.step();
    EXPECT_EQ(director.runningScene(), b);
    EXPECT_EQ(director.sceneStackSize(), 2u);
    const float paused = mover->positionX();
    harness.advance(1.0);
    EXPECT_EQ(mover->positionX(), paused);
    log->clear();
    director.popScene();
    harness.step();
    EXPECT_EQ(director.runningScene(), a);
    EXPECT_EQ((*log)[0], "B:exit");
    EXPECT_EQ((*log)[1], "B:cleanup");
    harness.advance(0.5);
    EXPECT_NEAR(mover->positionX(), 100.0f, 1e-3);
    director.popScene();  // nothing below: ignored
    harness.step();
    EXPECT_EQ(director.runningScene(), a);
}

TEST_F(DirectorTest, PushThenReplaceInOneFrameCleansOnlyWhatLeftTheStack) {
    auto a = makeScene("A");
    harness.runScene(a);
    log->clear();
    director.pushScene(makeScene("B"));
    director.replaceScene(makeScene("C"));
    harness.step();
    // A stays on the stack under C: it exits (and pauses) but is not cleaned up; B never enters.
    EXPECT_EQ(*log, (std::vector<std::string>{"A:exit", "C:enter", "C:entered", "C:update"}));
    director.popScene();
    harness.step();
    EXPECT_EQ(director.runningScene(), a);
}

TEST_F(DirectorTest, RunLoopWorkRunsBeforeActionsOfTheSameFrame) {
    auto a = makeScene("A");
    harness.runScene(a);
    log->clear();
    a->unscheduleUpdate();
    // Both come due during frame 30 (after 29/60 s, by 30/60 s).
    a->runAction(fw::Sequence::create(fw::DelayTime::create(0.5), fw::CallFunc::create([&] { log->push_back("action"); })));
    plat::RunLoop::main().performAfterDelay(0.49, [&] { log->push_back("delayed call"); });
    harness.step(29);
    EXPECT_TRUE(log->empty());
    harness.step();
    EXPECT_EQ(*log, (std::vector<std::string>{"delayed call", "action"}));
}

// How long a window may sleep: nothing while anything moves, until the next timer or delayed call
// otherwise; one step over the whole sleep then runs what came due.
TEST_F(DirectorTest, SecondsUntilDueIsHowLongNothingWouldChange) {
    auto a = makeScene("A");
    harness.runScene(a);
    harness.step();
    EXPECT_EQ(director.secondsUntilDue(), 0.0);  // the scene updates every frame
    a->unscheduleUpdate();
    EXPECT_EQ(director.secondsUntilDue(), std::numeric_limits<double>::infinity());

    bool ticked = false, called = false;
    a->schedule("tick", [&](double) { ticked = true; }, 2.0);
    // Scheduled between frames (as input schedules it), it begins at the next frame.
    EXPECT_NEAR(director.secondsUntilDue(), fw::Director::kFrameInterval, 1e-9);
    harness.step();
    EXPECT_NEAR(director.secondsUntilDue(), 2.0 - fw::Director::kFrameInterval, 1e-9);
    plat::RunLoop::main().performAfterDelay(0.5, [&] { called = true; });
    EXPECT_NEAR(director.secondsUntilDue(), 0.5, 1e-9);

    auto mover = fw::Node::create();
    a->addChild(mover);
    mover->runAction(fw::MoveBy::create(0.25, {10, 0}));
    EXPECT_EQ(director.secondsUntilDue(), 0.0);
    director.pause();
    EXPECT_NEAR(director.secondsUntilDue(), 0.5, 1e-9);  // paused: only the run loop goes on
    director.resume();
    harness.step(15);  // the move ends at 0.25 s
    EXPECT_NEAR(director.secondsUntilDue(), 0.25, 1e-6);

    // One step over the whole quiet time, as a window that slept: the call runs, then the timer.
    director.mainLoop(director.secondsUntilDue());
    EXPECT_TRUE(called);
    EXPECT_FALSE(ticked);
    const double untilTick = director.secondsUntilDue();
    EXPECT_NEAR(untilTick, 1.5 - fw::Director::kFrameInterval, 1e-6);
    director.mainLoop(untilTick - 0.01);
    EXPECT_FALSE(ticked);
    director.mainLoop(0.01);
    EXPECT_TRUE(ticked);

    // Work handed over from another thread runs at the next frame, whatever else waits.
    plat::RunLoop::main().post([] {});
    EXPECT_EQ(director.secondsUntilDue(), 0.0);
    harness.step();
    EXPECT_GT(director.secondsUntilDue(), 1.0);  // back to waiting for the timer

    director.replaceScene(makeScene("B"));
    EXPECT_EQ(director.secondsUntilDue(), 0.0);  // the change takes effect on the next frame
}

TEST_F(DirectorTest, PurgeCallsTheRegisteredCachesInOrder) {
    std::vector<int> calls;
    const auto first = director.addPurgeHook([&] { calls.push_back(1); });
    const auto second = director.addPurgeHook([&] { calls.push_back(2); });
    director.purgeCachedData();
    director.removePurgeHook(first);
    director.purgeCachedData();
    director.removePurgeHook(second);  // hooks outlive director resets
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(DirectorTest, ViewSizeAndScaleComeFromTheDeviceClass) {
    fw::TestHarness ipad(plat::DeviceClass::RetinaPad);
    EXPECT_EQ(director.winSize(), fw::Size(768, 1024));
    EXPECT_FLOAT_EQ(director.contentScaleFactor(), 2.0f);
    EXPECT_EQ(director.winSizeInPixels(), fw::Size(1536, 2048));
    EXPECT_EQ(director.convertToGL({10, 24}), fw::Vec2(10, 1000));
    // World points to view points with y down, and back.
    EXPECT_EQ(director.convertToUI({10, 1000}), fw::Vec2(10, 24));
    EXPECT_EQ(director.convertToUI({384, 0}), fw::Vec2(384, 1024));
    EXPECT_EQ(director.convertToGL(director.convertToUI({123, 456})), fw::Vec2(123, 456));
}

TEST_F(DirectorTest, DrawSceneClearsAndDrawsTheRunningScene) {
    auto drawLog = fwtest::makeLog();
    auto scene = fw::Scene::create();
    scene->addChild(fwtest::LoggingNode::create("n", drawLog));
    harness.runScene(scene);
    drawLog->clear();
    fwtest::RecordingCanvas canvas;
    director.drawScene(canvas);
    EXPECT_EQ(canvas.clears, 1);
    EXPECT_EQ(*drawLog, (std::vector<std::string>{"n"}));
}

TEST_F(DirectorTest, PausedDirectorRunsTheRunLoopButNotTheScheduler) {
    auto a = makeScene("A");
    harness.runScene(a);
    log->clear();
    bool called = false;
    plat::RunLoop::main().performAfterDelay(0.0, [&] { called = true; });
    director.pause();
    harness.step(3);
    EXPECT_TRUE(called);
    EXPECT_TRUE(log->empty());
    director.resume();
    harness.step();
    EXPECT_EQ(*log, (std::vector<std::string>{"A:update"}));
}

}  // namespace
