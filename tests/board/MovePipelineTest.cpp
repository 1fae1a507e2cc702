// Removal, the fall pass, the refill and the end of a move on a live grid.
#include <algorithm>

#include "PipelineTestSupport.h"
#include "board/DotSuperBig.h"
#include "board/KivoIceTile.h"
#include "board/KivoRampTile.h"
#include "fw/Actions.h"

namespace zeltest {
namespace {

using zel::DotPtr;

// Drives a live grid through whole moves on the harness's virtual clock and checks each stage:
// removal of cleared zezu and the tiles they hit, the fall pass with its gaps, ramps and portals,
// the refill from the top, and the single end-of-move report. Each test lays out a grid with lay,
// where layouts list the top row first and a second list gives the tile codes, then clears cells
// with move or drag and runs the clock with stepUntilAtRest and settle. The delegate keeps its
// events in order, so each test reads it as a log: the removals, then the move, then one done. The
// board's moveParams carry the animating count and the extra delay after a move, both of which
// several tests check.
class MovePipelineTest : public PipelineTest {};

// ---- reporting and the end of a move --------------------------------------------------------

TEST_F(MovePipelineTest, ReportsRemovalsThenTheMoveThenDoneOnceWithTouchesBackOn) {
    lay({"R B", "R B", "Y G"});
    // Emptying the log after lay keeps the layout's own events out of the vectors compared below.
    delegate->events.clear();
    move({{0, 0}, {1, 0}});
    // Touches stay off from the move until done, so no second chain can start while zezu are still
    // falling.
    EXPECT_FALSE(board->touchesEnabled());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"removed", "removed", "move"}));
    // No done has arrived yet; it comes only once the falls have run and settle has let the
    // pending end step fire, and then exactly once.
    ASSERT_GT(stepUntilAtRest(), 0);
    settle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"removed", "removed", "move", "done"}));
    EXPECT_TRUE(board->touchesEnabled());
    // Every fall has finished, so the animating count is back to zero.
    EXPECT_EQ(board->moveParams().numberOfZezuAnimating(), 0);
}

TEST_F(MovePipelineTest, WhenNothingFallsDoneStillComesAfterTheMoveOnTheNextTurn) {
    makeBoard(2);  // a fixed board never refills
    lay({"Y G", "R R"});
    delegate->events.clear();
    // Both cells are in the top row, so nothing above them can fall. Even so, done is not sent
    // inside move; it waits for the next harness step.
    move({{1, 0}, {1, 1}});
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"removed", "removed", "move"}));
    // A single step is enough for the deferred done.
    harness.step();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"removed", "removed", "move", "done"}));
    EXPECT_TRUE(board->touchesEnabled());
}

// ---- removal ------------------------------------------------------------------------------------

TEST_F(MovePipelineTest, IceUnderClearedZezuIsHitAndRemovedOnlyWhenItBreaks) {
    // The second tile row is row 0, so code 1 lies under (0,0), code 3 under (0,1), and code 8
    // under (0,2).
    lay({"R R R", "Y G B"}, {"8 8 8", "1 3 8"});
    const auto freshIce = board->getTileViaRow(0, 0);
    const auto crackedIce = board->getTileViaRow(0, 1);
    move({{0, 0}, {0, 1}, {0, 2}});
    // The hit lowers the fresh ice to class 2 and leaves it in its cell. The cracked ice breaks,
    // so its cell holds no tile, and it is the only tile reported removed.
    EXPECT_EQ(freshIce->classIndex(), 2);
    EXPECT_EQ(board->getTileViaRow(0, 0), freshIce);
    EXPECT_EQ(board->getTileViaRow(0, 1), nullptr);  // broken: a plain cell now
    EXPECT_EQ(pipelineDelegate->removedTiles, (std::vector<zel::KivoBoardTilePtr>{crackedIce}));
    // One crack sound for the hit on the fresh ice and one shatter for the cracked ice.
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("iceCrackPick.caf")), 1);
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("iceShatterPick.caf")), 1);
}

