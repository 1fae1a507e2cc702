// The real game's scenes in a window beside their fairest peer: a bare SDL program that replays the
// very copies the game's frames made (recorded by render::CopyRecorder after each frame, outside
// its measured work). Once the game's run ends, the frames and their pictures are written to a file
// (ReplayLog.h) and bench_bare_replay, a program of its own linking SDL2 alone, is started in a
// process of its own: it opens a window of the same size on the same renderer, uploads the
// pictures and replays every frame copy by copy (CopyReplayer.h), and hands back what it measured.
// Rows, at the retina phone (640x1136) and the retina iPad (1536x2048), on each renderer SDL has
// here among "software" and "opengl":
//   - the map traverse: a new player's map (opened on the home band), flicked upward 800 points
//     in 0.2 s every 0.25 s until it reaches the top; measured from the map's first second on;
//   - a level with moves playing (a drag every 1.5 s);
//   - the home scene with its snow, once its backdrop has faded in;
//   - a new player's map at rest on the home band (only its fish tank moves), beside a bare
//     program that draws again, after the first frame, only the box around the copies that
//     changed from the frame before and hands only that box to the window system (nothing where
//     no copy changed): core_ratio, the share of a core each side took over ten seconds, and
//     ours_x_core_pct / bare_x_core_pct, the X server's share meanwhile (XServerTime.h).
// Per frame, each side's work: the wall time from the frame's start to the end of its present,
// and the processor time of the thread that draws meanwhile (cpu_: what a shared machine's load
// moves least; OpenGL's own threads on the processor are not in it). Counters (ms): ours_/bare_
// median, p99 and the count of frames over 16.7 ms; ratio = the sum of our frames' work over the
// bare side's; frames; images the frames drew; and what SDL's copies
// could not say exactly (skewed sprites, stencil clips drawn unmasked on the bare side).
// The traverse's cost of the window's look for the pixels a frame changed: the traverse with it
// and without it in turns, processor time a frame side by side (BM_ChangedPixelCheckInMotion).
// Peak memory over the traverse: the game alone, in a fresh process (this program run again, so
// nothing of this process's pages counts), from /proc/self/status's VmHWM.
// ZEL_BENCH_FRAME_TRACE=<file> writes each of our counted frames down (see traceFrame); with
// `--traverse-peak-child <device 0|1> <renderer 0|1>` the traverse runs alone, for a profiler.
// Windows need a display big enough for the iPad: xvfb-run -a -s "-screen 0 1600x2200x24".
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ChildCost.h"
#include "ProcessorFloor.h"
#include "CopyLogFile.h"
#include "CopyReplayer.h"
#include "FrameSpread.h"
#include "GameScenes.h"
#include "MapFlicks.h"
#include "XServerTime.h"
#include "app/AppDelegate.h"
#include "app/KPHomeScene.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "board/BoardSpriteSheets.h"
#include "board/Dot.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TouchDispatcher.h"
#include "game/KivoGameDirector.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "render/CopyRecorder.h"
#include "render/DeviceView.h"
#include "sdl/SdlHost.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace {

using zelbench::findNode;
using zelbench::driveMoves;
using zelbench::installGame;
using zelbench::loadLaunchSheets;
using zelbench::FrameSpread;
using zelbench::spreadOf;

enum class Scene { MapTraverse, LevelMoves, Home, MapAtRest };
const char* const kSceneNames[] = {"map traverse", "level with moves", "home with snow", "new player's map at rest"};
const plat::DeviceClass kDevices[] = {plat::DeviceClass::RetinaPhone, plat::DeviceClass::RetinaPad};
const char* const kRenderers[] = {"software", "opengl"};

constexpr double kLongestTraverse = 90.0;      // seconds: a traverse that never reaches the top stops
constexpr int kLevel = 3;
constexpr double kLevelSeconds = 10.0;
constexpr double kHomeSeconds = 4.0;
constexpr double kRestSettleSeconds = 5.0;  // the map's entry moves for about two seconds
constexpr double kRestSeconds = 10.0;


std::shared_ptr<fw::Scene> sceneFor(Scene which) {
    switch (which) {
        case Scene::MapTraverse: {
            installGame(1);  // a new player: the map opens on the home band
            auto map = zel::KPMapScene::create();
            zelbench::flickUpward(map, "bench flicks", 5);
            return map;
        }
        case Scene::LevelMoves: {
            installGame(45);
            auto puzzle = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(kLevel);
            auto game = zel::KivoGameDirector::initWithPuzzle(puzzle, false);
            driveMoves(game);
            return game;
        }
        case Scene::Home: installGame(45); return zel::KPHomeScene::create();
        case Scene::MapAtRest: installGame(1); return zel::KPMapScene::create();
    }
    return nullptr;
}

