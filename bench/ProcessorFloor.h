#pragma once
// The least processor time each side of a comparison must do for its figures to mean anything. A
// process's processor time is counted in clock ticks (4-10 ms each here) and a stray wake costs a
// fraction of one: a side that does under this much over a row gives a ratio or a share that the
// next run moves by a large factor (the window at rest did under half a millisecond in ten
// seconds; its ratios ran from 0.27 to 1.09). Such a row is made longer where that is cheap, and
// otherwise reports what each side did and gives no figures.
#include <benchmark/benchmark.h>

#include <string>

namespace zelbench {

inline constexpr double kLeastSideCpuSeconds = 0.050;

// Whether both sides did at least kLeastSideCpuSeconds of processor time over the row; otherwise
// the row is skipped with what they did, so no ratio or share of it is printed.
inline bool sidesAreMeasurable(benchmark::State& state, double oursCpuSeconds, double bareCpuSeconds) {
    if (oursCpuSeconds >= kLeastSideCpuSeconds && bareCpuSeconds >= kLeastSideCpuSeconds) return true;
    const auto ms = [](double seconds) { return std::to_string(static_cast<int>(seconds * 1e4) / 10.0).substr(0, 6); };
    state.counters["ours_cpu_total_ms"] = oursCpuSeconds * 1e3;
    state.counters["bare_cpu_total_ms"] = bareCpuSeconds * 1e3;
    state.SkipWithError(("too little processor time to compare: ours " + ms(oursCpuSeconds) + " ms, bare " +
                         ms(bareCpuSeconds) + " ms over the row (each side needs 50 ms)")
                            .c_str());
    return false;
}

}  // namespace zelbench
