/*
 * Plans where power-up effects land by reading a board view and a UniformDraw. The draw is called
 * with a count and used as an index below it. Each plan returns indices into the view's dot or
 * tile lists and changes nothing on the board. Several planners redraw until a candidate
 * qualifies, and they keep tried flags so the loop ends once every index has been drawn.
 */
#include "board/PowerUpPlanner.h"

#include <algorithm>
#include <cstdlib>

namespace zel {

namespace {

// Colour codes 0 to 4 count as plain colours.
bool isPlainColour(int code) { return code >= 0 && code <= 4; }

bool isAnchorOrFire(const ViewDot& dot) { return dot.kind == DotKind::Anchor || dot.kind == DotKind::Fire; }

int drawIndex(const UniformDraw& draw, std::size_t count) {
    return static_cast<int>(draw(static_cast<std::uint32_t>(count)));
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Rows run from the last down to row 0, each from left to right, and empty cells are skipped. With
// all four cells of a 2x2 grid filled, the order is (1,0), (1,1), (0,0), (0,1).
std::vector<int> PowerUpPlanner::zezuByRow() const {
    std::vector<int> ordered;
    for (int row = view_.numberOfRows() - 1; row >= 0; --row) {
        for (int col = 0; col < view_.numberOfColumns(); ++col) {
            if (const auto dot = view_.dotAt({row, col})) ordered.push_back(*dot);
        }
    }
    return ordered;
}

std::optional<int> PowerUpPlanner::pickRandomColorFromZezuIndexList(const UniformDraw& draw) const {
    const std::vector<int>& codes = view_.dotIndexList();
    // This check comes first because the loop below ends only on a plain code. With codes {7, 2},
    // it redraws until it hits index 1 and returns 2.
    if (std::none_of(codes.begin(), codes.end(), isPlainColour)) return std::nullopt;
    for (;;) {
        const int code = codes[static_cast<std::size_t>(drawIndex(draw, codes.size()))];
        if (isPlainColour(code)) return code;
    }
}

std::vector<DynamitePlacement> PowerUpPlanner::planDynamite(const UniformDraw& draw) const {
    const auto& dots = view_.dots();
    std::vector<bool> tried(dots.size(), false);
    std::size_t triedCount = 0;
    std::vector<DynamitePlacement> placed;
    std::vector<int> usedColours;
    // The loop stops at kMaxDynamite placements or once every dot has been tried. A redrawn index
    // is skipped without counting, so the loop ends even when no dot qualifies.
    while (static_cast<int>(placed.size()) < kMaxDynamite && triedCount < dots.size()) {
        const int index = drawIndex(draw, dots.size());
        if (tried[static_cast<std::size_t>(index)]) continue;
        tried[static_cast<std::size_t>(index)] = true;
        ++triedCount;
        const ViewDot& dot = dots[static_cast<std::size_t>(index)];
        // Existing dynamite, blanks and untouchable dots are never chosen.
        if (dot.kind == DotKind::Dynamite || dot.kind == DotKind::Blank || !dot.touchable) continue;
        // Dynamite exists for the five plain colours only (codes 30 to 34).
        if (!isPlainColour(dot.colorIndex) || contains(usedColours, dot.colorIndex)) continue;
        // Each colour is used once, so there can be at most five dynamite placements.
        placed.push_back({index, dot.colorIndex});
        usedColours.push_back(dot.colorIndex);
    }
    return placed;
}

std::vector<int> PowerUpPlanner::planWaterfall() const {
    std::vector<int> sweep;
    // Columns run left to right, each from the last row down to row 0. Anchors and fire dots are
    // left out of the sweep.
    for (int col = 0; col < view_.numberOfColumns(); ++col) {
        for (int row = view_.numberOfRows() - 1; row >= 0; --row) {
            const auto dot = view_.dotAt({row, col});
            if (dot && !isAnchorOrFire(view_.dot(*dot))) sweep.push_back(*dot);
        }
    }
    return sweep;
}

std::optional<int> PowerUpPlanner::pickPyramidTop(const UniformDraw& draw) const {
    const std::vector<int> ordered = zezuByRow();
    // A board with no dots gets no pyramid top.
    if (ordered.empty()) return std::nullopt;
    return ordered[static_cast<std::size_t>(drawIndex(draw, ordered.size()))];
}

std::vector<int> PowerUpPlanner::pyramidHeights(int row, int col) const {
    std::vector<int> heights;
    // The height falls by one for each column away from the top and stops at -1. With row 3, col 2
    // and six columns, this gives [1, 2, 3, 2, 1, 0].
    for (int i = 0; i < view_.numberOfColumns(); ++i) heights.push_back(std::max(-1, row - std::abs(i - col)));
    return heights;
}

std::vector<int> PowerUpPlanner::zezuInColumn(int col) const {
    std::vector<int> found;
    // The results are indices into view_.dots(), not grid positions.
    for (std::size_t i = 0; i < view_.dots().size(); ++i) {
        if (view_.dots()[i].cell.col == col) found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<int> PowerUpPlanner::zezuInRow(int row) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < view_.dots().size(); ++i) {
        if (view_.dots()[i].cell.row == row) found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<int> PowerUpPlanner::blocksInColumn(int col) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < view_.tiles().size(); ++i) {
        const ViewTile& tile = view_.tiles()[i];
        // Only tiles of Block kind are counted.
        if (tile.kind == TileKind::Block && tile.cell.col == col) found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<int> PowerUpPlanner::blocksInRow(int row) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < view_.tiles().size(); ++i) {
        const ViewTile& tile = view_.tiles()[i];
        if (tile.kind == TileKind::Block && tile.cell.row == row) found.push_back(static_cast<int>(i));
    }
    return found;
}

SureShotCross PowerUpPlanner::drawCross(const UniformDraw& draw) const {
    for (;;) {
        SureShotCross cross;
        cross.row = drawIndex(draw, static_cast<std::size_t>(view_.numberOfRows()));
        cross.col = drawIndex(draw, static_cast<std::size_t>(view_.numberOfColumns()));
        const auto columnZezu = zezuInColumn(cross.col);
        const auto rowZezu = zezuInRow(cross.row);
        const auto columnBlocks = blocksInColumn(cross.col);
        const auto rowBlocks = blocksInRow(cross.row);
        // The row and column are redrawn until each line holds at least one dot or block.
        if ((columnZezu.empty() && columnBlocks.empty()) || (rowZezu.empty() && rowBlocks.empty())) continue;
        cross.zezu = columnZezu;
        cross.zezu.insert(cross.zezu.end(), rowZezu.begin(), rowZezu.end());
        cross.blocks = columnBlocks;
        cross.blocks.insert(cross.blocks.end(), rowBlocks.begin(), rowBlocks.end());
        return cross;
    }
}

std::optional<std::vector<SureShotCross>> PowerUpPlanner::planSureShot(const UniformDraw& draw) const {
    // A dot or a plain block puts something in its row and in its column, so the draw meets one.
    const bool anyBlock = std::any_of(view_.tiles().begin(), view_.tiles().end(),
                                      [](const ViewTile& tile) { return tile.kind == TileKind::Block; });
    // Without a dot or block, drawCross would never find a cross, so this returns none instead.
    if (view_.dots().empty() && !anyBlock) return std::nullopt;
    std::vector<SureShotCross> crosses;
    // The kSureShotTurns crosses are drawn independently, so they can repeat.
    for (int turn = 0; turn < kSureShotTurns; ++turn) crosses.push_back(drawCross(draw));
    return crosses;
}

std::vector<AnchorGrab> PowerUpPlanner::planAnchorGrab(const UniformDraw& draw) const {
    std::vector<int> anchors = view_.dotsOfKind(DotKind::Anchor);
    // The drawn count is below the number of anchors, and that many are removed at random, so at
    // least one anchor remains when any exist. With three anchors and a draw of 2, one anchor is
    // grabbed.
    const int leftAlone = drawIndex(draw, anchors.size());
    for (int i = 0; i < leftAlone; ++i) {
        anchors.erase(anchors.begin() + drawIndex(draw, anchors.size()));
    }
    std::vector<AnchorGrab> grabs;
    std::vector<int> columnsTaken;
    for (const int anchor : anchors) {
        const GridCell cell = view_.dot(anchor).cell;
        // Each column gets one grab, and the first remaining anchor in list order takes it.
        if (contains(columnsTaken, cell.col)) continue;
        columnsTaken.push_back(cell.col);
        AnchorGrab grab{anchor, {}, {}};
        for (const int dot : zezuInColumn(cell.col)) {
            const ViewDot& below = view_.dot(dot);
            // A grab takes the non-anchor dots at or below the anchor's row that are ready to be
            // cleared. Lower rows have smaller numbers.
            if (below.kind == DotKind::Anchor || below.cell.row > cell.row || !below.readyToBeCleared) continue;
            grab.zezuBelow.push_back(dot);
        }
        for (const int block : blocksInColumn(cell.col)) {
            // Blocks in the anchor's row or any lower row are also taken.
            if (view_.tile(block).cell.row <= cell.row) grab.blocksBelow.push_back(block);
        }
        grabs.push_back(std::move(grab));
    }
    return grabs;
}

std::vector<int> PowerUpPlanner::planBombDrop(const UniformDraw& draw) const {
    const std::vector<int> ordered = zezuByRow();
    const std::size_t n = ordered.size();
    // draw(2) adds 0 or 1, so two or three bombs fall, never more than the number of dots.
    const std::size_t bombs = std::min<std::size_t>(2 + draw(2), n);
    std::vector<int> targets;
    while (targets.size() < bombs) {
        // The first bomb falls on the later half of the list: the lower rows.
        const std::size_t index =
            targets.empty() ? n / 2 + static_cast<std::size_t>(drawIndex(draw, n / 2)) : static_cast<std::size_t>(drawIndex(draw, n));
        // A dot that is already targeted is redrawn, so every bomb lands on a different dot.
        if (!contains(targets, ordered[index])) targets.push_back(ordered[index]);
    }
    return targets;
}

// The square is the corner plus the dots in the next column, the next row and both. It fails when
// any of those cells is empty or holds an anchor or fire dot, or when any of the four dots is
// already taken.
std::optional<SquarePlan> PowerUpPlanner::squareAt(int corner, const std::vector<bool>& taken) const {
    const GridCell cell = view_.dot(corner).cell;
    SquarePlan square;
    square.zezu.push_back(corner);
    for (const GridCell other : {GridCell{cell.row, cell.col + 1}, GridCell{cell.row + 1, cell.col},
                                 GridCell{cell.row + 1, cell.col + 1}}) {
        const auto dot = view_.dotAt(other);
        if (!dot || isAnchorOrFire(view_.dot(*dot))) return std::nullopt;
        square.zezu.push_back(*dot);
    }
    for (const int dot : square.zezu) {
        if (taken[static_cast<std::size_t>(dot)]) return std::nullopt;
    }
    return square;
}

// Plain colours are taken from the end of the view's list, one per square, so the number of
// squares is capped by that count and by kMaxSquares. The loop also ends when no dot is free or
// every corner has been tried.
std::vector<SquarePlan> PowerUpPlanner::planSquares(const UniformDraw& draw) const {
    const auto& dots = view_.dots();
    std::vector<int> colours;
    for (const int code : view_.dotIndexList()) {
        if (isPlainColour(code)) colours.push_back(code);
    }
    std::vector<bool> taken(dots.size(), false);
    std::vector<bool> tried(dots.size(), false);
    std::size_t triedCount = 0;
    std::size_t free = dots.size();
    std::vector<SquarePlan> squares;
    while (!colours.empty() && free > 0 && triedCount < dots.size() && static_cast<int>(squares.size()) < kMaxSquares) {
        const int corner = drawIndex(draw, dots.size());
        if (tried[static_cast<std::size_t>(corner)]) continue;
        tried[static_cast<std::size_t>(corner)] = true;
        ++triedCount;
        if (isAnchorOrFire(dots[static_cast<std::size_t>(corner)])) continue;
        auto square = squareAt(corner, taken);
        if (!square) continue;
        square->colorCode = colours.back();
        colours.pop_back();
        // Marking the four dots as taken keeps later squares from overlapping this one.
        for (const int dot : square->zezu) taken[static_cast<std::size_t>(dot)] = true;
        // Each square uses four dots, so free falls by 4.
        free -= square->zezu.size();
        squares.push_back(std::move(*square));
    }
    return squares;
}

}  // namespace zel
