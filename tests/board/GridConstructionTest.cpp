// Building a board from layouts: starting zezu and their fall, tiles, column heights, anchor
// columns, bottom rows, portal chains, and the layouts a board refuses.
#include <algorithm>

#include "GridTestSupport.h"
#include "board/KivoGapTile.h"
#include "board/KivoPortalTile.h"
#include "model/KivoPuzzle.h"
#include "platform/Log.h"

namespace zeltest {
namespace {

using zel::DotKind;
using zel::TileKind;

// Six dots (three rows of two) start one row above the top row, at row 3. Their delays are
// idealRow × 0.01, so row 0 starts at 0 and row 2 at 0.02. After settling, the top-left "R" rests
// on its cell centre, truncated plus 0.5. The board reports "done" once, and the salt it was given
// is kept.
TEST_F(GridTest, StartingZezuFallInFromAboveBottomRowFirst) {
    makeBoard();
    ASSERT_TRUE(board->initializeGridWithLayout(layoutTopFirst({"R B", "G Y", "P R"}), 11));
    ASSERT_EQ(board->zezu().size(), 6u);
    for (const auto& dot : board->zezu()) {
        EXPECT_EQ(dot->row(), 3) << "one above the top row until it lands";
        EXPECT_DOUBLE_EQ(dot->delay(), dot->idealRow() * 0.01);
        EXPECT_GT(dot->positionY(), board->contentSize().height);
        EXPECT_FLOAT_EQ(dot->positionX(), board->positionOfCell(0, dot->idealCol()).x);
    }
    EXPECT_EQ(board->moveParams().numberOfZezuAnimating(), 6);
    settle();
    EXPECT_EQ(board->moveParams().numberOfZezuAnimating(), 0);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"done"});
    const zel::DotPtr topLeft = dotAt(2, 0);
    ASSERT_TRUE(topLeft);
    EXPECT_EQ(topLeft->colorIndex(), 2);
    const fw::Vec2 cell = board->positionOfCell(2, 0);
    EXPECT_NEAR(topLeft->positionX(), std::trunc(cell.x) + 0.5f, 0.01f);
    EXPECT_NEAR(topLeft->positionY(), std::trunc(cell.y) + 0.5f, 0.01f);
    EXPECT_EQ(board->initialSalt(), 11);
}

// Cells sit 39 points apart on a grid centred in the 320 × 480 content. For four columns, cell
// (0,0) has x = 160 − 78 + 19.5 = 101.5. For two rows, y = 240 − 39 + 19.5 = 220.5. Rows grow
// upward.
TEST_F(GridTest, CellsAreCentredAtTheGridPitch) {
    makeBoard();
    lay({"R R R R", "R R R R"});
    const fw::Vec2 a = board->positionOfCell(0, 0);
    const fw::Vec2 b = board->positionOfCell(1, 3);
    EXPECT_FLOAT_EQ(a.x, 160.0f - 2 * 39.0f + 19.5f);
    EXPECT_FLOAT_EQ(a.y, 240.0f - 39.0f + 19.5f);
    EXPECT_FLOAT_EQ(b.x - a.x, 3 * 39.0f);
    EXPECT_FLOAT_EQ(b.y - a.y, 39.0f);
}

// Top-first strings put "R . B" at row 1 and "G Y ." at row 0. So column 1 holds only Y and column
// 2 only B.
TEST_F(GridTest, ColumnListsHoldEveryDotOnce) {
    lay({"R . B", "G Y ."});
    ASSERT_EQ(board->columns().size(), 3u);
    EXPECT_EQ(board->columns()[0].size(), 2u);
    EXPECT_EQ(board->columns()[1].size(), 1u);
    EXPECT_EQ(board->columns()[2].size(), 1u);
    EXPECT_FALSE(dotAt(1, 1)) << "-1 leaves the cell empty";
    EXPECT_FALSE(dotAt(0, 2));
}

