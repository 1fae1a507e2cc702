// The desktop window on a real (or virtual) X server: mouse events in window coordinates reach the
// framework as touches in world points, whatever the window's scaling. These run only when
// ZELVANE_WINDOW_TESTS is set: CTest sets it for its run on a virtual X server, where the leak checker is
// off (SDL's system libraries keep allocations past exit).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <thread>
#include <string>
#include <vector>

#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/Scene.h"
#include "fw/TouchDispatcher.h"
#include "fw/TouchHandler.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"
#include "sdl/RendererChoice.h"
#include "sdl/SdlHost.h"
#include "MouseEvents.h"
#include "WindowPixels.h"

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

using zeltest::pushButton;
using zeltest::pushMotion;
using zeltest::pixelsApartFromTheScene;
using zeltest::pixelsApartFromTheSceneStretched;

// Whether an OpenGL library is mapped into this process.
bool openGlLoaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        for (const char* library : {"libGL.so", "libGLX", "libEGL", "_dri.so", "libLLVM"}) {
            if (line.find(library) != std::string::npos) return true;
        }
    }
    return false;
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

// A window test's helper thread paces itself by what the window did: frames done, calls run on the
// window's thread, the size the desktop gave it, the window asleep in the background. Never by
// spans of the wall clock, which a busy machine stretches past anything (a frame of a second, an
// X server slow to answer). Each wait has a bound, for a window that hangs only; a step whose wait
// ran out says so, and the test fails there.
class WindowPace {
public:
    // `atEachFrame` runs on the window's thread after each frame, before the frame is counted.
    explicit WindowPace(sdl::SdlHost& host, std::function<void(const sdl::FrameWork&)> atEachFrame = {})
        : window_(host.window()) {
        host.setFrameDone([this, atEachFrame = std::move(atEachFrame)](const sdl::FrameWork& work) {
            if (atEachFrame) atEachFrame(work);
            change([&] {
                ++frames_;
                presented_ += work.presented ? 1 : 0;
                // A window event (an expose, a new size) asks the next frame to be shown whole.
                quietPresented_ += work.presented && !windowEventSince_ ? 1 : 0;
                windowEventSince_ = false;
            });
        });
        SDL_AddEventWatch(&WindowPace::watch, this);
        // An expose already waiting in the queue was never watched.
        SDL_Event waiting[64];
        const int count = SDL_PeepEvents(waiting, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        for (int i = 0; i < count; ++i) {
            if (isExposeOf(waiting[i])) change([this] { ++exposes_; });
        }
    }
    ~WindowPace() { SDL_DelEventWatch(&WindowPace::watch, this); }
    WindowPace(const WindowPace&) = delete;
    WindowPace& operator=(const WindowPace&) = delete;

    // Runs `call` on the window's thread at the start of its next frame (before the scene moves on
    // from the frame on screen), and waits until it ran. The frames done before that one; nullopt
    // when the window never ran it.
    std::optional<std::uint64_t> onMainThread(std::function<void()> call) { return ran(ask(std::move(call))); }
    // Waits until the window has done `count` frames after the first `mark` (a moving scene's
    // frames keep coming; a still scene's only for a reason).
    bool framesDone(std::uint64_t mark, std::uint64_t count) {
        return waitUntil([&] { return frames_ >= mark + count; }, "its frames");
    }
    // Waits until the window has done `count` frames more than it has now (a moving scene).
    bool frames(std::uint64_t count) {
        std::uint64_t now = 0;
        change([&] { now = frames_; });
        return framesDone(now, count);
    }
    // Waits until the window has presented `count` frames in all.
    bool presented(std::uint64_t count) {
        return waitUntil([&] { return presented_ >= count; }, "a frame presented");
    }
    // Frames presented in all that no window event came before (the window's own doing).
    std::uint64_t quietPresented() {
        std::uint64_t presented = 0;
        change([&] { presented = quietPresented_; });
        return presented;
    }
    // Asks the desktop for a size (from the window's thread, as the game's own calls come) and waits
    // until the window was told it has it and has done a frame at it.
    bool resize(int w, int h) {
        return sizeBy([this, w, h] { SDL_SetWindowSize(window_, w, h); }, w, h);
    }
    // Runs `ask` on the window's thread and waits until the window was told it has the size `w` x
    // `h` and has done a frame at it.
    bool sizeBy(std::function<void()> ask, int w, int h) {
        std::uint64_t sized = 0;
        change([&] { sized = sizeChanges_; });
        if (!onMainThread(std::move(ask))) return false;
        if (!waitUntil([&] { return sizeChanges_ > sized && lastSize_ == std::make_pair(w, h); }, "its new size")) {
            return false;
        }
        // A call posted now runs in the frame after the one that handled the size change, or in it.
        const auto mark = onMainThread([] {});
        return mark && framesDone(*mark, 1);
    }
    // Waits until the X server has shown the window (its first expose) and the window has handled
    // that event and those before it: the events of its start come no more after a test's own.
    bool shown() {
        if (!waitUntil([&] { return exposes_ > 0; }, "be shown")) return false;
        // A frame begun after the event came into the window's queue has handled it.
        const auto mark = onMainThread([] {});
        return mark.has_value();
    }
    // Minimises the window, once shown, and waits until it sleeps in the background (calls that
    // run only there come then). `atTheLastFrame` runs in the window's last frame before.
    bool minimise(std::function<void()> atTheLastFrame = {}) {
        if (!shown()) return false;
        std::uint64_t asleep = 0;
        change([&] { asleep = backgroundPasses_; });
        const auto asked = onMainThread([this, atTheLastFrame = std::move(atTheLastFrame)] {
            if (atTheLastFrame) atTheLastFrame();
            pushWindowEvent(window_, SDL_WINDOWEVENT_MINIMIZED);
            // Runs at the loop's next pass, the first after the event: in the background.
            plat::RunLoop::main().postInBackgroundToo([this] { change([this] { ++backgroundPasses_; }); });
        });
        return asked && waitUntil([&] { return backgroundPasses_ > asleep; }, "sleep in the background");
    }
    // Restores the window and waits until it has done its first frame back; `atTheFirstFrameBack`
    // runs at that frame's start.
    bool restore(std::function<void()> atTheFirstFrameBack = {}) {
        // Asked before the event: a call posted while the window sleeps in the background waits
        // for its first frame back. Asked after, it could miss that frame: a busy machine may let
        // the window take the event and run the frame before the call is posted.
        const std::uint64_t ticket = ask(std::move(atTheFirstFrameBack));
        pushWindowEvent(window_, SDL_WINDOWEVENT_RESTORED);
        const auto mark = ran(ticket);
        return mark && framesDone(*mark, 1);
    }

private:
    static constexpr auto kBound = std::chrono::seconds(60);

    // Posts `call` to run on the window's thread at the start of its next frame; the ticket ran()
    // waits for.
    std::uint64_t ask(std::function<void()> call) {
        std::uint64_t ticket = 0;
        change([&] { ticket = ++callsAsked_; });
        plat::RunLoop::main().post([this, call = std::move(call), ticket] {
            if (call) call();
            change([&] {
                callsRun_ = ticket;
                framesAtCall_ = frames_;
            });
        });
        return ticket;
    }
    // Waits until the call of `ticket` ran; the frames done before the one it ran in, nullopt when
    // the window never ran it.
    std::optional<std::uint64_t> ran(std::uint64_t ticket) {
        std::optional<std::uint64_t> framesBefore;
        if (waitUntil([&] { return callsRun_ >= ticket; }, "a call on the window's thread")) {
            std::lock_guard<std::mutex> lock(mutex_);
            framesBefore = framesAtCall_;
        }
        return framesBefore;
    }

    bool isExposeOf(const SDL_Event& event) const {
        return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED &&
               event.window.windowID == SDL_GetWindowID(window_);
    }
    static int watch(void* self, SDL_Event* event) {
        auto* pace = static_cast<WindowPace*>(self);
        if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(pace->window_)) {
            pace->change([&] { pace->windowEventSince_ = true; });
        }
        if (pace->isExposeOf(*event)) pace->change([&] { ++pace->exposes_; });
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            event->window.windowID == SDL_GetWindowID(pace->window_)) {
            pace->change([&] {
                ++pace->sizeChanges_;
                pace->lastSize_ = {event->window.data1, event->window.data2};
            });
        }
        return 1;
    }
    template <class Change>
    void change(Change&& what) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            what();
        }
        changed_.notify_all();
    }
    template <class Done>
    bool waitUntil(Done&& done, const char* what) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, kBound, done)) return true;
        ADD_FAILURE() << "the window never came to " << what;
        return false;
    }

    SDL_Window* window_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t frames_ = 0, presented_ = 0, callsAsked_ = 0, callsRun_ = 0, framesAtCall_ = 0;
    std::uint64_t sizeChanges_ = 0, backgroundPasses_ = 0, quietPresented_ = 0, exposes_ = 0;
    bool windowEventSince_ = false;
    std::pair<int, int> lastSize_{0, 0};
};

class SdlHostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("ZELVANE_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "window tests run on a virtual X server (run-under-xvfb.sh)";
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
    WindowPace pace(host);
    bool ran = false;
    std::thread reply([&] {
        // Once the window has shown its frame: with nothing due, it goes to sleep right after.
        pace.presented(1);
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

void pushKey(SDL_Window* window, SDL_Keycode key, Uint16 modifiers, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

// F11 and Alt+Enter turn fullscreen on and off; a held key (its repeats) turns it once, and Enter
// alone or other keys leave it. (Whether the screen is filled is the window manager's part.)
TEST_F(SdlHostWindowTest, F11AndAltEnterTurnFullscreenOnAndOff) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    sdl::SdlHost host({view, "Zelvane window test", 2});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    EXPECT_FALSE(host.isFullscreen());
    const struct {
        const char* keys;
        SDL_Keycode key;
        Uint16 modifiers;
        bool repeat;
        bool fullscreenAfter;
    } presses[] = {
        {"F11", SDLK_F11, KMOD_NONE, false, true},
        {"F11 held", SDLK_F11, KMOD_NONE, true, true},
        {"Enter", SDLK_RETURN, KMOD_NONE, false, true},
        {"F10", SDLK_F10, KMOD_NONE, false, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false, false},
        {"right Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false, true},
        {"F11 with Shift", SDLK_F11, KMOD_LSHIFT, false, false},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.keys);
        pushKey(host.window(), press.key, press.modifiers, press.repeat);
        host.run();
        EXPECT_EQ(host.isFullscreen(), press.fullscreenAfter);
    }
}

TEST_F(SdlHostWindowTest, TheFullscreenOptionOpensTheWindowFullscreen) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    sdl::SdlHost::Options options{view, "Zelvane window test", 2};
    options.fullscreen = true;
    sdl::SdlHost host(options);
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    host.run();
    EXPECT_TRUE(host.isFullscreen());
    pushKey(host.window(), SDLK_F11, KMOD_NONE);
    host.run();
    EXPECT_FALSE(host.isFullscreen());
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
    // Frames the director ran (not the intervals they stand for) and frames presented, at the start
    // of the last frame before minimising and of the first frame back.
    std::uint64_t presentedBeforeMinimising = 0, framesBeforeMinimising = 0, firstFrameBack = 0, presentedBack = 0;
    WindowPace pace(host);
    std::thread events([&] {
        pace.presented(1);
        pace.minimise([&] {
            presentedBeforeMinimising = host.framesPresented();
            framesBeforeMinimising = fw::Director::shared().totalFrames();
        });
        // No frame runs while the window is minimised.
        pace.restore([&] {
            firstFrameBack = fw::Director::shared().totalFrames();
            presentedBack = host.framesPresented();
        });
        pushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 200, 355);
        if (const auto mark = pace.onMainThread({})) pace.framesDone(*mark, 1);
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    EXPECT_GE(presentedBeforeMinimising, 1u);
    EXPECT_EQ(firstFrameBack, framesBeforeMinimising + 1) << "no frame while minimised";
    EXPECT_EQ(host.framesPresented(), presentedBack + 2) << "once restored, once resized";
}

// Three bars that move a few pixels a frame, each at its own speed, over a still ground: every
// frame changes the picture in a few small parts.
class MovingBars final : public fw::Node {
public:
    void update(double) override { ++step_; }
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        const fw::Color4F colours[] = {{1, 0.2f, 0.1f, 1}, {0.9f, 0.9f, 0.2f, 0.6f}, {0.1f, 1, 0.4f, 1}};
        for (int i = 0; i < 3; ++i) {
            const auto x = static_cast<float>((step_ * (2 + 3 * i)) % 280);
            canvas.fillRect(fw::Rect(x, 40.0f + 140.0f * static_cast<float>(i), 30, 18), colours[i]);
        }
    }
    fw::DrawExtent drawExtent() const override { return fw::DrawExtent::anywhere(); }

private:
    int step_ = 0;
};


// On the software renderer the window keeps its pixels and a frame is drawn only where it changed.
// Resized (its pixels made anew), minimised and restored, the window must go on showing exactly
// the frames the scene draws. Looked at from calls posted to the run loop: they run at the start
// of a frame, before the scene moves on from the frame on screen.
TEST_F(SdlHostWindowTest, AMovingPictureStaysRightThroughResizingMinimisingAndRestoring) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != view.pixelsWide() || h != view.pixelsHigh()) GTEST_SKIP() << "the desktop cannot hold the view unscaled";
    auto scene = fw::Scene::create();
    scene->addChild(fw::LayerColor::create({30, 60, 90}));
    auto bars = std::make_shared<MovingBars>();
    scene->addChild(bars);
    bars->scheduleUpdate();
    fw::Director::shared().runWithScene(scene);
    std::vector<std::pair<std::string, int>> looks;
    WindowPace pace(host);
    std::thread events([&] {
        const auto look = [&](const char* when) {
            pace.onMainThread([&looks, when, window, view] { looks.emplace_back(when, pixelsApartFromTheScene(window, view)); });
        };
        pace.frames(24);
        look("moving");
        pace.resize(w / 2, h / 2);
        pace.frames(4);
        pace.resize(w, h);
        pace.frames(4);
        look("resized back");
        pace.minimise();
        pace.restore();
        pace.frames(4);
        look("restored");
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    const std::vector<std::pair<std::string, int>> expected = {{"moving", 0}, {"resized back", 0}, {"restored", 0}};
    EXPECT_EQ(looks, expected);
    EXPECT_GT(host.framesPresented(), 30u);
}

// Images over a fill: an opaque picture of the whole window, a see-through one that moves, a fill
// and an image over the fill. The window's software renderer holds its calls until the frame
// ends while the canvas writes plain copies into the window's pixels itself: each must land in
// the order it was drawn.
class PicturesOverAFill final : public fw::Node {
public:
    PicturesOverAFill(int wide, int high) : backdrop_(picture(wide, high, true)), sprite_(picture(40, 40, false)) {}
    void update(double) override { ++step_; }
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        const auto whole = [](const fw::Texture& t) { return fw::Rect(0, 0, t.contentSize().width, t.contentSize().height); };
        canvas.drawTexture(*backdrop_, whole(*backdrop_), whole(*backdrop_), {1, 1, 1, 1}, false, false, fw::BlendMode::Normal);
        canvas.fillRect(fw::Rect(30, 60, 80, 50), {0.9f, 0.3f, 0.2f, 1.0f});
        const fw::Rect sprite = whole(*sprite_);
        canvas.drawTexture(*sprite_, sprite, fw::Rect(50.0f + static_cast<float>(step_ % 60), 70, 40, 40), {1, 1, 1, 1}, false,
                           false, fw::BlendMode::Normal);
        canvas.drawTexture(*backdrop_, fw::Rect(0, 0, 20, 20), fw::Rect(35, 65, 20, 20), {1, 1, 1, 1}, false, false,
                           fw::BlendMode::Normal);
    }
    fw::DrawExtent drawExtent() const override { return fw::DrawExtent::anywhere(); }

private:
    // Premultiplied; the see-through one runs through every alpha value.
    static std::shared_ptr<fw::Texture> picture(int w, int h, bool opaque) {
        fw::PixelBuffer pixels(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t a = opaque ? 255u : static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF);
                const std::uint32_t r = (static_cast<std::uint32_t>(x * 3) & 0xFF) * a / 255, g = (static_cast<std::uint32_t>(y * 5) & 0xFF) * a / 255;
                pixels.at(x, y) = (a << 24) | (r << 16) | (g << 8) | (a / 2);
            }
        }
        return fw::Texture::create(std::move(pixels), 1.0f);
    }
    std::shared_ptr<fw::Texture> backdrop_, sprite_;
    int step_ = 0;
};

