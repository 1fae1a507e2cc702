#pragma once
// The desktop window: the framework's view at a device class in portrait, scaled to fit the
// desktop (aspect kept, letterboxed when the window is resized), the mouse standing in for one
// finger, real-time frames at 60 a second on the system clock; while nothing moves and no timer is
// due, the window sleeps until one is or input comes. Each frame is drawn through the
// window's SDL renderer (accelerated with vsync where there is one), whose textures are kept from
// frame to frame and rebuilt after a device reset. A frame the same as the one shown is not drawn;
// on the software renderer, whose window keeps its pixels, a frame is drawn only where it differs
// from the one shown, unless the window was resized, restored or exposed since, and handed to the
// window system only where its pixels changed (none changed: not at all); while the window
// is scaled (its size not the frame's), the software renderer draws the frame at its own size and
// stretches it onto the window once, so pictures that abut in the frame abut on screen. F11 and
// Alt+Enter turn the window to fullscreen on its desktop and back; fullscreen letterboxes the
// frame as a resized window does.
//
//   sdl::SdlHost host({render::DeviceView::forClass(plat::DeviceClass::RetinaPhone)});
//   if (!host.open()) return 1;
//   fw::Director::shared().runWithScene(scene);
//   host.run();
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/ChangedPixels.h"
#include "render/DeviceView.h"
#include "render/DirtyRegion.h"
#include "render/FrameRecorder.h"
#include "render/RendererTarget.h"
#include "render/StretchedFrame.h"
#include "sdl/FramePacer.h"
#include "sdl/MouseFinger.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace sdl {

class FrameTrace;

// What one frame's work took: its step, drawing and present, and the input handled since the frame
// before (a finger's moves scroll the map as they come, before the frame that shows them).
struct FrameWork {
    double wallSeconds = 0.0;  // on the performance counter
    double cpuSeconds = 0.0;   // the processor time of the thread that runs the frames and its row helpers
    bool presented = false;
};

class SdlHost {
public:
    struct Options {
        render::DeviceView view;
        std::string title = "Zelvane";
        // Stop after this many frames; 0 runs until the window is closed.
        std::uint64_t maxFrames = 0;
        // Opens fullscreen on the desktop (F11 or Alt+Enter turns it to a window).
        bool fullscreen = false;
        // Whether a frame drawn in part on the software renderer is looked at for the pixels it
        // changed (see render::ChangedPixels); off, it is handed over wherever it was drawn. Off
        // only for a benchmark that weighs the look.
        bool checksChangedPixels = true;
    };