// The fixture's dotAt looks by current row, and nothing has settled yet, so every dot still sits
// at row 3. This local lookup goes by target row instead.
TEST_F(GridTest, LayoutCodesMakeTheirPiecesAndBlanksAreCounted) {
    makeBoard();
    ASSERT_TRUE(board->initializeGridWithLayout(layoutTopFirst({"W W ?", "X F 32"}), 7));
    const auto dotAt = [this](int row, int col) { return board->getDotViaIdealRow(row, col); };
    EXPECT_EQ(dotAt(1, 0)->kind(), DotKind::Blank);
    EXPECT_EQ(dotAt(0, 0)->kind(), DotKind::Bomb);
    EXPECT_EQ(dotAt(0, 1)->kind(), DotKind::Fire);
    EXPECT_EQ(dotAt(0, 2)->kind(), DotKind::Dynamite);
    const zel::DotPtr random = dotAt(1, 2);
    ASSERT_TRUE(random);
    // "?" is a random draw and must land on one of the plain colours 0 to 4.
    EXPECT_LE(random->colorIndex(), 4) << "8 draws from the spawn list";
    EXPECT_EQ(random->classIndex(), random->colorIndex());
    // Both "W" cells are blanks, so the blank count reaches at least 2.
    EXPECT_GE(board->numberOfBlankZezu(), 2);
}

