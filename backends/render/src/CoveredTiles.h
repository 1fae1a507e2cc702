#pragma once
// The tiles of a target (DirtyRegion's) that draws made later in a frame replace whole: what lies
// under them cannot show. Tiles are DirtyRegion::kTile pixels square; a tile counts as covered only
// when every pixel of it (its part on the target, at the target's edge) is inside one box given.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/DirtyRegion.h"

namespace render {

class CoveredTiles {
public:
    CoveredTiles(int width, int height)
        : width_(width), height_(height), columns_((width + kTile - 1) / kTile), rows_((height + kTile - 1) / kTile),
          tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

    // Marks the tiles wholly inside `box` (a tile cut by the target's edge counts by its part on it).
    void cover(const DirtyRegion::Box& box) {
        if (box.empty()) return;
        const int firstColumn = (std::max(box.x, 0) + kTile - 1) / kTile;
        const int firstRow = (std::max(box.y, 0) + kTile - 1) / kTile;
        const int right = std::min(box.x + box.w, width_), bottom = std::min(box.y + box.h, height_);
        const int endColumn = right == width_ ? columns_ : right / kTile;
        const int endRow = bottom == height_ ? rows_ : bottom / kTile;
        for (int row = firstRow; row < endRow; ++row) {
            for (int column = firstColumn; column < endColumn; ++column) {
                std::uint8_t& tile = tiles_[index(column, row)];
                covered_ += tile == 0 ? 1 : 0;
                tile = 1;
            }
        }
    }

    bool none() const { return covered_ == 0; }

    // Adds to `region` the tiles of `box` not covered, each whole.
    void addUncovered(DirtyRegion& region, const DirtyRegion::Box& box) const { addUncovered(region, box, false); }

    // Adds to `region` the part of `box` that lies in tiles not covered.
    void addUncoveredPart(DirtyRegion& region, const DirtyRegion::Box& box) const { addUncovered(region, box, true); }

private:
    static constexpr int kTile = DirtyRegion::kTile;

    void addUncovered(DirtyRegion& region, const DirtyRegion::Box& box, bool cutToBox) const {
        if (box.empty()) return;
        const int left = std::max(box.x, 0), top = std::max(box.y, 0);
        const int right = std::min(box.x + box.w, width_), bottom = std::min(box.y + box.h, height_);
        if (left >= right || top >= bottom) return;
        const int firstColumn = left / kTile, lastColumn = (right - 1) / kTile;
        for (int row = top / kTile; row <= (bottom - 1) / kTile; ++row) {
            // Each run of uncovered tiles in the row is added at once.
            for (int column = firstColumn; column <= lastColumn;) {
                if (tiles_[index(column, row)] != 0) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column <= lastColumn && tiles_[index(column, row)] == 0) ++column;
                DirtyRegion::Box run{first * kTile, row * kTile, (column - first) * kTile, kTile};
                if (cutToBox) {
                    const int runLeft = std::max(run.x, left), runTop = std::max(run.y, top);
                    const int runRight = std::min(run.x + run.w, right), runBottom = std::min(run.y + run.h, bottom);
                    run = {runLeft, runTop, runRight - runLeft, runBottom - runTop};
                }
                region.add(run);
            }
        }
    }

    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    int width_, height_, columns_, rows_;
    std::vector<std::uint8_t> tiles_;
    std::size_t covered_ = 0;
};

}  // namespace render
