// The real game's scenes, built by the game's own code, in a window, each beside a bare SDL
// program run in the same process right after it, on the same renderer and window size:
//   - frames in motion: the home scene with its snow (once its backdrop has faded in), the map
//     while it scrolls, a level with moves playing; processor time per presented frame, against a bare loop that clears and
//     presents the same window (and, for the home scene, one that also moves and draws as many
//     8x8 quads as the home frame draws images, and one that draws the snow's own flakes, spinning
//     and fading, as SDL draws them: counters bare_flakes_ms and ratio_flakes);
//   - at rest: the map and a level waiting for a finger; share of a core over ten seconds once
//     settled, against a bare window at rest in a process of its own (bench_bare_window --rest,
//     spawned: its first frame shown, then waiting on its events with nothing to draw), the
//     median of three pairs taken alternately; the X server's share beside each where it is known
//     (XServerTime.h); and the frames the window ran meanwhile (none but for input or a due timer);
//   - the start: `zelvane` started as a player starts it, to its first frame, against a bare SDL
//     window program (bench_bare_window) started the same way; and from the windowed run's start
//     (video, window) to the first frame at which the home scene's Play button takes a tap, against
//     a bare SDL window's start to its first frame, each in a child process; and the play command
//     (scripts/play.sh on this build folder, nothing to build) to the game's first frame;
//   - peak memory over 300 frames in a fresh process (this program run again), against a bare SDL
//     window's, both on SDL's software renderer; peak memory headless too, against a bare SDL
//     software renderer over a buffer of the window's size.
// The start rows set SDL's software renderer, shown as an X image, for both sides.
// Each renderer is measured that SDL has here among "software" and "opengl" (SDL_RENDER_DRIVER set
// for both sides before each window opens; a row whose two sides drew with other renderers stops
// with an error). Windows need a display (xvfb-run); at the game's size, give the virtual screen
// room: xvfb-run -a -s "-screen 0 1280x1400x24".
// Counters: ours and bare (ms per frame, % of a core, MB), ratio = ours / bare; in motion
// ours_look_ms, what the window's look for the pixels a frame changed took of ours_ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BareWindowAtRest.h"
#include "ProcessorFloor.h"
#include "ChildCost.h"
#include "GameScenes.h"
#include "OfflineDataFolder.h"
#include "StraightPixels.h"
#include "XServerTime.h"
#include "app/AppDelegate.h"
#include "app/KPHomeScene.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "board/BoardSpriteSheets.h"
#include "board/Dot.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Application.h"
#include "fw/Button.h"
#include "fw/Canvas.h"
#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TouchDispatcher.h"
#include "game/KivoGameDirector.h"
#include "headless/HeadlessHost.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "model/KPServerSettings.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "render/CairoRenderBackend.h"
#include "render/DeviceView.h"
#include "sdl/SdlHost.h"
#include "ui/KPThemeManager.h"
#include "zelvane/ZelvaneProgram.h"

