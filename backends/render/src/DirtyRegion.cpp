#include "render/DirtyRegion.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace render {

DirtyRegion::DirtyRegion(int pixelsWide, int pixelsHigh)
    : width_(std::max(pixelsWide, 0)),
      height_(std::max(pixelsHigh, 0)),
      columns_((width_ + kTile - 1) / kTile),
      rows_((height_ + kTile - 1) / kTile),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0),
      marked_(tiles_.size()) {}

void DirtyRegion::add(const Box& box) {
    tight_.reset();
    // In 64 bits: a box may reach far beyond the target.
    const std::int64_t left = std::max<std::int64_t>(box.x, 0);
    const std::int64_t top = std::max<std::int64_t>(box.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{box.x} + box.w, width_);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{box.y} + box.h, height_);
    if (box.empty() || left >= right || top >= bottom) return;
    const auto firstColumn = static_cast<int>(left / kTile), lastColumn = static_cast<int>((right - 1) / kTile);
    const auto firstRow = static_cast<int>(top / kTile), lastRow = static_cast<int>((bottom - 1) / kTile);
    // The box's columns inside its first and last tile column, from the tiles' left (every
    // column of the tiles between).
    const auto leftInFirst = static_cast<std::uint8_t>(left - std::int64_t{firstColumn} * kTile);
    const auto rightInLast = static_cast<std::uint8_t>(right - std::int64_t{lastColumn} * kTile);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t rowStart = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        std::uint8_t* tile = &tiles_[rowStart];
        Marked* marks = &marked_[rowStart];
        for (int column = firstColumn; column <= lastColumn; ++column) dirtyTiles_ += tile[column] == 0 ? 1 : 0;
        std::fill(tile + firstColumn, tile + lastColumn + 1, std::uint8_t{1});
        // The box's rows inside this row of tiles, from the tiles' top.
        const auto topInTile = static_cast<std::uint8_t>(std::max<std::int64_t>(top - std::int64_t{row} * kTile, 0));
        const auto bottomInTile = static_cast<std::uint8_t>(std::min<std::int64_t>(bottom - std::int64_t{row} * kTile, kTile));
        const auto mark = [&](int column, std::uint8_t leftInTile, std::uint8_t rightInTile) {
            Marked& m = marks[column];
            m.left = std::min(m.left, leftInTile);
            m.right = std::max(m.right, rightInTile);
            m.top = std::min(m.top, topInTile);
            m.bottom = std::max(m.bottom, bottomInTile);
        };
        if (firstColumn == lastColumn) {
            mark(firstColumn, leftInFirst, rightInLast);
            continue;
        }
        mark(firstColumn, leftInFirst, kTile);
        mark(lastColumn, 0, rightInLast);
        // The tiles between are covered from side to side (a large sprite's: whole).
        if (topInTile == 0 && bottomInTile == kTile) {
            std::fill(marks + firstColumn + 1, marks + lastColumn, Marked{0, 0, kTile, kTile});
            continue;
        }
        for (int column = firstColumn + 1; column < lastColumn; ++column) mark(column, 0, kTile);
    }
}

void DirtyRegion::addWhole() { add({0, 0, width_, height_}); }

double DirtyRegion::share() const {
    return tiles_.empty() ? 0.0 : static_cast<double>(dirtyTiles_) / static_cast<double>(tiles_.size());
}

namespace {

// Tiles are looked at eight at a time (a frame of falling snow leaves most of them clean): the
// index of the first byte of `tiles` at or after `from` and before `end` that is not `skipped`
// (0 or 1), or `end`.
int firstNotFrom(const std::uint8_t* tiles, int from, int end, std::uint8_t skipped) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t same = skipped == 0 ? 0 : kOnes;
    int at = from;
    for (; at + 8 <= end; at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, tiles + at, sizeof eight);
        if (const std::uint64_t differs = eight ^ same; differs != 0) {
            // The lowest differing byte comes first in memory on a little-endian processor.
            if constexpr (std::endian::native == std::endian::little) return at + std::countr_zero(differs) / 8;
            break;
        }
    }
    while (at < end && tiles[at] == skipped) ++at;
    return at;
}

}  // namespace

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
        next.clear();
        std::size_t o = 0;  // open rectangles are in column order, as are this row's spans
        const std::uint8_t* tile = &tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)];
        for (int first = firstNotFrom(tile, 0, columns_, 0); first < columns_;) {
            const int end = firstNotFrom(tile, first, columns_, 1);
            while (o < open.size() && open[o].end <= first) close(open[o++]);
            if (o < open.size() && open[o].first == first && open[o].end == end) {
                next.push_back({first, end, open[o].top, row + 1});
                ++o;
            } else {
                next.push_back({first, end, row, row + 1});
            }
            first = firstNotFrom(tile, end, columns_, 0);
        }
        while (o < open.size()) close(open[o++]);
        std::swap(open, next);
    }
    for (const Open& o : open) close(o);
    return done;
}

