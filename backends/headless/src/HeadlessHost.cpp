#include "headless/HeadlessHost.h"

#include <cmath>

#include "fw/RenderBackend.h"
#include "fw/TouchDispatcher.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "render/CairoRenderBackend.h"

namespace headless {
namespace {

constexpr double kFramesPerSecond = 60.0;
static_assert(fw::Director::kFrameInterval == 1.0 / kFramesPerSecond);

}  // namespace

HeadlessHost::HeadlessHost(plat::DeviceClass deviceClass, Drawing drawing, double startDate)
    : view_(render::DeviceView::forClass(deviceClass)),
      drawing_(drawing),
      clock_(std::make_shared<plat::VirtualClock>(startDate)),
      frame_(view_.pixelsWide(), view_.pixelsHigh()) {
    plat::setDeviceConfig(plat::DeviceConfig::forClass(deviceClass));
    plat::setProcessClock(clock_);
    plat::RunLoop::main().reset();
    fw::Director::resetShared();
    director().setWinSize(view_.points);
    director().setContentScaleFactor(view_.scale);
    if (!fw::hasRenderBackend()) fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
}

HeadlessHost::~HeadlessHost() {
    fw::Director::resetShared();
    plat::RunLoop::main().reset();
    plat::setProcessClock(nullptr);
}

void HeadlessHost::runScene(std::shared_ptr<fw::Scene> scene) {
    if (director().runningScene() || director().nextScene()) {
        director().replaceScene(std::move(scene));
    } else {
        director().runWithScene(std::move(scene));
    }
    director().applyPendingSceneChange();
}

void HeadlessHost::stepFrame() {
    // Dates near 1.4e9 s carry about 2.4e-7 s of rounding each; adding 1/60 frame after frame
    // would drift, so that 30 frames fall short of a call due 0.5 s later. Frame dates are
    // counted from a base instead: base + n/60 rounds to the same date as base + 0.5 for n = 30.
    if (clock_->now() != lastFrameDate_) {
        frameBase_ = clock_->now();  // the clock was set or advanced by hand: count from there
        framesSinceBase_ = 0;
    }
    ++framesSinceBase_;
    lastFrameDate_ = frameBase_ + static_cast<double>(framesSinceBase_) / kFramesPerSecond;
    clock_->setNow(lastFrameDate_);
    director().mainLoop(fw::Director::kFrameInterval);
    if (drawing_ == Drawing::EveryFrame) draw();
}

void HeadlessHost::stepFrames(int count) {
    for (int i = 0; i < count; ++i) stepFrame();
}

void HeadlessHost::advance(double seconds) {
    if (!(seconds > 0.0)) return;
    // A hair of tolerance so that 0.5 s is 30 frames, not 31 through rounding of 1/60.
    stepFrames(static_cast<int>(std::ceil(seconds / fw::Director::kFrameInterval - 1e-6)));
}

void HeadlessHost::touchBegan(fw::Vec2 location, int touchId) { director().touchDispatcher().touchBegan(touchId, location); }

void HeadlessHost::touchMoved(fw::Vec2 location, int touchId) { director().touchDispatcher().touchMoved(touchId, location); }

void HeadlessHost::touchEnded(fw::Vec2 location, int touchId) { director().touchDispatcher().touchEnded(touchId, location); }

void HeadlessHost::touchCancelled(fw::Vec2 location, int touchId) {
    director().touchDispatcher().touchCancelled(touchId, location);
}

void HeadlessHost::tap(fw::Vec2 location, int touchId) {
    touchBegan(location, touchId);
    touchEnded(location, touchId);
}

void HeadlessHost::draw() {
    auto canvas = fw::renderBackend().canvasFor(frame_, view_.scale);
    director().drawScene(*canvas);
}

const fw::PixelBuffer& HeadlessHost::frame() {
    draw();
    return frame_;
}

bool HeadlessHost::writeScreenshot(const std::string& path) {
    const std::vector<std::uint8_t> png = fw::renderBackend().encodePng(frame());
    if (png.empty()) {
        plat::logError("headless: no screenshot written to {}", path);
        return false;
    }
    return plat::writeFileAtomically(path, std::string(png.begin(), png.end()), 0644);
}

}  // namespace headless