namespace {

using zelbench::findNode;
using zelbench::installGame;
using zelbench::driveMoves;
using zelbench::loadLaunchSheets;

constexpr plat::DeviceClass kDevice = plat::DeviceClass::RetinaPhone;
constexpr int kWarmFrames = 120;     // two seconds: the scene entered, its fades done, textures made
constexpr int kMeasuredFrames = 240;  // then four seconds measured
// At rest a share of a core is a few hundredths of a per cent: ten seconds a side, three pairs,
// once the scene has settled (the map's entry moves for about two seconds).
constexpr double kRestSettleSeconds = 5.0;
constexpr double kRestSeconds = 10.0;
constexpr int kRestPairs = 3;
constexpr int kLevel = 3;
constexpr int kPlayerProgress = 45;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- The scenes ------------------------------------------------------------------------------

enum class Scene { Home, MapScrolling, LevelPlaying, MapAtRest, LevelWaiting };

const char* nameOf(Scene scene) {
    switch (scene) {
        case Scene::Home: return "home with snow";
        case Scene::MapScrolling: return "map scrolling";
        case Scene::LevelPlaying: return "level playing";
        case Scene::MapAtRest: return "map at rest";
        case Scene::LevelWaiting: return "level waiting";
    }
    return "";
}

// Scrolls the map 4 points a frame back and forth inside its loaded worlds.
void driveScrolling(const std::shared_ptr<fw::Scene>& scene) {
    auto step = std::make_shared<float>(4.0f);
    std::weak_ptr<fw::Scene> weakScene = scene;
    scene->schedule("bench scroll", [weakScene, step](double) {
        const auto alive = weakScene.lock();
        const auto view = alive ? findNode<zel::KPMapScrollView>(alive) : nullptr;
        if (!view) return;
        const float margin = 400.0f;
        const float y = view->scrollPosition().y + *step;
        if (y > view->maxScrollY() - margin || y < view->minScrollY() + margin) *step = -*step;
        view->setScrollPosition({0.0f, view->scrollPosition().y + *step});
    });
}

std::shared_ptr<fw::Scene> sceneFor(Scene which) {
    installGame(kPlayerProgress);
    switch (which) {
        case Scene::Home: return zel::KPHomeScene::create();
        case Scene::MapScrolling: {
            auto map = zel::KPMapScene::create();
            driveScrolling(map);
            return map;
        }
        case Scene::MapAtRest: return zel::KPMapScene::create();
        case Scene::LevelPlaying:
        case Scene::LevelWaiting: {
            auto puzzle = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(kLevel);
            auto game = zel::KivoGameDirector::initWithPuzzle(puzzle, false);
            if (which == Scene::LevelPlaying) driveMoves(game);
            return game;
        }
    }
    return nullptr;
}

// ---- Measuring a window ----------------------------------------------------------------------

struct Span {
    double cpu = 0.0, wall = 0.0;
    double xServer = -1.0;  // the X server's processor seconds over the span; -1 unknown
    double look = 0.0;      // of `cpu`, the window's look for changed pixels (SdlHost::pixelLookSeconds)
    std::uint64_t presented = 0, frames = 0, wakes = 0;
    std::string renderer;  // the SDL renderer that drew
    double msPerFrame() const { return presented > 0 ? cpu * 1e3 / static_cast<double>(presented) : 0.0; }
    double corePercent() const { return wall > 0 ? cpu * 100.0 / wall : 0.0; }
};

// Calls `seen` at every frame that runs (each frame visits the scene to record it).
class FrameProbe final : public fw::Node {
public:
    explicit FrameProbe(std::function<void()> seen) : seen_(std::move(seen)) {}
    void visit(fw::Canvas& canvas, const fw::AffineTransform& parentToWorld) override {
        seen_();
        fw::Node::visit(canvas, parentToWorld);
    }
    // Never culled: it must be visited whatever is on screen.
    fw::DrawExtent drawExtent() const override { return fw::DrawExtent::anywhere(); }

private:
    std::function<void()> seen_;
};

// Holds SDL's video for a row: a host closing its window would otherwise end SDL, and with it the
// X connection; the virtual X server resets once its last client leaves, and the next window of
// the row, opened while it does, finds no display.
class VideoHeld {
public:
    VideoHeld() : held_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoHeld() {
        if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoHeld(const VideoHeld&) = delete;
    VideoHeld& operator=(const VideoHeld&) = delete;

private:
    bool held_;
};

// SDL_Quit (a host closing its window once nothing else holds SDL) clears every hint: the renderer
// asked for is set again before each window opens.
void pickRenderer(const char* renderer) { SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer, SDL_HINT_OVERRIDE); }

std::string rendererOf(SDL_Window* window) {
    SDL_RendererInfo info{};
    SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
    return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "";
}

// Frames before a scene is measured: its fades done. The home scene fades its backdrop in over
// several seconds after it enters; measured is the scene its snow falls on from then on.
int warmFramesFor(Scene which) {
    if (which != Scene::Home) return kWarmFrames;
    const double entry = zel::KPHomeScene::kFadeInElementsDelay + zel::KPHomeScene::kBackdropFadeSeconds;
    return static_cast<int>(std::ceil(entry / fw::Director::kFrameInterval)) + kWarmFrames / 2;
}

// The scene in our window: from its warm-up frame intervals after its first frame on, to the end of
// kMeasuredFrames more. A scene at rest may sleep across the span's start: the span's counts start
// at the last frame before it (whose own present may count in it), its time at its start.
Span oursInWindow(Scene which, const char* renderer) {
    Span span;
    {
        pickRenderer(renderer);
        const int warmFrames = warmFramesFor(which);
        sdl::SdlHost::Options options{render::DeviceView::forClass(kDevice), "bench",
                                      static_cast<std::uint64_t>(warmFrames + kMeasuredFrames)};
        // ZEL_BENCH_NO_PIXEL_LOOK=1 leaves out the window's look for the pixels a frame changed,
        // to weigh it.
        const char* noLook = std::getenv("ZEL_BENCH_NO_PIXEL_LOOK");
        options.checksChangedPixels = noLook == nullptr || std::string(noLook) != "1";
        sdl::SdlHost host(options);
        if (!host.open()) return span;
        span.renderer = rendererOf(host.window());
        loadLaunchSheets();
        auto scene = sceneFor(which);
        double cpuStart = 0.0, firstFrame = 0.0, lookStart = 0.0;
        std::uint64_t presentedStart = 0, framesStart = 0, loopsStart = 0;
        std::uint64_t loops = 0;
        const double warm = warmFrames * fw::Director::kFrameInterval;
        // A probe that is visited (every frame that runs draws) keeps no frames coming, as a
        // scheduled one would.
        scene->addChild(std::make_shared<FrameProbe>([&] {
            ++loops;
            const double now = wallNow();
            if (firstFrame == 0.0) firstFrame = now;
            if (now >= firstFrame + warm) return;
            cpuStart = cpuSeconds();
            lookStart = host.pixelLookSeconds();
            presentedStart = host.framesPresented();
            framesStart = host.framesRun();
            loopsStart = loops;
        }));
        fw::Director::shared().runWithScene(scene);
        host.run();
        span.cpu = cpuSeconds() - cpuStart;
        span.look = host.pixelLookSeconds() - lookStart;
        span.wall = wallNow() - (firstFrame + warm);
        span.presented = host.framesPresented() - presentedStart;
        span.frames = host.framesRun() - framesStart;
        span.wakes = loops - loopsStart;
        fw::Director::resetShared();
    }
    return span;
}

// The scene at rest in our window, measured from kRestSettleSeconds after its first frame for
// kRestSeconds. A watcher thread reads the process's processor time at both ends and then
// closes the window (SDL_QUIT, handled before any frame), so neither a frame of the warm-up nor one
// asked for at the end counts: only what the game does by itself while it rests.
Span oursAtRest(Scene which) {
    Span span;
    {
        pickRenderer("software");
        sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", 0});
        if (!host.open()) return span;
        span.renderer = rendererOf(host.window());
        loadLaunchSheets();
        auto scene = sceneFor(which);
        // Frames counted on the main thread as each begins to draw; the watcher reads them. The
        // frames presented in the span are those of frames begun in it: the count is taken at the
        // first frame after its start (a frame's own present comes after its probe).
        std::atomic<std::uint64_t> frames{0};
        std::atomic<bool> started{false};
        std::optional<std::uint64_t> presentedAtStart;
        std::thread watcher;
        scene->addChild(std::make_shared<FrameProbe>([&] {
            if (started && !presentedAtStart) presentedAtStart = host.framesPresented();
            if (frames++ > 0) return;
            watcher = std::thread([&span, &frames, &started] {
                std::this_thread::sleep_for(std::chrono::duration<double>(kRestSettleSeconds));
                const double cpuStart = cpuSeconds(), wallStart = wallNow();
                const double serverStart = zelbench::xServerCpuSeconds();
                const std::uint64_t framesStart = frames.load();
                started = true;
                std::this_thread::sleep_for(std::chrono::duration<double>(kRestSeconds));
                span.cpu = cpuSeconds() - cpuStart;
                span.wall = wallNow() - wallStart;
                const double serverEnd = zelbench::xServerCpuSeconds();
                span.xServer = serverStart >= 0.0 && serverEnd >= 0.0 ? serverEnd - serverStart : -1.0;
                span.wakes = frames.load() - framesStart;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            });
        }));
        fw::Director::shared().runWithScene(scene);
        // A quit left from an earlier window (SDL sends one when its last window closes) would end
        // this one before its first frame.
        SDL_FlushEvent(SDL_QUIT);
        host.run();
        if (watcher.joinable()) watcher.join();
        span.frames = span.wakes;
        span.presented = host.framesPresented() - presentedAtStart.value_or(host.framesPresented());
        fw::Director::resetShared();
        // The quit terminated the application for good; the next window starts a fresh one.
        fw::Application::resetShared();
    }
    return span;
}

// The bare side at rest: bench_bare_window --rest in a process of its own, its window of the same
// size on the software renderer, measured over as long a span once settled.
Span bareAtRest() {
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    const zelbench::BareRest rest = zelbench::bareWindowAtRest(1.0, kRestSeconds, view.pixelsWide(), view.pixelsHigh());
    Span span;
    span.cpu = rest.cpu;
    span.wall = rest.wall;
    span.xServer = rest.xServer;
    span.wakes = static_cast<std::uint64_t>(rest.wakes);
    span.renderer = rest.renderer;
    return span;
}

// What a bare loop draws beside the home scene: plain 8x8 white quads, one for each image the
// home frame draws; or the snow's own flakes drawn as SDL draws a spinning sprite, one for each
// turned image: the flake picture, 4-16 pixels wide (the snow's sizes on this device), turned
// (SDL_RenderCopyEx, filtered), faded to 20-90 % (its alpha), falling a pixel a frame.
struct BareFlakes {
    int count = 0;
    fw::PixelBuffer picture;  // premultiplied, as the game holds it; empty for plain quads
};

SDL_Texture* bareFlakeTexture(SDL_Renderer* renderer, const BareFlakes& flakes) {
    SDL_Texture* texture = nullptr;
    if (flakes.picture.empty()) {
        const std::vector<std::uint32_t> white(64, 0xFFFFFFFFu);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
        SDL_UpdateTexture(texture, nullptr, white.data(), 32);
    } else {
        const std::vector<std::uint32_t> words = zelbench::straightFromPremultiplied(flakes.picture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, flakes.picture.width,
                                    flakes.picture.height);
        SDL_UpdateTexture(texture, nullptr, words.data(), flakes.picture.strideBytes());
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void drawBareFlakes(SDL_Renderer* renderer, SDL_Texture* texture, const BareFlakes& flakes, int f, int wide, int high) {
    for (int i = 0; i < flakes.count; ++i) {
        if (flakes.picture.empty()) {
            const SDL_Rect where{(i * 97) % wide, (i * 53 + f * 3) % high, 8, 8};
            SDL_RenderCopy(renderer, texture, nullptr, &where);
            continue;
        }
        const int side = 4 + (i * 7) % 13;
        const SDL_Rect where{(i * 97) % wide, (i * 53 + f) % high, side, side};
        const double angle = (i * 47) % 360 + f * 0.5 * ((i % 7) - 3);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(51 + (i * 29) % 180));
        SDL_RenderCopyEx(renderer, texture, nullptr, &where, angle, nullptr, SDL_FLIP_NONE);
    }
}

// The bare side of a scene in motion: a window of the same size on the same renderer, `flakes`
// falling.
Span bareInWindow(const BareFlakes& flakes, const char* rendererName) {
    Span span;
    pickRenderer(rendererName);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Software frames reach the window as the game's do: as an X image, not through an OpenGL
    // texture (which would add a full-window upload to every bare present). The environment's
    // SDL_FRAMEBUFFER_ACCELERATION still decides for both sides.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video != nullptr && std::string(video) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, view.pixelsWide(),
                                          view.pixelsHigh(), SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    span.renderer = rendererOf(window);
    SDL_Texture* flake = bareFlakeTexture(renderer, flakes);
    const auto frame = [&](int f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 254, 242, 220, 255);
        SDL_RenderClear(renderer);
        drawBareFlakes(renderer, flake, flakes, f, view.pixelsWide(), view.pixelsHigh());
        SDL_RenderPresent(renderer);
    };
    for (int f = 0; f < kWarmFrames; ++f) frame(f);
    const double cpuStart = cpuSeconds(), wallStart = wallNow();
    for (int f = 0; f < kMeasuredFrames; ++f) {
        const double start = wallNow();
        frame(kWarmFrames + f);
        const double spent = wallNow() - start;
        if (spent < fw::Director::kFrameInterval) {
            SDL_Delay(static_cast<Uint32>((fw::Director::kFrameInterval - spent) * 1000.0));
        }
    }
    span.presented = kMeasuredFrames;
    span.cpu = cpuSeconds() - cpuStart;
    span.wall = wallNow() - wallStart;
    SDL_DestroyTexture(flake);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return span;
}

// Images the scene draws in a frame, and those drawn turned (the snow's flakes, each spinning) with
// the picture they show: what the bare loops beside the home scene draw.
class ImageCounter final : public fw::Canvas {
public:
    int pixelsWide() const override { return 640; }
    int pixelsHigh() const override { return 1136; }
    void save() override {}
    void restore() override {}
    void setTransform(const fw::AffineTransform& transform) override { transform_ = transform; }
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override {}
    void drawTexture(const fw::Texture& texture, const fw::Rect&, const fw::Rect&, fw::Color4F, bool, bool,
                     fw::BlendMode) override {
        ++images;
        if (transform_.b == 0.0f && transform_.c == 0.0f) return;
        ++turned;
        if (turnedPicture.empty()) turnedPicture = texture.pixels();
    }
    void fillRect(const fw::Rect&, fw::Color4F) override {}
    void fillGradient(const fw::Rect&, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override {}
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override {}
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override {}
    void drawDot(fw::Vec2, float, fw::Color4F) override {}
    void beginClippedContent() override {}
    void beginStencil() override {}
    void endStencil(float, bool) override {}
    int images = 0;
    int turned = 0;
    fw::PixelBuffer turnedPicture;

private:
    fw::AffineTransform transform_;
};

// The bare loops beside the home scene: plain quads, one per image its frame draws, and its
// flakes drawn as SDL draws them.
struct HomeBare {
    BareFlakes quads, flakes;
};

HomeBare homeBare(const char* renderer) {
    HomeBare bare;
    pickRenderer(renderer);
    sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench",
                       static_cast<std::uint64_t>(warmFramesFor(Scene::Home))});
    if (!host.open()) return bare;
    loadLaunchSheets();
    auto scene = sceneFor(Scene::Home);
    fw::Director::shared().runWithScene(scene);
    host.run();
    ImageCounter counter;
    fw::Director::shared().drawScene(counter);
    bare.quads.count = counter.images;
    bare.flakes.count = counter.turned;
    bare.flakes.picture = std::move(counter.turnedPicture);
    fw::Director::resetShared();
    return bare;
}

