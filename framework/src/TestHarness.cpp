/*
 * Sets up and tears down a self-contained run of the framework for tests. Construction points data
 * storage at a scratch folder and the process clock at a virtual clock, unless either is already
 * in place. It then resets the run loop, game clock, director and application, and sizes the
 * window. step, stepBy and advance move the virtual clock forward and drive the director's main
 * loop, or only background calls when it isn't animating. Touch helpers feed the director's touch
 * dispatcher, and renderFrame and saveScreenshot draw the running scene through the installed
 * render backend. The destructor resets the director, application and run loop, and releases the
 * clock, device config and data folder only where construction replaced them.
 */
#include "fw/TestHarness.h"

#include <cmath>
#include <functional>
#include <string>

#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/TouchDispatcher.h"
#include "platform/Clock.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/ScratchFolder.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"

namespace fw {
namespace {

// Stores read from one data folder must neither show in nor be saved into another.
void forgetLoadedStores() {
    plat::UserDefaults::resetAll();
    plat::SecureStore::shared().reset();
}

}  // namespace

TestHarness::TestHarness(Size winSize, float contentScale) { boot(winSize, contentScale); }

TestHarness::TestHarness(plat::DeviceClass deviceClass) {
    // The previous device config is saved so the destructor can put it back; the window size and
    // scale then come from the chosen class's screen.
    previousDeviceConfig_ = plat::deviceConfig();
    restoreDeviceConfig_ = true;
    const plat::DeviceConfig config = plat::DeviceConfig::forClass(deviceClass);
    plat::setDeviceConfig(config);
    boot({static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight)},
         static_cast<float>(config.screenScale));
}

void TestHarness::boot(Size winSize, float contentScale) {
    // A data-directory override already in place is left alone here and is not removed by this
    // harness's destructor.
    if (!plat::hasDataDirectoryOverride()) {
        ownedDataFolder_ = std::make_unique<plat::ScratchFolder>("harness");
        plat::setDataDirectoryOverride(ownedDataFolder_->path());
        forgetLoadedStores();
    }
    // An existing virtual clock is shared rather than replaced, so time set before the harness is
    // kept; only a clock made here is owned and later cleared.
    if (auto* existing = dynamic_cast<plat::VirtualClock*>(&plat::processClock())) {
        clock_ = existing;
    } else {
        ownedClock_ = std::make_shared<plat::VirtualClock>(1400000000.0);
        plat::setProcessClock(ownedClock_);
        clock_ = ownedClock_.get();
    }
    // Frame times are counted from this base; see step.
    frameBase_ = lastFrameTime_ = clock_->now();
    framesSinceBase_ = 0;
    // The resets come before Director::shared() so the window size and scale below are set on the
    // director the test will drive.
    plat::RunLoop::main().reset();
    plat::gameClock().reset();
    Director::resetShared();
    Application::resetShared();
    Director& d = Director::shared();
    d.setWinSize(winSize);
    d.setContentScaleFactor(contentScale);
}

// Stores are forgotten before the override goes, so nothing read from the scratch folder carries
// into the next data folder.
TestHarness::~TestHarness() {
    Application::resetShared();
    Director::resetShared();
    plat::RunLoop::main().reset();
    // Only a clock this harness installed is unset; a borrowed one stays in place.
    if (ownedClock_) plat::setProcessClock(nullptr);
    if (restoreDeviceConfig_) plat::setDeviceConfig(previousDeviceConfig_);
    if (ownedDataFolder_) {
        forgetLoadedStores();
        plat::setDataDirectoryOverride(std::nullopt);
    }
}

Director& TestHarness::director() const { return Director::shared(); }

double TestHarness::frameInterval() const { return Director::kFrameInterval; }

void TestHarness::runScene(const std::shared_ptr<Scene>& scene) {
    Director& d = director();
    // A scene already running or pending is replaced; otherwise the director starts with this one.
    // Either way the pending change is applied at once, without stepping a frame.
    if (d.runningScene() || d.nextScene()) {
        d.replaceScene(scene);
    } else {
        d.runWithScene(scene);
    }
    d.applyPendingSceneChange();
}

std::shared_ptr<Scene> TestHarness::runningScene() const { return Director::shared().runningScene(); }

void TestHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // If something else moved the clock since the last frame, counting restarts from the new
        // time.
        if (clock_->now() != lastFrameTime_) {
            frameBase_ = clock_->now();
            framesSinceBase_ = 0;
        }
        // Each frame time is the base plus a whole count of intervals, not a running sum, so
        // rounding doesn't build up: after a rebase at 10.0, frame three is 10.0 + 3 ×
        // kFrameInterval in one multiplication.
        lastFrameTime_ = frameBase_ + static_cast<double>(++framesSinceBase_) * Director::kFrameInterval;
        clock_->setNow(lastFrameTime_);
        if (director().isAnimating()) {
            director().mainLoop(Director::kFrameInterval);
        } else {
            plat::RunLoop::main().runBackgroundCalls();  // in the background dates and answers still come
        }
    }
}

void TestHarness::stepBy(double seconds) {
    // The whole span is one frame: the main loop gets the full delta, and frame counting restarts
    // from the new time.
    lastFrameTime_ = clock_->now() + seconds;
    frameBase_ = lastFrameTime_;
    framesSinceBase_ = 0;
    clock_->setNow(lastFrameTime_);
    if (director().isAnimating()) {
        director().mainLoop(seconds);
    } else {
        plat::RunLoop::main().runBackgroundCalls();
    }
}

void TestHarness::advance(double seconds) {
    // The small subtraction keeps an exact multiple from gaining a frame through rounding: 3
    // intervals divided out as 3.0000000001 still gives 3 frames, 2.5 intervals gives 3, and a
    // negative span gives 0.
    const double frames = std::ceil(seconds / Director::kFrameInterval - 1e-6);
    step(static_cast<int>(std::max(0.0, frames)));
}

void TestHarness::touchBegan(Vec2 point, int id) { director().touchDispatcher().touchBegan(id, point); }
void TestHarness::touchMoved(Vec2 point, int id) { director().touchDispatcher().touchMoved(id, point); }
void TestHarness::touchEnded(Vec2 point, int id) { director().touchDispatcher().touchEnded(id, point); }
void TestHarness::touchCancelled(Vec2 point, int id) { director().touchDispatcher().touchCancelled(id, point); }

// Begin and end at the same point with no frame in between.
void TestHarness::tap(Vec2 point, int id) {
    touchBegan(point, id);
    touchEnded(point, id);
}

// A frame is stepped after the begin and after each move; with moves 4 from (0,0) to (100,0) the
// moves land at x 25, 50, 75 and 100. With moves 0 or less, only the begin, one step and the end
// happen.
void TestHarness::drag(Vec2 from, Vec2 to, int moves, int id) {
    touchBegan(from, id);
    step();
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        touchMoved(from + (to - from) * f, id);
        step();
    }
    touchEnded(to, id);
}

std::shared_ptr<Node> TestHarness::findNode(const std::string& name) const {
    // Depth first: a child is checked before its subtree, and the first match in that order wins
    // when names repeat. Children are sorted before each walk, so the order follows
    // sortAllChildren.
    std::function<std::shared_ptr<Node>(Node&)> search = [&](Node& node) -> std::shared_ptr<Node> {
        node.sortAllChildren();
        for (const auto& child : node.children()) {
            if (child->name() == name) return child;
            if (auto found = search(*child)) return found;
        }
        return nullptr;
    };
    const auto scene = runningScene();
    if (!scene) return nullptr;
    if (scene->name() == name) return scene;
    return search(*scene);
}

PixelBuffer TestHarness::renderFrame() {
    // Without a backend an empty buffer is returned, which saveScreenshot treats as failure.
    if (!hasRenderBackend()) {
        plat::logError("TestHarness: no render backend installed; cannot render a frame");
        return {};
    }
    Director& d = director();
    const Size pixels = d.winSizeInPixels();
    PixelBuffer frame(static_cast<int>(std::lround(pixels.width)), static_cast<int>(std::lround(pixels.height)));
    auto canvas = renderBackend().canvasFor(frame, d.contentScaleFactor());
    d.drawScene(*canvas);
    // The canvas, made for this buffer, is released before the buffer is returned.
    canvas.reset();
    return frame;
}

bool TestHarness::saveScreenshot(const std::string& path) {
    const PixelBuffer frame = renderFrame();
    if (frame.empty()) return false;
    const std::vector<std::uint8_t> png = renderBackend().encodePng(frame);
    if (png.empty()) {
        plat::logError("TestHarness: the frame could not be encoded for {}", path);
        return false;
    }
    // Written atomically with mode 0644, creating only the parent folder if it is missing.
    return plat::writeFileAtomically(path, std::string(png.begin(), png.end()), 0644, plat::FolderCreation::ParentOnly);
}

}  // namespace fw
