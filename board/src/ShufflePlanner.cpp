/*
 * Decides whether a board has run out of moves and plans a random rearrangement that gives it one,
 * reading the dots from view_ without changing them. hasMove judges a list of dots on the cells
 * they carry. planShuffle feeds it candidate lists from drawArrangement, which permutes cells only
 * among the dots that may move, and retries until one list has a move or the attempts run out.
 */
#include "board/ShufflePlanner.h"

#include <cstdlib>

#include "board/ChainRules.h"

namespace zel {

namespace {

// Untouchable and fire dots are left out of both checks that declare a board hopeless.
bool countsForPairs(const ViewDot& dot) { return dot.touchable && dot.kind != DotKind::Fire; }

// True when some ordered pair of distinct zezu passes the test.
template <class Test>
bool anyPair(const std::vector<ViewDot>& dots, Test test) {
    for (std::size_t a = 0; a < dots.size(); ++a) {
        for (std::size_t b = 0; b < dots.size(); ++b) {
            if (a != b && test(dots[a], dots[b])) return true;
        }
    }
    return false;
}

}  // namespace

bool ShufflePlanner::areAdjacent(GridCell a, GridCell b) {
    // Counts orthogonal neighbours only: (2,3) and (2,4) give 1, while the diagonal (2,3) and
    // (3,4) gives 2.
    return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1;
}

bool ShufflePlanner::hasMove(const std::vector<ViewDot>& dots) {
    return anyPair(dots, [](const ViewDot& a, const ViewDot& b) {
        return a.touchable && b.touchable && ChainRules::canJoin(a, b) && areAdjacent(a.cell, b.cell);
    });
}

bool ShufflePlanner::noMoreZezuOfTheSameColor() const {
    return !anyPair(view_.dots(), [](const ViewDot& a, const ViewDot& b) {
        return countsForPairs(a) && countsForPairs(b) && a.colorIndex == b.colorIndex;
    });
}

bool ShufflePlanner::noMorePositionsForConnection() const {
    return !anyPair(view_.dots(), [](const ViewDot& a, const ViewDot& b) {
        return countsForPairs(a) && countsForPairs(b) && areAdjacent(a.cell, b.cell);
    });
}

bool ShufflePlanner::isNoPossibleMoves(bool fixedBoard, bool animatingForEOG) const {
    if (fixedBoard || view_.dots().empty()) return false;
    if (!noMoreMoves()) return false;
    // With no same-colour pair or no neighbouring pair left, the board counts as stuck even while
    // animating for the end of the game. Otherwise it counts as stuck only when not animating.
    if (noMoreZezuOfTheSameColor() || noMorePositionsForConnection()) return true;
    return !animatingForEOG;
}

bool ShufflePlanner::staysInPlace(const ViewDot& dot) {
    return dot.kind == DotKind::Anchor || dot.kind == DotKind::Fire;
}

std::vector<GridCell> ShufflePlanner::drawArrangement(const RandomDraw& draw) const {
    const auto& dots = view_.dots();
    std::vector<GridCell> cells;
    std::vector<int> pool;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        cells.push_back(dots[i].cell);
        if (!staysInPlace(dots[i])) pool.push_back(static_cast<int>(i));
    }
    for (int row = 0; row < view_.numberOfRows() && !pool.empty(); ++row) {
        for (int col = 0; col < view_.numberOfColumns() && !pool.empty(); ++col) {
            const auto dot = view_.dotAt({row, col});
            if (!dot || staysInPlace(view_.dot(*dot))) continue;
            // The draw picks which remaining movable dot's cell this one takes: a pool of 3 and a
            // draw of 5 give pick 2. Erasing the pick uses each cell once, so movable dots swap
            // cells among themselves while anchors and fire keep theirs.
            const std::size_t pick = static_cast<unsigned>(draw()) % pool.size();
            cells[static_cast<std::size_t>(*dot)] = view_.dot(pool[pick]).cell;
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    return cells;
}

std::optional<std::vector<GridCell>> ShufflePlanner::planShuffle(const RandomDraw& draw, int maxAttempts) const {
    if (view_.dots().empty()) return std::nullopt;
    std::vector<ViewDot> arranged = view_.dots();
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        // Every attempt starts from the cells the zezu stand on now: a fresh permutation each time.
        const std::vector<GridCell> cells = drawArrangement(draw);
        for (std::size_t i = 0; i < arranged.size(); ++i) arranged[i].cell = cells[i];
        if (hasMove(arranged)) return cells;
    }
    // Also reached at once when maxAttempts is zero or less.
    return std::nullopt;
}

}  // namespace zel
