// The chain rules on boards drawn as text: where a chain closes a square, what a square encloses,
// and what a released chain clears (its colour for a square, the fire touching it).
#include <gtest/gtest.h>

#include "TextBoardView.h"
#include "board/ChainRules.h"
#include "board/SpecialZezuPlanner.h"

namespace zeltest {
namespace {

using zel::BoardView;
using zel::ChainRules;

// Maps each (row, col) to the id that dotOn gives for that cell and keeps the given order, because
// the tests compare whole vectors with EXPECT_EQ and so the cell order is part of each
// expectation.
std::vector<int> cellsToDots(const BoardView& view, const std::vector<std::pair<int, int>>& cells) {
    std::vector<int> dots;
    for (const auto& [r, c] : cells) dots.push_back(dotOn(view, r, c));
    return dots;
}

// One row of the findSquare table. start and end are the expected joiner indexes into entries and
// stay empty when the chain has no repeated dot.
struct SquareCase {
    const char* name;
    std::vector<zel::ChainEntry> entries;
    bool square;
    std::optional<int> start;
    std::optional<int> end;
};

class FindSquareTest : public ::testing::TestWithParam<SquareCase> {};

// All three results are checked together, so a case with no repeat must also leave both indexes as
// nullopt, not just report no square.
TEST_P(FindSquareTest, FindsTheFirstRepeatedDot) {
    const SquareCase& c = GetParam();
    const auto found = ChainRules::findSquare(c.entries);
    EXPECT_EQ(found.containsSquare, c.square);
    EXPECT_EQ(found.joinerStartIndex, c.start);
    EXPECT_EQ(found.joinerEndIndex, c.end);
}

// ClosedLoop 1,2,3,4,1 has dot 1 at index 0 again at index 4, which gives joiner 0..4. In
// LoopClosedOnALaterDot, dot 2 first appears at index 1 and again at index 5, so the joiner is
// 1..5 and leading dot 1 is outside it. An entry with its second field set makes a square without
// indexes once the chain has two entries, but a lone flagged entry is not a square.
INSTANTIATE_TEST_SUITE_P(
    Squares, FindSquareTest,
    ::testing::Values(SquareCase{"OneDotIsNoSquare", {{1, true}}, false, {}, {}},
                      SquareCase{"OpenChain", {{1}, {2}, {3}}, false, {}, {}},
                      SquareCase{"ClosedLoop", {{1}, {2}, {3}, {4}, {1}}, true, 0, 4},
                      SquareCase{"LoopClosedOnALaterDot", {{1}, {2}, {3}, {4}, {5}, {2}}, true, 1, 5},
                      SquareCase{"DynamiteMakesASquareWithoutAJoiner", {{1}, {2, true}}, true, {}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// Row 0 is the last string. The ring walks the border of the 4x4 board: row 0 left to right,
// column 3 upward, row 3 right to left, then column 0 back down, which gives 12 cells with no
// repeats. The same list is passed as both arguments. Of the four inner cells, only (2,2) is left
// out of the expected result, and the result comes back ordered by row, then column.
TEST(ChainRulesTest, TheLoopEnclosesTheDotsInsideItNotItsOwnNorBombs) {
    const BoardView view = textBoardView({"RRRR", "RGXR", "RBPR", "RRRR"});
    std::vector<std::pair<int, int>> ring;
    for (int c = 0; c < 4; ++c) ring.push_back({0, c});
    for (int r = 1; r < 4; ++r) ring.push_back({r, 3});
    for (int c = 2; c >= 0; --c) ring.push_back({3, c});
    for (int r = 2; r > 0; --r) ring.push_back({r, 0});
    const auto loop = cellsToDots(view, ring);
    const auto bombs = ChainRules(view).zezuToTurnIntoBombs(loop, loop);
    EXPECT_EQ(bombs, cellsToDots(view, {{1, 1}, {1, 2}, {2, 1}}));
}

TEST(ChainRulesTest, ASquareClearsItsColourThenItsChainThenTheFireBeside) {
    // A red square in the bottom left; another red dot far off; fire beside the chain.
    const BoardView view = textBoardView({"RGF", "RRB", "RRG"});
    // With row 0 as the bottom string "RRG", these four cells are all R, and the chain visits them
    // around the square rather than in row order.
    const auto chain = cellsToDots(view, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    const auto clusters = zel::SpecialZezuPlanner(view).fireClusters();
    // The colour argument 2 is the colour index of the R dots (zezuOfColour(2) below finds the R
    // cell). The expected list adds the other R cell, (2,0), and is ordered by row, then column,
    // not by chain order. The only fire, at (2,2), borders (1,2) and (2,1), and neither is
    // cleared, so no cluster is doused.
    const auto plan = ChainRules(view).clearingSet(chain, 2, clusters);
    EXPECT_EQ(plan.cleared, cellsToDots(view, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}))
        << "no fire touches a cleared dot";
    EXPECT_TRUE(plan.dousedClusters.empty());
}

TEST(ChainRulesTest, OnlyTheGroupTouchingTheClearingIsDoused) {
    // Row 0 is "GBBG". Fire sits at (2,0) alone and at (1,3) with (2,3), which gives the two
    // clusters asserted below.
    const BoardView view = textBoardView({"FGBF", "RRBF", "GBBG"});
    const auto clusters = zel::SpecialZezuPlanner(view).fireClusters();
    ASSERT_EQ(clusters.size(), 2u);
    // With no square colour, only the two-cell chain is cleared, plus the fire at (2,0) directly
    // above (1,0). The column-3 cluster touches only B cells that stay.
    const auto plan = ChainRules(view).clearingSet(cellsToDots(view, {{1, 0}, {1, 1}}), std::nullopt, clusters);
    EXPECT_EQ(plan.cleared, cellsToDots(view, {{1, 0}, {1, 1}, {2, 0}}));
    ASSERT_EQ(plan.dousedClusters.size(), 1u);
    // dousedClusters holds indexes into the clusters vector passed in, not the cells, so it is
    // used to look up the cluster.
    EXPECT_EQ(clusters[static_cast<std::size_t>(plan.dousedClusters[0])], cellsToDots(view, {{2, 0}}));
}

TEST(ChainRulesTest, ABlankOrShuffleSquareClearsEveryDotButFire) {
    const BoardView view = textBoardView({"RFX", "GBW"});
    // The six cells include one F. Codes 6 and 16 (blank and shuffle in the factory table) each
    // select the other five, while colour 2 selects just the R at (1,0).
    EXPECT_EQ(ChainRules(view).zezuOfColour(6).size(), 5u);
    EXPECT_EQ(ChainRules(view).zezuOfColour(16).size(), 5u);
    EXPECT_EQ(ChainRules(view).zezuOfColour(2), cellsToDots(view, {{1, 0}}));
}

}  // namespace
}  // namespace zeltest