std::vector<DirtyRegion::Box> DirtyRegion::tightRectangles() const {
    if (tight_) return *tight_;
    std::vector<Box> boxes = rectangles();
    for (Box& box : boxes) {
        // Every tile of the rectangle is dirty: the leftmost mark lies in its left column of
        // tiles, the topmost in its top row, and so on.
        const int firstColumn = box.x / kTile, lastColumn = (box.x + box.w - 1) / kTile;
        const int firstRow = box.y / kTile, lastRow = (box.y + box.h - 1) / kTile;
        const auto at = [this](int column, int row) -> const Marked& {
            return marked_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
        };
        int left = kTile, right = 0, top = kTile, bottom = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            left = std::min<int>(left, at(firstColumn, row).left);
            right = std::max<int>(right, at(lastColumn, row).right);
        }
        for (int column = firstColumn; column <= lastColumn; ++column) {
            top = std::min<int>(top, at(column, firstRow).top);
            bottom = std::max<int>(bottom, at(column, lastRow).bottom);
        }
        const int x0 = firstColumn * kTile + left, x1 = lastColumn * kTile + right;
        const int y0 = firstRow * kTile + top, y1 = lastRow * kTile + bottom;
        box = {x0, y0, x1 - x0, y1 - y0};
    }
    joinNearby(boxes);
    tight_ = boxes;
    return boxes;
}

namespace {

std::int64_t areaOf(const DirtyRegion::Box& b) { return static_cast<std::int64_t>(b.w) * b.h; }

DirtyRegion::Box boundsOf(const DirtyRegion::Box& a, const DirtyRegion::Box& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool meet(const DirtyRegion::Box& a, const DirtyRegion::Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void DirtyRegion::joinNearby(std::vector<Box>& boxes) {
    // Top to bottom. Joined with a box that starts `gap` rows below its bottom, a box of width w
    // gains at least w * gap pixels: past kJoinSlack / w rows, so does every box after it.
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    std::vector<std::uint8_t> gone(boxes.size(), 0);
    // The boxes before i that stay and reach below its top: only they, of all the boxes before
    // it, can meet bounds that start at its top. (A box is joined only into one before it, so
    // those before i are as they will stay.)
    std::vector<std::size_t> above;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (gone[i]) continue;
        const int top = boxes[i].y;
        std::erase_if(above, [&](std::size_t k) { return boxes[k].y + boxes[k].h <= top; });
        Box& a = boxes[i];
        int lastTop = a.y + a.h + kJoinSlack / std::max(1, a.w);  // the last top a box may have to be joined
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (gone[j]) continue;
            const Box& b = boxes[j];
            if (b.y > lastTop) break;  // and every box after it
            const Box joined = boundsOf(a, b);
            if (areaOf(joined) - areaOf(a) - areaOf(b) > kJoinSlack) continue;
            // Boxes are in order of their tops (a joined box keeps its top): those below the
            // joined bounds' bottom cannot meet them.
            bool meetsOther = std::any_of(above.begin(), above.end(), [&](std::size_t k) { return meet(joined, boxes[k]); });
            for (std::size_t k = i + 1; k < boxes.size() && boxes[k].y < joined.y + joined.h && !meetsOther; ++k) {
                meetsOther = k != j && !gone[k] && meet(joined, boxes[k]);
            }
            if (meetsOther) continue;
            a = joined;
            lastTop = a.y + a.h + kJoinSlack / std::max(1, a.w);
            gone[j] = 1;
            j = i;  // the grown box may now reach boxes passed over
        }
        above.push_back(i);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!gone[i]) boxes[kept++] = boxes[i];
    }
    boxes.resize(kept);
}

}  // namespace render
