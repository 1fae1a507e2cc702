#pragma once
// Runs the framework off screen: the director at a device class's view, a virtual process clock
// stepped in frames of 1/60 s, touches sent by the caller, frames drawn into a pixel buffer with
// the same renderer as the window, PNG screenshots. Tests, benchmarks and tools use it:
//
//   headless::HeadlessHost host(plat::DeviceClass::RetinaPhone);
//   host.runScene(MyScene::create());
//   host.tap({160, 284});
//   host.advance(0.5);
//   host.writeScreenshot("out.png");
//
// One host at a time: it owns the process-wide director, run loop and clock while it lives and
// leaves them reset (system clock back in place) when it goes.
#include <cstdint>
#include <memory>
#include <string>

#include "fw/Director.h"
#include "fw/PixelBuffer.h"
#include "fw/Scene.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "render/DeviceView.h"

namespace headless {

class HeadlessHost {
public:
    // Whether each frame is drawn while stepping, or only when a frame is asked for.
    enum class Drawing { EveryFrame, OnDemand };

    // 2014-05-13 in seconds since the epoch: a fixed, ordinary date for the virtual clock.
    static constexpr double kDefaultStartDate = 1400000000.0;

    explicit HeadlessHost(plat::DeviceClass deviceClass = plat::DeviceClass::RetinaPhone,
                          Drawing drawing = Drawing::EveryFrame, double startDate = kDefaultStartDate);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    fw::Director& director() const { return fw::Director::shared(); }
    const render::DeviceView& view() const { return view_; }
    plat::VirtualClock& clock() const { return *clock_; }

    // Makes the scene the running one (replacing any other) at once, without letting time pass.
    void runScene(std::shared_ptr<fw::Scene> scene);

    // One frame: the clock moves 1/60 s, the director runs its frame, the frame is drawn.
    // n frames after the clock was last set by hand its date is exactly that date + n/60.
    void stepFrame();
    void stepFrames(int count);
    // Steps whole frames until at least `seconds` of virtual time have passed.
    void advance(double seconds);

    // Touches at world points (y up, view points). A tap is began and ended at the same point.
    void touchBegan(fw::Vec2 location, int touchId = 1);
    void touchMoved(fw::Vec2 location, int touchId = 1);
    void touchEnded(fw::Vec2 location, int touchId = 1);
    void touchCancelled(fw::Vec2 location, int touchId = 1);
    void tap(fw::Vec2 location, int touchId = 1);

    // The current state, drawn now.
    const fw::PixelBuffer& frame();
    // The current frame as a PNG file; false (logged) when it cannot be written.
    bool writeScreenshot(const std::string& path);

private:
    void draw();

    render::DeviceView view_;
    Drawing drawing_;
    std::shared_ptr<plat::VirtualClock> clock_;
    double frameBase_ = 0.0;
    double lastFrameDate_ = 0.0;
    std::uint64_t framesSinceBase_ = 0;
    fw::PixelBuffer frame_;
};

}  // namespace headless