TEST_F(MovePipelineTest, BlocksBesideClearedZezuBreakAndTheirCellsAreRefilled) {
    // The block (code 9) sits in the top cell of column 0 with no dot on it, and while it stands
    // the column's height is 0. Clearing (2,1), beside the block, breaks it. The column's height
    // then becomes its full 3 cells, so the refill can put a dot at (2,0).
    lay({". R", "Y R", "G B"}, {"9 8", "8 8", "8 8"});
    ASSERT_EQ(board->columnHeights().at(0), 0);
    const auto block = board->getTileViaRow(2, 0);
    move({{1, 1}, {2, 1}});
    EXPECT_EQ(pipelineDelegate->removedTiles, (std::vector<zel::KivoBoardTilePtr>{block}));
    EXPECT_EQ(board->getTileViaRow(2, 0), nullptr);
    EXPECT_EQ(board->columnHeights().at(0), 3);
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_TRUE(dotAt(2, 0));
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("crunch.caf")), 1);
}

TEST_F(MovePipelineTest, OneSidedBlockBreaksOnlyFromItsOpenSide) {
    // 25: open at the top. The dot below it only makes it flash.
    lay({"R R", ". Y", "B B"}, {"8 8", "25 8", "8 8"});
    // Clearing the bottom row hits the block's closed side from below, so the block stands.
    move({{0, 0}, {0, 1}});
    EXPECT_TRUE(board->getTileViaRow(1, 0));
    ASSERT_GT(stepUntilAtRest(), 0);
    // Clearing (2,0), on the block's open top side, breaks it.
    move({{2, 0}});
    EXPECT_EQ(board->getTileViaRow(1, 0), nullptr);
}

TEST_F(MovePipelineTest, BigDotSurvivesItsFirstClearing) {
    // Code 21 at (0,0) is a big dot.
    lay({"R Y", "21 B"});
    const DotPtr big = dotAt(0, 0);
    ASSERT_FALSE(big->isReadyToBeCleared());
    // The first clearing only marks the big dot ready. It keeps its cell, and the single removed
    // event belongs to the other cleared dot. The second clearing below takes it off the board.
    move({{0, 0}, {0, 1}});
    EXPECT_EQ(dotAt(0, 0), big);
    EXPECT_TRUE(big->isReadyToBeCleared());
    EXPECT_EQ(delegate->count("removed"), 1);
    ASSERT_GT(stepUntilAtRest(), 0);
    move({{0, 0}});
    EXPECT_EQ(std::find(board->zezu().begin(), board->zezu().end(), big), board->zezu().end());
}

// ---- falls --------------------------------------------------------------------------------------

TEST_F(MovePipelineTest, ZezuFallIntoClearedCellsAndTheColumnsRefillFromTheTop) {
    lay({"R B", "Y B", "G P"});
    const DotPtr top = dotAt(2, 0);
    const DotPtr middle = dotAt(1, 0);
    // Clearing row 0 drops column 0 by one cell: the former middle dot rests at row 0 and the
    // former top dot at row 1. The refill then fills the top cells, so all six cells hold a dot
    // again.
    move({{0, 0}, {0, 1}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(0, 0), middle);
    EXPECT_EQ(dotAt(1, 0), top);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) EXPECT_TRUE(dotAt(row, col)) << row << "," << col;
    }
    EXPECT_EQ(board->zezu().size(), 6u);
}