    explicit SdlHost(Options options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Sets up the director for the view and opens the window; false (logged) when SDL's video or
    // the window cannot start, or when there is no display to show it on (SDL's offscreen
    // fallback, unless SDL_VIDEODRIVER asks for it).
    bool open();
    // Runs frames until the window closes, quit() is called or maxFrames frames have run. The
    // window's focus, minimising and closing reach fw::Application as life-cycle events (the
    // program is made active when run() starts); while the director's animation is stopped (the
    // background) no frames run.
    void run();
    void quit() { quitRequested_ = true; }
    // Told after each frame that ran (its step, drawing and present) what its work took; for
    // benchmarks.
    void setFrameDone(std::function<void(const FrameWork& work)> frameDone) { frameDone_ = std::move(frameDone); }

    // Frame intervals run (a sleep while nothing was due counts the intervals it covered).
    std::uint64_t framesRun() const { return frames_; }
    // Times the window slept through frames because nothing was due.
    std::uint64_t idleSleeps() const { return pacer_.idleSleeps(); }
    // Frames drawn and presented: a frame that would draw exactly what is on screen is skipped
    // (on the software renderer also one that changes only what the window does not show, or
    // whose pixels come out the same as those the window shows).
    std::uint64_t framesPresented() const { return presented_; }
    // What the last frame presented handed to the window system on the software renderer: the
    // whole window, or only these boxes of it (window pixels), around every pixel it changed.
    struct HandedOver {
        bool whole = true;
        std::vector<render::DirtyRegion::Box> boxes;
    };
    const HandedOver& lastHandedOver() const { return handedOver_; }
    // Processor time the look for the pixels frames drawn in part changed took so far (kept and
    // compared, the window's frame; the stretched window's own look not counted), seconds; for
    // benchmarks.
    double pixelLookSeconds() const { return lookSeconds_; }
    // Of those, the frames drawn by moving the shown pixels (a scroll) and patching the rest.
    std::uint64_t framesMoved() const { return moved_; }
    // The window (nullptr until open() succeeds).
    SDL_Window* window() const { return window_; }
    // Fullscreen on the window's desktop, or back to the window it was; false (logged) when the
    // window system refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;

private:
    void handle(const SDL_Event& event);
    // F11 and Alt+Enter (either Enter key) turn fullscreen on and off.
    void handleKey(const SDL_KeyboardEvent& key);
    fw::Vec2 toWorld(int logicalX, int logicalY) const;
    // Draws and presents the frame unless the window already shows it; true when presented.
    bool drawAndPresent();
    // `stretched`: the frame is drawn into stretched_ and shown from there (see drawsStretched).
    // Draws the whole frame and presents it; true.
    bool drawInFullAndPresent(bool stretched);
    // Draws the frame only inside `area` of the window (or of stretched_), which holds the frame
    // shown_ drew (or those pixels `moved`), and presents it where its pixels changed; true when
    // it was presented (false: it left every pixel as it was, and is taken as the one shown).
    bool drawInsideAndPresent(const render::DirtyRegion& area, bool stretched, bool moved);
    // Presents the frame drawn (stretching it onto the window) and takes it as the one shown.
    // `changed`: the boxes of the frame outside which its pixels are those shown; nothing: it may
    // have changed anywhere. True when presented (false: no pixel of the window changed).
    bool present(bool stretched, const std::optional<std::vector<render::DirtyRegion::Box>>& changed);
    // The frame recorded is what the window shows now (drawn into stretched_, `stretched`).
    void takeAsShown(bool stretched);
    // Hands the window's pixels to the window system: only the boxes `changed` where there are
    // (the software renderer's window surface), else the whole frame.
    void handOver(const std::optional<std::vector<render::DirtyRegion::Box>>& changed);
    // Reads the window surface's pixels (the software renderer's) in place, once the calls the
    // renderer held are made (made here, once).
    render::ChangedPixels::Reader windowPixels() const;
    // Makes ready what scrolls into view next (fw::Director::drawAhead) in the time the frame
    // begun at `frameStart` (secondsNow()) has left; part of the frame's work.
    void warmAhead(double frameStart);
    // Sleeps until the pacer's next frame is due (to the millisecond below).
    void sleepUntilFrameDue();
    // Whether the software renderer shows the window scaled: the frame is then drawn at its own
    // size and stretched (SDL would round each scaled copy's place on its own, leaving lines
    // between pictures that abut).
    bool drawsStretched() const;
    // Whether the window (or the stretched frame, `stretched`) still holds the frame shown_ drew,
    // pixel for pixel: a frame may then be drawn only where it changed.
    bool keepsShownPixels(bool stretched) const;
    // Moves the pixels the frame is drawn into as `move` says (the frame scrolled); false when
    // they cannot be reached, and the frame is drawn another way.
    bool moveShownPixels(const render::FrameMove& move, bool stretched);
    void close();
    // The performance counter in seconds.
    double secondsNow() const;
    // Processor time of the game so far: its own threads, and the helper programs it waited for
    // since open() (the renderer probe), seconds.
    double gameProcessorSeconds() const;

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::RendererTarget> target_;
    // The frame at its own size, while the software renderer shows the window scaled.
    std::unique_ptr<render::StretchedFrame> stretched_;
    bool videoStarted_ = false;
    // The shared row helpers' least band and least cut job before open() set those for this
    // frame's size.
    std::optional<std::pair<int, int>> leastBandBefore_;
    double windowOpenedAt_ = 0.0;  // secondsNow() when the window was made
    double childrenSecondsBefore_ = 0.0;  // processor time of children waited for before open()
    MouseFinger finger_;
    bool quitRequested_ = false;
    std::uint64_t frames_ = 0;
    std::uint64_t presented_ = 0;
    std::uint64_t moved_ = 0;
    render::FrameRecorder recording_;
    render::FrameRecorder shown_;  // what the window shows, once shownValid_
    bool shownValid_ = false;
    bool shownStretched_ = false;  // shown_ was drawn into stretched_
    // The pixels a frame is drawn over (the window's, or the stretched frame's), kept to find
    // those it changed.
    render::ChangedPixels before_;
    double lookSeconds_ = 0.0;  // see pixelLookSeconds()
    HandedOver handedOver_;
    FramePacer pacer_;
    std::function<void(const FrameWork& work)> frameDone_;
    // The input handled since the last frame, counted in the next frame's work.
    FrameWork inputSinceFrame_;
    // Each frame's work written down for a benchmark of the program itself (ZEL_FRAME_TRACE).
    std::unique_ptr<FrameTrace> trace_;
};

}  // namespace sdl
