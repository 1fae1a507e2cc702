// The player's path: `zelvane` started as a player starts it (the program itself, in a process of
// its own, with its window on the display this program runs under and the renderer the game picks
// there), a new player's data on a returning player's file cache (one path walked beforehand,
// unmeasured, fills it): the home scene, a tap on Play once the scene has faded in, then the map
// flicked upward through all nine worlds at a human pace by a finger that xdotool moves through
// the X server, as a mouse would. Rows at 640x1136 (retina phone) and 1536x2048 (retina iPad),
// with transparent huge pages as the machine has them and turned off for the process
// (prctl(PR_SET_THP_DISABLE) before exec, which keeps it).
// Each frame is written down by the program itself (ZEL_FRAME_TRACE, backends/sdl/src/FrameTrace.h):
// its work from its start to its present with the input handled before it, wall time and the
// processor time of the drawing thread and its row helpers' bands. Counters (ms) over the flicks'
// frames, from the first finger down to the map's rest after the last: median, p99, frames over
// 16.7 ms, the slowest; over every frame from the tap on Play on (the map's load with them): frames
// over 16.7 ms and the slowest. The process's peak resident memory and page faults over its whole
// run (wait4).
// Needs xdotool (scripts/bench.sh installs it) and, for the iPad's window, a display of
// 1600x2200: xvfb-run -a -s "-screen 0 1600x2200x24". The row stops with an error when the game
// drew with another renderer than SDL's software one, or its window never came.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildCost.h"
#include "FrameSpread.h"
#include "OfflineDataFolder.h"
#include "app/KPHomeScene.h"
#include "platform/ScratchFolder.h"