TEST_F(MovePipelineTest, DotJumpsAGapWhenTheCellBelowIsFreeAndStaysAboveWhenTaken) {
    // Column 1 has a gap (code 7) at row 1.
    lay({"R B", "R B", "Y .", "G G"}, {"8 8", "8 8", "8 7", "8 8"});
    const DotPtr overGap = dotAt(2, 1);
    const DotPtr top = dotAt(3, 1);
    // With row 0 cleared, the dot at (2,1) passes over the gap to row 0, the dot at (3,1) drops to
    // (2,1), and the gap cell stays empty.
    move({{0, 0}, {0, 1}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(0, 1), overGap);
    EXPECT_EQ(dotAt(2, 1), top);
    EXPECT_EQ(dotAt(1, 1), nullptr);

    // Row 0 is taken now, so after row 2 is cleared, the dot refilled at (3,1) drops only to
    // (2,1), the last cell above the gap.
    const DotPtr bottom = dotAt(0, 1);
    const DotPtr above = dotAt(3, 1);
    move({{2, 1}, {2, 0}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(2, 1), above);  // the cell below the gap is taken: it stays above the gap
    EXPECT_EQ(dotAt(0, 1), bottom);
}

TEST_F(MovePipelineTest, LeftRampSlidesTheDotAboveItDownLeft) {
    // The ramp is code 16 at (1,1). Clearing (1,0) lets the dot at (2,1) slide down-left into that
    // cell. The refill then puts a new dot at (2,1), and the ramp cell holds none.
    lay({"R B", "R .", "Y G"}, {"8 8", "8 16", "8 8"});
    const DotPtr aboveRamp = dotAt(2, 1);
    move({{1, 0}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(1, 0), aboveRamp);
    EXPECT_TRUE(dotAt(2, 1));
    EXPECT_EQ(dotAt(1, 1), nullptr);
}

TEST_F(MovePipelineTest, UpRampStopsTheDotAboveIt) {
    // Same layout with code 18 at (1,1): the dot above the ramp stays where it is, and (1,0) is
    // filled from some other dot.
    lay({"R B", "R .", "Y G"}, {"8 8", "8 18", "8 8"});
    const DotPtr aboveRamp = dotAt(2, 1);
    move({{1, 0}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(2, 1), aboveRamp);
    EXPECT_NE(dotAt(1, 0), aboveRamp);
}

// One ramp case: the name of the instance, the cells to clear, and the extra delay expected after
// the move.
struct RampDelayCase {
    const char* name;
    std::vector<Cell> cleared;
    float extraDelay;
};

class RampDelayTest : public PipelineTest, public ::testing::WithParamInterface<RampDelayCase> {};

TEST_P(RampDelayTest, EveryRampAfterTheFirstRampMovementDelaysThePlainFalls) {
    // Two left ramps; the first ramp's side column is column 0.
    lay({"R B Y G", "P R B Y", "G . Y .", "B Y G P"}, {"8 8 8 8", "8 8 8 8", "8 16 8 16", "8 8 8 8"});
    // The extra delay is set by move itself, before any step runs.
    move(GetParam().cleared);
    EXPECT_FLOAT_EQ(board->moveParams().extraDelayAfterMove(), GetParam().extraDelay);
    ASSERT_GT(stepUntilAtRest(), 0);
}

// Clearing (0,0) moves the first ramp's side column (0.06). Clearing (1,0) frees only the dot
// above that ramp (0.04). Clearing (0,2) moves column 2, the side column of the ramp at (1,3)
// (0.04). Clearing the top cell (3,0) sets no ramp moving and adds 0. Each instance is named by
// its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Ramps, RampDelayTest,
    ::testing::Values(RampDelayCase{"MovementInTheFirstSideColumn", {{0, 0}}, 0.06f},
                      RampDelayCase{"OnlyTheDotAboveTheFirstRamp", {{1, 0}}, 0.04f},
                      RampDelayCase{"MovementInTheSecondSideColumn", {{0, 2}}, 0.04f},
                      RampDelayCase{"NoRampMovement", {{3, 0}}, 0.0f}),
    [](const ::testing::TestParamInfo<RampDelayCase>& param) { return std::string(param.param.name); });

TEST_F(MovePipelineTest, PortalRoutesStartOneEighthSecondApartInChainOrder) {
    // The portal entrance (code 30) is at (0,0) and the exit (code 40) at (3,1). Clearing column
    // 1's lower three cells lets the exit feed that column.
    lay({"R B", "Y B", "G B", "P Y"}, {"8 40", "8 8", "8 8", "30 8"});
    const DotPtr onExit = dotAt(3, 1);
    const DotPtr onEntrance = dotAt(0, 0);
    const DotPtr second = dotAt(1, 0);
    const DotPtr third = dotAt(2, 0);
    const DotPtr last = dotAt(3, 0);
    // Emptying the audio log keeps sounds from the layout out of the tumbler count.
    audio->clearCalls();
    move({{0, 1}, {1, 1}, {2, 1}});
    // The dot already on the exit falls first, at 0. The dots of column 0 then enter from the
    // bottom up, each 0.125 s after the one before: 0.125, 0.25 and 0.375.
    EXPECT_DOUBLE_EQ(onExit->delay(), 0.0);
    EXPECT_DOUBLE_EQ(onEntrance->delay(), 0.125);
    EXPECT_DOUBLE_EQ(second->delay(), 0.25);
    EXPECT_DOUBLE_EQ(third->delay(), 0.375);
    // The extra delay covers at least the last route's start plus 0.2 s, which is 0.575, with a
    // millionth of slack for float rounding.
    EXPECT_GE(board->moveParams().extraDelayAfterMove(), 0.375f + 0.2f - 1e-6f);
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(0, 1), onExit);
    EXPECT_EQ(dotAt(1, 1), onEntrance);
    EXPECT_EQ(dotAt(2, 1), second);
    EXPECT_EQ(dotAt(3, 1), third);
    EXPECT_EQ(dotAt(0, 0), last);  // the exit column is full: it rests on the entrance
    // One tumbler sound for each of the three dots routed through the portal.
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("tumbler.caf")), 3);
}

