#include "sdl/SdlHost.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <optional>
#include <string>

#include "AcceleratedRendererProbe.h"
#include "FrameTrace.h"
#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/TouchDispatcher.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "render/CairoRenderBackend.h"
#include "render/PoolForSdl.h"
#include "render/RendererTarget.h"
#include "render/RowBands.h"
#include "render/StretchedFrame.h"
#include "sdl/ApplicationEvents.h"
#include "sdl/RendererChoice.h"
#include "sdl/VideoDriverCheck.h"
#include "sdl/WindowFit.h"

namespace sdl {
namespace {

// How long the host sleeps at most between looks at its events while in the background.
constexpr int kBackgroundWaitMs = 100;
// The longest the window sleeps while nothing is due: work handed to the run loop from another
// thread wakes it at once (an SDL event), so this only bounds the int milliseconds SDL waits.
constexpr double kLongestIdle = 3600.0;
// A frame that changed over more of the window than this share of it is drawn in full: one pass
// over the calls costs less than many rectangles that make up most of the window.
constexpr double kMostRedrawnInPart = 0.5;
// A frame drawn in part over more than this share of the window is handed over wherever it was
// drawn, its pixels not looked at (render::ChangedPixels): so much change is motion, whose pixels
// change (over a map traverse one frame in about 500 drawn in part came out as shown, at 640x1136
// one of under 1/64 of the window, at 1536x2048 none), and the look, a copy and a comparison of
// every pixel drawn, took 6-8 % of the traverse's processor time; below the share it took
// 0.3-0.5 %. Small redrawn areas are what frames at rest have (a mouth, a corner under a cover).
constexpr double kMostLookedAt = 1.0 / 16.0;
// A frame that is the shown one moved is drawn by moving the rows and patching the rest while the
// patch is at most this share of the window: the rows move at a copy's cost, and a patch of most
// of the window still leaves out the rest (at 1536x2048 this took a quarter of a traverse's frames
// over 8 ms below it).
constexpr double kMostPatchedAfterAMove = 0.8;
// What scrolls into view next is made ready (uploads, coverage, tinted copies) in the frames
// before it shows, in the time they leave: until the frame's work reaches warmUntil() seconds (a
// draw begun by then is finished). A frame slower than that is not made slower. The time grows
// with the pixels a frame draws, from kWarmUntil at kWarmUntilPixels to at most kMostWarmUntil:
// a larger frame takes longer to draw and its art longer to make ready (at 1536x2048 most frames
// of a flick took 5 ms and made nothing ahead; each first world's tinted copies were then made
// whole in the frame that showed them).
constexpr double kWarmUntil = 0.005;
constexpr double kWarmUntilPixels = 640.0 * 1136.0;
constexpr double kMostWarmUntil = 0.010;

// The share of a `pixelsWide` x `pixelsHigh` window that `boxes` (which do not overlap) cover.
double shareOf(const std::vector<render::DirtyRegion::Box>& boxes, int pixelsWide, int pixelsHigh) {
    double pixels = 0.0;
    for (const render::DirtyRegion::Box& box : boxes) pixels += static_cast<double>(box.w) * static_cast<double>(box.h);
    return pixels / (static_cast<double>(pixelsWide) * static_cast<double>(pixelsHigh));
}

double warmUntil(int pixelsWide, int pixelsHigh) {
    const double pixels = static_cast<double>(pixelsWide) * static_cast<double>(pixelsHigh);
    return std::clamp(kWarmUntil * pixels / kWarmUntilPixels, kWarmUntil, kMostWarmUntil);
}
// What the window shows where the frame draws nothing (the letterbox bars too).
constexpr fw::Color4F kWindowBackground{0, 0, 0, 1};

void sendTouch(TouchPhase phase, int id, fw::Vec2 at) {
    fw::TouchDispatcher& touches = fw::Director::shared().touchDispatcher();
    switch (phase) {
        case TouchPhase::Began: touches.touchBegan(id, at); break;
        case TouchPhase::Moved: touches.touchMoved(id, at); break;
        case TouchPhase::Ended: touches.touchEnded(id, at); break;
        case TouchPhase::Cancelled: touches.touchCancelled(id, at); break;
    }
}

// Processor time of the calling thread, seconds.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Processor time of the frames' drawing: the thread that runs them, and the helpers that work
// bands of its rows beside it.
double drawingCpuSeconds() { return threadCpuSeconds() + render::RowBands::shared().helperCpuSeconds(); }

// Processor time, user and system, of the process itself or of the children it waited for, seconds.
double processorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

WindowSize usableDesktop() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return {};
    // Leave room for the window's title bar and border.
    return {bounds.w - 16, bounds.h - 48};
}

void logSoftwareRasteriser(const std::string& glRenderer) {
    plat::logInfo("sdl: OpenGL draws on the processor ({}); SDL_RENDER_DRIVER=opengl keeps it", glRenderer);
}

// Accelerated with vsync where there is such a renderer, unless it rasterises on the processor;
// SDL's software renderer otherwise. The log says which one draws. `triesAccelerated`: false on a
// machine without a graphics device (nothing but a processor rasteriser could answer), unless a
// renderer is asked for. `probed`: what a child process found (see AcceleratedRendererProbe.h), or
// nothing, and the accelerated renderer is tried here.
SDL_Renderer* createRenderer(SDL_Window* window, bool triesAccelerated,
                             const std::optional<AcceleratedRenderer>& probed) {
    const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A software renderer's frame reaches an X11 window as an X image. Left to itself, SDL would
    // pass it through an OpenGL texture, which on a processor rasteriser loads and runs LLVM for
    // every present: some 35 MB more and a full-window copy a frame, nothing gained. (Other video
    // drivers may have no other way.) SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::string(video) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = nullptr;
    if (!triesAccelerated) {
        plat::logInfo("sdl: no graphics device, so OpenGL would draw on the processor; SDL_RENDER_DRIVER=opengl asks for it");
    } else if (probed && probed->exists && prefersSoftwareRenderer(probed->glRenderer, requested)) {
        logSoftwareRasteriser(probed->glRenderer);
    } else if (!probed || probed->exists) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        const std::string glRenderer = renderer != nullptr ? openGlRendererName(renderer) : std::string();
        if (renderer != nullptr && prefersSoftwareRenderer(glRenderer, requested)) {
            logSoftwareRasteriser(glRenderer);
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return nullptr;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const std::string shown = openGlRendererName(renderer);
    plat::logInfo("sdl: drawing with SDL's {} renderer{}", info.name != nullptr ? info.name : "unknown",
                  shown.empty() ? std::string() : " (" + shown + ")");
    return renderer;
}

}  // namespace

SdlHost::SdlHost(Options options)
    : options_(std::move(options)),
      finger_(fw::Rect(fw::Vec2(0, 0), options_.view.points), sendTouch),
      recording_(options_.view.pixelsWide(), options_.view.pixelsHigh(), options_.view.scale),
      shown_(options_.view.pixelsWide(), options_.view.pixelsHigh(), options_.view.scale),
      pacer_(fw::Director::kFrameInterval) {}

SdlHost::~SdlHost() { close(); }

bool SdlHost::open() {
    // Children waited for before: a script that built the game and then became it (exec) hands
    // over its compilers' time with the process.
    childrenSecondsBefore_ = processorSeconds(RUSAGE_CHILDREN);
    const render::DeviceView& view = options_.view;
    plat::setDeviceConfig(plat::DeviceConfig::forClass(view.deviceClass));
    fw::Director& director = fw::Director::shared();
    director.setWinSize(view.points);
    director.setContentScaleFactor(view.scale);
    if (!fw::hasRenderBackend()) fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    // SDL's large blocks come from the pixel block pool, whose spare memory a texture made ahead
    // waits for.
    render::installPoolForSdl();
    // Bands of row work sized for this frame; as they were once the window closes.
    render::RowBands& bands = render::RowBands::shared();
    if (!leastBandBefore_) leastBandBefore_ = std::make_pair(bands.leastBandPixels(), bands.leastCutPixels());
    bands.setLeastBandPixels(render::RowBands::leastBandPixelsFor(view.pixelsWide(), view.pixelsHigh()),
                             render::RowBands::kLeastBandPixels);

    // Without a graphics device no OpenGL is started at all, not even in the probe's child.
    const bool graphicsDevice = hasGraphicsDevice();
    const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool triesAccelerated = triesAcceleratedRenderer(graphicsDevice, requested);
    const std::optional<AcceleratedRenderer> probed = probesAcceleratedRenderer(graphicsDevice, requested)
                                                          ? probeAcceleratedRenderer()
                                                          : std::optional<AcceleratedRenderer>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        plat::logError("sdl: cannot start video: {}", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    if (const auto invisible = invisibleWindowReason(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
        plat::logError("sdl: {}; run with --headless to run without a window", *invisible);
        close();
        return false;
    }
    const WindowSize size = fitWindow({view.pixelsWide(), view.pixelsHigh()}, usableDesktop());
    // Fullscreen keeps the desktop's mode: the frame is letterboxed into it as into a resized
    // window, and the window's own size stays the one it returns to.
    const Uint32 fullscreen = options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | fullscreen);
    if (window_ == nullptr) {
        plat::logError("sdl: cannot open the window: {}", SDL_GetError());
        close();
        return false;
    }
    windowOpenedAt_ = secondsNow();
    renderer_ = createRenderer(window_, triesAccelerated, probed);
    if (renderer_ == nullptr) {
        plat::logError("sdl: cannot create a renderer: {}", SDL_GetError());
        close();
        return false;
    }
    // Scales the frame to the window with its aspect kept, and maps mouse positions back to
    // frame pixels.
    SDL_RenderSetLogicalSize(renderer_, view.pixelsWide(), view.pixelsHigh());
    target_ = std::make_unique<render::RendererTarget>(renderer_, view.pixelsWide(), view.pixelsHigh());
    stretched_ = std::make_unique<render::StretchedFrame>(renderer_, view.pixelsWide(), view.pixelsHigh(),
                                                          SDL_GetWindowPixelFormat(window_));
    trace_ = FrameTrace::fromEnvironment();
    return true;
}

void SdlHost::close() {
    stretched_.reset();  // textures go before the renderer
    target_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Once no subsystem is left (audio may still play), SDL's own helpers (D-Bus and the
        // like) are released too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    videoStarted_ = false;
    if (leastBandBefore_) render::RowBands::shared().setLeastBandPixels(leastBandBefore_->first, leastBandBefore_->second);
    leastBandBefore_.reset();
}

fw::Vec2 SdlHost::toWorld(int logicalX, int logicalY) const {
    const render::DeviceView& view = options_.view;
    return {static_cast<float>(logicalX) / view.scale, view.points.height - static_cast<float>(logicalY) / view.scale};
}

bool SdlHost::isFullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlHost::setFullscreen(bool fullscreen) {
    if (window_ == nullptr) return false;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        plat::logWarning("sdl: cannot turn the window {} ({})", fullscreen ? "fullscreen" : "back from fullscreen",
                         SDL_GetError());
        return false;
    }
    // The window's size changes: the next frame is drawn in full.
    shownValid_ = false;
    return true;
}

void SdlHost::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    const SDL_Keycode code = key.keysym.sym;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    if (code == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0)) setFullscreen(!isFullscreen());
}

