// The desktop window on a real (or virtual) X server: mouse events in window coordinates reach the
// framework as touches in world points, whatever the window's scaling. These run only when
// ZELVANE_WINDOW_TESTS is set: CTest sets it for its run under xvfb-run, where the leak checker is
// off (SDL's system libraries keep allocations past exit).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "fw/TouchDispatcher.h"
#include "fw/TouchHandler.h"
#include "platform/RunLoop.h"
#include "sdl/SdlHost.h"

namespace {

class TouchLog : public fw::TouchHandler {
public:
    bool touchBegan(const fw::Touch& touch) override { return record("began", touch); }
    void touchMoved(const fw::Touch& touch) override { record("moved", touch); }
    void touchEnded(const fw::Touch& touch) override { record("ended", touch); }
    void touchCancelled(const fw::Touch& touch) override { record("cancelled", touch); }

    struct Entry {
        std::string phase;
        fw::Vec2 at;
    };
    std::vector<Entry> entries;

private:
    bool record(const char* phase, const fw::Touch& touch) {
        entries.push_back({phase, touch.location()});
        return true;
    }
};

void pushButton(Uint32 type, SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void pushMotion(SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

class SdlHostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("ZELVANE_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "window tests run under xvfb-run";
    }
    void TearDown() override { fw::Director::resetShared(); }
};

TEST_F(SdlHostWindowTest, MouseInWindowCoordinatesBecomesTouchesInWorldPoints) {
    for (const char* device : {"retina", "ipad"}) {
        const auto view = *render::DeviceView::forName(device);
        sdl::SdlHost host({view, "Zelvane window test", 3});
        if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
        auto handler = std::make_shared<TouchLog>();
        fw::Director::shared().runWithScene(fw::Scene::create());
        fw::Director::shared().touchDispatcher().addTargetedHandler(handler, 0, true);

        // The window may be smaller than the view (fitted to the desktop): aim at fractions of it.
        int w = 0, h = 0;
        SDL_GetWindowSize(host.window(), &w, &h);
        pushButton(SDL_MOUSEBUTTONDOWN, host.window(), w / 4, h / 4);  // a quarter in, from the top
        pushMotion(host.window(), w / 2, h / 2);
        pushButton(SDL_MOUSEBUTTONUP, host.window(), w / 2, h / 2);
        host.run();
        EXPECT_EQ(host.framesRun(), 3u);

        ASSERT_EQ(handler->entries.size(), 3u) << device;
        EXPECT_EQ(handler->entries[0].phase, "began");
        EXPECT_EQ(handler->entries[1].phase, "moved");
        EXPECT_EQ(handler->entries[2].phase, "ended");
        // World points: y up from the bottom; tolerance of a window pixel in points.
        const float tolerance = view.points.width / static_cast<float>(w) + 0.5f;
        EXPECT_NEAR(handler->entries[0].at.x, view.points.width / 4, tolerance) << device;
        EXPECT_NEAR(handler->entries[0].at.y, view.points.height * 3 / 4, tolerance) << device;
        EXPECT_NEAR(handler->entries[2].at.x, view.points.width / 2, tolerance) << device;
        EXPECT_NEAR(handler->entries[2].at.y, view.points.height / 2, tolerance) << device;
        fw::Director::resetShared();
    }
}

TEST_F(SdlHostWindowTest, ClosingTheWindowEndsTheRunAndCancelsAHeldTouch) {
    const auto view = *render::DeviceView::forName("phone");
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    auto handler = std::make_shared<TouchLog>();
    fw::Director::shared().runWithScene(fw::Scene::create());
    fw::Director::shared().touchDispatcher().addTargetedHandler(handler, 0, true);
    int w = 0, h = 0;
    SDL_GetWindowSize(host.window(), &w, &h);
    pushButton(SDL_MOUSEBUTTONDOWN, host.window(), w / 2, h / 2);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    host.run();  // returns: the quit event ends the loop although no frame limit is set
    ASSERT_EQ(handler->entries.size(), 2u);
    EXPECT_EQ(handler->entries[0].phase, "began");
    EXPECT_EQ(handler->entries[1].phase, "cancelled");
}

// A window with nothing due sleeps until input or a timer, waking for nothing meanwhile; a call
// handed over from another thread (an HTTP reply) wakes it at once, long before the sleep would end.
TEST_F(SdlHostWindowTest, ACallPostedFromAnotherThreadWakesASleepingWindow) {
    constexpr std::uint64_t kFrameLimit = 600;  // ten seconds of frame intervals
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    sdl::SdlHost host({view, "Zelvane window test", kFrameLimit});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    bool ran = false;
    std::thread reply([&] {
        // Once the window has shown its frame and gone to sleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        plat::RunLoop::main().post([&] {
            ran = true;
            host.quit();
        });
    });
    host.run();
    reply.join();
    EXPECT_TRUE(ran);
    // One sleep, and one more after each of the window's start-up events at most.
    EXPECT_GE(host.idleSleeps(), 1u);
    EXPECT_LE(host.idleSleeps(), 4u);
    EXPECT_LT(host.framesRun(), kFrameLimit / 2);
}

