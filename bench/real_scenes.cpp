// The real game's scenes, built by the game's own code, in a window, each beside a bare SDL
// program run in the same process right after it, on the same renderer and window size:
//   - frames in motion: the home scene with its snow, the map while it scrolls, a level with
//     moves playing; processor time per presented frame, against a bare loop that clears and
//     presents the same window (and, for the home scene, one that also moves and draws as many
//     flakes as the home frame draws images);
//   - at rest: the map and a level waiting for a finger; share of a core once settled, against a
//     bare program that waits on events; and the times the window woke with nothing due;
//   - cold start to the first presented frame of the home scene, and peak memory over 300 frames,
//     each in a child process, against a bare SDL window child; peak memory headless too, against
//     a bare SDL software renderer over a buffer of the window's size.
// Each renderer is measured that SDL has here among "software" and "opengl" (SDL_RENDER_DRIVER set
// for both sides). Windows need a display (xvfb-run); at the game's size, give the virtual screen
// room: xvfb-run -a -s "-screen 0 1280x1400x24".
// Counters: ours and bare (ms per frame, % of a core, MB), ratio = ours / bare.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildCost.h"
#include "app/AppDelegate.h"
#include "app/KPHomeScene.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "board/BoardSpriteSheets.h"
#include "board/Dot.h"
#include "board/KivoGameBoardGrid.h"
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
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "render/DeviceView.h"
#include "sdl/SdlHost.h"
#include "ui/KPThemeManager.h"