TEST_F(SdlHostWindowTest, ImagesAndFillsInTheSoftwareWindowLandInTheOrderDrawn) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    // As the game's renderer, chosen without a hint: calls held until the frame is presented.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != view.pixelsWide() || h != view.pixelsHigh()) GTEST_SKIP() << "the desktop cannot hold the view unscaled";
    auto scene = fw::Scene::create();
    auto pictures = std::make_shared<PicturesOverAFill>(view.pixelsWide(), view.pixelsHigh());
    pictures->setScale(1.0f / view.scale);  // one image pixel a window pixel
    scene->addChild(pictures);
    pictures->scheduleUpdate();
    fw::Director::shared().runWithScene(scene);
    std::vector<int> looks;
    WindowPace pace(host);
    std::thread events([&] {
        const auto look = [&] {
            pace.onMainThread([&looks, window, view] { looks.push_back(pixelsApartFromTheScene(window, view)); });
        };
        for (int moving = 0; moving < 2; ++moving) {
            pace.frames(18);
            look();
        }
        // Scaled while small, then a new surface of the window's size.
        pace.resize(w / 2, h / 2);
        pace.frames(4);
        pace.resize(w, h);
        pace.frames(4);
        look();
        pace.frames(12);
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    EXPECT_EQ(looks, (std::vector<int>{0, 0, 0}));
    EXPECT_GT(host.framesPresented(), 30u);
}

// A tall picture scrolled by whole pixels every frame under a bar and a sprite that stay, the
// sprite at a steady part opacity: the software window draws most of its frames by moving its
// pixels and drawing the rest again (a faded sprite puts the same words in every frame).
class ScrollingPicture final : public fw::Node {
public:
    ScrollingPicture(int wide, int high) : picture_(picture(wide, 2 * high)), sprite_(picture(40, 30)), high_(high) {}
    void update(double) override { ++step_; }
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        const auto whole = [](const fw::Texture& t) { return fw::Rect(0, 0, t.contentSize().width, t.contentSize().height); };
        const fw::Rect picture = whole(*picture_);
        const auto scrolled = static_cast<float>((step_ * 3) % high_);
        canvas.drawTexture(*picture_, picture, fw::Rect(0, -scrolled, picture.size.width, picture.size.height), {1, 1, 1, 1},
                           false, false, fw::BlendMode::Normal);
        canvas.drawTexture(*sprite_, whole(*sprite_), fw::Rect(60, 90 - scrolled, 40, 30), {1, 0.6f, 0.6f, 1}, false,
                           false, fw::BlendMode::Normal);
        canvas.fillRect(fw::Rect(0, 0, picture.size.width, 40), {0.2f, 0.3f, 0.4f, 1});
        canvas.drawTexture(*sprite_, whole(*sprite_), fw::Rect(20, 5, 40, 30), {1, 1, 1, 0.6f}, false, false,
                           fw::BlendMode::Normal);
    }
    fw::DrawExtent drawExtent() const override { return fw::DrawExtent::anywhere(); }

private:
    // Premultiplied, every pixel its own colour down the picture, some see-through.
    static std::shared_ptr<fw::Texture> picture(int w, int h) {
        fw::PixelBuffer pixels(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t a = (x / 8 + y / 8) % 3 == 0 ? 128u : 255u;
                const std::uint32_t r = (static_cast<std::uint32_t>(x * 3 + y) & 0xFF) * a / 255;
                const std::uint32_t g = (static_cast<std::uint32_t>(y * 5) & 0xFF) * a / 255;
                pixels.at(x, y) = (a << 24) | (r << 16) | (g << 8) | (a / 2);
            }
        }
        return fw::Texture::create(std::move(pixels), 1.0f);
    }
    std::shared_ptr<fw::Texture> picture_, sprite_;
    int high_;
    int step_ = 0;
};