void pushWindowEvent(SDL_Window* window, SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = static_cast<Uint8>(what);
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

// A still scene: the window draws it once and sleeps. Minimised it runs no frame; restored, and
// again resized, it draws the picture anew (the window's pixels may be gone or stretched), then
// sleeps again.
TEST_F(SdlHostWindowTest, AWindowMinimisedRestoredAndResizedDrawsItsPictureAgain) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    SDL_Window* window = host.window();
    // Frames the director ran (not the intervals they stand for) when each posted call ran.
    std::uint64_t presentedBeforeMinimising = 0, framesBeforeMinimising = 0, firstFrameBack = 0;
    std::thread events([&] {
        using std::chrono::milliseconds;
        std::this_thread::sleep_for(milliseconds(800));
        plat::RunLoop::main().post([&] {
            presentedBeforeMinimising = host.framesPresented();
            framesBeforeMinimising = fw::Director::shared().totalFrames();
        });
        std::this_thread::sleep_for(milliseconds(200));
        pushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
        std::this_thread::sleep_for(milliseconds(600));
        // Runs in the first frame back: no frame runs while the window is minimised.
        plat::RunLoop::main().post([&] { firstFrameBack = fw::Director::shared().totalFrames(); });
        pushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
        std::this_thread::sleep_for(milliseconds(600));
        pushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 200, 355);
        std::this_thread::sleep_for(milliseconds(600));
        plat::RunLoop::main().post([&] { host.quit(); });
    });
    host.run();
    events.join();
    EXPECT_GE(presentedBeforeMinimising, 1u);
    EXPECT_EQ(firstFrameBack, framesBeforeMinimising + 1) << "no frame while minimised";
    EXPECT_EQ(host.framesPresented(), presentedBeforeMinimising + 2) << "once restored, once resized";
}

// Files mapped into this process whose names hold `part`.
bool mapsLibrary(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// Where OpenGL rasterises on the processor (Xvfb), the window draws with SDL's software renderer,
// and the OpenGL driver that told so (llvmpipe, LLVM: some 60 MB) never enters this process.
TEST_F(SdlHostWindowTest, AWindowThatDrawsWithTheSoftwareRendererLoadsNoOpenGlDriver) {
    if (mapsLibrary("libLLVM") || mapsLibrary("_dri.so")) GTEST_SKIP() << "an OpenGL driver was loaded before";
    fw::Application::resetShared();
    sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 3});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(host.window()), &info), 0);
    if (std::string(info.name) != "software") GTEST_SKIP() << "this display draws with " << info.name;
    fw::Director::shared().runWithScene(fw::Scene::create());
    host.run();
    EXPECT_GE(host.framesPresented(), 1u);
    EXPECT_FALSE(mapsLibrary("libLLVM"));
    EXPECT_FALSE(mapsLibrary("_dri.so"));
}

}  // namespace