namespace {

constexpr plat::DeviceClass kDevice = plat::DeviceClass::RetinaPhone;
constexpr int kWarmFrames = 120;     // two seconds: the scene entered, its fades done, textures made
constexpr int kMeasuredFrames = 240;  // then four seconds measured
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

void installGame() {
    static const bool installed = [] {
        zel::KPThemeManager::installColorSources();
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    me.setProgress(kPlayerProgress);
    me.setLastPlayed(kPlayerProgress);
}

// As the game's launch does: sheets registered, each decoded when one of its frames is first shown.
void loadLaunchSheets() {
    for (const char* sheet : zel::AppDelegate::kSpriteSheets) {
        fw::SpriteFrameCache::shared().addSpriteFramesWithFileWhenNeeded(sheet);
    }
    zel::loadBoardSpriteSheets();
}

template <class T>
std::shared_ptr<T> findNode(const std::shared_ptr<fw::Node>& root) {
    if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
    for (const auto& child : root->children()) {
        if (auto found = findNode<T>(child)) return found;
    }
    return nullptr;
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

// Taps the start card away, then every 1.5 s drags a chain of two neighbours of one colour.
void driveMoves(const std::shared_ptr<zel::KivoGameDirector>& game) {
    auto frame = std::make_shared<int>(0);
    std::weak_ptr<zel::KivoGameDirector> weak = game;
    game->schedule("bench moves", [weak, frame](double) {
        const auto alive = weak.lock();
        if (!alive) return;
        fw::TouchDispatcher& touches = fw::Director::shared().touchDispatcher();
        const int n = ++*frame;
        if (n == 20) touches.touchBegan(1, {160, 240});
        if (n == 21) touches.touchEnded(1, {160, 240});
        if (n < 90 || n % 90 != 0) return;
        const auto board = alive->gameBoard();
        if (!board) return;
        for (int row = 0; row < zel::KivoGameBoardGrid::kMaxRows; ++row) {
            for (int col = 0; col + 1 < zel::KivoGameBoardGrid::kMaxColumns; ++col) {
                const auto a = board->getDotViaRow(row, col), b = board->getDotViaRow(row, col + 1);
                if (!a || !b || a->colorIndex() != b->colorIndex()) continue;
                const fw::Vec2 from = board->convertToWorldSpace(board->positionOfCell(row, col));
                const fw::Vec2 to = board->convertToWorldSpace(board->positionOfCell(row, col + 1));
                touches.touchBegan(2, from);
                touches.touchMoved(2, to);
                touches.touchEnded(2, to);
                return;
            }
        }
    });
}

std::shared_ptr<fw::Scene> sceneFor(Scene which) {
    installGame();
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
    std::uint64_t presented = 0, frames = 0, wakes = 0;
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

// The scene in our window: from kWarmFrames frame intervals after its first frame on, to the end of
// kMeasuredFrames more. A scene at rest may sleep across the span's start: the span's counts start
// at the last frame before it (whose own present may count in it), its time at its start.
Span oursInWindow(Scene which) {
    Span span;
    {
        sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", kWarmFrames + kMeasuredFrames});
        if (!host.open()) return span;
        loadLaunchSheets();
        auto scene = sceneFor(which);
        double cpuStart = 0.0, firstFrame = 0.0;
        std::uint64_t presentedStart = 0, framesStart = 0, loopsStart = 0;
        std::uint64_t loops = 0;
        const double warm = kWarmFrames * fw::Director::kFrameInterval;
        // A probe that is visited (every frame that runs draws) keeps no frames coming, as a
        // scheduled one would.
        scene->addChild(std::make_shared<FrameProbe>([&] {
            ++loops;
            const double now = wallNow();
            if (firstFrame == 0.0) firstFrame = now;
            if (now >= firstFrame + warm) return;
            cpuStart = cpuSeconds();
            presentedStart = host.framesPresented();
            framesStart = host.framesRun();
            loopsStart = loops;
        }));
        fw::Director::shared().runWithScene(scene);
        host.run();
        span.cpu = cpuSeconds() - cpuStart;
        span.wall = wallNow() - (firstFrame + warm);
        span.presented = host.framesPresented() - presentedStart;
        span.frames = host.framesRun() - framesStart;
        span.wakes = loops - loopsStart;
        fw::Director::resetShared();
    }
    return span;
}

// The bare side: a window of the same size on the same renderer, `flakes` 8x8 quads falling.
Span bareInWindow(int flakes, bool waitOnEvents) {
    Span span;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    const render::DeviceView view = render::DeviceView::forClass(kDevice);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, view.pixelsWide(),
                                          view.pixelsHigh(), SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    std::vector<std::uint32_t> white(64, 0xFFFFFFFFu);
    SDL_Texture* flake = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    SDL_UpdateTexture(flake, nullptr, white.data(), 32);
    SDL_SetTextureBlendMode(flake, SDL_BLENDMODE_BLEND);
    const auto frame = [&](int f) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 254, 242, 220, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < flakes; ++i) {
            const SDL_Rect where{(i * 97) % view.pixelsWide(), (i * 53 + f * 3) % view.pixelsHigh(), 8, 8};
            SDL_RenderCopy(renderer, flake, nullptr, &where);
        }
        SDL_RenderPresent(renderer);
    };
    for (int f = 0; f < kWarmFrames; ++f) frame(f);
    const double cpuStart = cpuSeconds(), wallStart = wallNow();
    if (waitOnEvents) {
        const double until = wallStart + kMeasuredFrames * fw::Director::kFrameInterval;
        while (wallNow() < until) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>((until - wallNow()) * 1000.0) + 1);
            ++span.wakes;
        }
    } else {
        for (int f = 0; f < kMeasuredFrames; ++f) {
            const double start = wallNow();
            frame(kWarmFrames + f);
            const double spent = wallNow() - start;
            if (spent < fw::Director::kFrameInterval) {
                SDL_Delay(static_cast<Uint32>((fw::Director::kFrameInterval - spent) * 1000.0));
            }
        }
        span.presented = kMeasuredFrames;
    }
    span.cpu = cpuSeconds() - cpuStart;
    span.wall = wallNow() - wallStart;
    SDL_DestroyTexture(flake);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return span;
}