TEST_F(SdlHostWindowTest, AScrolledPictureMovedInTheWindowShowsTheFramesDrawnInFull) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != view.pixelsWide() || h != view.pixelsHigh()) GTEST_SKIP() << "the desktop cannot hold the view unscaled";
    auto scene = fw::Scene::create();
    auto picture = std::make_shared<ScrollingPicture>(view.pixelsWide(), view.pixelsHigh());
    picture->setScale(1.0f / view.scale);  // one image pixel a window pixel
    scene->addChild(picture);
    picture->scheduleUpdate();
    fw::Director::shared().runWithScene(scene);
    std::vector<std::pair<std::string, int>> looks;
    WindowPace pace(host);
    std::thread events([&] {
        const auto look = [&](const char* when) {
            pace.onMainThread([&looks, when, window, view] { looks.emplace_back(when, pixelsApartFromTheScene(window, view)); });
        };
        for (const char* when : {"scrolling", "scrolling on", "scrolling further"}) {
            pace.frames(18);
            look(when);
        }
        pace.minimise();
        pace.restore();
        pace.frames(4);
        look("restored");
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const std::vector<std::pair<std::string, int>> expected = {
        {"scrolling", 0}, {"scrolling on", 0}, {"scrolling further", 0}, {"restored", 0}};
    EXPECT_EQ(looks, expected);
    EXPECT_GT(host.framesMoved(), host.framesPresented() / 2);
}


// Resized to sizes that scale the frame (1.8 times, 0.7 times, another shape), the software window
// draws the frame at its own size and stretches it: what it shows is the whole frame stretched,
// frame after frame of a scroll (drawn by moving rows and patching), after a resize in the middle
// of it and after minimising and restoring, and unscaled again once back at the frame's size.
TEST_F(SdlHostWindowTest, AScaledSoftwareWindowShowsTheWholeFrameStretched) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != view.pixelsWide() || h != view.pixelsHigh()) GTEST_SKIP() << "the desktop cannot hold the view unscaled";
    auto scene = fw::Scene::create();
    auto picture = std::make_shared<ScrollingPicture>(view.pixelsWide(), view.pixelsHigh());
    picture->setScale(1.0f / view.scale);  // one image pixel a frame pixel
    scene->addChild(picture);
    picture->scheduleUpdate();
    fw::Director::shared().runWithScene(scene);
    std::vector<std::pair<std::string, int>> looks;
    std::uint64_t movedWhileScaled = 0;
    WindowPace pace(host);
    std::thread events([&] {
        const auto look = [&](const char* when) {
            pace.onMainThread([&looks, when, window, view] { looks.emplace_back(when, pixelsApartFromTheSceneStretched(window, view)); });
        };
        const auto resize = [&](int toW, int toH) {
            pace.resize(toW, toH);
            pace.frames(4);
        };
        resize(w * 9 / 5, h * 9 / 5);
        look("1.8 times");
        pace.onMainThread([&] { movedWhileScaled = host.framesMoved(); });
        pace.frames(18);
        look("1.8 times, scrolled on");
        pace.onMainThread([&] { movedWhileScaled = host.framesMoved() - movedWhileScaled; });
        resize(w * 7 / 10 + 1, h * 7 / 10);
        look("0.7 times, an odd size");
        resize(w + 77, h - 31);
        look("another shape");
        pace.minimise();
        pace.restore();
        pace.frames(4);
        look("restored");
        resize(w, h);
        pace.onMainThread([&looks, window, view] { looks.emplace_back("back at the frame's size", pixelsApartFromTheScene(window, view)); });
        pace.frames(6);
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const std::vector<std::pair<std::string, int>> expected = {
        {"1.8 times", 0}, {"1.8 times, scrolled on", 0}, {"0.7 times, an odd size", 0},
        {"another shape", 0}, {"restored", 0}, {"back at the frame's size", 0}};
    EXPECT_EQ(looks, expected);
    EXPECT_GT(movedWhileScaled, 5u) << "a scroll moves the stretched frame's rows (in 18 frames)";
}

// A bar over a still ground that creeps by a five-thousandth of a point a frame: each frame's
// calls differ from the shown one's, but the fill lands on the very same whole pixels (for hundreds
// of frames at any scale): a scene at rest whose only motion is below a pixel.
class CreepingBar final : public fw::Node {
public:
    void update(double) override { ++step_; }
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        canvas.fillRect(fw::Rect(20.0f + static_cast<float>(step_) * 2e-4f, 60.0f, 30, 18), {0.9f, 0.3f, 0.1f, 1});
    }
    fw::DrawExtent drawExtent() const override { return fw::DrawExtent::anywhere(); }

private:
    int step_ = 0;
};

