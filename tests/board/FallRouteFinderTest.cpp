// Routes of single zezu through plain cells, gaps, colour changers, ramps and portals.
#include <gtest/gtest.h>

#include "TextFallTerrain.h"
#include "board/FallRouteFinder.h"

namespace zel {

// Declared in namespace zel next to AnimationContext so gtest finds it by argument-dependent
// lookup when printing a failed step list.
void PrintTo(const AnimationContext& step, std::ostream* os) {
    *os << "{col " << step.targetCol << ", row " << step.targetRow << ", colour " << step.colorIndex
        << ", direction " << step.direction << "}";
}

namespace {

using test::TextFallTerrain;

// Tiles and dots are strings listed top row first, so the last string is row 0. In a dots string,
// "o" is an occupied cell. The start cell always gets a dot before the search.
struct RouteCase {
    const char* name;
    std::vector<std::string> tiles;
    std::vector<std::string> dots;
    GridCell start;
    GridCell end;
    std::vector<AnimationContext> steps;
};

class RouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, EndsOnTheExpectedCellWithTheExpectedSteps) {
    const RouteCase& c = GetParam();
    TextFallTerrain board(c.tiles, c.dots);
    board.addDot(c.start);
    FallRouteFinder finder(board);
    // spotContextWithCol takes the column before the row, the reverse of GridCell's (row, col).
    const auto end = finder.attemptToTravelDown(BoardGridSpotContext::spotContextWithCol(c.start.col, c.start.row));
    EXPECT_EQ((GridCell{end.row, end.col}), c.end);
    // animationDirections is dereferenced, so the result must carry a list even when the dot does
    // not move.
    EXPECT_EQ(*end.animationDirections, c.steps);
}

// Cells are (row, col), row 0 at the bottom; steps are {col, row, colour, direction}.
INSTANTIATE_TEST_SUITE_P(
    Routes, RouteTest,
    ::testing::Values(
        RouteCase{"StraightFallIsOneStep", {".", ".", ".", "."}, {}, {3, 0}, {0, 0}, {{0, 0, -1, kFallPlain}}},
        RouteCase{"RestsOnTheDotBelow", {".", ".", "."}, {".", ".", "o"}, {2, 0}, {1, 0}, {{0, 1, -1, kFallPlain}}},
        RouteCase{"StaysOnTheBottomRow", {"."}, {}, {0, 0}, {0, 0}, {}},
        RouteCase{"JumpsAGapWhenTheCellBelowIsFree", {".", "g", "."}, {}, {2, 0}, {0, 0}, {{0, 0, -1, kFallPlain}}},
        RouteCase{"StaysAboveAGapWhenTheCellBelowIsTaken", {".", "g", "."}, {".", ".", "o"}, {2, 0}, {2, 0}, {}},
        RouteCase{"StaysAboveAGapOnTheBottomRow", {".", "g"}, {}, {1, 0}, {1, 0}, {}},
        RouteCase{"FallsThroughSeveralGapsAsOneStep", {".", ".", "g", "g", "."}, {}, {4, 0}, {0, 0},
                  {{0, 0, -1, kFallPlain}}},
        RouteCase{"StaysOnABlock", {".", "#", "."}, {}, {2, 0}, {2, 0}, {}},
        RouteCase{"LeftRampSlidesDownLeftAndFalls", {"..", "./", ".."}, {}, {2, 1}, {0, 0},
                  {{0, 1, -1, kSlideDownLeft}, {0, 0, -1, kFallPlain}}},
        RouteCase{"RightRampSlidesDownRight", {"..", "\\.", ".."}, {}, {2, 0}, {0, 1},
                  {{1, 1, -1, kSlideDownRight}, {1, 0, -1, kFallPlain}}},
        RouteCase{"LeftRampOnTheFirstColumnStops", {".", "/", "."}, {}, {2, 0}, {2, 0}, {}},
        RouteCase{"RightRampOnTheLastColumnStops", {".", "\\", "."}, {}, {2, 0}, {2, 0}, {}},
        RouteCase{"RampStopsWhenTheSideCellIsTaken", {"..", "./", ".."}, {"..", "o.", ".."}, {2, 1}, {2, 1}, {}},
        RouteCase{"RampStopsWhenTheSideCellIsBlocked", {"..", "#/", ".."}, {}, {2, 1}, {2, 1}, {}},
        RouteCase{"RampDoesNotSlideIntoAGapThatLeadsNowhere", {"..", "g/", ".."}, {"..", "..", "o."}, {2, 1},
                  {2, 1}, {}},
        RouteCase{"RampSlidesThroughAGapThatLeadsOn", {"..", "g/", ".."}, {}, {2, 1}, {0, 0},
                  {{0, 1, -1, kSlideDownLeft}, {0, 0, -1, kFallPlain}}},
        RouteCase{"UpRampStops", {".", "u", "."}, {}, {2, 0}, {2, 0}, {}},
        RouteCase{"HighestColourChangerWins", {".", "2", ".", "4", "."}, {}, {4, 0}, {0, 0},
                  {{0, 0, -1, kFallPlain}, {0, 4, 2, kColorChange}}},
        RouteCase{"ColourChangerWithNothingBelowKeepsTheDotAbove", {".", "3", "."}, {".", ".", "o"}, {2, 0},
                  {2, 0}, {}},
        RouteCase{"PortalJumpsToTheExitAndFallsOn", {".A", "..", "..", "a."}, {}, {2, 0}, {0, 1},
                  {{0, 0, -1, kFallTowardsEntrance}, {1, 3, -1, kTeleport}, {1, 0, -1, kFallUnderExit}}},
        RouteCase{"PortalRestsOnTheEntranceWhenTheExitColumnIsFull", {".A", "..", "..", "a."},
                  {".o", ".o", ".o", ".o"}, {1, 0}, {0, 0}, {{0, 0, -1, kFallTowardsEntrance}}},
        RouteCase{"NeverFallsIntoAnExitFromAbove", {"..", ".A", "..", "a."}, {}, {3, 1}, {3, 1}, {}},
        RouteCase{"FallsOutOfAnExitIntoItsColumn", {".A", "..", "a."}, {}, {0, 0}, {0, 1},
                  {{1, 2, -1, kTeleport}, {1, 0, -1, kFallUnderExit}}}),
    [](const ::testing::TestParamInfo<RouteCase>& param) { return std::string(param.param.name); });

// Same layout as UpRampStops but with "U". After the dot stops on it, the tile is marked as
// checked.
TEST(RouteTest, UpRampIsCheckedWhenItStopsADot) {
    TextFallTerrain board({".", "U", "."});
    board.addDot({2, 0});
    FallRouteFinder finder(board);
    finder.attemptToTravelDown(BoardGridSpotContext::spotContextWithCol(0, 2));
    EXPECT_TRUE(board.tile(1, 0).rampChecked);
}

// This layout lets the dot slide to (0,0) when the ramp is unchecked. With the ramp marked
// beforehand, the dot stays at its start.
TEST(RouteTest, CheckedRampLetsNoDotPass) {
    TextFallTerrain board({"..", "./", ".."});
    board.tile(1, 1).rampChecked = true;
    board.addDot({2, 1});
    FallRouteFinder finder(board);
    const auto end = finder.attemptToTravelDown(BoardGridSpotContext::spotContextWithCol(1, 2));
    EXPECT_EQ(end.row, 2);
    EXPECT_EQ(end.col, 1);
}

TEST(RouteTest, PortalsLaidOutInACycleEnd) {
    // a -> A drops onto b, b -> B drops onto a, and so on: the search is bounded.
    TextFallTerrain board({"BA", "..", "ab"});
    board.addDot({0, 0});
    // The target is pushed off the board so that no cell counts as taken. The test checks only
    // that the search returns with at least one step.
    for (auto& d : board.dots()) d.target = {9, 9};  // the dot itself frees every cell
    FallRouteFinder finder(board);
    const auto end = finder.attemptToTravelDown(BoardGridSpotContext::spotContextWithCol(0, 0));
    EXPECT_GE(end.row, 0);
    EXPECT_FALSE(end.animationDirections->empty());
}

// Each appended step merges into the previous one when the direction repeats, keeping the later
// target. So falls to rows 4 and 3 become one step to row 3, and a fall after a slide stays
// separate.
TEST(RouteTest, StepsOfEqualDirectionCollapse) {
    auto spot = BoardGridSpotContext::spotContextWithCol(0, 5);
    spot.addAnimationDirrection({0, 4, -1, kFallPlain});
    spot.addAnimationDirrection({0, 3, -1, kFallPlain});
    spot.addAnimationDirrection({1, 2, -1, kSlideDownRight});
    spot.addAnimationDirrection({1, 1, -1, kFallPlain});
    const AnimationDirections expected{{0, 3, -1, kFallPlain}, {1, 2, -1, kSlideDownRight}, {1, 1, -1, kFallPlain}};
    EXPECT_EQ(*spot.animationDirections, expected);
}

TEST(RouteTest, SpotsOfOneRouteShareTheirSteps) {
    auto first = BoardGridSpotContext::spotContextWithCol(0, 2);
    // Passing the first spot's list makes the second share it, so the step appended through the
    // second shows up in the first. A spot made without a list gets its own.
    auto second = BoardGridSpotContext::spotContextWithCol(0, 1, first.animationDirections);
    second.addAnimationDirrection({0, 1, -1, kFallPlain});
    EXPECT_EQ(first.animationDirections->size(), 1u);
    EXPECT_EQ(second.portalChainRowIndex, 1);
    EXPECT_NE(BoardGridSpotContext::spotContextWithCol(0, 1).animationDirections, first.animationDirections);
}

struct FullCase {
    const char* name;
    std::vector<std::string> tiles;
    std::vector<std::string> dots;
    bool full;
};

class ColumnFullTest : public ::testing::TestWithParam<FullCase> {};

// Only column 0 is asked about, so single-column layouts are enough for most cases.
TEST_P(ColumnFullTest, AnswersWhetherADotFromAboveCanMove) {
    TextFallTerrain board(GetParam().tiles, GetParam().dots);
    FallRouteFinder finder(board);
    EXPECT_EQ(finder.isColumnFull(0), GetParam().full);
}

// A column under a block counts as full once it is filled up to the block. An empty ramp or portal
// exit in the top cell is still full. A top gap takes its answer from the cell below it.
INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnFullTest,
    ::testing::Values(FullCase{"EmptyColumn", {".", "."}, {}, false},
                      FullCase{"FilledColumn", {".", "."}, {"o", "o"}, true},
                      FullCase{"ColumnUnderABlockFillsUpToTheBlock", {".", "#", "."}, {"o", ".", "."}, true},
                      FullCase{"TopCellAboveABlockIsFree", {".", "#", "."}, {}, false},
                      FullCase{"TopRampIsNeverRefilledFromAbove", {"/.", "..", ".."}, {}, true},
                      FullCase{"TopPortalExitIsNeverRefilledFromAbove", {"A", ".", "a"}, {}, true},
                      FullCase{"TopGapOverAFreeCell", {"g", "."}, {}, false},
                      FullCase{"TopGapOverATakenCell", {"g", "."}, {".", "o"}, true}),
    [](const ::testing::TestParamInfo<FullCase>& param) { return std::string(param.param.name); });

