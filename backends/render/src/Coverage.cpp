#include "Coverage.h"

#include <algorithm>

namespace render {

Coverage coverageOf(const std::uint32_t* pixels, int stride, int x, int y, int w, int h) {
    // Large pictures (a band's shapes, millions of pixels) are read once each: a row's alphas
    // are ANDed (opaque) and its clear ends skipped eight words at a time (the OR of clear words
    // has no alpha), so only a row's edges are looked at word by word.
    int left = w, right = -1, top = h, bottom = -1;
    bool opaque = w > 0 && h > 0;
    constexpr int kStep = 8;
    const auto clearRun = [](const std::uint32_t* words) {
        std::uint32_t any = 0;
        for (int i = 0; i < kStep; ++i) any |= words[i];
        return (any >> 24) == 0u;
    };
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y + row) * stride + x;
        if (opaque) {
            std::uint32_t all = 0xFFFFFFFFu;
            for (int col = 0; col < w; ++col) all &= line[col];
            opaque = (all >> 24) == 0xFFu;
        }
        int first = 0;
        while (first + kStep <= w && clearRun(line + first)) first += kStep;
        while (first < w && (line[first] >> 24) == 0u) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (last - kStep >= first && clearRun(line + last - kStep + 1)) last -= kStep;
        while ((line[last] >> 24) == 0u) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    if (right < 0) return {{0, 0, 0, 0}, false, nullptr};
    Coverage coverage{{left, top, right - left + 1, bottom - top + 1}, opaque, nullptr};
    if (!opaque && static_cast<std::int64_t>(w) * h >= CoverageParts::kLeastPixels) {
        coverage.parts = std::make_shared<const CoverageParts>(coveragePartsOf(pixels, stride, x, y, w, h));
    }
    return coverage;
}

}  // namespace render