// ---- Renderers -------------------------------------------------------------------------------

bool hasRenderer(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return true;
    }
    return false;
}

const char* const kRenderers[] = {"software", "opengl"};

void BM_SceneInMotion(benchmark::State& state) {
    plat::TestSandbox sandbox;
    const VideoHeld video;
    const auto which = static_cast<Scene>(state.range(0));
    const char* renderer = kRenderers[state.range(1)];
    if (!hasRenderer(renderer)) {
        state.SkipWithError("no such renderer here");
        return;
    }
    const bool home = which == Scene::Home;
    const HomeBare homeLoops = home ? homeBare(renderer) : HomeBare{};
    Span ours, bare, bareFlakes;
    for (auto _ : state) {
        ours = oursInWindow(which, renderer);
        bare = bareInWindow(homeLoops.quads, renderer);
        if (home) bareFlakes = bareInWindow(homeLoops.flakes, renderer);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const bool flakesOff = home && bareFlakes.renderer != renderer;
    if (ours.renderer != renderer || bare.renderer != renderer || flakesOff) {
        state.SkipWithError(("drawn with " + ours.renderer + " beside " + bare.renderer).c_str());
        return;
    }
    if (!zelbench::sidesAreMeasurable(state, ours.cpu, home ? std::min(bare.cpu, bareFlakes.cpu) : bare.cpu)) return;
    state.counters["ours_ms"] = ours.msPerFrame();
    state.counters["bare_ms"] = bare.msPerFrame();
    state.counters["ratio"] = ours.msPerFrame() / bare.msPerFrame();
    state.counters["presented"] = static_cast<double>(ours.presented);
    // What the look for changed pixels took of ours_ms (ms per presented frame).
    state.counters["ours_look_ms"] = ours.presented > 0 ? ours.look * 1e3 / static_cast<double>(ours.presented) : 0.0;
    if (home) {
        state.counters["quads"] = homeLoops.quads.count;
        state.counters["flakes"] = homeLoops.flakes.count;
        state.counters["bare_flakes_ms"] = bareFlakes.msPerFrame();
        state.counters["ratio_flakes"] = ours.msPerFrame() / bareFlakes.msPerFrame();
    }
    state.SetLabel(std::string(nameOf(which)) + ", " + renderer);
}
BENCHMARK(BM_SceneInMotion)
    ->ArgsProduct({{static_cast<int>(Scene::Home), static_cast<int>(Scene::MapScrolling), static_cast<int>(Scene::LevelPlaying)},
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SceneAtRest(benchmark::State& state) {
    plat::TestSandbox sandbox;
    const VideoHeld video;
    const auto which = static_cast<Scene>(state.range(0));
    std::vector<Span> ours, bare;
    for (auto _ : state) {
        for (int pair = 0; pair < kRestPairs; ++pair) {
            ours.push_back(oursAtRest(which));
            bare.push_back(bareAtRest());
        }
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    const auto opened = [](const Span& span) { return !span.renderer.empty() && span.wall > 0.0; };
    if (!std::all_of(ours.begin(), ours.end(), opened) || !std::all_of(bare.begin(), bare.end(), opened)) {
        state.SkipWithError("a window did not open");
        return;
    }
    const auto totalCpu = [](const std::vector<Span>& spans) {
        double seconds = 0.0;
        for (const Span& span : spans) seconds += span.cpu;
        return seconds;
    };
    if (!zelbench::sidesAreMeasurable(state, totalCpu(ours), totalCpu(bare))) return;
    const auto sorted = [](const std::vector<Span>& spans, const std::function<double(const Span&)>& of) {
        std::vector<double> values;
        for (const Span& span : spans) values.push_back(of(span));
        std::sort(values.begin(), values.end());
        return values;
    };
    const auto share = [](const Span& span) { return span.corePercent(); };
    const auto wakes = [](const Span& span) { return static_cast<double>(span.wakes); };
    const auto presented = [](const Span& span) { return static_cast<double>(span.presented); };
    const std::vector<double> oursShare = sorted(ours, share), bareShare = sorted(bare, share);
    const double oursMedian = oursShare[oursShare.size() / 2], bareMedian = bareShare[bareShare.size() / 2];
    state.counters["ours_core_pct"] = oursMedian;
    state.counters["ours_core_pct_min"] = oursShare.front();
    state.counters["ours_core_pct_max"] = oursShare.back();
    state.counters["bare_core_pct"] = bareMedian;
    state.counters["bare_core_pct_min"] = bareShare.front();
    state.counters["bare_core_pct_max"] = bareShare.back();
    state.counters["ratio"] = oursMedian / std::max(bareMedian, 1e-9);
    // The X server's share of a core over each side's spans (median), where the server is known.
    const auto server = [](const Span& span) { return span.xServer >= 0.0 && span.wall > 0.0 ? span.xServer * 100.0 / span.wall : -1.0; };
    const std::vector<double> oursServer = sorted(ours, server), bareServer = sorted(bare, server);
    if (oursServer.front() >= 0.0 && bareServer.front() >= 0.0) {
        state.counters["ours_x_core_pct"] = oursServer[oursServer.size() / 2];
        state.counters["bare_x_core_pct"] = bareServer[bareServer.size() / 2];
    }
    // Frames run and presented while at rest: the most in any one span.
    state.counters["ours_frames"] = sorted(ours, wakes).back();
    state.counters["ours_presented"] = sorted(ours, presented).back();
    state.counters["bare_wakes"] = sorted(bare, wakes).back();
    state.SetLabel(nameOf(which));
}
BENCHMARK(BM_SceneAtRest)
    ->Arg(static_cast<int>(Scene::MapAtRest))
    ->Arg(static_cast<int>(Scene::LevelWaiting))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Processes -------------------------------------------------------------------------------

using zelbench::comparePeakMemory;

// Ours: the game's launch sheets and the home scene in a window, `frames` frames.
void oursProgram(int frames) {
    pickRenderer("software");
    plat::TestSandbox sandbox;
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", static_cast<std::uint64_t>(frames)});
    if (!host.open()) return;
    loadLaunchSheets();
    fw::Director::shared().runWithScene(sceneFor(Scene::Home));
    host.run();
}

void bareProgram(int frames) {
    pickRenderer("software");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, view.pixelsWide(),
                                          view.pixelsHigh(), SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    for (int f = 0; f < frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
}

// ---- The start -------------------------------------------------------------------------------

struct StartCost {
    double cpu = 0.0, wall = 0.0;  // seconds
    bool reached = false;
};

using zelbench::besideThisProgram;
using zelbench::OfflineDataFolder;

// Processor time a live process has used so far, its ended threads and the children it waited
// for included (/proc: clock ticks).
double processCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> fields;  // from the state, field 3
    for (std::string field; rest >> field;) fields.push_back(field);
    if (fields.size() < 15) return 0.0;
    double ticks = 0.0;
    for (int field = 11; field <= 14; ++field) ticks += std::stod(fields[static_cast<std::size_t>(field)]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts the program (`argv`, with ZELVANE_DATA_DIR set to `dataFolder` and `extra` set) with its
// stdout and stderr on a pipe and reads until a line holds `marker`: the processor and wall time
// from the start to that line. The program then runs to its end.
StartCost startUntilLine(const std::vector<std::string>& argv, const std::string& dataFolder, const std::string& marker,
                         const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    int out[2];
    if (pipe(out) != 0) return {};
    const double started = wallNow();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDERR_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("ZELVANE_DATA_DIR", dataFolder.c_str(), 1);
        // The scratch folder holds the cache too, so it goes with it.
        setenv("ZELVANE_CACHE_DIR", (dataFolder + "/cache").c_str(), 1);
        for (const auto& [name, value] : extra) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    StartCost cost;
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        if (cost.reached) continue;  // drained to the end
        text.append(buffer, static_cast<std::size_t>(got));
        const auto line = text.find(marker);
        if (line == std::string::npos || text.find('\n', line) == std::string::npos) continue;
        cost.wall = wallNow() - started;
        // The program's own count at that moment; /proc's (in clock ticks) when it gives none.
        const auto end = text.find(" ms of processor time", line);
        const auto begin = end != std::string::npos ? text.rfind(' ', end - 1) + 1 : std::string::npos;
        cost.cpu = end != std::string::npos ? std::stod(text.substr(begin, end - begin)) / 1e3 : processCpuSeconds(child);
        cost.reached = true;
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return cost;
}

// Runs `work` in a child process; what it returns comes back through a pipe.
StartCost inChildReporting(const std::function<StartCost()>& work) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const StartCost cost = work();
        [[maybe_unused]] const auto written = write(out[1], &cost, sizeof cost);
        _exit(0);
    }
    close(out[1]);
    StartCost cost;
    if (read(out[0], &cost, sizeof cost) != static_cast<ssize_t>(sizeof cost)) cost = {};
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return cost;
}

void reportStart(benchmark::State& state, const std::vector<StartCost>& ours, const std::vector<StartCost>& bare) {
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    std::vector<double> oursCpu, bareCpu, oursWall, bareWall;
    for (const auto& run : ours) oursCpu.push_back(run.cpu), oursWall.push_back(run.wall);
    for (const auto& run : bare) bareCpu.push_back(run.cpu), bareWall.push_back(run.wall);
    state.counters["ours_ms"] = median(oursCpu) * 1e3;
    state.counters["bare_ms"] = median(bareCpu) * 1e3;
    state.counters["ratio"] = median(oursCpu) / std::max(median(bareCpu), 1e-9);
    state.counters["ours_wall_ms"] = median(oursWall) * 1e3;
    state.counters["bare_wall_ms"] = median(bareWall) * 1e3;
    state.counters["wall_ratio"] = median(oursWall) / std::max(median(bareWall), 1e-9);
}

constexpr int kStartRuns = 5;

// Both sides of a start draw with SDL's software renderer, shown as an X image: what the game
// draws with wherever OpenGL would rasterise on the processor (a bare window left to SDL's choice
// would start OpenGL, and the ratio would set two renderers side by side).
const std::vector<std::pair<std::string, std::string>> kSameRenderer{{"SDL_RENDER_DRIVER", "software"},
                                                                     {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};

// Exec to the first frame: `zelvane` as a player starts it, on a warm data folder and file cache
// (one start beforehand), against bench_bare_window; each side's processor time (median of the
// runs, taken alternately) up to the line it logs at its first presented frame.
void BM_ExecToFirstFrame(benchmark::State& state) {
    const OfflineDataFolder data;
    const std::vector<std::string> game{besideThisProgram("zelvane"), "--frames", "1"};
    const std::vector<std::string> bare{besideThisProgram("bench_bare_window"), "1"};
    std::vector<StartCost> ours, bares;
    for (auto _ : state) {
        startUntilLine(game, data.path(), "first frame shown", kSameRenderer);
        startUntilLine(bare, data.path(), "first frame shown", kSameRenderer);
        for (int run = 0; run < kStartRuns; ++run) {
            ours.push_back(startUntilLine(game, data.path(), "first frame shown", kSameRenderer));
            bares.push_back(startUntilLine(bare, data.path(), "first frame shown", kSameRenderer));
        }
    }
    if (std::any_of(ours.begin(), ours.end(), [](const StartCost& c) { return !c.reached; }) ||
        std::any_of(bares.begin(), bares.end(), [](const StartCost& c) { return !c.reached; })) {
        state.SkipWithError("a program did not show its first frame (is `zelvane` built beside the benchmark?)");
        return;
    }
    reportStart(state, ours, bares);
}
BENCHMARK(BM_ExecToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The play command on a warm build: scripts/play.sh (its package check, its build's check, then the
// game) with this benchmark's build folder as its own, to the game's first frame, against the bare
// window program started directly. The build folder should be the one the play command made
// (Ninja's check of a build with nothing to do takes a fraction of a second; Make's many seconds).
void BM_PlayCommandToFirstFrame(benchmark::State& state) {
    const OfflineDataFolder data;
    const std::string buildFolder = std::filesystem::path(besideThisProgram("")).parent_path().parent_path().string();
    const std::vector<std::string> play{"/bin/bash", std::string(ZEL_SOURCE_DIR) + "/scripts/play.sh", "--frames", "1"};
    const std::vector<std::string> bare{besideThisProgram("bench_bare_window"), "1"};
    std::vector<std::pair<std::string, std::string>> env = kSameRenderer;
    env.emplace_back("ZEL_BUILD_DIR", buildFolder);
    std::vector<StartCost> ours, bares;
    for (auto _ : state) {
        startUntilLine(play, data.path(), "first frame shown", env);
        for (int run = 0; run < kStartRuns; ++run) {
            ours.push_back(startUntilLine(play, data.path(), "first frame shown", env));
            bares.push_back(startUntilLine(bare, data.path(), "first frame shown", kSameRenderer));
        }
    }
    if (std::any_of(ours.begin(), ours.end(), [](const StartCost& c) { return !c.reached; })) {
        state.SkipWithError("the play command showed no first frame");
        return;
    }
    reportStart(state, ours, bares);
}
BENCHMARK(BM_PlayCommandToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Whether a tap on the home scene's Play button now would be taken: a finger put down on it and
// cancelled at once (the button never fires).
bool playTakesATap(const fw::Scene& scene) {
    const auto play = scene.getChildByName("playNowBtn", true);
    if (!play || !play->isVisible()) return false;
    const auto button = std::dynamic_pointer_cast<fw::Button>(play);
    if (!button) return false;
    const fw::Vec2 centre = play->convertToWorldSpace({play->contentSize().width / 2.0f, play->contentSize().height / 2.0f});
    fw::TouchDispatcher& touches = fw::Director::shared().touchDispatcher();
    constexpr int kProbeFinger = 97;
    touches.touchBegan(kProbeFinger, centre);
    const bool taken = button->isTracking();
    touches.touchCancelled(kProbeFinger, centre);
    return taken;
}

// The game's windowed run from its start (video, window, services, launch, home scene) to the
// end of the first frame at which Play takes a tap: the probe runs in each frame's update, before
// its drawing, so the cost is read in the next frame's update, once that frame was presented (its
// wall time may hold part of one frame interval of waiting).
StartCost oursToHomeInteractive(const std::string& dataFolder) {
    setenv("ZELVANE_DATA_DIR", dataFolder.c_str(), 1);
    setenv("ZELVANE_CACHE_DIR", (dataFolder + "/cache").c_str(), 1);
    for (const auto& [name, value] : kSameRenderer) setenv(name.c_str(), value.c_str(), 1);
    std::string error;
    auto options = zelvane::parseZelvaneOptions({"--frames", "240"}, error);
    if (!options) return {};
    StartCost cost;
    bool takesTaps = false;
    const double cpu0 = cpuSeconds(), wall0 = wallNow();
    zelvane::runWindowed(*options, plat::now(), [&](fw::Scene& scene) {
        scene.schedule("bench tap probe", [&cost, &takesTaps, &scene, cpu0, wall0](double) {
            if (cost.reached) return;
            if (takesTaps) {
                cost = {cpuSeconds() - cpu0, wallNow() - wall0, true};
                return;
            }
            takesTaps = playTakesATap(scene);
        });
    });
    return cost;
}

// A bare SDL window's start: video, the window, the renderer and its first presented frame.
StartCost bareToFirstFrame() {
    for (const auto& [name, value] : kSameRenderer) setenv(name.c_str(), value.c_str(), 1);
    const double cpu0 = cpuSeconds(), wall0 = wallNow();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, view.pixelsWide(),
                                          view.pixelsHigh(), SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 254, 242, 220, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return {cpuSeconds() - cpu0, wallNow() - wall0, renderer != nullptr};
}

void BM_WindowToHomeInteractive(benchmark::State& state) {
    const OfflineDataFolder data;
    std::vector<StartCost> ours, bares;
    for (auto _ : state) {
        inChildReporting([&] { return oursToHomeInteractive(data.path()); });  // a warm data folder
        for (int run = 0; run < kStartRuns; ++run) {
            ours.push_back(inChildReporting([&] { return oursToHomeInteractive(data.path()); }));
            bares.push_back(inChildReporting(bareToFirstFrame));
        }
    }
    if (std::any_of(ours.begin(), ours.end(), [](const StartCost& c) { return !c.reached; })) {
        state.SkipWithError("the home scene's Play button never took a tap");
        return;
    }
    reportStart(state, ours, bares);
}
BENCHMARK(BM_WindowToHomeInteractive)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOver300Frames(benchmark::State& state) {
    comparePeakMemory(state, "ours-window", "bare-window");
}
BENCHMARK(BM_PeakMemoryOver300Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

// Headless: the home scene drawn into a pixel buffer, each frame, on a virtual clock.
void oursHeadless(int frames) {
    plat::TestSandbox sandbox;
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    headless::HeadlessHost host(kDevice);
    loadLaunchSheets();
    host.runScene(sceneFor(Scene::Home));
    host.stepFrames(frames);
}

// SDL's software renderer over a buffer of the same size, cleared each frame.
void bareHeadless(int frames) {
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, view.pixelsWide(), view.pixelsHigh(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    for (int f = 0; f < frames; ++f) {
        SDL_SetRenderDrawColor(renderer, 254, 242, 220, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_PeakMemoryHeadlessOver300Frames(benchmark::State& state) {
    comparePeakMemory(state, "ours-headless", "bare-headless");
}

// A side of a memory row, in its own process.
int runMemoryChild(const std::string& side) {
    if (side == "ours-window") return zelbench::runMemorySide([] { oursProgram(300); });
    if (side == "bare-window") return zelbench::runMemorySide([] { bareProgram(300); });
    if (side == "ours-headless") return zelbench::runMemorySide([] { oursHeadless(300); });
    if (side == "bare-headless") return zelbench::runMemorySide([] { bareHeadless(300); });
    return 1;
}
BENCHMARK(BM_PeakMemoryHeadlessOver300Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == zelbench::kMemoryChildFlag) return runMemoryChild(argv[2]);
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
