/*
 * Works out where dots can travel on a board by following its fall rules one cell at a time. walk
 * moves down a row and decides whether the dot stops, jumps a gap, slides off a ramp or lands.
 * throughPortal hands a landed cell on to its portal exit. The two call each other to build a
 * single ordered path. fallPath, fallEnd and refillableCells are built on that path, while
 * bottomRows and anchorColumns read the tile layout column by column without walking.
 * withBreakableBlocksBroken works on a copy and repeats the refill and breaker analysis until a
 * pass breaks no block.
 */
#include "FallModel.h"

#include <algorithm>

#include "levels/LevelCodes.h"

namespace zel::test {
namespace codes = levelcodes;
namespace {

bool isJumpable(int tile) { return codes::isGapTile(tile) || codes::isColourChangerTile(tile); }
// Tile 18 counts as both a left ramp and an up ramp, so walk stops on it.
bool isLeftRamp(int tile) { return tile == 16 || tile == 18; }
bool isUpRamp(int tile) { return tile == 17 || tile == 18; }

}  // namespace

// Sizes come from the dot layout alone, and tiles are indexed with the same bounds, so the tile
// layout must have the same shape.
FallModel::FallModel(LevelGrid dots, LevelGrid tiles) : dots_(std::move(dots)), tiles_(std::move(tiles)) {
    rows_ = static_cast<int>(dots_.size());
    columns_ = rows_ > 0 ? static_cast<int>(dots_.front().size()) : 0;
}

bool FallModel::inside(Cell cell) const {
    return cell.first >= 0 && cell.first < rows_ && cell.second >= 0 && cell.second < columns_;
}

bool FallModel::isRestingCell(Cell cell) const {
    const int code = tile(cell);
    return !isJumpable(code) && !codes::isRampTile(code) && !codes::isBlockTile(code);
}

bool FallModel::startsWithDot(Cell cell) const { return dot(cell) != -1 && isRestingCell(cell); }

void FallModel::walk(Cell from, std::vector<Cell>& path) const {
    // Row 0 is the bottom. A refill start at row rows_ passes this check and looks at the top row
    // first.
    if (from.first == 0) return;
    const Cell below{from.first - 1, from.second};
    const int code = tile(below);
    if (codes::isBlockTile(code) || codes::isPortalExit(code)) return;
    if (isJumpable(code)) {
        // A dot never rests in a gap: it jumps only when something below the gap is reachable.
        std::vector<Cell> beyond;
        // The gap itself is never added. If nothing beyond it is reachable, beyond stays empty and
        // the dot stays where it is.
        walk(below, beyond);
        path.insert(path.end(), beyond.begin(), beyond.end());
        return;
    }
    if (codes::isRampTile(code)) {
        const auto outlet = rampOutlet(below);
        // The dot stops above the ramp when the ramp is on the top row, when it is an up ramp, or
        // when its outlet is off the board or on a block.
        if (below.first == rows_ - 1 || isUpRamp(code) || !outlet || codes::isBlockTile(tile(*outlet))) return;
        path.push_back(*outlet);
        walk(*outlet, path);
        return;
    }
    path.push_back(below);
    throughPortal(below, path);
}

// A dot on a portal entrance comes out of its exit and falls on from there; a path never takes one
// portal twice, so a loop of portals ends.
void FallModel::throughPortal(Cell at, std::vector<Cell>& path) const {
    if (!codes::isPortalEntrance(tile(at))) return walk(at, path);
    const auto exit = portalExit(at);
    if (!exit || std::find(path.begin(), path.end(), *exit) != path.end()) return;
    path.push_back(*exit);
    throughPortal(*exit, path);
}

std::optional<Cell> FallModel::portalExit(Cell entrance) const {
    // With no match, the path ends on the entrance. With several matches, the lowest row wins,
    // then the lowest column.
    const int exitCode = tile(entrance) + piececodes::kPortalPairDistance;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (tile({r, c}) == exitCode) return Cell{r, c};
        }
    }
    return std::nullopt;
}

std::vector<Cell> FallModel::fallPath(Cell from) const {
    std::vector<Cell> path;
    if (inside(from)) {
        // A cell on the board may itself be a portal entrance. A start above the board cannot be
        // indexed, so it goes straight to walk.
        throughPortal(from, path);
    } else {
        walk(from, path);
    }
    return path;
}

