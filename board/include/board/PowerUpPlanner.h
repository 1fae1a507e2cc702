#pragma once
// What the power-ups do to a board, as plans over a BoardView: which zezu, cells, rows and columns
// each effect takes, in the order it takes them. KivoGameBoardPowerUps carries the plans out and
// animates them. Answers are positions in the view's dots() and tiles().
//
// Draws come from the UniformDraw handed in (the non-repeating source, not the board's seeded
// sequence), in the order the effects name them. Every draw loop here ends: a loop that redraws
// until it meets something first makes sure there is something to meet.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/BoardView.h"

namespace zel {

// A number in 0 .. upperBound - 1 (0 when upperBound is below 2).
using UniformDraw = std::function<std::uint32_t(std::uint32_t upperBound)>;

struct DynamitePlacement {
    int dot = 0;
    int colorIndex = 0;  // the dynamite's colour, 0 to 4: its dot code is 30 plus it
};

// One cross of the sure shot: the zezu of its column and then of its row (the crossing dot is in
// both), and the plain blocks of its column and then of its row.
struct SureShotCross {
    int row = 0;
    int col = 0;
    std::vector<int> zezu;
    std::vector<int> blocks;
};

// One anchor the squid arm grabs, with the zezu of its column at or below it that go with it and
// the plain blocks there that break.
struct AnchorGrab {
    int anchor = 0;
    std::vector<int> zezuBelow;
    std::vector<int> blocksBelow;
};

// Four zezu that turn into a two-by-two square of one colour: the corner dot, then the ones right
// of it, above it and above-right of it.
struct SquarePlan {
    std::vector<int> zezu;
    int colorCode = 0;
};

class PowerUpPlanner {
public:
    static constexpr int kMaxDynamite = 3;
    static constexpr int kSureShotTurns = 11;
    static constexpr int kMaxSquares = 3;

    explicit PowerUpPlanner(const BoardView& view) : view_(view) {}

    // The zezu in reading order: from the top row down, each row left to right.
    std::vector<int> zezuByRow() const;
    // A plain colour code (0 to 4) drawn from the spawn list, redrawn past any other code; none,
    // without a draw, when the list holds no plain colour.
    std::optional<int> pickRandomColorFromZezuIndexList(const UniformDraw& draw) const;

    // Up to three touchable zezu of different plain colours become dynamite; dynamite, blank zezu
    // and zezu without a plain colour are passed over. Each dot is drawn (and tried) once.
    std::vector<DynamitePlacement> planDynamite(const UniformDraw& draw) const;
    // The zezu the waterfall recolours, column by column from the left, each from the top row
    // down; fire and anchors are skipped.
    std::vector<int> planWaterfall() const;
    // The dot a pyramid tops: a random one of zezuByRow; none on an empty board.
    std::optional<int> pickPyramidTop(const UniformDraw& draw) const;
    // Per column the highest position in the column's dot list that turns red for a pyramid
    // topped at position `row` of column `col`, or -1 when the column gets nothing.
    std::vector<int> pyramidHeights(int row, int col) const;
    // The eleven crosses, the last one struck; none when no row or column holds a dot or a plain
    // block (the draw would never meet one).
    std::optional<std::vector<SureShotCross>> planSureShot(const UniformDraw& draw) const;
    // The anchors grabbed, one per column, after a random number of them is left alone (at least
    // one is grabbed when there is any). Zezu that cannot be cleared (not ready) stay out of the
    // plan, so nothing shrinks that the removal would leave behind.
    std::vector<AnchorGrab> planAnchorGrab(const UniformDraw& draw) const;
    // Two or three bomb targets of zezuByRow (as many as there are zezu at most), the first from
    // the later half of the list, no dot twice.
    std::vector<int> planBombDrop(const UniformDraw& draw) const;
    // Up to three non-overlapping squares, each of the next plain colour from the end of the spawn
    // list, on corners drawn at random; every dot is tried once at most.
    std::vector<SquarePlan> planSquares(const UniformDraw& draw) const;

    // The zezu and the plain blocks of a column and of a row, in the board's list orders.
    std::vector<int> zezuInColumn(int col) const;
    std::vector<int> zezuInRow(int row) const;
    std::vector<int> blocksInColumn(int col) const;
    std::vector<int> blocksInRow(int row) const;

private:
    SureShotCross drawCross(const UniformDraw& draw) const;
    std::optional<SquarePlan> squareAt(int corner, const std::vector<bool>& taken) const;

    const BoardView& view_;
};

}  // namespace zel
