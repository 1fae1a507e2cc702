#include "Coverage.h"

#include <algorithm>

namespace render {

Coverage coverageOf(const std::uint32_t* pixels, int stride, int x, int y, int w, int h) {
    int left = w, right = -1, top = h, bottom = -1;
    bool opaque = w > 0 && h > 0;
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y + row) * stride + x;
        int first = -1, last = -1;
        for (int col = 0; col < w; ++col) {
            const std::uint32_t alpha = line[col] >> 24;
            if (alpha != 0xFFu) opaque = false;
            if (alpha == 0) continue;
            if (first < 0) first = col;
            last = col;
        }
        if (first < 0) continue;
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