// Whatever the window's size, a frame that changes no pixel of what the window shows is not
// presented: unscaled, scaled down and up (the frame stretched), letterboxed, fullscreen. Frames
// keep running (the bar creeps); once a size's first frames are shown, none is presented.
TEST_F(SdlHostWindowTest, AFrameThatChangesNoPixelIsNotPresentedAtAnySize) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    auto scene = fw::Scene::create();
    scene->addChild(fw::LayerColor::create({30, 60, 90}));
    auto bar = std::make_shared<CreepingBar>();
    scene->addChild(bar);
    bar->scheduleUpdate();
    fw::Director::shared().runWithScene(scene);
    std::vector<std::pair<std::string, std::uint64_t>> presentedAtRest;
    std::uint64_t framesAtRest = 0;
    WindowPace pace(host);
    std::thread events([&] {
        const auto atRest = [&](const std::string& size) {
            pace.frames(2);
            const std::uint64_t before = pace.quietPresented();
            pace.frames(30);
            framesAtRest += 30;
            presentedAtRest.emplace_back(size, pace.quietPresented() - before);
        };
        atRest(w == view.pixelsWide() && h == view.pixelsHigh() ? "unscaled" : "as the desktop fits it");
        pace.resize(w * 7 / 10 + 1, h * 7 / 10);
        atRest("scaled down");
        pace.resize(w * 3 / 2, h * 3 / 2);
        atRest("scaled up");
        pace.resize(w + 77, h - 31);
        atRest("letterboxed");
        pace.onMainThread([&] { host.setFullscreen(true); });
        pace.frames(4);
        atRest("fullscreen");
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {w == view.pixelsWide() && h == view.pixelsHigh() ? "unscaled" : "as the desktop fits it", 0},
        {"scaled down", 0},
        {"scaled up", 0},
        {"letterboxed", 0},
        {"fullscreen", 0}};
    EXPECT_EQ(presentedAtRest, expected);
    EXPECT_GE(host.framesRun(), framesAtRest) << "the creeping bar keeps frames running";
}