void SdlHost::handle(const SDL_Event& event) {
    fw::Application& application = fw::Application::shared();
    forwardApplicationEvent(event, application);
    if (application.state() == fw::Application::State::Terminated) quitRequested_ = true;
    switch (event.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_KEYDOWN: handleKey(event.key); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Motion and the release keep coming while the pointer is outside the window.
                SDL_CaptureMouse(SDL_TRUE);
                finger_.buttonDown(toWorld(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0) finger_.motion(toWorld(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                SDL_CaptureMouse(SDL_FALSE);
                finger_.buttonUp(toWorld(event.button.x, event.button.y));
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer's textures are gone; they are uploaded again from the caches' pixels.
            if (target_) target_->dropTextures();
            if (stretched_) stretched_->drop();
            shownValid_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                SDL_CaptureMouse(SDL_FALSE);
                finger_.lostFocus();
            }
            // The window's pixels may be gone or stretched: the next frame is drawn in full.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
                event.window.event == SDL_WINDOWEVENT_MAXIMIZED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
                shownValid_ = false;
            }
            break;
        default: break;
    }
}

bool SdlHost::drawsStretched() const {
    if (!target_->isSoftware()) return false;
    int w = 0, h = 0;
    return SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != options_.view.pixelsWide() ||
           h != options_.view.pixelsHigh();
}

bool SdlHost::keepsShownPixels(bool stretched) const {
    // Drawn unscaled into the whole window, or into the frame stretched onto it: a pixel drawn is
    // a pixel kept (a copy scaled onto the window has pixels that depend on what else is drawn).
    return shownValid_ && target_->isSoftware() && stretched == shownStretched_;
}

bool SdlHost::drawAndPresent() {
    recording_.reset();
    fw::Director::shared().drawScene(recording_);
    if (shownValid_ && recording_.sameAs(shown_)) return false;
    // The software renderer draws into the window's surface, which keeps the shown frame: only
    // what changed is drawn again. Other renderers' back buffers hold nothing defined after a
    // present.
    const bool stretched = drawsStretched();
    if (keepsShownPixels(stretched)) {
        const render::DirtyRegion changed = recording_.changesFrom(shown_);
        if (changed.empty()) {
            // What changed is off the window or hidden under a cover: the window shows this frame.
            std::swap(recording_, shown_);
            return false;
        }
        if (changed.share() <= kMostRedrawnInPart) return drawInsideAndPresent(changed, stretched, false);
        // Most of the window changed: it may be the shown frame scrolled, whose pixels moved leave
        // less to draw. (Looked for only here: finding a move costs about a tenth of a
        // millisecond, which a frame drawn in part anyway would pay for nothing.)
        const std::optional<render::FrameMove> move = recording_.movedFrom(shown_);
        if (move && move->patch.share() < kMostPatchedAfterAMove && moveShownPixels(*move, stretched)) {
            ++moved_;
            return drawInsideAndPresent(move->patch, stretched, true);
        }
    }
    return drawInFullAndPresent(stretched);
}

bool SdlHost::drawInFullAndPresent(bool stretched) {
    if (stretched) {
        // Without a frame to stretch, the renderer scales each call onto the window itself.
        stretched = stretched_->beginDrawing();
    } else {
        // Unscaled again: the frame's textures are not needed until the window is scaled.
        stretched_->drop();
    }
    // The letterbox bars: clearing with the logical size set clears the whole window (or the
    // whole frame stretched onto it). A software window of the frame's size has none: the frame's
    // own clear (Director::drawScene) reaches every pixel where anything could show (at 1536x2048
    // clearing the window first took a tenth of a frame drawn in full).
    if (stretched || !target_->isSoftware() || drawsStretched()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    {
        auto canvas = target_->beginFrame(options_.view.scale);
        recording_.replay(*canvas);
    }
    return present(stretched, std::nullopt);
}

bool SdlHost::drawInsideAndPresent(const render::DirtyRegion& area, bool stretched, bool moved) {
    if (stretched && !stretched_->beginDrawing()) return drawInFullAndPresent(false);
    const std::vector<render::DirtyRegion::Box> boxes = area.tightRectangles();
    // The pixels drawn over, kept to tell whether the frame changed them: calls that differ may
    // still put the same pixels (a picture moved by part of a pixel onto the same whole pixels).
    // After a move the rows moved have changed anyway. Read while the frame is the target: its
    // texture, or the window's surface (the same surface before and after drawing; the canvas
    // makes the calls it held once it is done).
    const bool checks = !moved && options_.checksChangedPixels && shareOf(boxes, options_.view.pixelsWide(), options_.view.pixelsHigh()) <= kMostLookedAt;
    const render::ChangedPixels::Reader drawnInto =
        !checks ? render::ChangedPixels::Reader()
        : stretched
            ? render::ChangedPixels::copiedBy(
                  [this](const render::DirtyRegion::Box& box, std::uint32_t* into) { return stretched_->read(box, into); })
            : windowPixels();
    const double lookStart = checks ? threadCpuSeconds() : 0.0;
    if (!checks || !before_.keep(boxes, drawnInto)) before_.clear();
    if (checks) lookSeconds_ += threadCpuSeconds() - lookStart;
    {
        auto canvas = target_->beginFrame(options_.view.scale);
        recording_.replayInside(*canvas, area, kWindowBackground);
    }
    if (moved) return present(stretched, std::nullopt);
    const double compareStart = threadCpuSeconds();
    std::optional<std::vector<render::DirtyRegion::Box>> changed =
        before_.holds() ? before_.changed(drawnInto) : std::nullopt;
    if (checks) lookSeconds_ += threadCpuSeconds() - compareStart;
    if (!changed) changed = boxes;
    if (changed->empty()) {
        // Every pixel drawn came out as it was: the window shows this frame already.
        if (stretched) stretched_->endDrawing();
        std::swap(recording_, shown_);
        return false;
    }
    return present(stretched, changed);
}

bool SdlHost::moveShownPixels(const render::FrameMove& move, bool stretched) {
    if (stretched) return stretched_->move(move);
    // The software renderer draws into the window's surface, which holds the shown frame.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w != options_.view.pixelsWide() || surface->h != options_.view.pixelsHigh() ||
        SDL_MUSTLOCK(surface)) {
        return false;
    }
    // Whatever the renderer still holds lands before the move.
    SDL_RenderFlush(renderer_);
    move.applyTo(surface->pixels, surface->pitch, surface->h);
    return true;
}

render::ChangedPixels::Reader SdlHost::windowPixels() const {
    // Whatever the renderer still holds lands first: once, not for each box read.
    SDL_RenderFlush(renderer_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) {
        return [](const render::DirtyRegion::Box&, std::uint32_t*) { return render::ChangedPixels::Rows{}; };
    }
    return render::ChangedPixels::ofWords(surface->pixels, surface->pitch, surface->w, surface->h);
}

bool SdlHost::present(bool stretched, const std::optional<std::vector<render::DirtyRegion::Box>>& changed) {
    std::optional<std::vector<render::DirtyRegion::Box>> changedInWindow = changed;
    if (stretched) {
        // Once a presented frame: the whole frame, scaled onto the window in one filtered copy (a
        // copy of a part would be filtered from other places: SDL rounds each copy on its own).
        // Only the window pixels that read what changed in the frame can change.
        stretched_->endDrawing();
        int windowW = 0, windowH = 0;
        before_.clear();
        const render::ChangedPixels::Reader window = windowPixels();
        if (changed && options_.checksChangedPixels && SDL_GetRendererOutputSize(renderer_, &windowW, &windowH) == 0) {
            before_.keep(stretched_->windowBoxesOf(*changed, windowW, windowH), window);
        }
        stretched_->show(kWindowBackground);
        changedInWindow = std::nullopt;
        if (before_.holds()) {
            // The stretch lands on the window's surface, which stays the one read before.
            SDL_RenderFlush(renderer_);
            changedInWindow = before_.changed(window);
        }
        if (changedInWindow && changedInWindow->empty()) {
            // What changed in the frame stretched onto the window's very pixels again.
            takeAsShown(stretched);
            return false;
        }
    }
    handOver(changedInWindow);
    takeAsShown(stretched);
    ++presented_;
    return true;
}

void SdlHost::takeAsShown(bool stretched) {
    std::swap(recording_, shown_);
    shownValid_ = true;
    shownStretched_ = stretched;
}

void SdlHost::handOver(const std::optional<std::vector<render::DirtyRegion::Box>>& changed) {
    handedOver_ = {};
    if (!target_->isSoftware()) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer's present is the window surface handed over whole
    // (SDL_UpdateWindowSurface); the rows a frame did not change need not cross to the window
    // system again. Like SDL's present, nothing is handed over while the window is not shown.
    SDL_RenderFlush(renderer_);
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return;
    if (!changed) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(changed->size());
    for (const render::DirtyRegion::Box& box : *changed) rects.push_back({box.x, box.y, box.w, box.h});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    handedOver_ = {false, *changed};
}

void SdlHost::warmAhead(double frameStart) {
    const double spent = secondsNow() - frameStart;
    const double until = warmUntil(options_.view.pixelsWide(), options_.view.pixelsHigh());
    if (spent >= until) return;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(until - spent));
    target_->warm(options_.view.scale, deadline, [](fw::Canvas& canvas) { fw::Director::shared().drawAhead(canvas); });
}

