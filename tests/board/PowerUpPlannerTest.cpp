// What each power-up takes from a board drawn as text (see TextBoardView.h), with scripted draws.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TextBoardView.h"
#include "board/PowerUpPlanner.h"

namespace zeltest {
namespace {

using zel::BoardView;
using zel::PowerUpPlanner;

using Cells = std::vector<std::pair<int, int>>;

// Maps dot indices to their (row, column) cells in the given order, so plans can be compared by
// place.
Cells cellsOf(const BoardView& view, const std::vector<int>& dots) {
    Cells cells;
    for (const int d : dots) cells.push_back({view.dot(d).cell.row, view.dot(d).cell.col});
    return cells;
}

// Scripted uniform draws; each must lie below the bound asked for.
class ScriptedUniform {
public:
    explicit ScriptedUniform(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    // The lambda captures `this`, so the ScriptedUniform must outlive every draw it hands out.
    // Asking for more draws than scripted, or a value at or above a bound of 2 or more, throws and
    // fails the test. A bound below 2 still uses up a value but returns 0.
    zel::UniformDraw draw() {
        return [this](std::uint32_t bound) -> std::uint32_t {
            if (taken_ >= values_.size()) throw std::out_of_range("more draws than scripted");
            const std::uint32_t value = values_[taken_++];
            if (bound >= 2 && value >= bound) throw std::out_of_range("scripted draw above its bound");
            return bound < 2 ? 0 : value;
        };
    }
    std::size_t taken() const { return taken_; }

private:
    std::vector<std::uint32_t> values_;
    std::size_t taken_ = 0;
};

// Text rows run top first while row 0 is the bottom, so the first line "RG." is row 2. Reading
// order starts there, left to right, and ends on row 0; empty cells are skipped.
TEST(PowerUpPlannerTest, ReadingOrderRunsFromTheTopLeftToTheBottomRight) {
    const BoardView view = textBoardView({"RG.", "B.Y", "PRG"});
    EXPECT_EQ(cellsOf(view, PowerUpPlanner(view).zezuByRow()),
              (Cells{{2, 0}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {0, 1}, {0, 2}}));
}

// The draws pick 6, then 7, then 2 from the list; only 2 counts as a plain colour here, so three
// draws are used. A list with no plain colour gives nullopt without drawing at all.
TEST(PowerUpPlannerTest, RandomColoursArePlainColoursOfTheSpawnList) {
    BoardView view = textBoardView({"RG"});
    view.setDotIndexList({6, 7, 2});
    ScriptedUniform draws({0, 1, 2});
    EXPECT_EQ(PowerUpPlanner(view).pickRandomColorFromZezuIndexList(draws.draw()), 2);
    EXPECT_EQ(draws.taken(), 3u);

    view.setDotIndexList({6, 7});
    ScriptedUniform none({});
    EXPECT_EQ(PowerUpPlanner(view).pickRandomColorFromZezuIndexList(none.draw()), std::nullopt);
}

TEST(PowerUpPlannerTest, DynamiteTakesOneTouchableDotPerPlainColour) {
    // Bottom row: R R B W; top row: S X A F. Only the reds and the blue can take dynamite.
    const BoardView view = textBoardView({"SXAF", "RRBW"});
    // Draw every dot once, the first red first, the other red after it, tried ones drawn again.
    ScriptedUniform draws({0, 0, 1, 3, 4, 5, 6, 7, 2});
    // Nine draws pick one dot at a time. A red takes the first dynamite; the second red is drawn
    // but skipped, since red already has one; the blue takes the second. The other dots cannot
    // take dynamite.
    const auto placed = PowerUpPlanner(view).planDynamite(draws.draw());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(cellsOf(view, {placed[0].dot, placed[1].dot}), (Cells{{0, 0}, {0, 2}}));
    EXPECT_EQ(placed[0].colorIndex, 2);
    EXPECT_EQ(placed[1].colorIndex, 1);
    EXPECT_EQ(draws.taken(), 9u);
}

// Four plain colours but a cap of three, so the plan stops after its third pick.
TEST(PowerUpPlannerTest, DynamiteStopsAtThree) {
    const BoardView view = textBoardView({"RBGY"});
    ScriptedUniform draws({3, 2, 1});
    EXPECT_EQ(PowerUpPlanner(view).planDynamite(draws.draw()).size(), 3u);
    EXPECT_EQ(draws.taken(), 3u);
}

// Columns are swept left to right, each from the top row down. In column 1, the anchor at row 3 is
// skipped, so row 4 is followed by row 2. With one anchor and one fire out of 25, the sweep holds
// 23.
TEST(PowerUpPlannerTest, WaterfallSweepsEachColumnDownAndSkipsFireAndAnchors) {
    const BoardView view = textBoardView({"RGBYP", "GAYPR", "BYPRG", "YPRFB", "PRGBY"});
    const auto sweep = PowerUpPlanner(view).planWaterfall();
    EXPECT_EQ(sweep.size(), 23u);
    EXPECT_EQ(cellsOf(view, {sweep[0], sweep[1], sweep[4], sweep[5], sweep[6]}),
              (Cells{{4, 0}, {3, 0}, {0, 0}, {4, 1}, {2, 1}}));
    EXPECT_EQ(cellsOf(view, {sweep.back()}), (Cells{{0, 4}}));
}

TEST(PowerUpPlannerTest, PyramidSteps) {
    const BoardView view = textBoardView({"RGBYPR"});
    const PowerUpPlanner planner(view);
    // Given height 3 at column 2, the heights fall by one per column away from it. With height 0
    // at column 3, every other column gives -1, and -1 is the lowest value the test expects.
    EXPECT_EQ(planner.pyramidHeights(3, 2), (std::vector<int>{1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(planner.pyramidHeights(0, 3), (std::vector<int>{-1, -1, -1, 0, -1, -1}));
    ScriptedUniform none({});
    // A board with no dots gives no top and makes no draw.
    EXPECT_EQ(PowerUpPlanner(textBoardView({"..."})).pickPyramidTop(none.draw()), std::nullopt);
}

TEST(PowerUpPlannerTest, SureShotRedrawsUntilItsRowAndColumnHoldSomething) {
    // One dot at row 2, column 1 of a 4 x 4 board: every cross is that row and that column.
    const BoardView view = textBoardView({"....", ".R..", "....", "...."});
    std::vector<std::uint32_t> script = {0, 0, 2, 3, 2, 1};  // two misses, then row 2 column 1 ...
    for (int turn = 1; turn < PowerUpPlanner::kSureShotTurns; ++turn) script.insert(script.end(), {2, 1});
    ScriptedUniform draws(script);
    // Every turn must come out as the cross on row 2, column 1, the only cross that holds the lone
    // dot.
    const auto crosses = PowerUpPlanner(view).planSureShot(draws.draw());
    ASSERT_TRUE(crosses);
    ASSERT_EQ(crosses->size(), 11u);
    for (const auto& cross : *crosses) {
        EXPECT_EQ(cross.row, 2);
        EXPECT_EQ(cross.col, 1);
        // The crossing dot is in the column's list and in the row's.
        EXPECT_EQ(cellsOf(view, cross.zezu), (Cells{{2, 1}, {2, 1}}));
    }
    // Every scripted draw is used, so the misses are redrawn and no extra draw is made.
    EXPECT_EQ(draws.taken(), script.size());
    ScriptedUniform none({});
    // An empty board gives no plan and makes no draw.
    EXPECT_FALSE(PowerUpPlanner(textBoardView({"..", ".."})).planSureShot(none.draw()));
}

TEST(PowerUpPlannerTest, SureShotCrossesTakeColumnThenRowAndPlainBlocksOnly) {
    const BoardView view = textBoardView({"RG.", "B.Y", "PRG"}, {"..#", ".t.", "..."});
    std::vector<std::uint32_t> script;
    for (int turn = 0; turn < PowerUpPlanner::kSureShotTurns; ++turn) script.insert(script.end(), {2, 1});
    ScriptedUniform draws(script);
    const auto crosses = PowerUpPlanner(view).planSureShot(draws.draw());
    ASSERT_TRUE(crosses);
    const auto& last = crosses->back();
    // The column comes first, bottom up, then the row, left to right; the dot where they meet is
    // listed twice. Only the "#" tile at (2, 2) counts as a block; the "t" tile on column 1 is
    // left out.
    EXPECT_EQ(cellsOf(view, last.zezu), (Cells{{0, 1}, {2, 1}, {2, 0}, {2, 1}}));
    ASSERT_EQ(last.blocks.size(), 1u);
    EXPECT_EQ(view.tile(last.blocks[0]).cell, (zel::GridCell{2, 2}));
}

TEST(PowerUpPlannerTest, AnchorGrabTakesTheFirstAnchorOfAColumnAndWhatLiesBelowIt) {
    // Column 1 holds two anchors; the lower one is first in the list (rows from the bottom up).
    const BoardView view = textBoardView({"RAG", "BAY", "PRG"}, {"...", "...", ".#."});
    // A draw of zero: no anchor is left alone.
    ScriptedUniform draws({0});  // no anchor is left alone
    const auto grabs = PowerUpPlanner(view).planAnchorGrab(draws.draw());
    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_EQ(cellsOf(view, {grabs[0].anchor}), (Cells{{1, 1}}));
    // The block under the grabbed anchor, on row 0, is taken with the dot there.
    EXPECT_EQ(cellsOf(view, grabs[0].zezuBelow), (Cells{{0, 1}}));
    EXPECT_EQ(grabs[0].blocksBelow.size(), 1u);
}

TEST(PowerUpPlannerTest, AnchorGrabLeavesSomeAnchorsAloneButGrabsOneAtLeast) {
    const BoardView view = textBoardView({"AAA", "RGB"});
    ScriptedUniform draws({2, 0, 1});  // leave two alone: the first, then the (new) second
    const auto grabs = PowerUpPlanner(view).planAnchorGrab(draws.draw());
    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_EQ(cellsOf(view, {grabs[0].anchor}), (Cells{{1, 1}}));
    ScriptedUniform none({0});
    // A board without anchors gives no grab.
    EXPECT_TRUE(PowerUpPlanner(textBoardView({"RG"})).planAnchorGrab(none.draw()).empty());
}

// A 3 × 1 column built by hand: a clearable plain dot at row 0, a magnet that is not ready to be
// cleared at row 1, and the anchor on top.
TEST(PowerUpPlannerTest, AnchorGrabLeavesZezuThatCannotBeClearedOutOfItsPlan) {
    BoardView view(3, 1);
    auto dotAt = [](int row, zel::DotKind kind, bool ready) {
        zel::ViewDot d;
        d.cell = {row, 0};
        d.kind = kind;
        d.readyToBeCleared = ready;
        return d;
    };
    view.addDot(dotAt(0, zel::DotKind::Plain, true));
    view.addDot(dotAt(1, zel::DotKind::Magnet, false));
    view.addDot(dotAt(2, zel::DotKind::Anchor, false));
    ScriptedUniform draws({0});
    const auto grabs = PowerUpPlanner(view).planAnchorGrab(draws.draw());
    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_EQ(grabs[0].anchor, 2);
    // Only the ready dot below the anchor goes into the plan; the magnet stays.
    EXPECT_EQ(grabs[0].zezuBelow, std::vector<int>{0});
}

TEST(PowerUpPlannerTest, BombDropAimsItsFirstBombAtTheLowerHalf) {
    const BoardView view = textBoardView({"RGB", "YPR", "GBY"});  // nine zezu
    // Three bombs; the first at reading place 4 + 3 = 7; then place 7 again (redrawn), 0, 8.
    ScriptedUniform draws({1, 3, 7, 0, 8});
    const PowerUpPlanner planner(view);
    const auto targets = planner.planBombDrop(draws.draw());
    const auto order = planner.zezuByRow();
    // Targets come back as dot indices and are compared through the reading order, so place 0 is
    // top-left and places 4 to 8 hold the lower half.
    EXPECT_EQ(targets, (std::vector<int>{order[7], order[0], order[8]}));
    EXPECT_EQ(draws.taken(), 5u);
}

// A single dot still gets one bomb, and an empty board gives an empty plan, so the redraw loop
// ends on both.
TEST(PowerUpPlannerTest, BombDropOnAlmostEmptyBoardsEnds) {
    ScriptedUniform one({1, 0});
    const BoardView single = textBoardView({".R."});
    EXPECT_EQ(PowerUpPlanner(single).planBombDrop(one.draw()).size(), 1u);
    ScriptedUniform empty({0});
    EXPECT_TRUE(PowerUpPlanner(textBoardView({"..."})).planBombDrop(empty.draw()).empty());
}

TEST(PowerUpPlannerTest, SquaresTakeColoursFromTheEndOfTheSpawnListOnFreeCorners) {
    BoardView view = textBoardView({"RGBY", "YPRG", "GBYR", "PRGB"});
    view.setDotIndexList({0, 6, 1, 7, 2});
    // Corners by list position (rows from the bottom): 0 is (0,0); 1 overlaps it; 2 is (0,2);
    // 10 is (2,2); then the draw runs out of colours.
    ScriptedUniform draws({0, 1, 2, 10});
    // Colours come from the end of the list, skipping 7 and 6, so the squares are coloured 2, then
    // 1, then 0. The fourth draw finds no colour left.
    const auto squares = PowerUpPlanner(view).planSquares(draws.draw());
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_EQ(squares[0].colorCode, 2);
    EXPECT_EQ(squares[1].colorCode, 1);
    EXPECT_EQ(squares[2].colorCode, 0);
    // Each square lists its bottom row first, left to right, then the row above.
    EXPECT_EQ(cellsOf(view, squares[0].zezu), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(cellsOf(view, squares[1].zezu), (Cells{{0, 2}, {0, 3}, {1, 2}, {1, 3}}));
    EXPECT_EQ(cellsOf(view, squares[2].zezu), (Cells{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));
}

// The only 2 × 2 holds an anchor and a fire, so every one of the four corner draws fails and no
// square is made.
TEST(PowerUpPlannerTest, SquaresNeedFourFreeZezuWithoutAnchorsOrFire) {
    BoardView view = textBoardView({"RA", "GF"});
    ScriptedUniform draws({0, 1, 2, 3});
    EXPECT_TRUE(PowerUpPlanner(view).planSquares(draws.draw()).empty());
    EXPECT_EQ(draws.taken(), 4u);
    view.setDotIndexList({6, 7});
    ScriptedUniform none({});
    // A spawn list with no plain colour gives no squares and makes no draw.
    EXPECT_TRUE(PowerUpPlanner(view).planSquares(none.draw()).empty());
}

}  // namespace
}  // namespace zeltest