// A band the window's width and a tenth of its height that moves down a few pixels a frame: a
// frame redraws more of the window than a few bars, less than half of it.
class WideBand final : public fw::Node {
public:
    void update(double) override { ++step_; }
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        const auto y = static_cast<float>(40 + (step_ * 3) % 300);
        canvas.fillRect(fw::Rect(0.0f, y, 320.0f, 50.0f), {0.2f, 0.8f, 0.9f, 0.7f});
    }
    fw::DrawExtent drawExtent() const override { return fw::DrawExtent::anywhere(); }

private:
    int step_ = 0;
};

// What a presented frame hands to the window system covers every pixel it changed, and a frame
// not presented changed none: frame after frame of `moving` over a still ground, unscaled and
// stretched onto windows of other sizes.
void handedOverCoversEveryChangedPixel(const std::shared_ptr<fw::Node>& moving) {
    const auto view = *render::DeviceView::forName("phone");
    fw::Application::resetShared();  // a window closed by an earlier test ended the program
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    auto scene = fw::Scene::create();
    scene->addChild(fw::LayerColor::create({30, 60, 90}));
    scene->addChild(moving);
    moving->scheduleUpdate();
    fw::Director::shared().runWithScene(scene);
    // On the window's thread, after each frame: the window's pixels against the frame before's.
    int shownW = 0, shownH = 0;
    std::vector<std::uint32_t> shown;
    std::uint64_t uncovered = 0, handedOverInPart = 0;
    const auto lookAtTheWindow = [&](const sdl::FrameWork& work) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) return;
        const bool sameSize = surface->w == shownW && surface->h == shownH;
        const sdl::SdlHost::HandedOver& handed = host.lastHandedOver();
        handedOverInPart += work.presented && !handed.whole ? 1 : 0;
        const auto covered = [&](int x, int y) {
            if (!work.presented) return false;
            return handed.whole || std::any_of(handed.boxes.begin(), handed.boxes.end(), [x, y](const auto& b) {
                       return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
                   });
        };
        shown.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                std::uint32_t& was = shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w) + static_cast<std::size_t>(x)];
                if (sameSize && was != row[x] && !covered(x, y)) ++uncovered;
                was = row[x];
            }
        }
        shownW = surface->w;
        shownH = surface->h;
    };
    WindowPace pace(host, lookAtTheWindow);
    std::thread events([&] {
        pace.frames(20);
        pace.resize(w * 7 / 10 + 1, h * 7 / 10);
        pace.frames(20);
        pace.resize(w * 3 / 2, h * 3 / 2 + 13);
        pace.frames(20);
        pace.onMainThread([&] { host.quit(); });
    });
    host.run();
    events.join();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    EXPECT_EQ(uncovered, 0u);
    EXPECT_GT(handedOverInPart, 30u) << "it moves every frame, over part of the window";
}

