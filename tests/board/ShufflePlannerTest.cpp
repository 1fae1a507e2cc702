// Dead-board tests and the shuffle on boards drawn as text (see TextBoardView.h).
#include <gtest/gtest.h>

#include <algorithm>

#include "TextBoardView.h"
#include "board/ShufflePlanner.h"
#include "platform/Random.h"

namespace zeltest {
namespace {

using zel::BoardView;
using zel::GridCell;
using zel::ShufflePlanner;

// The expected answers of the three dead-board questions for one text board.
struct DeadBoardCase {
    const char* name;
    std::vector<std::string> dots;
    bool noMoreMoves;
    bool noMoreSameColour;
    bool noMorePositions;
};

TEST(ShufflePlannerTest, DeadBoardTests) {
    // For example, RB has no move and no repeated colour, yet is not short of positions; R with a
    // diagonal R repeats a colour, but the planner reports no position for a chain.
    const DeadBoardCase cases[] = {
        {"neighbours of one colour", {"RR"}, false, false, false},
        {"neighbours of two colours", {"RB"}, true, true, false},
        {"one colour apart", {"RBR"}, true, false, false},
        {"one colour on a diagonal only", {"R.", ".R"}, true, false, true},
        {"a blank joins any colour", {"RW"}, false, true, false},
        {"a shuffle dot joins any colour", {"SR"}, false, true, false},
        {"only fire shares a colour", {"FBF"}, true, true, true},
        {"fire beside a colour is no position", {"FR", "B."}, true, true, true},
        {"anchors never join", {"AA", "RB"}, true, true, false},
        {"bombs are not touched", {"XX"}, true, true, true},
        {"empty board", {"..", ".."}, true, true, true},
    };
    for (const DeadBoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardView view = textBoardView(c.dots);
        const ShufflePlanner planner(view);
        EXPECT_EQ(planner.noMoreMoves(), c.noMoreMoves);
        EXPECT_EQ(planner.noMoreZezuOfTheSameColor(), c.noMoreSameColour);
        EXPECT_EQ(planner.noMorePositionsForConnection(), c.noMorePositions);
    }
}

struct StuckCase {
    const char* name;
    std::vector<std::string> dots;
    bool fixedBoard;
    bool animatingForEOG;
    bool stuck;
};

TEST(ShufflePlannerTest, WhenTheBoardWantsAShuffle) {
    // RBR is stuck only outside the end-of-level bombs; RB, with no colour pair, is stuck even
    // during them; fixed and empty boards never are.
    const StuckCase cases[] = {
        {"a move left", {"RR", "BG"}, false, false, false},
        {"no move, colours and positions left", {"RBR"}, false, false, true},
        {"the same during the end-of-level bombs", {"RBR"}, false, true, false},
        {"no colour pair left", {"RB"}, false, false, true},
        {"no colour pair left during the bombs", {"RB"}, false, true, true},
        {"no position left during the bombs", {"R.", ".R"}, false, true, true},
        {"fixed board", {"RB"}, true, false, false},
        {"empty board", {".."}, false, false, false},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardView view = textBoardView(c.dots);
        EXPECT_EQ(ShufflePlanner(view).isNoPossibleMoves(c.fixedBoard, c.animatingForEOG), c.stuck);
    }
}

// The movable zezu' cells as a sorted list, for comparing multisets of places.
std::vector<std::pair<int, int>> sortedCells(const BoardView& view, const std::vector<GridCell>& cells, bool movable) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto kind = view.dots()[i].kind;
        const bool fixed = kind == zel::DotKind::Anchor || kind == zel::DotKind::Fire;
        if (fixed != movable) out.push_back({cells[i].row, cells[i].col});
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShufflePlannerTest, AShuffleKeepsAnchorsAndFireAndEndsWithAMove) {
    const BoardView view = textBoardView({"RBAG", "BFYR", "GYBA", "RGRB"});
    std::vector<GridCell> before;
    for (const auto& dot : view.dots()) before.push_back(dot.cell);
    // Forty seeds, each checked against the same three rules: fixed dots keep their cells, movable
    // dots only trade cells, and the result has a move.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        plat::srandom(seed);
        // The planner takes its random numbers from the draw function and returns either one cell
        // per dot, in the view's dot order, or nothing.
        const auto cells = ShufflePlanner(view).planShuffle([] { return plat::rand(); });
        ASSERT_TRUE(cells);
        ASSERT_EQ(cells->size(), view.dots().size());
        for (std::size_t i = 0; i < cells->size(); ++i) {
            const auto kind = view.dots()[i].kind;
            if (kind == zel::DotKind::Anchor || kind == zel::DotKind::Fire) {
                EXPECT_EQ((*cells)[i], before[i]);
            }
        }
        EXPECT_EQ(sortedCells(view, *cells, true), sortedCells(view, before, true));
        auto arranged = view.dots();
        // Applies the planned cells to a copy and checks the outcome with the static move test.
        for (std::size_t i = 0; i < arranged.size(); ++i) arranged[i].cell = (*cells)[i];
        EXPECT_TRUE(ShufflePlanner::hasMove(arranged));
    }
}

TEST(ShufflePlannerTest, EachAttemptDrawsFromTheCellsAsTheyStandUntilOneHasAMove) {
    // Bottom row R R B. First attempt: the first R takes the third cell (draw 2 of three), the
    // second R the first (draw 0 of two), B what is left: R B R has no move. The second attempt
    // draws 0, 0, 0: every dot keeps its own cell, and R R is a move.
    const BoardView view = textBoardView({"RRB"});
    ScriptedDraws draws({2, 0, 0, 0, 0, 0});
    const auto cells = ShufflePlanner(view).planShuffle(draws.draw());
    ASSERT_TRUE(cells);
    EXPECT_EQ(*cells, (std::vector<GridCell>{{0, 0}, {0, 1}, {0, 2}}));
    // Six draws for two attempts: each attempt draws once per dot, even when a single cell is
    // left, and the successful attempt draws nothing more.
    EXPECT_EQ(draws.taken(), 6u);
}

TEST(ShufflePlannerTest, AShuffleThatCanFindNoMoveGivesUp) {
    // R and B beside an anchor: no arrangement of the two has a move.
    const BoardView view = textBoardView({"RBA"});
    int draws = 0;
    // Two movable dots and 25 attempts give 2 × 25 = 50 draws, none for the anchor, and then no
    // plan.
    const auto cells = ShufflePlanner(view).planShuffle([&draws] { return ++draws; }, 25);
    EXPECT_FALSE(cells);
    EXPECT_EQ(draws, 50);
    // A board without dots yields no plan.
    EXPECT_FALSE(ShufflePlanner(textBoardView({".."})).planShuffle([] { return 0; }));
}

}  // namespace
}  // namespace zeltest
