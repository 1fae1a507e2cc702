/*
 * Tests how the shared Application turns host reports (activate, deactivate, hide, show,
 * terminate, lowMemory) into delegate callbacks and moves between Inactive, Active, Background and
 * Terminated. It also tests what the base ApplicationDelegate does to the shared Director:
 * pausing, stopping frames, purging and ending. RecordingDelegate logs each callback name and then
 * forwards it to the base, so one test can check both the order of the callbacks and their
 * framework effects. The fixture sets the delegate in SetUp. Tests clear the log after any setup
 * steps, so the log holds only the callbacks of the report under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/Actions.h"
#include "fw/Application.h"
#include "fw/ApplicationDelegate.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "platform/RunLoop.h"

namespace {

using State = fw::Application::State;
using Log = std::vector<std::string>;

// Logs each callback, then lets the framework do its part.
class RecordingDelegate : public fw::ApplicationDelegate {
public:
    using Base = fw::ApplicationDelegate;
    void applicationDidBecomeActive(fw::Application& app) override {
        log.emplace_back("active");
        Base::applicationDidBecomeActive(app);
    }
    void applicationWillResignActive(fw::Application& app) override {
        log.emplace_back("resign");
        Base::applicationWillResignActive(app);
    }
    void applicationDidEnterBackground(fw::Application& app) override {
        log.emplace_back("background");
        Base::applicationDidEnterBackground(app);
    }
    void applicationWillEnterForeground(fw::Application& app) override {
        log.emplace_back("foreground");
        Base::applicationWillEnterForeground(app);
    }
    void applicationWillTerminate(fw::Application& app) override {
        log.emplace_back("terminate");
        Base::applicationWillTerminate(app);
    }
    void applicationDidReceiveMemoryWarning(fw::Application& app) override {
        log.emplace_back("memory");
        Base::applicationDidReceiveMemoryWarning(app);
    }

    // Callback names in the order they arrived.
    Log log;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { app.setDelegate(delegate); }

    // Members are built in declaration order, so the harness exists before the shared Application
    // is fetched and the delegate made.
    fw::TestHarness harness;
    // The first test keeps using this reference after Application::resetShared.
    fw::Application& app = fw::Application::shared();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// What the window reports, in any state, becomes the callbacks in the platform's order.
TEST_F(ApplicationTest, HostReportsBecomeCallbacksInThePlatformsOrder) {
    using Report = std::function<void(fw::Application&)>;
    // Each case runs its setup reports on a reset application, then one report, and checks the
    // callbacks it logs and the state it ends in.
    struct Case {
        const char* name;
        std::vector<Report> setup;  // from a fresh, inactive start
        Report report;
        Log expected;
        State after;
    };
    const Report activate = [](fw::Application& a) { a.activate(); };
    const Report deactivate = [](fw::Application& a) { a.deactivate(); };
    const Report hide = [](fw::Application& a) { a.hide(); };
    const Report show = [](fw::Application& a) { a.show(); };
    const Report terminate = [](fw::Application& a) { a.terminate(); };
    const Report lowMemory = [](fw::Application& a) { a.lowMemory(); };
    // Example: "minimised from the front" activates (state Active), clears the log, then hides,
    // which logs resign and then background and ends in Background. A report that asks for the
    // current state logs nothing, and after terminate nothing is logged.
    const std::vector<Case> cases = {
        {"start", {}, activate, {"active"}, State::Active},
        {"focus again while active", {activate}, activate, {}, State::Active},
        {"focus lost", {activate}, deactivate, {"resign"}, State::Inactive},
        {"focus lost while inactive", {}, deactivate, {}, State::Inactive},
        {"minimised from the front", {activate}, hide, {"resign", "background"}, State::Background},
        {"minimised while inactive", {}, hide, {"background"}, State::Background},
        {"minimised twice", {activate, hide}, hide, {}, State::Background},
        {"restored", {activate, hide}, show, {"foreground", "active"}, State::Active},
        {"shown while in front", {activate}, show, {}, State::Active},
        {"focus while in the background", {activate, hide}, activate, {}, State::Background},
        {"closed from the front", {activate}, terminate, {"resign", "background", "terminate"}, State::Terminated},
        {"closed while inactive", {}, terminate, {"background", "terminate"}, State::Terminated},
        {"closed from the background", {activate, hide}, terminate, {"terminate"}, State::Terminated},
        {"closed twice", {activate, terminate}, terminate, {}, State::Terminated},
        {"low memory", {activate}, lowMemory, {"memory"}, State::Active},
        {"low memory in the background", {activate, hide}, lowMemory, {"memory"}, State::Background},
        {"nothing after the end", {terminate}, lowMemory, {}, State::Terminated},
        {"no return after the end", {terminate}, show, {}, State::Terminated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both singletons are reset so that no pause or state carries over from the case before.
        fw::Application::resetShared();
        fw::Director::resetShared();
        // The delegate is set again on the reset application.
        app.setDelegate(delegate);
        for (const Report& step : c.setup) step(app);
        // Clearing here keeps the setup's callbacks out of the comparison.
        delegate->log.clear();
        c.report(app);
        EXPECT_EQ(delegate->log, c.expected);
        EXPECT_EQ(app.state(), c.after);
    }
}

TEST_F(ApplicationTest, FrameworkPartPausesOnResignAndRunsNoFramesInTheBackground) {
    auto scene = fw::Scene::create();
    auto mover = fw::Node::create();
    scene->addChild(mover);
    harness.runScene(scene);
    // 600 points over 10 s is 60 points a second, so one frame at 60 a second moves it about one
    // point.
    mover->runAction(fw::MoveBy::create(10.0, {600, 0}));
    int runLoopCalls = 0;
    fw::Director& director = fw::Director::shared();
    // Activating first starts the director, so the first frame moves the node.
    app.activate();
    harness.step();
    const float afterOneFrame = mover->positionX();
    EXPECT_GT(afterOneFrame, 0.0f);

    app.deactivate();  // paused: frames run, nothing animates
    EXPECT_TRUE(director.isPaused());
    // A paused director still counts frames, as the next two checks show.
    const auto framesBefore = director.totalFrames();
    harness.step(3);
    EXPECT_EQ(director.totalFrames(), framesBefore + 3);
    EXPECT_EQ(mover->positionX(), afterOneFrame);

    app.hide();  // no frames at all while time passes
    EXPECT_FALSE(director.isAnimating());
    // The call is queued on the main run loop 0.5 s ahead.
    plat::RunLoop::main().performAfterDelay(0.5, [&] { ++runLoopCalls; });
    // One second passes with the app in the background. No frames run, and the delayed call does
    // not fire.
    harness.advance(1.0);
    EXPECT_EQ(director.totalFrames(), framesBefore + 3);
    EXPECT_EQ(runLoopCalls, 0);

    // Frames again. Time in the background was no play time: the delayed call is still 0.5 s of
    // play away, and then it runs once.
    app.show();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(director.isPaused());
    harness.step();
    EXPECT_EQ(runLoopCalls, 0);
    EXPECT_GT(mover->positionX(), afterOneFrame);
    harness.advance(0.5);
    // One frame (about 0.017 s) plus 0.5 s passes the 0.5 s delay, so the call has run exactly
    // once.
    EXPECT_EQ(runLoopCalls, 1);
}

TEST_F(ApplicationTest, FrameworkPartEndsTheDirectorOnTerminateAndPurgesOnAMemoryWarning) {
    fw::Director& director = fw::Director::shared();
    int purges = 0;
    // The hook's lambda captures the local purges, so it is removed at the end to keep later tests
    // on the shared director from calling into a dead frame.
    const auto hook = director.addPurgeHook([&] { ++purges; });
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    app.activate();
    // A memory warning purges once and leaves the scene running.
    app.lowMemory();
    EXPECT_EQ(purges, 1);
    EXPECT_TRUE(scene->isRunning());

    // Terminating stops the scene, empties the scene stack, stops frames and purges a second time.
    app.terminate();
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_EQ(director.sceneStackSize(), 0u);
    EXPECT_EQ(purges, 2);
    EXPECT_FALSE(director.isAnimating());
    director.removePurgeHook(hook);
}

TEST_F(ApplicationTest, WithoutADelegateOfItsOwnTheFrameworkPartStillRuns) {
    // A null delegate still leaves the framework part to run on each report.
    app.setDelegate(nullptr);
    app.activate();
    app.deactivate();
    EXPECT_TRUE(fw::Director::shared().isPaused());
    app.activate();
    EXPECT_FALSE(fw::Director::shared().isPaused());
}

}  // namespace