TEST(LowestSpotTest, IsTheLowestEmptyCellPreferringTheRightmostColumnOnTies) {
    // Row 0 "o.." leaves (0,1) and (0,2) empty. Both are on the lowest row, and the rightmost,
    // (0,2), is chosen.
    TextFallTerrain board({"...", "...", "..."}, {"ooo", "o.o", "o.."});
    FallRouteFinder finder(board);
    const auto lowest = finder.findLowestSpotToFall();
    ASSERT_TRUE(lowest.has_value());
    EXPECT_EQ((GridCell{lowest->row, lowest->col}), (GridCell{0, 2}));
}

TEST(LowestSpotTest, SkipsGapsBlocksAndRampsButNotColourChangers) {
    // In column 1, row 0 is a colour changer with no dot, which is chosen as the lowest spot. The
    // empty gap at row 2 and the block at row 1 are passed over.
    TextFallTerrain board({"..", ".g", ".#", ".2"}, {"oo", "o.", "o.", "o."});
    FallRouteFinder finder(board);
    const auto lowest = finder.findLowestSpotToFall();
    ASSERT_TRUE(lowest.has_value());
    EXPECT_EQ((GridCell{lowest->row, lowest->col}), (GridCell{0, 1}));
}

TEST(LowestSpotTest, CellsAboveAnEntranceRankAfterTheExitColumn) {
    // The cell above the entrance (row 1) sits at virtual row 3 of the chain; the exit column's
    // empty cell at row 2 ranks first.
    TextFallTerrain board({".A", "..", "..", "a."}, {"oo", ".o", "..", "oo"});
    FallRouteFinder finder(board);
    auto spot = BoardGridSpotContext::spotContextWithCol(0, 1);
    // The expected index, written as 1 + 4 - 0, is 5, which is past the four real rows. So the
    // cell at (1,0) ranks after the exit column's empty cell at (1,1), which is returned.
    EXPECT_EQ(finder.getPortalsChainRowIndexForSpot(spot), 1 + 4 - 0);
    const auto lowest = finder.findLowestSpotToFall();
    ASSERT_TRUE(lowest.has_value());
    EXPECT_EQ((GridCell{lowest->row, lowest->col}), (GridCell{1, 1}));
}

TEST(LowestSpotTest, NoneOnAFullBoard) {
    TextFallTerrain board({".."}, {"oo"});
    // The only row is fully occupied, so no spot exists and the result is nullopt.
    EXPECT_FALSE(FallRouteFinder(board).findLowestSpotToFall().has_value());
}

TEST(ChainNumberTest, ThroughTheEntranceBelowElseTheExitAbove) {
    TextFallTerrain board({".A", "..", "a."});
    FallRouteFinder finder(board);
    // Spots above the entrance, under the exit and on the entrance all belong to chain 1. A board
    // with no portals gives 0.
    EXPECT_EQ(finder.getChainNumberForSpot(BoardGridSpotContext::spotContextWithCol(0, 2)), 1);
    EXPECT_EQ(finder.getChainNumberForSpot(BoardGridSpotContext::spotContextWithCol(1, 0)), 1);
    EXPECT_EQ(finder.getChainNumberForSpot(BoardGridSpotContext::spotContextWithCol(0, 0)), 1);
    TextFallTerrain plain({".."});
    EXPECT_EQ(FallRouteFinder(plain).getChainNumberForSpot(BoardGridSpotContext::spotContextWithCol(0, 0)), 0);
}

}  // namespace
}  // namespace zel