// Images the scene draws in a frame: the flakes a bare loop draws beside the home scene.
class ImageCounter final : public fw::Canvas {
public:
    int pixelsWide() const override { return 640; }
    int pixelsHigh() const override { return 1136; }
    void save() override {}
    void restore() override {}
    void setTransform(const fw::AffineTransform&) override {}
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override {}
    void drawTexture(const fw::Texture&, const fw::Rect&, const fw::Rect&, fw::Color4F, bool, bool, fw::BlendMode) override {
        ++images;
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
};

int homeImages() {
    int images = 0;
    sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", kWarmFrames});
    if (!host.open()) return 0;
    loadLaunchSheets();
    auto scene = sceneFor(Scene::Home);
    fw::Director::shared().runWithScene(scene);
    host.run();
    ImageCounter counter;
    fw::Director::shared().drawScene(counter);
    images = counter.images;
    fw::Director::resetShared();
    return images;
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
    const auto which = static_cast<Scene>(state.range(0));
    const char* renderer = kRenderers[state.range(1)];
    if (!hasRenderer(renderer)) {
        state.SkipWithError("no such renderer here");
        return;
    }
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer, SDL_HINT_OVERRIDE);
    const int flakes = which == Scene::Home ? homeImages() : 0;
    Span ours, bare;
    for (auto _ : state) {
        ours = oursInWindow(which);
        bare = bareInWindow(flakes, false);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    state.counters["ours_ms"] = ours.msPerFrame();
    state.counters["bare_ms"] = bare.msPerFrame();
    state.counters["ratio"] = ours.msPerFrame() / bare.msPerFrame();
    state.counters["presented"] = static_cast<double>(ours.presented);
    if (which == Scene::Home) state.counters["flakes"] = flakes;
    state.SetLabel(std::string(nameOf(which)) + ", " + renderer);
}
BENCHMARK(BM_SceneInMotion)
    ->ArgsProduct({{static_cast<int>(Scene::Home), static_cast<int>(Scene::MapScrolling), static_cast<int>(Scene::LevelPlaying)},
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SceneAtRest(benchmark::State& state) {
    plat::TestSandbox sandbox;
    const auto which = static_cast<Scene>(state.range(0));
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    Span ours, bare;
    for (auto _ : state) {
        ours = oursInWindow(which);
        bare = bareInWindow(0, true);
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    state.counters["ours_core_pct"] = ours.corePercent();
    state.counters["bare_core_pct"] = bare.corePercent();
    state.counters["ratio"] = ours.corePercent() / std::max(bare.corePercent(), 1e-9);
    state.counters["ours_wakes"] = static_cast<double>(ours.wakes);
    state.counters["bare_wakes"] = static_cast<double>(bare.wakes);
    state.counters["ours_presented"] = static_cast<double>(ours.presented);
    state.SetLabel(nameOf(which));
}
BENCHMARK(BM_SceneAtRest)
    ->Arg(static_cast<int>(Scene::MapAtRest))
    ->Arg(static_cast<int>(Scene::LevelWaiting))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Processes -------------------------------------------------------------------------------

using zelbench::ChildCost;
using zelbench::inChild;

// Ours: the game's launch sheets and the home scene in a window, `frames` frames.
void oursProgram(int frames) {
    plat::TestSandbox sandbox;
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    sdl::SdlHost host({render::DeviceView::forClass(kDevice), "bench", static_cast<std::uint64_t>(frames)});
    if (!host.open()) return;
    loadLaunchSheets();
    fw::Director::shared().runWithScene(sceneFor(Scene::Home));
    host.run();
}

void bareProgram(int frames) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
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

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    ChildCost ours, bare;
    for (auto _ : state) {
        ours = inChild([] { oursProgram(1); });
        bare = inChild([] { bareProgram(1); });
    }
    state.counters["ours_ms"] = ours.seconds * 1e3;
    state.counters["bare_ms"] = bare.seconds * 1e3;
    state.counters["ratio"] = ours.seconds / bare.seconds;
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOver300Frames(benchmark::State& state) {
    ChildCost ours, bare;
    for (auto _ : state) {
        ours = inChild([] { oursProgram(300); });
        bare = inChild([] { bareProgram(300); });
    }
    state.counters["ours_MB"] = ours.peakMegabytes;
    state.counters["bare_MB"] = bare.peakMegabytes;
    state.counters["ratio"] = ours.peakMegabytes / bare.peakMegabytes;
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
    ChildCost ours, bare;
    for (auto _ : state) {
        ours = inChild([] { oursHeadless(300); });
        bare = inChild([] { bareHeadless(300); });
    }
    state.counters["ours_MB"] = ours.peakMegabytes;
    state.counters["bare_MB"] = bare.peakMegabytes;
    state.counters["ratio"] = ours.peakMegabytes / bare.peakMegabytes;
}
BENCHMARK(BM_PeakMemoryHeadlessOver300Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
