#pragma once
// What a piece of work costs when run alone in a child process: the processor time it used and
// its peak resident memory. The benchmarks that set the game beside a bare SDL program run each
// side this way, so neither inherits the other's textures, caches or heap.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <benchmark/benchmark.h>

namespace zelbench {

struct ChildCost {
    double seconds = 0.0;
    double peakMegabytes = 0.0;
};

inline ChildCost inChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return {cpu, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Runs `ours` and `bare` each in a child of its own once per iteration and reports the last pair's
// peak resident memory: ours_MB, bare_MB and their ratio.
inline void comparePeakMemory(benchmark::State& state, const std::function<void()>& ours,
                              const std::function<void()>& bare) {
    ChildCost oursCost, bareCost;
    for (auto _ : state) {
        oursCost = inChild(ours);
        bareCost = inChild(bare);
    }
    state.counters["ours_MB"] = oursCost.peakMegabytes;
    state.counters["bare_MB"] = bareCost.peakMegabytes;
    state.counters["ratio"] = oursCost.peakMegabytes / bareCost.peakMegabytes;
}

// The same for the processor time each child used: ours_ms, bare_ms and their ratio.
inline void compareProcessorTime(benchmark::State& state, const std::function<void()>& ours,
                                 const std::function<void()>& bare) {
    ChildCost oursCost, bareCost;
    for (auto _ : state) {
        oursCost = inChild(ours);
        bareCost = inChild(bare);
    }
    state.counters["ours_ms"] = oursCost.seconds * 1e3;
    state.counters["bare_ms"] = bareCost.seconds * 1e3;
    state.counters["ratio"] = oursCost.seconds / bareCost.seconds;
}

}  // namespace zelbench
