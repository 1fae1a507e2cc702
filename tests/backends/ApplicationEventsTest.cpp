// The desktop window's events reach the application object as life-cycle events. No display is
// needed: the events are made by hand, as SDL would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/Application.h"
#include "fw/ApplicationDelegate.h"
#include "fw/TestHarness.h"
#include "headless/HeadlessHost.h"
#include "sdl/ApplicationEvents.h"

namespace {

using State = fw::Application::State;

// Records the name of each delegate callback in the order it is called. The test clears the log
// before each step.
class NamingDelegate : public fw::ApplicationDelegate {
public:
    void applicationDidBecomeActive(fw::Application&) override { log.push_back("active"); }
    void applicationWillResignActive(fw::Application&) override { log.push_back("resign"); }
    void applicationDidEnterBackground(fw::Application&) override { log.push_back("background"); }
    void applicationWillEnterForeground(fw::Application&) override { log.push_back("foreground"); }
    void applicationWillTerminate(fw::Application&) override { log.push_back("terminate"); }
    void applicationDidReceiveMemoryWarning(fw::Application&) override { log.push_back("memory"); }
    std::vector<std::string> log;
};

// The event is zero-initialised, so every field except the type and the window event id is zero.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

SDL_Event plainEvent(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(ApplicationEvents, WindowFocusMinimiseAndCloseBecomeLifeCycleEvents) {
    fw::TestHarness harness;
    fw::Application& app = fw::Application::shared();
    // The delegate is installed on the process-wide shared application, so the state left by one
    // step is the starting state of the next.
    auto delegate = std::make_shared<NamingDelegate>();
    app.setDelegate(delegate);
    struct Step {
        const char* name;
        SDL_Event event;
        bool forwarded;
        std::vector<std::string> expected;
        State after;
    };
    // Only focus, minimise, restore, hide, show, low-memory and quit events are forwarded. Mouse
    // motion and the pointer leaving the window return false and change nothing. Going to the
    // background always passes through "resign" first, and coming back passes through "foreground"
    // before "active". A low-memory event leaves the state as it was.
    const std::vector<Step> steps = {
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, {"active"}, State::Active},
        {"mouse moved", plainEvent(SDL_MOUSEMOTION), false, {}, State::Active},
        {"mouse left the window", windowEvent(SDL_WINDOWEVENT_LEAVE), false, {}, State::Active},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true, {"resign"}, State::Inactive},
        {"focus back", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, {"active"}, State::Active},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), true, {"resign", "background"}, State::Background},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), true, {"foreground", "active"}, State::Active},
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), true, {"resign", "background"}, State::Background},
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), true, {"foreground", "active"}, State::Active},
        {"low memory", plainEvent(SDL_APP_LOWMEMORY), true, {"memory"}, State::Active},
        {"closed", plainEvent(SDL_QUIT), true, {"resign", "background", "terminate"}, State::Terminated},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        delegate->log.clear();
        // The return value reports whether the event was taken as a life-cycle event.
        EXPECT_EQ(sdl::forwardApplicationEvent(step.event, app), step.forwarded);
        EXPECT_EQ(delegate->log, step.expected);
        EXPECT_EQ(app.state(), step.after);
    }
}

// The headless host raises the same events on command; in the background frames pass time only.
TEST(ApplicationEvents, HeadlessHostStartsActiveAndStopsItsFramesInTheBackground) {
    // The host's application is Active as soon as the host is built, before any scene runs.
    headless::HeadlessHost host(plat::DeviceClass::RetinaPhone, headless::HeadlessHost::Drawing::OnDemand);
    EXPECT_EQ(host.application().state(), State::Active);
    host.runScene(fw::Scene::create());
    // The frame count is taken after runScene, so any frame drawn while starting the scene is
    // already included.
    const auto frames = host.director().totalFrames();
    host.application().hide();
    const double before = host.clock().now();
    // In the background, one second passes on the host's clock but the director draws no frames.
    host.advance(1.0);
    EXPECT_EQ(host.director().totalFrames(), frames);
    EXPECT_NEAR(host.clock().now() - before, 1.0, 1e-6);
    host.application().show();
    // After show, a single step draws exactly one frame.
    host.stepFrame();
    EXPECT_EQ(host.director().totalFrames(), frames + 1);
}

}  // namespace
