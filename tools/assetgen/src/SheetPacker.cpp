/*
 * Lays out frames of the given sizes on one sheet by shelf packing: the tallest go first, placed
 * left to right in rows up to a width limit. Each new row starts below the tallest frame of the
 * row before. The frame rectangles come back in the input's order.
 */
#include "assetgen/SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen {

PackedSheet packFrames(const std::vector<PixelRect>& sizes, int padding) {
    PackedSheet sheet;
    sheet.frames.resize(sizes.size());
    if (sizes.empty()) {
        sheet.width = sheet.height = 1;
        return sheet;
    }
    double area = 0;
    int widest = 0;
    for (const auto& size : sizes) {
        area += static_cast<double>(size.width + padding) * (size.height + padding);
        widest = std::max(widest, size.width);
    }
    // The limit is about 10% wider than a square of the total padded area, and never narrower than
    // the widest frame with padding on both sides.
    int rowLimit = std::max(widest + 2 * padding, static_cast<int>(std::ceil(std::sqrt(area) * 1.1)));

    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a].height > sizes[b].height; });

    int x = padding, y = padding, shelfHeight = 0;
    for (std::size_t index : order) {
        const PixelRect& size = sizes[index];
        // The `x > padding` test keeps a frame wider than the limit on its own row instead of
        // wrapping forever.
        if (x + size.width + padding > rowLimit && x > padding) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        sheet.frames[index] = {x, y, size.width, size.height};
        x += size.width + padding;
        shelfHeight = std::max(shelfHeight, size.height);
        sheet.width = std::max(sheet.width, x);
    }
    sheet.height = y + shelfHeight + padding;
    return sheet;
}

}  // namespace assetgen