// What a presented frame hands to the window system covers every pixel it changed, and a frame
// not presented changed none: frame after frame of moving bars, unscaled (only the rows around
// the bars handed over) and stretched onto windows of other sizes, and of a wide band.
TEST_F(SdlHostWindowTest, TheBoxesHandedOverCoverEveryPixelAFrameChanged) {
    // Small bars: a frame's few small parts, whose pixels are looked at; a wide band: a tenth of
    // the window redrawn a frame, handed over where it was drawn.
    const struct {
        const char* name;
        std::function<std::shared_ptr<fw::Node>()> make;
    } movers[] = {
        {"small bars", [] { return std::make_shared<MovingBars>(); }},
        {"a wide band", [] { return std::make_shared<WideBand>(); }},
    };
    for (const auto& mover : movers) {
        SCOPED_TRACE(mover.name);
        handedOverCoversEveryChangedPixel(mover.make());
    }
}

// Starting OpenGL on the processor (Mesa's rasteriser and LLVM) is a third of a second before the
// first frame; without a graphics device the window neither draws nor shows its frames through it.
TEST_F(SdlHostWindowTest, WithoutAGraphicsDeviceTheWindowNeverStartsOpenGl) {
    if (sdl::hasGraphicsDevice()) GTEST_SKIP() << "this machine has a graphics device";
    if (openGlLoaded()) GTEST_SKIP() << "an earlier test in this process loaded OpenGL";
    if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER"); driver && *driver) GTEST_SKIP() << "a renderer is asked for";
    fw::Application::resetShared();
    sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 2});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    host.run();
    EXPECT_GE(host.framesPresented(), 1u);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(host.window()), &info), 0);
    EXPECT_STREQ(info.name, "software");
    EXPECT_FALSE(openGlLoaded());
}

// The start-up benchmark waits for this line; a player reading the log sees how long the window
// stayed empty.
TEST_F(SdlHostWindowTest, TheFirstPresentedFrameIsLoggedOnce) {
    fw::Application::resetShared();
    sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 3});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    auto scene = fw::Scene::create();
    auto square = fw::LayerColor::create({200, 40, 40}, 1.0f, {20.0f, 20.0f});
    scene->addChild(square);
    // The square moves, so each of the three frames is presented.
    scene->schedule("moves", [&square](double) { square->setPositionX(square->positionX() + 1.0f); });
    fw::Director::shared().runWithScene(scene);
    plat::LogCapture log;
    host.run();
    EXPECT_EQ(host.framesPresented(), 3u);
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.text.find("sdl: first frame shown") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs three frames of a moving square in a window with ZEL_FRAME_TRACE set to `trace`; false
// when no window opened.
bool runThreeMovingFramesTracedTo(const std::string& trace) {
    fw::Application::resetShared();
    setenv("ZEL_FRAME_TRACE", trace.c_str(), 1);
    bool opened = false;
    {
        sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 3});
        opened = host.open();
        if (opened) {
            auto scene = fw::Scene::create();
            auto square = fw::LayerColor::create({200, 40, 40}, 1.0f, {20.0f, 20.0f});
            scene->addChild(square);
            scene->schedule("moves", [&square](double) { square->setPositionX(square->positionX() + 1.0f); });
            fw::Director::shared().runWithScene(scene);
            host.run();
        }
    }
    unsetenv("ZEL_FRAME_TRACE");
    return opened;
}

// A benchmark times the game program itself by the lines its window writes, one a frame, stamped
// on the clock another process reads.
TEST_F(SdlHostWindowTest, EachFrameIsWrittenToTheTraceTheEnvironmentNames) {
    const plat::ScratchFolder folder("frame-trace");
    const std::string trace = folder.path() + "/frames.txt";
    const double before = monotonicSeconds();
    if (!runThreeMovingFramesTracedTo(trace)) GTEST_SKIP() << "no display for an SDL window";
    const double after = monotonicSeconds();
    std::ifstream lines(trace);
    std::vector<double> ends;
    unsigned long long index = 0;
    double end = 0.0, wallMs = 0.0, cpuMs = 0.0;
    int presented = 0, moved = 0;
    while (lines >> index >> end >> wallMs >> cpuMs >> presented >> moved) {
        SCOPED_TRACE("frame " + std::to_string(index));
        EXPECT_EQ(index, ends.size() + 1);
        EXPECT_GT(wallMs, 0.0);
        EXPECT_GE(cpuMs, 0.0);
        EXPECT_EQ(presented, 1);
        EXPECT_TRUE(end >= before && end <= after) << end << " outside " << before << "-" << after;
        EXPECT_TRUE(ends.empty() || end > ends.back());
        ends.push_back(end);
    }
    EXPECT_EQ(ends.size(), 3u);
}