void SdlHost::sleepUntilFrameDue() {
    const auto waitMs = static_cast<Uint32>(pacer_.secondsUntilFrame(secondsNow()) * 1000.0);
    if (waitMs > 0) SDL_Delay(waitMs);
}

double SdlHost::gameProcessorSeconds() const {
    return processorSeconds(RUSAGE_SELF) + (processorSeconds(RUSAGE_CHILDREN) - childrenSecondsBefore_);
}

double SdlHost::secondsNow() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlHost::run() {
    if (window_ == nullptr) {
        plat::logError("sdl: run() before a successful open()");
        return;
    }
    fw::Director& director = fw::Director::shared();
    // Frame steps come from the monotonic counter, never the wall clock: setting the date changes
    // nothing, and after a stall the one clamped step drives run-loop calls and actions alike.
    pacer_.restart(secondsNow());
    // Calls posted from other threads (HTTP replies) wake a window that sleeps until something is due.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1)) {
        plat::RunLoop::main().setPostWaker([wakeEvent] {
            SDL_Event wake{};
            wake.type = wakeEvent;
            SDL_PushEvent(&wake);
        });
    }
    fw::Application::shared().activate();
    while (!quitRequested_) {
        // While frames are coming, the loop sleeps until the next one is due and then takes the
        // input that came meanwhile, once, before that frame: a frame acts on input only when it
        // runs, and a plain sleep costs a fraction of a wait on the window's events.
        if (director.isAnimating() && !pacer_.isIdle()) sleepUntilFrameDue();
        SDL_Event event;
        bool handled = false;
        if (SDL_PollEvent(&event)) {
            const double inputStart = secondsNow(), inputCpuStart = drawingCpuSeconds();
            do {
                handle(event);
            } while (SDL_PollEvent(&event));
            handled = true;
            inputSinceFrame_.wallSeconds += secondsNow() - inputStart;
            inputSinceFrame_.cpuSeconds += drawingCpuSeconds() - inputCpuStart;
        }
        if (quitRequested_) break;
        if (!director.isAnimating()) {
            inputSinceFrame_ = {};
            // In the background: no frames until an event (the window restored) comes.
            SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
            // Calls due at a date (the lives notification) and answers of other threads still come
            // in the background.
            plat::RunLoop::main().runBackgroundCalls();
            // Time in the background is no play time: the first frame back takes one frame's step.
            pacer_.restart(secondsNow());
            continue;
        }
        // Input (or a lost window picture) while idle: the next frame is due at once.
        if (handled || !shownValid_) pacer_.wake();
        // Idle, input is handled as it comes; otherwise the loop sleeps until the next frame is due.
        // An idle sleep ends on its time or after it, never before: its frame must reach what is due
        // (an animation's next picture), or it would change nothing and the picture wait a frame.
        const double wait = pacer_.secondsUntilFrame(secondsNow());
        const auto waitMs = static_cast<int>(pacer_.isIdle() ? std::ceil(wait * 1000.0) : wait * 1000.0);
        if (waitMs > 0) {
            SDL_WaitEventTimeout(nullptr, waitMs);
            continue;
        }

        const double frameStart = secondsNow(), frameCpuStart = drawingCpuSeconds();
        const std::uint64_t movedBefore = moved_;
        director.mainLoop(pacer_.beginFrame(frameStart));
        const bool presented = drawAndPresent();
        warmAhead(frameStart);
        const FrameWork frameWork{secondsNow() - frameStart + inputSinceFrame_.wallSeconds,
                                  drawingCpuSeconds() - frameCpuStart + inputSinceFrame_.cpuSeconds, presented};
        inputSinceFrame_ = {};
        if (presented && presented_ == 1) {
            // How long the window stayed empty, and what the whole start cost; the start-up
            // benchmark reads this line.
            plat::logInfo("sdl: first frame shown {} ms after the window opened, {} ms of processor time since the start",
                          static_cast<int>((secondsNow() - windowOpenedAt_) * 1000.0),
                          static_cast<int>(gameProcessorSeconds() * 1000.0));
        }
        if (trace_) trace_->write(frameWork, moved_ != movedBefore);
        if (frameDone_) frameDone_(frameWork);
        frames_ += pacer_.intervalsCovered();
        if (options_.maxFrames != 0) frames_ = std::min(frames_, options_.maxFrames);
        if (options_.maxFrames != 0 && frames_ >= options_.maxFrames) break;

        // Nothing moves and no timer is due for a while: sleep until it is (or input comes), never
        // past the last frame asked for.
        double quiet = std::min(director.secondsUntilDue(), kLongestIdle);
        if (options_.maxFrames != 0) {
            quiet = std::min(quiet, static_cast<double>(options_.maxFrames - frames_) * fw::Director::kFrameInterval);
        }
        pacer_.endFrame(quiet, shownValid_);
    }
    plat::RunLoop::main().setPostWaker(nullptr);
    finger_.lostFocus();
}

}  // namespace sdl
