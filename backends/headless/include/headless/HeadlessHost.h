#pragma once
// Runs the framework off screen as the window would, with nothing on screen: the director at a
// device class's view on a virtual clock stepped in frames of 1/60 s (fw::TestHarness), each frame
// drawn by the same renderer as the window into a pixel buffer, PNG screenshots. Tests, benchmarks
// and tools use it:
//
//   headless::HeadlessHost host(plat::DeviceClass::RetinaPhone);
//   host.runScene(MyScene::create());
//   host.tap({160, 284});
//   host.advance(0.5);
//   host.writeScreenshot("out.png");
//
// It installs the Cairo renderer when no renderer is installed, and a recording audio engine (the
// silent one is back when the host goes). One host at a time: while it lives it owns the
// process-wide director, run loop, clock and audio engine, and leaves them reset when it goes.
#include <memory>
#include <string>

#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/PixelBuffer.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "headless/RecordingAudioEngine.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "render/DeviceView.h"
#include "render/FrameRecorder.h"

namespace headless {

class HeadlessHost {
public:
    // Whether each frame is drawn while stepping (as on screen), or only when a frame is asked for.
    enum class Drawing { EveryFrame, OnDemand };

    explicit HeadlessHost(plat::DeviceClass deviceClass = plat::DeviceClass::RetinaPhone,
                          Drawing drawing = Drawing::EveryFrame);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    fw::Director& director() const { return fw::Director::shared(); }
    const render::DeviceView& view() const { return view_; }
    plat::VirtualClock& clock() { return harness_.clock(); }
    // Touch gestures, node lookup and the rest of the test harness.
    fw::TestHarness& harness() { return harness_; }
    // What was played, asked and set through fw::audioEngine() while the host lives.
    RecordingAudioEngine& audio() { return *audio_; }
    // The platform's life-cycle events on command, as the window raises them: activate() and
    // deactivate() for focus, hide() and show() for minimising and restoring, terminate() for
    // closing, lowMemory(). The program is active from the host's start; while it is in the
    // background, frames pass time but run nothing.
    fw::Application& application() const { return fw::Application::shared(); }

    // Makes the scene the running one (replacing any other) at once, without letting time pass.
    void runScene(std::shared_ptr<fw::Scene> scene);

    // One frame: the clock moves 1/60 s, the director runs its frame, the frame is drawn.
    void stepFrame();
    void stepFrames(int count);
    // Steps whole frames until at least `seconds` of virtual time have passed.
    void advance(double seconds);

    // As the window runs frames (sdl::FramePacer): while nothing is due for longer than a frame
    // interval (fw::Director::secondsUntilDue) it sleeps until it is, and the frame that ends the
    // sleep covers the time slept; otherwise frames come one interval apart.
    // Seconds from now until the window would run its next frame.
    double secondsUntilWindowFrame() const;
    // One frame that moves the game by `seconds`, drawn when drawing every frame.
    void stepFrameBy(double seconds);

    // Touches at world points (y up, view points). A tap is began and ended at the same point.
    void touchBegan(fw::Vec2 location, int touchId = 0) { harness_.touchBegan(location, touchId); }
    void touchMoved(fw::Vec2 location, int touchId = 0) { harness_.touchMoved(location, touchId); }
    void touchEnded(fw::Vec2 location, int touchId = 0) { harness_.touchEnded(location, touchId); }
    void touchCancelled(fw::Vec2 location, int touchId = 0) { harness_.touchCancelled(location, touchId); }
    void tap(fw::Vec2 location, int touchId = 0) { harness_.tap(location, touchId); }

    // The current state, drawn now (opaque black where nothing is drawn).
    const fw::PixelBuffer& frame();
    // Frames whose drawing reached the pixels: a frame that draws exactly what the last one drew
    // is not drawn again (its pixels are already there).
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The current frame as a PNG file (creating at most its own folder); false (logged) when it
    // cannot be written.
    bool writeScreenshot(const std::string& path);

private:
    void draw();

    render::DeviceView view_;
    Drawing drawing_;
    fw::TestHarness harness_;
    RecordingAudioEngine* audio_ = nullptr;  // owned by the framework while installed
    fw::PixelBuffer frame_;
    render::FrameRecorder recording_;
    render::FrameRecorder shown_;  // what frame_ holds, once shownValid_
    bool shownValid_ = false;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace headless
