#include "render/DirtyRegion.h"

#include <algorithm>

namespace render {

DirtyRegion::DirtyRegion(int pixelsWide, int pixelsHigh)
    : width_(std::max(pixelsWide, 0)),
      height_(std::max(pixelsHigh, 0)),
      columns_((width_ + kTile - 1) / kTile),
      rows_((height_ + kTile - 1) / kTile),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void DirtyRegion::add(const Box& box) {
    // In 64 bits: a box may reach far beyond the target.
    const std::int64_t left = std::max<std::int64_t>(box.x, 0);
    const std::int64_t top = std::max<std::int64_t>(box.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{box.x} + box.w, width_);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{box.y} + box.h, height_);
    if (box.empty() || left >= right || top >= bottom) return;
    const auto firstColumn = static_cast<int>(left / kTile), lastColumn = static_cast<int>((right - 1) / kTile);
    const auto firstRow = static_cast<int>(top / kTile), lastRow = static_cast<int>((bottom - 1) / kTile);
    for (int row = firstRow; row <= lastRow; ++row) {
        std::uint8_t* tile = &tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)];
        for (int column = firstColumn; column <= lastColumn; ++column) {
            dirtyTiles_ += tile[column] == 0 ? 1 : 0;
            tile[column] = 1;
        }
    }
}

void DirtyRegion::addWhole() { add({0, 0, width_, height_}); }

double DirtyRegion::share() const {
    return tiles_.empty() ? 0.0 : static_cast<double>(dirtyTiles_) / static_cast<double>(tiles_.size());
}

std::vector<DirtyRegion::Box> DirtyRegion::rectangles() const {
    // Rectangles still growing downwards, as tile columns [first, end) and tile rows [top, bottom).
    struct Open {
        int first, end, top, bottom;
    };
    std::vector<Box> done;
    std::vector<Open> open, next;
    const auto close = [&](const Open& o) {
        const int x = o.first * kTile, y = o.top * kTile;
        done.push_back({x, y, std::min(o.end * kTile, width_) - x, std::min(o.bottom * kTile, height_) - y});
    };
    for (int row = 0; row < rows_; ++row) {
        const std::uint8_t* tile = &tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)];
        next.clear();
        std::size_t o = 0;  // open rectangles are in column order, as are this row's spans
        for (int column = 0; column < columns_;) {
            if (tile[column] == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ && tile[column] != 0) ++column;
            while (o < open.size() && open[o].end <= first) close(open[o++]);
            if (o < open.size() && open[o].first == first && open[o].end == column) {
                next.push_back({first, column, open[o].top, row + 1});
                ++o;
            } else {
                next.push_back({first, column, row, row + 1});
            }
        }
        while (o < open.size()) close(open[o++]);
        std::swap(open, next);
    }
    for (const Open& o : open) close(o);
    return done;
}

}  // namespace render