namespace {

using zelbench::FrameSpread;
using zelbench::spreadOf;

struct Device {
    const char* option;  // the game's --device name
    const char* name;
    int pixelsWide, pixelsHigh;
};
const Device kDevices[] = {{"retina", "640x1136", 640, 1136}, {"ipadretina", "1536x2048", 1536, 2048}};

// A player's flick: the finger put down a fifth of the window from its top, drawn down three
// fifths of the window's height in kFlickSteps moves a 60 Hz frame apart, lifted, and a pause
// before the next. The map's top comes after about 40 of them at either size (watched on the
// virtual screen); the rest find it there, as a player's last flicks do.
constexpr int kFlicks = 48;
constexpr int kFlickSteps = 9;
constexpr double kFlickStepSeconds = 1.0 / 60.0;
constexpr double kFlickPauseSeconds = 0.55;
// After the last flick, until the map rests.
constexpr double kSettleSeconds = 3.0;
// The player looks at the home scene a moment once it has faded in, and at the map once it came.
constexpr double kHomeLookSeconds =
    zel::KPHomeScene::kFadeInElementsDelay + zel::KPHomeScene::kBackdropFadeSeconds + 1.0;
constexpr double kMapLoadSeconds = 6.0;
// The game's first frame comes within this on a loaded machine, or the row stops.
constexpr double kLongestStart = 60.0;

double monotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One frame as the game wrote it down.
struct TracedFrame {
    double end = 0.0;                 // CLOCK_MONOTONIC, seconds
    double wallMs = 0.0, cpuMs = 0.0;
};

std::vector<TracedFrame> readTrace(const std::string& path) {
    std::vector<TracedFrame> frames;
    std::ifstream in(path);
    unsigned long long index = 0;
    int presented = 0, moved = 0;
    for (TracedFrame f; in >> index >> f.end >> f.wallMs >> f.cpuMs >> presented >> moved;) frames.push_back(f);
    return frames;
}

// The game program running: started with its output in `logPath`, ended by SIGTERM as a desktop
// session ends it (SDL turns it into a quit), its resources read when it ends.
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                bool hugePagesOff, const std::string& logPath)
        : logPath_(logPath) {
        pid_ = fork();
        if (pid_ != 0) return;
        // Kept across exec and by every child: the game's pages never become huge pages.
        if (hugePagesOff && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) _exit(126);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::FILE* log = std::fopen(logPath.c_str(), "w");
        if (log == nullptr) _exit(126);
        dup2(fileno(log), STDOUT_FILENO);
        dup2(fileno(log), STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    ~GameProcess() { end(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    std::string log() const { return fileText(logPath_); }
    // Waits until the log holds `marker`; false after `seconds` or once the program ended.
    bool waitForLine(const std::string& marker, double seconds) {
        const double until = monotonicNow() + seconds;
        while (monotonicNow() < until) {
            if (log().find(marker) != std::string::npos) return true;
            if (pid_ <= 0 || waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            sleepFor(0.05);
        }
        return false;
    }
    // Ends the program and returns what it used (zeros when it could not be waited for).
    rusage end() {
        rusage usage{};
        if (pid_ <= 0) return usage;
        kill(pid_, SIGTERM);
        int status = 0;
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        return usage;
    }

private:
    pid_t pid_ = -1;
    std::string logPath_;
};

// The flicks as an xdotool script: the finger's moves on `window`, a frame apart, and the pauses.
std::string flickScript(const std::string& window, const Device& device) {
    std::ostringstream script;
    const int x = device.pixelsWide / 10;
    const int from = device.pixelsHigh / 5, to = device.pixelsHigh * 4 / 5;
    for (int flick = 0; flick < kFlicks; ++flick) {
        script << "mousemove --window " << window << ' ' << x << ' ' << from << "\nmousedown 1\n";
        for (int step = 1; step <= kFlickSteps; ++step) {
            script << "sleep " << kFlickStepSeconds << "\nmousemove --window " << window << ' ' << x << ' '
                   << from + (to - from) * step / kFlickSteps << '\n';
        }
        script << "mouseup 1\nsleep " << kFlickPauseSeconds << '\n';
    }
    return script.str();
}

// Waits for `command`'s end; false when it could not run or failed.
bool runToEnd(const std::vector<std::string>& command) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> args;
        for (const auto& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct PathRun {
    std::string error;  // empty when the path was walked
    std::vector<TracedFrame> frames;
    double tapAt = 0.0, flicksFrom = 0.0, flicksTo = 0.0;  // CLOCK_MONOTONIC, seconds
    rusage usage{};
};

// Walks the player's path once, on a new player's data in `dataFolder` and the file cache in
// `cacheFolder`.
PathRun walkPath(const Device& device, bool hugePagesOff, const std::string& dataFolder, const std::string& cacheFolder) {
    PathRun run;
    const plat::ScratchFolder scratch("bench-path");
    const std::string trace = scratch.path() + "/frames.txt", script = scratch.path() + "/flicks.xdo";
    GameProcess game({zelbench::besideThisProgram("zelvane"), "--device", device.option},
                     {{"ZELVANE_DATA_DIR", dataFolder}, {"ZELVANE_CACHE_DIR", cacheFolder}, {"ZEL_FRAME_TRACE", trace}},
                     hugePagesOff, scratch.path() + "/game.log");
    if (!game.waitForLine("first frame shown", kLongestStart)) {
        run.error = "the game showed no first frame: " + game.log();
        return run;
    }
    if (game.log().find("drawing with SDL's software renderer") == std::string::npos) {
        run.error = "the game did not draw with SDL's software renderer";
        return run;
    }
    std::string window = zelbench::outputOfProgram("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(game.pid())});
    window = window.substr(0, window.find('\n'));
    if (window.empty()) {
        run.error = "no window of the game found (is xdotool installed?)";
        return run;
    }
    sleepFor(kHomeLookSeconds);
    run.tapAt = monotonicNow();
    if (!runToEnd({"xdotool", "mousemove", "--window", window, std::to_string(device.pixelsWide / 2),
                   std::to_string(device.pixelsHigh / 2), "click", "1"})) {
        run.error = "xdotool could not tap Play";
        return run;
    }
    sleepFor(kMapLoadSeconds);
    std::ofstream(script) << flickScript(window, device);
    run.flicksFrom = monotonicNow();
    const bool flicked = runToEnd({"xdotool", script});
    sleepFor(kSettleSeconds);
    run.flicksTo = monotonicNow();
    run.usage = game.end();
    if (!flicked) run.error = "xdotool could not flick";
    run.frames = readTrace(trace);
    return run;
}

std::vector<double> workBetween(const PathRun& run, double from, double to, bool processor) {
    std::vector<double> work;
    for (const TracedFrame& f : run.frames) {
        if (f.end >= from && f.end <= to) work.push_back((processor ? f.cpuMs : f.wallMs) / 1e3);
    }
    return work;
}

void reportSpread(benchmark::State& state, const std::string& prefix, const FrameSpread& spread) {
    state.counters[prefix + "med_ms"] = spread.median * 1e3;
    state.counters[prefix + "p99_ms"] = spread.p99 * 1e3;
    state.counters[prefix + "over"] = spread.over;
    state.counters[prefix + "slowest_ms"] = spread.slowest * 1e3;
}

std::string hugePageMode() {
    const std::string modes = fileText("/sys/kernel/mm/transparent_hugepage/enabled");
    const auto open = modes.find('['), close = modes.find(']');
    return open != std::string::npos && close > open ? modes.substr(open + 1, close - open - 1) : "unknown";
}

// A returning player's file cache per device: decoded sheets kept from a path walked before.
const std::string& warmCacheFor(const Device& device) {
    static std::map<std::string, std::unique_ptr<plat::ScratchFolder>> caches;
    auto& cache = caches[device.option];
    if (!cache) {
        cache = std::make_unique<plat::ScratchFolder>("bench-path-cache");
        const zelbench::OfflineDataFolder data("bench-path-data");
        walkPath(device, false, data.path(), cache->path());
    }
    return cache->path();
}

void BM_PlayerPath(benchmark::State& state) {
    const Device& device = kDevices[state.range(0)];
    const bool hugePagesOff = state.range(1) != 0;
    // Held for the row: the virtual display resets once its last client leaves, and a game
    // started while it does finds no display.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    PathRun run;
    for (auto _ : state) {
        const std::string& cache = warmCacheFor(device);
        const zelbench::OfflineDataFolder data("bench-path-data");
        run = walkPath(device, hugePagesOff, data.path(), cache);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    reportSpread(state, "", spreadOf(workBetween(run, run.flicksFrom, run.flicksTo, false)));
    reportSpread(state, "cpu_", spreadOf(workBetween(run, run.flicksFrom, run.flicksTo, true)));
    const FrameSpread fromPlay = spreadOf(workBetween(run, run.tapAt, run.flicksTo, false));
    state.counters["from_play_over"] = fromPlay.over;
    state.counters["from_play_slowest_ms"] = fromPlay.slowest * 1e3;
    state.counters["frames"] = static_cast<double>(workBetween(run, run.flicksFrom, run.flicksTo, false).size());
    state.counters["peak_MB"] = static_cast<double>(run.usage.ru_maxrss) / 1024.0;
    state.counters["faults_k"] = static_cast<double>(run.usage.ru_minflt + run.usage.ru_majflt) / 1e3;
    state.SetLabel(std::string(device.name) + ", software, huge pages " +
                   (hugePagesOff ? "off for the process" : "as the machine has them (" + hugePageMode() + ")"));
}
BENCHMARK(BM_PlayerPath)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// The milliseconds from the window's opening to its first frame, as the game logs them; -1 when the
// game showed none.
double startToFirstFrameMs(const Device& device, const std::string& dataFolder, const std::string& cacheFolder) {
    const plat::ScratchFolder scratch("bench-start");
    GameProcess game({zelbench::besideThisProgram("zelvane"), "--device", device.option},
                     {{"ZELVANE_DATA_DIR", dataFolder}, {"ZELVANE_CACHE_DIR", cacheFolder}}, false,
                     scratch.path() + "/game.log");
    const std::string marker = "first frame shown ";
    if (!game.waitForLine(marker, kLongestStart)) return -1.0;
    const std::string log = game.log();
    return std::atof(log.c_str() + log.find(marker) + marker.size());
}

// The bytes of the files in `folder` and its folders, in MiB.
double folderMB(const std::string& folder) {
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        const auto size = it->file_size(sizeError);
        if (!sizeError) bytes += size;
    }
    return static_cast<double>(bytes) / (1 << 20);
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

// The start after a session that walked the map, beside a warm start (one after a start that only
// showed home), on the same file cache: the map's pictures must not push the start's own out of
// it. A new player's cache: one start fills it cold; three warm starts; the player's whole path
// (home, Play, the nine worlds); three starts after it. With the second argument 1 the path is
// walked at the other size (its own first start cold, the whole map after), as when the two
// sizes share the cache folder in turn. Counters: the median and the slowest of each set, the cold
// start, and the cache folder after the cold start and after the path.
void BM_StartAfterTheMap(benchmark::State& state) {
    const Device& device = kDevices[state.range(0)];
    const bool otherSize = state.range(1) != 0;
    const Device& pathDevice = otherSize ? kDevices[1 - state.range(0)] : device;
    constexpr int kStarts = 3;
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    double cold = -1.0, warm = -1.0, afterMap = -1.0, warmSlowest = -1.0, afterMapSlowest = -1.0, startMB = 0.0,
           cacheMB = 0.0;
    std::string error;
    for (auto _ : state) {
        const plat::ScratchFolder cache("bench-start-cache");
        const zelbench::OfflineDataFolder data("bench-start-data");
        cold = startToFirstFrameMs(device, data.path(), cache.path());
        startMB = folderMB(cache.path());
        std::vector<double> warmStarts, startsAfterMap;
        for (int i = 0; i < kStarts; ++i) warmStarts.push_back(startToFirstFrameMs(device, data.path(), cache.path()));
        const PathRun path = walkPath(pathDevice, false, data.path(), cache.path());
        error = path.error;
        cacheMB = folderMB(cache.path());
        for (int i = 0; i < kStarts; ++i) startsAfterMap.push_back(startToFirstFrameMs(device, data.path(), cache.path()));
        warm = medianOf(warmStarts);
        afterMap = medianOf(startsAfterMap);
        warmSlowest = *std::max_element(warmStarts.begin(), warmStarts.end());
        afterMapSlowest = *std::max_element(startsAfterMap.begin(), startsAfterMap.end());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!error.empty() || cold < 0 || warm < 0 || afterMap < 0) {
        state.SkipWithError(error.empty() ? "the game showed no first frame" : error.c_str());
        return;
    }
    state.counters["cold_ms"] = cold;
    state.counters["warm_ms"] = warm;
    state.counters["after_map_ms"] = afterMap;
    state.counters["after_map_per_warm"] = afterMap / warm;
    // Three starts a set: the slowest beside the median.
    state.counters["warm_slowest_ms"] = warmSlowest;
    state.counters["after_map_slowest_ms"] = afterMapSlowest;
    // The start's own pictures; what the path left beside them.
    state.counters["start_MB"] = startMB;
    state.counters["cache_MB"] = cacheMB;
    state.SetLabel(std::string(device.name) + ", first frame after the window opened, the path at " + pathDevice.name);
}
BENCHMARK(BM_StartAfterTheMap)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