TEST_F(MovePipelineTest, ARouteIntoAPortalColumnFromNoChainKeepsItsPlainDelay) {
    // The dot above the ramp slides into the exit's column and falls under the exit; its own cell
    // belongs to no portal chain, so it starts like a plain fall from its row.
    lay({"R .", "Y B", ". B", "G B"}, {"8 40", "8 8", "15 8", "8 8"});
    const DotPtr aboveRamp = dotAt(2, 0);
    move({{0, 1}, {1, 1}, {2, 1}});
    // 0.02 is the plain-fall start, not a step of the 0.125 s portal chain.
    EXPECT_DOUBLE_EQ(aboveRamp->delay(), 0.02);
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(0, 1), aboveRamp);
}

TEST_F(MovePipelineTest, FlashedZezuAreRemovedThreeTenthsLater) {
    lay({"R B", "Y G"});
    const DotPtr flashed = dotAt(0, 0);
    delegate->events.clear();
    // The flash marks the dot ready at once but sends its removal 0.3 s later: there is none at
    // 0.25 s and one by 0.35 s.
    board->animateOnOverAndRemoveZezu({flashed});
    EXPECT_TRUE(flashed->isReadyToBeCleared());
    harness.advance(0.25);
    EXPECT_EQ(delegate->count("removed"), 0);
    harness.advance(0.1);
    EXPECT_EQ(delegate->count("removed"), 1);
    // The emptied cell is refilled, so the 2 x 2 board holds four zezu again.
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_TRUE(dotAt(0, 0));
    EXPECT_EQ(board->zezu().size(), 4u);
}