Cell FallModel::fallEnd(Cell from) const {
    const auto path = fallPath(from);
    return path.empty() ? from : path.back();
}

std::set<Cell> FallModel::refillableCells() const {
    std::set<Cell> cells;
    for (int c = 0; c < columns_; ++c) {
        // Ramp outlets that are not resting cells are dropped here.
        for (const auto& cell : fallPath({rows_, c})) {
            if (isRestingCell(cell)) cells.insert(cell);
        }
    }
    return cells;
}

std::vector<int> FallModel::bottomRows() const {
    std::vector<int> bottoms;
    for (int c = 0; c < columns_; ++c) {
        std::optional<int> candidate;
        // Going down the column, each cell that is not a gap or a portal exit overwrites
        // candidate, so the lowest such cell decides: its row, or 0 if it is a ramp. Example: in a
        // three-row column holding gap, plain, plain from the bottom up, the result is 1. Any
        // portal entrance in the column gives -1.
        for (int r = rows_ - 1; r >= 0; --r) {
            const int code = tile({r, c});
            if (codes::isPortalEntrance(code)) {
                candidate = -1;
                break;
            }
            if (codes::isRampTile(code)) candidate = 0;
            else if (!codes::isGapTile(code) && !codes::isPortalExit(code)) candidate = r;
        }
        bottoms.push_back(candidate.value_or(-1));
    }
    return bottoms;
}

std::vector<bool> FallModel::anchorColumns() const {
    std::vector<bool> columns;
    for (int c = 0; c < columns_; ++c) {
        bool admits = false;
        // The lower of the top two rows is read first. A block or a portal exit clears admits, an
        // entrance sets it, and any other non-jumpable cell sets it. A plain cell under a gap
        // admits, but two gaps do not.
        for (int r = std::max(0, rows_ - 2); r < rows_; ++r) {
            const int code = tile({r, c});
            admits = codes::isBlockTile(code) ? false : (admits || !isJumpable(code));
            if (codes::isPortalEntrance(code) || codes::isPortalExit(code)) admits = !codes::isPortalExit(code);
        }
        columns.push_back(admits);
    }
    return columns;
}

FallModel FallModel::withBreakableBlocksBroken() const {
    FallModel board = *this;
    // Refillable cells are worked out again on every pass, since a broken block may open new
    // refill paths.
    for (bool broke = true; broke;) {
        broke = false;
        // Refills bring plain zezu to every cell they reach once what stands there first is gone (fire
        // is cleared, an anchor falls on); a starting dot elsewhere breaks blocks only when it is plain.
        const auto refillable = board.refillableCells();
        std::set<Cell> breakers;
        for (int r = 0; r < board.rows_; ++r) {
            for (int c = 0; c < board.columns_; ++c) {
                const int dot = board.dot({r, c});
                const bool special = dot == piececodes::kAnchor || dot == piececodes::kFire;
                // An anchor with an empty fall path keeps its cell, so refills never replace it
                // and it breaks nothing.
                const bool stuckAnchor = dot == piececodes::kAnchor && board.fallPath({r, c}).empty();
                if ((refillable.count({r, c}) && !stuckAnchor) || (board.startsWithDot({r, c}) && !special)) {
                    breakers.insert({r, c});
                }
            }
        }
        for (int r = 0; r < board.rows_; ++r) {
            for (int c = 0; c < board.columns_; ++c) {
                if (board.tile({r, c}) != piececodes::kBlockTile) continue;
                const Cell around[] = {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}};
                if (std::none_of(std::begin(around), std::end(around), [&](Cell n) { return breakers.count(n) > 0; })) {
                    continue;
                }
                // Breakers were gathered before this sweep, so a block broken here only acts as an
                // opening on the next pass.
                board.tiles_[static_cast<size_t>(r)][static_cast<size_t>(c)] = piececodes::kPlainTile;
                broke = true;
            }
        }
    }
    return board;
}

std::optional<Cell> FallModel::rampOutlet(Cell ramp) const {
    const Cell outlet{ramp.first, ramp.second + (isLeftRamp(tile(ramp)) ? -1 : 1)};
    return inside(outlet) ? std::optional<Cell>(outlet) : std::nullopt;
}

}  // namespace zel::test