TEST_F(SdlHostWindowTest, ATraceThatCannotBeWrittenIsSaidOnceAndTheFramesStillRun) {
    const plat::ScratchFolder folder("frame-trace");
    plat::LogCapture log;
    if (!runThreeMovingFramesTracedTo(folder.path() + "/no such folder/frames.txt")) {
        GTEST_SKIP() << "no display for an SDL window";
    }
    int said = 0, shown = 0;
    for (const auto& line : log.lines()) {
        said += line.text.find("ZEL_FRAME_TRACE") != std::string::npos ? 1 : 0;
        shown += line.text.find("sdl: first frame shown") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(shown, 1);
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A finger whose touch costs the thread that handles it `seconds` of processor time.
class CostlyTouch : public fw::TouchHandler {
public:
    explicit CostlyTouch(double seconds) : seconds_(seconds) {}
    bool touchBegan(const fw::Touch&) override {
        const double until = threadCpuSeconds() + seconds_;
        while (threadCpuSeconds() < until) {
        }
        return true;
    }

private:
    double seconds_;
};

// A finger's moves are handled as they come, before the frame that shows them (the map scrolls
// then): their work is that frame's, or a benchmark of the program would leave it out.
TEST_F(SdlHostWindowTest, TheInputHandledBeforeAFrameCountsInThatFramesWork) {
    constexpr double kTouchCost = 0.03;
    sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 2});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    const auto finger = std::make_shared<CostlyTouch>(kTouchCost);  // the dispatcher holds it weakly
    fw::Director::shared().touchDispatcher().addTargetedHandler(finger, 0, true);
    std::vector<sdl::FrameWork> frames;
    host.setFrameDone([&frames](const sdl::FrameWork& work) { frames.push_back(work); });
    int w = 0, h = 0;
    SDL_GetWindowSize(host.window(), &w, &h);
    pushButton(SDL_MOUSEBUTTONDOWN, host.window(), w / 2, h / 2);
    host.run();
    ASSERT_FALSE(frames.empty());
    EXPECT_GE(frames[0].cpuSeconds, kTouchCost);
    EXPECT_GE(frames[0].wallSeconds, kTouchCost);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LT(frames[i].cpuSeconds, kTouchCost) << "frame " << i + 1;
}

// Processor time of this process, or of the children it waited for, in milliseconds.
double processorMs(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return 1000.0 * static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// A program started by a script that built it first (and then became it) inherits the time of the
// compilers the script waited for: the first-frame line counts the game's own time only.
TEST_F(SdlHostWindowTest, TheFirstFrameLineCountsNoProcessorTimeOfProgramsWaitedForBefore) {
    constexpr double kChildMs = 700.0;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Works on the processor, as a compiler would.
        while (processorMs(RUSAGE_SELF) < kChildMs) {
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GE(processorMs(RUSAGE_CHILDREN), kChildMs);
    fw::Application::resetShared();
    sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 1});
    plat::LogCapture log;
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    fw::Director::shared().runWithScene(fw::Scene::create());
    host.run();
    // What the process and the helpers the window waited for (a renderer probe) used, at most.
    const double gameMs = processorMs(RUSAGE_SELF) + (processorMs(RUSAGE_CHILDREN) - kChildMs);
    int logged = -1;
    for (const auto& line : log.lines()) {
        const auto at = line.text.find("ms after the window opened, ");
        if (at != std::string::npos) logged = std::stoi(line.text.substr(at + 27));
    }
    ASSERT_GE(logged, 0) << "no first-frame line";
    EXPECT_LE(logged, gameMs + 1.0);
}

// Where OpenGL rasterises on the processor (Xvfb), the window draws with SDL's software renderer,
// and the OpenGL driver that told so (llvmpipe, LLVM: some 60 MB) never enters this process.
TEST_F(SdlHostWindowTest, AWindowThatDrawsWithTheSoftwareRendererLoadsNoOpenGlDriver) {
    if (openGlLoaded()) GTEST_SKIP() << "an OpenGL driver was loaded before";
    fw::Application::resetShared();
    sdl::SdlHost host({*render::DeviceView::forName("phone"), "Zelvane window test", 3});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(host.window()), &info), 0);
    if (std::string(info.name) != "software") GTEST_SKIP() << "this display draws with " << info.name;
    fw::Director::shared().runWithScene(fw::Scene::create());
    host.run();
    EXPECT_GE(host.framesPresented(), 1u);
    EXPECT_FALSE(openGlLoaded());
}

}  // namespace