// Seconds from the scene's first frame before its frames count, and how long they count.
double warmSecondsFor(Scene which) {
    switch (which) {
        case Scene::MapTraverse: return 1.0;
        case Scene::LevelMoves: return 2.0;
        case Scene::Home: return zel::KPHomeScene::kFadeInElementsDelay + zel::KPHomeScene::kBackdropFadeSeconds + 1.0;
        case Scene::MapAtRest: return kRestSettleSeconds;
    }
    return 0.0;
}
double measuredSecondsFor(Scene which) {
    switch (which) {
        case Scene::MapTraverse: return kLongestTraverse;
        case Scene::LevelMoves: return kLevelSeconds;
        case Scene::Home: return kHomeSeconds;
        case Scene::MapAtRest: return kRestSeconds;
    }
    return 0.0;
}

bool reachedTop(const std::shared_ptr<fw::Scene>& scene) {
    const auto view = findNode<zel::KPMapScrollView>(scene);
    return view && view->scrollPosition().y >= view->absMaxScrollY() - 1.0f;
}

// With ZEL_BENCH_FRAME_TRACE=<file>, each counted frame of our side is written there as a line:
// its index, the monotonic clock at its end (s, as `perf record -k CLOCK_MONOTONIC` stamps samples,
// so a slow frame's samples can be picked out), its wall and processor work (ms) and the map's
// scroll position (points; 0 off the map), and 1 where the frame was the shown one moved (0 where
// it was drawn in part or in full). A developer's aid for finding where slow frames fall.
void traceFrame(const sdl::FrameWork& work, const std::shared_ptr<zel::KPMapScrollView>& mapView, bool moved) {
    static std::FILE* const trace = [] {
        const char* path = std::getenv("ZEL_BENCH_FRAME_TRACE");
        return path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
    }();
    if (trace == nullptr) return;
    static std::size_t index = 0;
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    std::fprintf(trace, "%zu %.6f %.3f %.3f %.1f %d\n", ++index,
                 static_cast<double>(mono.tv_sec) + mono.tv_nsec * 1e-9, work.wallSeconds * 1e3,
                 work.cpuSeconds * 1e3, mapView ? mapView->scrollPosition().y : 0.0f, moved ? 1 : 0);
    std::fflush(trace);
}

struct OursRun {
    std::string renderer;
    std::vector<double> frameWork;  // wall seconds
    std::vector<double> frameCpu;   // the main thread's processor seconds
    render::CopyLog log;
    std::size_t images = 0;                   // pictures the recorded frames drew
    std::uint64_t skewed = 0, unmasked = 0;   // what the copies could not say exactly (CopyLog's)
    bool finished = false;  // the traverse reached the top
    // The process's processor time and the wall time from the first counted frame to the last,
    // the recording's own processor time left out.
    double cpuSeconds = 0.0, wallSeconds = 0.0;
    // The X server's processor time over the same span; -1 when not known.
    double xServerSeconds = -1.0;
    // Of the counted frames' processor time, what the window's look for changed pixels took.
    double pixelLookSeconds = 0.0;
};

std::string rendererOf(SDL_Window* window) {
    return zelbench::rendererName(window != nullptr ? SDL_GetRenderer(window) : nullptr);
}

