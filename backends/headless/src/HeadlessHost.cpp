#include "headless/HeadlessHost.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fw/AudioEngine.h"
#include "fw/RenderBackend.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "render/CairoRenderBackend.h"

namespace headless {
namespace {

// Installed before the harness boots, so the director never runs without a renderer.
render::DeviceView withRenderer(plat::DeviceClass deviceClass) {
    if (!fw::hasRenderBackend()) fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    return render::DeviceView::forClass(deviceClass);
}

}  // namespace

HeadlessHost::HeadlessHost(plat::DeviceClass deviceClass, Drawing drawing)
    : view_(withRenderer(deviceClass)),
      drawing_(drawing),
      harness_(deviceClass),
      frame_(view_.pixelsWide(), view_.pixelsHigh()),
      recording_(view_.pixelsWide(), view_.pixelsHigh(), view_.scale),
      shown_(view_.pixelsWide(), view_.pixelsHigh(), view_.scale) {
    auto audio = std::make_unique<RecordingAudioEngine>();
    audio_ = audio.get();
    fw::installAudioEngine(std::move(audio));
    application().activate();
}

HeadlessHost::~HeadlessHost() {
    // The director is reset by the harness after this; nothing plays sounds any more.
    if (&fw::audioEngine() == audio_) fw::installAudioEngine(nullptr);
}

void HeadlessHost::runScene(std::shared_ptr<fw::Scene> scene) { harness_.runScene(scene); }

void HeadlessHost::stepFrame() {
    harness_.step();
    if (drawing_ == Drawing::EveryFrame && director().isAnimating()) draw();
}

void HeadlessHost::stepFrames(int count) {
    for (int i = 0; i < count; ++i) stepFrame();
}

void HeadlessHost::advance(double seconds) {
    // As many whole frames as the harness would step, each one drawn when drawing every frame.
    const double frames = std::ceil(seconds / fw::Director::kFrameInterval - 1e-6);
    stepFrames(static_cast<int>(std::max(0.0, frames)));
}

double HeadlessHost::secondsUntilWindowFrame() const {
    const double quiet = director().secondsUntilDue();
    return quiet > fw::Director::kFrameInterval ? quiet : fw::Director::kFrameInterval;
}

void HeadlessHost::stepFrameBy(double seconds) {
    harness_.stepBy(seconds);
    if (drawing_ == Drawing::EveryFrame && director().isAnimating()) draw();
}

void HeadlessHost::draw() {
    recording_.reset();
    director().drawScene(recording_);
    if (shownValid_ && recording_.sameAs(shown_)) return;
    {
        // The buffer is reused frame after frame; drawScene clears it first.
        auto canvas = fw::renderBackend().canvasFor(frame_, view_.scale);
        recording_.replay(*canvas);
    }
    std::swap(recording_, shown_);
    shownValid_ = true;
    ++framesDrawn_;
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
    return plat::writeFileAtomically(path, std::string(png.begin(), png.end()), 0644, plat::FolderCreation::ParentOnly);
}

}  // namespace headless