// Without a tile layout there are no tile columns. Every column is full height, admits anchors and
// bottoms out at row 0.
TEST_F(GridTest, NoTileLayoutMeansFullColumnsThatAdmitAnchorsAndSinkAtRowZero) {
    lay({"R R R", "R R R", "R R R", "R R R"});
    EXPECT_FALSE(board->boardTileColumns().has_value());
    EXPECT_EQ(board->columnHeights(), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(board->columnsForAnchors(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(board->bottomRowIndexes(), (std::vector<int>{0, 0, 0}));
}

TEST_F(GridTest, TilesTakeTheirCellsAndGetNoDot) {
    // Top-first, so the gap (7) is at row 2, ice (1) at row 1 column 0, and block (9) at row 1
    // column 2. The other six cells are plain (8).
    lay({"R R R", "R R R", "R R R"}, {"8 7 8", "1 8 9", "8 8 8"});
    ASSERT_TRUE(board->boardTileColumns().has_value());
    EXPECT_EQ(board->boardTileColumns()->size(), 3u);
    EXPECT_EQ(board->tiles().size(), 3u) << "plain cells are not in the tile list";
    EXPECT_EQ(board->getTileViaRow(2, 1)->kind(), TileKind::Gap);
    EXPECT_EQ(board->getTileViaRow(1, 0)->kind(), TileKind::Ice);
    EXPECT_EQ(board->getTileViaRow(1, 2)->kind(), TileKind::Block);
    // The per-column view keeps plain cells as Plain tiles even though the tile list leaves them
    // out.
    EXPECT_EQ((*board->boardTileColumns())[1][0]->kind(), TileKind::Plain);
    EXPECT_FALSE(dotAt(2, 1)) << "gap";
    EXPECT_FALSE(dotAt(1, 2)) << "block";
    EXPECT_TRUE(dotAt(1, 0)) << "ice holds a dot";
    // Nine cells less the gap and the block leave seven dots; ice still holds its dot.
    EXPECT_EQ(board->zezu().size(), 7u);
    EXPECT_EQ(board->getTileViaRow(2, 1)->position(), board->positionOfCell(2, 1));
}

// The last tile string is row 0, so the block (9) in column 0 is at row 2 and the ramp (15) in
// column 1 is at row 1.
TEST_F(GridTest, ColumnHeightsCountFromTheHighestBlockAndSkipJumpableAndRampCells) {
    // Column 0: block at row 2 of 6, a gap above it -> 3 - 1. Column 1: a gap and a ramp -> 4.
    // Column 2: plain -> 6.
    lay({"R R R", "R R R", "R . R", "R R R", "R . R", "R R R"},
        {"8 8 8", "8 8 8", "7 7 8", "9 8 8", "8 15 8", "8 8 8"});
    EXPECT_EQ(board->columnHeights(), (std::vector<int>{2, 4, 6}));
}

TEST_F(GridTest, AnchorColumnsNeedOpenTopCellsAndNoPortalExit) {
    // Column 0 blocked on top, column 1 an exit on top, column 2 an entrance on top, column 3
    // gaps on both top rows, column 4 plain.
    lay({"R R R R R", "R R R R R", "R R R R R"},
        {"9 40 30 7 8", "8 8 8 7 8", "8 8 8 8 8"});
    // 1 marks a column that admits anchors: only the entrance-topped column 2 and the plain column
    // 4.
    EXPECT_EQ(board->columnsForAnchors(), (std::vector<int>{0, 0, 1, 0, 1}));
}

TEST_F(GridTest, BottomRowsByTheTilesOfEachColumn) {
    // Columns: gap at row 0 -> 1; entrance at row 0 -> -1; ramp at row 1 over a gap -> 0; all gaps -> -1;
    // ice at row 0 -> 0; exit at row 0 under plain cells -> 1.
    lay({"R R R . R R", "R R R . R R", "R R R . R R"},
        {"8 8 8 7 8 8", "8 8 16 7 8 8", "7 30 7 7 1 40"});
    // The dot layout leaves column 3 empty to match its all-gap tiles.
    EXPECT_EQ(board->bottomRowIndexes(), (std::vector<int>{1, -1, 0, -1, 0, 1}));
}

TEST_F(GridTest, PortalChainsNumberTheirVirtualColumn) {
    // Exit 40 (col 2, row 3) leads from entrance 30 (col 1, row 0); exit 41 (col 1, row 3) stands
    // above that entrance and leads from entrance 31 (col 0, row 1): one chain 40, 30, 41, 31.
    lay({"R R R", "R R R", "R R R", "R R R"}, {"8 41 40", "8 8 8", "31 8 8", "8 30 8"});
    auto portal = [&](int row, int col) { return std::static_pointer_cast<zel::KivoPortalTile>(board->getTileViaRow(row, col)); };
    // Numbers run up the virtual column. Exit 40 keeps its row, 3. Entrance 30 follows at 4. Exit
    // 41 stands three rows above 30, giving 4 + 3 = 7, and entrance 31 follows at 8.
    EXPECT_EQ(portal(3, 2)->chainRowIndex(), 3);
    EXPECT_EQ(portal(0, 1)->chainRowIndex(), 4);
    EXPECT_EQ(portal(3, 1)->chainRowIndex(), 7);
    EXPECT_EQ(portal(1, 0)->chainRowIndex(), 8);
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{3, 2}, {0, 1}, {3, 1}, {1, 0}}) {
        EXPECT_EQ(portal(row, col)->chainNumber(), 1);
    }
    EXPECT_EQ(board->portalsChainsArray().size(), 1u);
}

// The entrance 30 at row 1 sits lower than its exit at row 3. Even so, it ends up numbered from
// that exit, as 3 + 1 = 4, in chain 1.
TEST_F(GridTest, AnEntranceSeenBeforeItsExitIsNumberedOnTheSecondRun) {
    lay({"R R", "R R", "R R", "R R"}, {"40 8", "8 8", "8 30", "8 8"});
    auto portal = [&](int row, int col) { return std::static_pointer_cast<zel::KivoPortalTile>(board->getTileViaRow(row, col)); };
    EXPECT_EQ(portal(3, 0)->chainRowIndex(), 3);
    EXPECT_EQ(portal(1, 1)->chainRowIndex(), 4);
    EXPECT_EQ(portal(1, 1)->chainNumber(), 1);
}

TEST_F(GridTest, GapsGetShadowsFromTheGapsAroundThem) {
    lay({"R R R", "R . .", "R R R"}, {"8 8 8", "8 7 7", "8 8 8"});
    const auto gap = std::static_pointer_cast<zel::KivoGapTile>(board->getTileViaRow(1, 1));
    // Column 0 of row 1 is solid, so the gap there shows a left shadow.
    EXPECT_TRUE(gap->left()) << "a solid cell on the left";
    EXPECT_FALSE(gap->right()) << "the other gap";
}

// Rows and columns are set first because a tile layout that does not match the board size is
// refused.
TEST_F(GridTest, AllRandomFillSkipsJumpableAndBlockingCells) {
    makeBoard();
    board->setNumberOfRows(3);
    board->setNumberOfColumns(3);
    // Top-first: gap 7 at (2,1), block 9 at (1,0) and 25 at (1,2).
    ASSERT_TRUE(board->initializeBoardTilesWithLayout(layoutTopFirst({"8 7 8", "9 8 25", "8 8 8"})));
    ASSERT_TRUE(board->initializeGridWithZezuOfWidth(3, 3, 42));
    settle();
    // Nine cells less the gap, the block and the 25 leave six random dots.
    EXPECT_EQ(board->zezu().size(), 6u);
    EXPECT_FALSE(dotAt(2, 1));
    EXPECT_FALSE(dotAt(1, 0));
    EXPECT_FALSE(dotAt(1, 2));
    for (const auto& dot : board->zezu()) EXPECT_LE(dot->colorIndex(), 4);
}

TEST_F(GridTest, ResetEmptiesTheBoardAndReportsRest) {
    lay({"R R", "R R"}, {"1 8", "8 8"});
    // Events from laying the board are cleared so that only reset's own report is counted.
    delegate->events.clear();
    board->reset();
    EXPECT_TRUE(board->zezu().empty());
    EXPECT_TRUE(board->tiles().empty());
    EXPECT_FALSE(board->boardTileColumns().has_value());
    EXPECT_TRUE(board->touchesEnabled());
    EXPECT_EQ(delegate->events, std::vector<std::string>{"done"});
}

TEST_F(GridTest, BuildsFromALevel) {
    zel::KivoPuzzle puzzle;
    puzzle.setPuzzleType(zel::kTimed);
    puzzle.setDotIndexList({1, 2});
    puzzle.setDotLayout(zel::makeLayout(layoutTopFirst({"? ? ?", "? ? ?"})));
    // Only one cell, the gap at row 0 column 1, is not plain. So six "?" cells yield five dots.
    puzzle.setTileLayout(zel::makeLayout(layoutTopFirst({"8 8 8", "8 7 8"})));
    makeBoard();
    ASSERT_TRUE(board->initializeWithPuzzle(puzzle));
    settle();
    EXPECT_EQ(board->puzzleType(), zel::kTimed);
    EXPECT_EQ(board->dotIndexList(), (std::vector<int>{1, 2}));
    EXPECT_EQ(board->zezu().size(), 5u);
    // Every dot comes from the puzzle's spawn list {1, 2}.
    for (const auto& dot : board->zezu()) EXPECT_TRUE(dot->colorIndex() == 1 || dot->colorIndex() == 2);
}

// ---- layouts a board refuses ----------------------------------------------------------------------

struct BadLayoutCase {
    // Label passed to SCOPED_TRACE, so a failure names its case.
    const char* name;
    zel::Layout dots;
    // nullopt means no tile layout. It reaches problemWithLayouts as nullptr and leaves the
    // puzzle's tile layout unset.
    std::optional<zel::Layout> tiles;
};

TEST_F(GridTest, RaggedEmptyOversizedOrMismatchedLayoutsAreRefusedBeforeAnythingIsLaid) {
    // Nine rows or nine columns are enough to be refused as oversized.
    const zel::Layout nineRows(9, zel::LayoutRow(3, zel::LayoutCell(1)));
    const zel::Layout nineColumns(3, zel::LayoutRow(9, zel::LayoutCell(1)));
    const std::vector<BadLayoutCase> cases = {
        {"empty", {}, std::nullopt},
        {"empty row", {zel::LayoutRow{}}, std::nullopt},
        {"ragged", {{1, 2, 3}, {1, 2}}, std::nullopt},
        {"ragged tail", {{1, 2}, {1, 2}, {1, 2, 3}}, std::nullopt},
        {"nine rows", nineRows, std::nullopt},
        {"nine columns", nineColumns, std::nullopt},
        {"tiles of another height", {{1, 2}, {1, 2}}, zel::Layout{{8, 8}}},
        {"tiles of another width", {{1, 2}, {1, 2}}, zel::Layout{{8, 8, 8}, {8, 8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The static check finds a problem in each case, without needing a grid.
        EXPECT_TRUE(zel::KivoGameBoardGrid::problemWithLayouts(c.dots, c.tiles ? &*c.tiles : nullptr).has_value());
        zel::KivoPuzzle puzzle;
        puzzle.setDotLayout(zel::makeLayout(c.dots));
        if (c.tiles) puzzle.setTileLayout(zel::makeLayout(*c.tiles));
        auto grid = zel::KivoGameBoardGrid::create();
        plat::LogCapture log;
        // The same layouts given through a puzzle are refused, logged, and leave no dots or tiles.
        EXPECT_FALSE(grid->initializeWithPuzzle(puzzle));
        EXPECT_TRUE(log.contains("refused"));
        EXPECT_TRUE(grid->zezu().empty());
        EXPECT_TRUE(grid->tiles().empty());
        // Only the cases without tiles apply here, since initializeGridWithLayout takes no tile
        // layout.
        if (!c.tiles) {
            EXPECT_FALSE(grid->initializeGridWithLayout(c.dots, 1)) << "the board checks for itself too";
        }
    }
    // A well-formed 2 × 2 layout without tiles passes the check.
    EXPECT_FALSE(zel::KivoGameBoardGrid::problemWithLayouts({{1, 2}, {3, 4}}, nullptr).has_value());
}

// A level reaches the board from built-in content, the editor's archive or a saved interrupted level;
// whatever its source, a fault is refused with its reason logged before anything is laid, never met
// later as an endless random draw or a missing piece.
TEST_F(GridTest, LevelsWithFaultsAreRefusedBeforeAnythingIsLaid) {
    struct Case {
        const char* name;
        std::vector<int> spawn;
        zel::Layout dots;
        zel::Layout tiles;
        // Text that must appear in the log line for this case.
        const char* reason;
    };
    const zel::Layout plainDots = layoutTopFirst({"? ? ?", "? ? ?"});
    const zel::Layout plainTiles = layoutTopFirst({"8 8 8", "8 8 8"});
    zel::Layout damagedDots = plainDots;
    // The layout is indexed by row with row 0 at the bottom, so [1][2] is the top-right cell.
    damagedDots[1][2] = zel::LayoutCell::text("abc");
    zel::Layout damagedTiles = plainTiles;
    damagedTiles[0][1] = zel::LayoutCell::text("7x");
    zel::Layout unknownDot = plainDots;
    // Code 5 is a number that makes no dot, unlike the unreadable text cases.
    unknownDot[0][0] = zel::LayoutCell(5);
    const std::vector<Case> cases = {
        {"spawn list of anchors only", {7}, plainDots, plainTiles, "the spawn list holds no colour 0 to 4"},
        {"spawn list of blank and anchor", {6, 7}, plainDots, plainTiles, "the spawn list holds no colour 0 to 4"},
        {"spawn code that makes no dot", {1, 5}, plainDots, plainTiles, "the spawn list holds 5, which makes no dot"},
        {"empty code in the spawn list", {2, -1}, plainDots, plainTiles, "the spawn list holds -1"},
        {"unknown dot code", {1, 2}, unknownDot, plainTiles, "unknown dot code \"5\" at row 0, column 0"},
        {"damaged dot cell", {1, 2}, damagedDots, plainTiles, "unknown dot code \"abc\" at row 1, column 2"},
        {"damaged tile cell", {1, 2}, plainDots, damagedTiles, "damaged tile cell \"7x\" at row 0, column 1"},
        {"ragged dot layout", {1, 2}, {{8, 8, 8}, {8, 8}}, {{8, 8, 8}, {8, 8}}, "ragged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zel::KivoPuzzle puzzle;
        puzzle.setDotIndexList(c.spawn);
        puzzle.setDotLayout(zel::makeLayout(c.dots));
        puzzle.setTileLayout(zel::makeLayout(c.tiles));
        auto grid = zel::KivoGameBoardGrid::create();
        plat::LogCapture log;
        EXPECT_FALSE(grid->initializeWithPuzzle(puzzle));
        EXPECT_TRUE(log.contains("refused")) << "the fault is logged";
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_TRUE(grid->zezu().empty());
        EXPECT_TRUE(grid->tiles().empty());
    }
}

// Laid directly rather than through a puzzle, bad codes do not refuse the board. Each bad cell
// stays empty and a log line names the code.
TEST_F(GridTest, UnknownOrDamagedDotCodesLeaveTheirCellsEmptyWithALogLine) {
    makeBoard();
    zel::Layout dots = layoutTopFirst({"R 5 R", "R 99 R"});
    // Index 0 is the bottom row, so "2" is at (0,0) and "abc" at (1,0).
    dots[0][0] = zel::LayoutCell::text("2");
    dots[1][0] = zel::LayoutCell::text("abc");
    plat::LogCapture log;
    ASSERT_TRUE(board->initializeGridWithLayout(dots, 3));
    settle();
    // Of the six cells, 5, 99 and "abc" make nothing. That leaves the two "R" cells and the text
    // "2": three dots.
    EXPECT_EQ(board->zezu().size(), 3u);
    EXPECT_EQ(dotAt(0, 0)->colorIndex(), 2) << "decimal text reads as its number";
    EXPECT_FALSE(dotAt(1, 0));
    EXPECT_FALSE(dotAt(0, 1));
    EXPECT_FALSE(dotAt(1, 1));
    EXPECT_TRUE(log.contains("dot code 5"));
    EXPECT_TRUE(log.contains("dot code 99"));
    EXPECT_TRUE(log.contains("damaged dot cell \"abc\""));
}

TEST_F(GridTest, TileLayoutMustMatchTheBoardSize) {
    makeBoard();
    // The board is 2 × 2, so a 3-column tile layout must be refused.
    board->setNumberOfRows(2);
    board->setNumberOfColumns(2);
    plat::LogCapture log;
    EXPECT_FALSE(board->initializeBoardTilesWithLayout(layoutTopFirst({"8 8 8", "8 8 8"})));
    EXPECT_FALSE(board->boardTileColumns().has_value());
    EXPECT_TRUE(log.contains("tile layout refused"));
}

}  // namespace
}  // namespace zeltest