// The scene in our window; with `record`, each counted frame is also written down as copies.
// `checksPixels`: whether the window looks for the pixels a frame drawn in part changed (as the
// game does; off only to weigh the look).
OursRun oursInWindow(Scene which, plat::DeviceClass device, const char* renderer, bool record, bool checksPixels = true) {
    OursRun run;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer, SDL_HINT_OVERRIDE);
    const render::DeviceView view = render::DeviceView::forClass(device);
    render::CopyRecorder recorder(view.pixelsWide(), view.pixelsHigh(), view.scale);
    sdl::SdlHost::Options options{view, "bench", 0};
    options.checksChangedPixels = checksPixels;
    sdl::SdlHost* hostSeen = nullptr;
    std::shared_ptr<fw::Scene> scene;
    const double warm = warmSecondsFor(which), measured = measuredSecondsFor(which);
    double firstFrame = 0.0, cpuStart = 0.0, wallStart = 0.0, recording = 0.0, serverStart = -1.0, lookStart = 0.0;
    // A scene at rest runs no frames: the host stops by itself a few seconds after the span.
    options.maxFrames = static_cast<std::uint64_t>((warm + measured + 5.0) / fw::Director::kFrameInterval);
    std::uint64_t movedBefore = 0;
    const auto frameDone = [&](const sdl::FrameWork& work) {
        const bool moved = hostSeen->framesMoved() != movedBefore;
        movedBefore = hostSeen->framesMoved();
        const double now = zelbench::replayNow();
        if (firstFrame == 0.0) firstFrame = now;
        if (now < firstFrame + warm) return;
        if (run.frameWork.empty()) {
            cpuStart = zelbench::processCpuNow(), wallStart = now, serverStart = zelbench::xServerCpuSeconds();
            lookStart = hostSeen->pixelLookSeconds();
        }
        run.pixelLookSeconds = hostSeen->pixelLookSeconds() - lookStart;
        run.frameWork.push_back(work.wallSeconds);
        run.frameCpu.push_back(work.cpuSeconds);
        traceFrame(work, which == Scene::MapTraverse ? findNode<zel::KPMapScrollView>(scene) : nullptr, moved);
        if (record) {
            const double recordStart = zelbench::processCpuNow();
            recorder.beginFrame();
            fw::Director::shared().drawScene(recorder);
            recording += zelbench::processCpuNow() - recordStart;
        }
        run.cpuSeconds = zelbench::processCpuNow() - cpuStart - recording;
        run.wallSeconds = zelbench::replayNow() - wallStart;
        const double server = zelbench::xServerCpuSeconds();
        run.xServerSeconds = serverStart >= 0.0 && server >= 0.0 ? server - serverStart : -1.0;
        run.finished = which == Scene::MapTraverse && reachedTop(scene);
        if (run.finished || now >= firstFrame + warm + measured) hostSeen->quit();
    };
    {
        sdl::SdlHost host(options);
        hostSeen = &host;
        host.setFrameDone(frameDone);
        if (!host.open()) return run;
        run.renderer = rendererOf(host.window());
        loadLaunchSheets();
        scene = sceneFor(which);
        fw::Director::shared().runWithScene(scene);
        SDL_FlushEvent(SDL_QUIT);
        host.run();
        scene.reset();
        fw::Director::resetShared();
    }
    run.log = recorder.takeLog();
    run.images = run.log.images.size();
    run.skewed = run.log.skewed;
    run.unmasked = run.log.unmaskedClips;
    return run;
}

// `log` replayed by bench_bare_replay in a process of its own on `renderer`; its pictures and
// frames are let go of here once written, before the bare program starts.
zelbench::ReplayResult bareReplayOf(render::CopyLog log, const char* renderer, bool onlyWhatChanged) {
    const plat::ScratchFolder folder("bare-replay");
    const std::string file = folder.path() + "/frames.replay";
    const bool written = zelbench::writeCopyLogFile(file, log);
    log = render::CopyLog{};
    if (!written) return {};
    std::vector<std::string> args{file, renderer};
    if (onlyWhatChanged) args.emplace_back("--only-what-changed");
    return zelbench::parseReplayResult(zelbench::outputOfProgram(zelbench::besideThisProgram("bench_bare_replay"), args));
}

bool hasRenderer(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return true;
    }
    return false;
}

const char* deviceName(plat::DeviceClass device) {
    return device == plat::DeviceClass::RetinaPad ? "1536x2048" : "640x1136";
}