TEST_F(MovePipelineTest, NothingFallsIntoAPortalExitFromAbove) {
    // The exit (code 40) is at (1,1) and the entrance (code 30) at (0,0). Clearing the exit cell
    // leaves the dot above it in place, and the dot on the entrance is routed into the empty cell
    // instead.
    lay({"R B", "Y B", "G P"}, {"8 8", "8 40", "30 8"});
    const DotPtr aboveExit = dotAt(2, 1);
    const DotPtr onEntrance = dotAt(0, 0);
    move({{1, 1}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(2, 1), aboveExit);
    EXPECT_EQ(dotAt(1, 1), onEntrance);  // filled through the portal instead
}

// ---- refill -------------------------------------------------------------------------------------

TEST_F(MovePipelineTest, FixedBoardIsNeverRefilled) {
    // The two cleared cells of this 2 x 2 fixed board stay empty, so two of the four zezu remain.
    makeBoard(2);
    lay({"R B", "R B"});
    move({{0, 0}, {1, 0}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(board->zezu().size(), 2u);
}

TEST_F(MovePipelineTest, ColumnUnderABlockIsFilledOnlyUpToTheBlock) {
    // The cleared zezu do not touch the block, so it stands.
    lay({"R B", ". B", "Y B", "G G", "G P"}, {"8 8", "9 8", "8 8", "8 8", "8 8"});
    const DotPtr underBlock = dotAt(2, 0);
    const DotPtr overBlock = dotAt(4, 0);
    move({{0, 0}, {1, 0}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(0, 0), underBlock);
    EXPECT_EQ(dotAt(1, 0), nullptr);
    EXPECT_EQ(dotAt(2, 0), nullptr);
    EXPECT_EQ(dotAt(4, 0), overBlock);
}

TEST_F(MovePipelineTest, TopRampOrPortalExitIsNeverRefilledFromAbove) {
    // Column 1 is topped by code 15. Clearing its two lower dots leaves all three of its cells
    // empty.
    lay({"R . B", "R Y B", "G Y P"}, {"8 15 40", "8 8 8", "30 8 8"});
    move({{0, 1}, {1, 1}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(0, 1), nullptr);
    EXPECT_EQ(dotAt(1, 1), nullptr);
    EXPECT_EQ(dotAt(2, 1), nullptr);
}

TEST_F(MovePipelineTest, AnchorsComeOnlyAsTheDotThatCompletesAColumn) {
    makeBoard();
    // The list includes code 7, the anchor, so refills can produce anchors.
    board->setDotIndexList({0, 1, 2, 3, 4, 7});
    lay({"R B Y", "R B Y", "R B Y"});
    bool sawAnchor = false;
    // Each round clears column 0 top to bottom and lets the refill complete it. Any anchor found
    // must be in row 2, the top cell.
    for (int round = 0; round < 20; ++round) {
        move({{0, 0}, {1, 0}, {2, 0}});
        ASSERT_GT(stepUntilAtRest(), 0);
        for (const auto& anchor : board->getSuperZezuOfClass(zel::DotKind::Anchor)) {
            EXPECT_EQ(anchor->row(), 2) << "an anchor came below the top cell of its column";
            sawAnchor = true;
        }
        for (const auto& anchor : board->getSuperZezuOfClass(zel::DotKind::Anchor)) {
            // Anchors in column 0 are swapped for a code-0 dot, so the next round clears plain
            // dots.
            if (anchor->col() == 0) board->replaceDot(anchor, zel::Dot::dotViaIndex(0));
        }
    }
    // At least one anchor has to appear in the 20 rounds, or the row check above tested nothing.
    EXPECT_TRUE(sawAnchor);
}

// ---- counting -----------------------------------------------------------------------------------

TEST_F(MovePipelineTest, ADotRestartedMidFallIsCountedOnce) {
    lay({"R B", "Y B", "G P"});
    const DotPtr falling = dotAt(1, 0);
    delegate->events.clear();
    move({{0, 0}, {0, 1}});
    const int counted = board->moveParams().numberOfZezuAnimating();
    ASSERT_GT(counted, 0);
    harness.step(3);
    // Restarting the fall of a dot already counted leaves the animating count unchanged, and the
    // move still ends with exactly one done.
    board->animateDotToIdealProperties(falling);
    EXPECT_EQ(board->moveParams().numberOfZezuAnimating(), counted);
    ASSERT_GT(stepUntilAtRest(), 0);
    settle();
    EXPECT_EQ(delegate->count("done"), 1);
}

TEST_F(MovePipelineTest, AResetZeroesTheCountAndDropsPendingSteps) {
    lay({"R B", "Y B", "G P"});
    board->animateOnOverAndRemoveZezu({dotAt(0, 0)});
    move({{2, 0}, {2, 1}});
    // The reset cuts both the pending flash removal and the move: the count drops to 0, and no
    // queued step fires later, so settle adds no event and touches are on.
    board->reset();
    EXPECT_EQ(board->moveParams().numberOfZezuAnimating(), 0);
    delegate->events.clear();
    settle();
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_TRUE(board->touchesEnabled());
}

// ---- one end per move, whatever asks for it ------------------------------------------------------

TEST_F(MovePipelineTest, ClearingTheLastZezuStillFallingEndsTheMoveOnce) {
    makeBoard(2);  // a fixed board: nothing refills, so nothing moves after the removal
    board->initializeGridWithLayout(layoutTopFirst({"Y G", "R R"}), 7);
    ASSERT_GT(board->moveParams().numberOfZezuAnimating(), 0) << "the starting zezu are still falling";
    std::vector<DotPtr> all(board->zezu());
    delegate->events.clear();
    // Every zezu is cleared while the starting zezu are still falling, so nothing is left to land.
    // The move still ends with one done and with touches back on.
    board->madeAMoveInGameBoardWithZezu(all);
    settle();
    EXPECT_EQ(delegate->count("done"), 1);
    EXPECT_TRUE(board->touchesEnabled());
}

TEST_F(MovePipelineTest, WhenNothingFallsTheEndOfLevelStepStillRuns) {
    makeBoard(2);
    lay({"Y G", "R R"});
    // The end-of-level flag is set with no bombs left. Although no fall runs, the end-of-level
    // step still clears the flag, and one done follows.
    board->setIsAnimatingForEOG(true);
    board->setNumberOfEOGBombs(0);
    delegate->events.clear();
    move({{1, 0}, {1, 1}});
    settle();
    EXPECT_FALSE(board->isAnimatingForEOG());
    EXPECT_EQ(delegate->count("done"), 1);
}

TEST_F(MovePipelineTest, TheBoardTakesNoChainUntilItsStartingZezuHaveLanded) {
    makeBoard();
    board->initializeGridWithLayout(layoutTopFirst({"R B", "R B", "Y G"}), 7);
    EXPECT_FALSE(board->touchesEnabled());
    // While the starting zezu fall, touches are off, so drags neither start a move nor remove a
    // dot. Once they land, the same drag makes one move.
    drag({{0, 0}, {0, 1}});
    drag({{2, 0}, {1, 0}});
    EXPECT_EQ(delegate->count("move"), 0);
    EXPECT_EQ(board->zezu().size(), 6u);
    ASSERT_GT(stepUntilAtRest(), 0);
    drag({{2, 0}, {1, 0}});
    EXPECT_EQ(delegate->count("move"), 1);
}

// Checks, as it hears rest, that the board has let go of everything.
class RestCheckingDelegate : public PipelineDelegate {
public:
    // Weak: once the board is gone, lock fails and no entry is recorded.
    std::weak_ptr<zel::KivoGameBoardGrid> grid;
    // One entry for each done heard while the board exists.
    std::vector<std::size_t> piecesHeldAtRest;

    // At each done, records how many pieces the board still holds, counting zezu, tiles, columns
    // and tile columns. Tile columns count 0 when there are none.
    void gameBoardDoneAnimating() override {
        PipelineDelegate::gameBoardDoneAnimating();
        if (const auto g = grid.lock()) {
            std::size_t held = g->zezu().size() + g->tiles().size() + g->columns().size() +
                               (g->boardTileColumns() ? g->boardTileColumns()->size() : 0);
            piecesHeldAtRest.push_back(held);
        }
    }
};

TEST_F(MovePipelineTest, AResetReportsRestOnlyOnceEveryListIsEmpty) {
    auto checking = std::make_shared<RestCheckingDelegate>();
    // The delegate is swapped before makeBoard, so the new board reports to the checking one.
    delegate = checking;
    makeBoard();
    checking->grid = board;
    lay({"R B", "Y B"}, {"8 1", "8 8"});
    // Entries from the layout are dropped, so only the reset's report is compared.
    checking->piecesHeldAtRest.clear();
    board->reset();
    // The reset reports done exactly once, and by then the board holds no pieces at all.
    EXPECT_EQ(checking->piecesHeldAtRest, (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace zeltest
