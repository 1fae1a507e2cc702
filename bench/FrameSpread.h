#pragma once
// How a run's frames spread: the median, the 99th percentile (the frame 1 % of them reach), the
// slowest, how many took over a 60 Hz frame's budget, and their sum (seconds in, seconds out).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zelbench {

inline constexpr double kFrameBudget = 1.0 / 60.0;  // a frame's work over this is a hitch

struct FrameSpread {
    double median = 0.0, p99 = 0.0, slowest = 0.0, sum = 0.0;
    int over = 0;  // frames over kFrameBudget
};

inline FrameSpread spreadOf(std::vector<double> work) {
    FrameSpread spread;
    if (work.empty()) return spread;
    for (const double w : work) {
        spread.sum += w;
        if (w > kFrameBudget) ++spread.over;
    }
    std::sort(work.begin(), work.end());
    const std::size_t n = work.size();
    spread.median = work[n / 2];
    spread.p99 = work[std::min(n - 1, static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1)];
    spread.slowest = work.back();
    return spread;
}

}  // namespace zelbench