void BM_ReplayedScene(benchmark::State& state) {
    plat::TestSandbox sandbox;
    const auto which = static_cast<Scene>(state.range(0));
    const plat::DeviceClass device = kDevices[state.range(1)];
    const char* renderer = kRenderers[state.range(2)];
    if (!hasRenderer(renderer)) {
        state.SkipWithError("no such renderer here");
        return;
    }
    // Held for the row: a window closing as the last client would reset the virtual display.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    OursRun ours;
    zelbench::ReplayResult bare;
    for (auto _ : state) {
        ours = oursInWindow(which, device, renderer, true);
        bare = bareReplayOf(std::move(ours.log), renderer, which == Scene::MapAtRest);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!bare.complete || bare.frameWork.size() != ours.frameWork.size()) {
        state.SkipWithError("the bare replay did not replay every frame (see its log)");
        return;
    }
    if (ours.renderer != renderer || bare.renderer != renderer) {
        state.SkipWithError(("drawn with " + ours.renderer + " beside " + bare.renderer).c_str());
        return;
    }
    if (!zelbench::sidesAreMeasurable(state, ours.cpuSeconds, bare.cpuSeconds)) return;
    const FrameSpread o = spreadOf(ours.frameWork), b = spreadOf(bare.frameWork);
    state.counters["ours_med_ms"] = o.median * 1e3;
    state.counters["ours_p99_ms"] = o.p99 * 1e3;
    state.counters["ours_over"] = o.over;
    state.counters["bare_med_ms"] = b.median * 1e3;
    state.counters["bare_p99_ms"] = b.p99 * 1e3;
    state.counters["bare_over"] = b.over;
    state.counters["ratio"] = b.sum > 0.0 ? o.sum / b.sum : 0.0;
    // The same by processor time of the thread that draws: what a shared machine's load moves least.
    const FrameSpread oc = spreadOf(ours.frameCpu), bc = spreadOf(bare.frameCpu);
    state.counters["ours_cpu_med_ms"] = oc.median * 1e3;
    state.counters["ours_cpu_p99_ms"] = oc.p99 * 1e3;
    state.counters["ours_cpu_over"] = oc.over;
    state.counters["bare_cpu_med_ms"] = bc.median * 1e3;
    state.counters["bare_cpu_p99_ms"] = bc.p99 * 1e3;
    state.counters["bare_cpu_over"] = bc.over;
    state.counters["cpu_ratio"] = bc.sum > 0.0 ? oc.sum / bc.sum : 0.0;
    state.counters["frames"] = static_cast<double>(ours.frameWork.size());
    // Share of a core over the whole span, sleeps included: what a scene at rest costs.
    state.counters["ours_core_pct"] = ours.wallSeconds > 0.0 ? ours.cpuSeconds * 100.0 / ours.wallSeconds : 0.0;
    state.counters["bare_core_pct"] = bare.wallSeconds > 0.0 ? bare.cpuSeconds * 100.0 / bare.wallSeconds : 0.0;
    state.counters["core_ratio"] = state.counters["bare_core_pct"] > 0.0
                                       ? state.counters["ours_core_pct"] / state.counters["bare_core_pct"]
                                       : 0.0;
    // The X server's share of a core over each side's span (copying the frames presented into
    // the server: what the window system does for each side), where the server is known.
    if (ours.xServerSeconds >= 0.0 && bare.xServerSeconds >= 0.0 && ours.wallSeconds > 0.0 && bare.wallSeconds > 0.0) {
        state.counters["ours_x_core_pct"] = ours.xServerSeconds * 100.0 / ours.wallSeconds;
        state.counters["bare_x_core_pct"] = bare.xServerSeconds * 100.0 / bare.wallSeconds;
    }
    state.counters["images"] = static_cast<double>(ours.images);
    state.counters["skewed"] = static_cast<double>(ours.skewed);
    state.counters["unmasked"] = static_cast<double>(ours.unmasked);
    std::string label = std::string(kSceneNames[state.range(0)]) + ", " + deviceName(device) + ", " + renderer;
    if (which == Scene::MapTraverse && !ours.finished) label += ", did not reach the top";
    state.SetLabel(label);
}
BENCHMARK(BM_ReplayedScene)
    ->ArgsProduct({{static_cast<int>(Scene::MapTraverse), static_cast<int>(Scene::LevelMoves), static_cast<int>(Scene::Home),
                    static_cast<int>(Scene::MapAtRest)},
                   {0, 1},
                   {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- What the changed-pixel look costs in motion ------------------------------------------------

// The traverse with the window's look for changed pixels and without it, in turns in this process
// (kCheckPairs pairs, which side goes first alternating), on the software renderer: the drawing
// thread's processor time a frame, each side's frames pooled (mean, median, p99), and the ratio
// of the means with the look over without it, pooled and per pair (least and most); and the
// look's own processor time as a share of the frames' with it (look_pct).
constexpr int kCheckPairs = 3;

void BM_ChangedPixelCheckInMotion(benchmark::State& state) {
    plat::TestSandbox sandbox;
    const plat::DeviceClass device = kDevices[state.range(0)];
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    std::vector<double> with, without;
    std::vector<double> pairRatios;
    double lookSeconds = 0.0;
    bool allFinished = true, software = true;
    const auto mean = [](const std::vector<double>& work) {
        double sum = 0.0;
        for (const double w : work) sum += w;
        return work.empty() ? 0.0 : sum / static_cast<double>(work.size());
    };
    for (auto _ : state) {
        for (int pair = 0; pair < kCheckPairs; ++pair) {
            OursRun sides[2];
            for (int turn = 0; turn < 2; ++turn) {
                const bool checks = (turn + pair) % 2 == 0;
                OursRun run = oursInWindow(Scene::MapTraverse, device, "software", false, checks);
                allFinished = allFinished && run.finished;
                software = software && run.renderer == "software";
                sides[checks ? 0 : 1] = std::move(run);
            }
            lookSeconds += sides[0].pixelLookSeconds;
            with.insert(with.end(), sides[0].frameCpu.begin(), sides[0].frameCpu.end());
            without.insert(without.end(), sides[1].frameCpu.begin(), sides[1].frameCpu.end());
            const double off = mean(sides[1].frameCpu);
            pairRatios.push_back(off > 0.0 ? mean(sides[0].frameCpu) / off : 0.0);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!software || with.empty() || without.empty()) {
        state.SkipWithError("a traverse did not draw with the software renderer");
        return;
    }
    const FrameSpread on = spreadOf(with), off = spreadOf(without);
    state.counters["with_cpu_mean_ms"] = mean(with) * 1e3;
    state.counters["with_cpu_med_ms"] = on.median * 1e3;
    state.counters["with_cpu_p99_ms"] = on.p99 * 1e3;
    state.counters["without_cpu_mean_ms"] = mean(without) * 1e3;
    state.counters["without_cpu_med_ms"] = off.median * 1e3;
    state.counters["without_cpu_p99_ms"] = off.p99 * 1e3;
    state.counters["with_cpu_s"] = on.sum;
    state.counters["without_cpu_s"] = off.sum;
    state.counters["ratio"] = mean(without) > 0.0 ? mean(with) / mean(without) : 0.0;
    // The look's own share of the frames' processor time with it, measured inside those frames:
    // what the load of a shared machine moves least.
    state.counters["look_pct"] = on.sum > 0.0 ? lookSeconds * 100.0 / on.sum : 0.0;
    state.counters["pair_ratio_min"] = *std::min_element(pairRatios.begin(), pairRatios.end());
    state.counters["pair_ratio_max"] = *std::max_element(pairRatios.begin(), pairRatios.end());
    state.counters["frames"] = static_cast<double>(with.size() + without.size());
    state.SetLabel(std::string("map traverse, ") + deviceName(device) + ", software" +
                   (allFinished ? "" : ", a traverse did not reach the top"));
}
BENCHMARK(BM_ChangedPixelCheckInMotion)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Peak memory over the traverse, in a fresh process -----------------------------------------

constexpr const char* kChildFlag = "--traverse-peak-child";

// The child: the traverse alone, nothing recorded; prints its peak and whether it reached the top.
int traversePeakChild(int deviceIndex, int rendererIndex) {
    plat::TestSandbox sandbox;
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    const OursRun run = oursInWindow(Scene::MapTraverse, kDevices[deviceIndex], kRenderers[rendererIndex], false);
    std::printf("peak %.1f finished %d renderer %s\n", zelbench::peakMegabytesOfThisProcess(), run.finished ? 1 : 0,
                run.renderer.c_str());
    return 0;
}

void BM_MapTraversePeakMemory(benchmark::State& state) {
    if (!hasRenderer(kRenderers[state.range(1)])) {
        state.SkipWithError("no such renderer here");
        return;
    }
    // Held for the row: the virtual display resets once its last client leaves, and the child's
    // window, opened while it does, would find no display.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    std::string reply;
    for (auto _ : state) {
        reply = zelbench::outputOfThisProgram(
            {kChildFlag, std::to_string(state.range(0)), std::to_string(state.range(1))});
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const auto at = reply.rfind("peak ");
    if (at == std::string::npos) {
        state.SkipWithError("the traverse's process reported nothing");
        return;
    }
    double peak = 0.0;
    int finished = 0;
    char drawnWith[64] = {};
    std::sscanf(reply.c_str() + at, "peak %lf finished %d renderer %63s", &peak, &finished, drawnWith);
    if (std::string(drawnWith) != kRenderers[state.range(1)]) {
        state.SkipWithError((std::string("drawn with ") + drawnWith).c_str());
        return;
    }
    state.counters["peak_MB"] = peak;
    state.SetLabel(std::string(deviceName(kDevices[state.range(0)])) + ", " + kRenderers[state.range(1)] +
                   (finished ? "" : ", did not reach the top"));
}
BENCHMARK(BM_MapTraversePeakMemory)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) {
        return traversePeakChild(std::clamp(std::atoi(argv[2]), 0, 1), std::clamp(std::atoi(argv[3]), 0, 1));
    }
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
