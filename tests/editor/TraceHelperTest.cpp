// The board text dump: the cell text of every piece and tile kind, tiles hiding their dots, a board
// without tiles or rows, the order of the lines, and zezu that are still falling.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/TraceHelper.h"
#include "platform/Log.h"
#include "../board/GridTestSupport.h"

namespace zel {
namespace {

// Fixture for the dump tests; the tests below use the board, lay, press, lift, settle and harness
// it inherits, while oneCellBoard builds a separate grid of its own.
class TraceHelperTest : public zeltest::GridTest {
protected:
    // A one-cell board holding the dot and the tile of those codes, as pieces stand at rest.
    std::shared_ptr<KivoGameBoardGrid> oneCellBoard(std::optional<int> dotCode, std::optional<int> tileCode) {
        auto grid = KivoGameBoardGrid::create();
        grid->setNumberOfRows(1);
        grid->setNumberOfColumns(1);
        if (tileCode) {
            // EXPECT_TRUE makes a rejected tile code fail the case instead of quietly testing a
            // board with no tile.
            EXPECT_TRUE(grid->initializeBoardTilesWithLayout(Layout{{*tileCode}}));
        }
        // The grid needs one column here: the dot is pushed into columns()[0], and an empty cell
        // also needs the column to exist.
        grid->columns().resize(1);
        if (dotCode) {
            auto dot = Dot::dotViaIndex(*dotCode);
            dot->setRow(0);
            dot->setCol(0);
            // Row and column are set before the reset, so the dot counts as resting at (0,0) and
            // appears in a dump taken with false; the falling-zezu test shows that such a dump
            // leaves out pieces still on their way.
            dot->resetCurrentProperties();
            grid->columns()[0].push_back(dot);
        }
        return grid;
    }

    // Takes the snapshot with false and returns its only cell; any other shape gives a marker
    // string, so a broken case fails with a readable value instead of indexing out of range.
    static std::string cellText(const KivoGameBoardGrid& grid) {
        const auto rows = TraceHelper::sharedInstance().retrieveBasicSnapShotOfBoard(&grid, false);
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "(no single cell)";
    }
};

// Dots on a plain tile (8) keep their own text, while ice, colour changers, ramps and portals show
// the tile's symbol in place of the dot; every magnet shows as 7, and the shuffle's two digits
// make a four-character cell.
TEST_F(TraceHelperTest, EveryPieceAndTileKindHasItsCellText) {
    struct Case {
        const char* name;
        std::optional<int> dot;
        std::optional<int> tile;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"nothing", std::nullopt, std::nullopt, "[ ]"},
        {"purple", 0, std::nullopt, "[0]"},
        {"yellow", 4, std::nullopt, "[4]"},
        {"blank", 6, std::nullopt, "[6]"},
        {"anchor, colour index 7 too", 7, std::nullopt, "[♦]"},
        {"fire", 9, std::nullopt, "[¥]"},
        {"magnet", 10, std::nullopt, "[7]"},
        {"last magnet", 13, std::nullopt, "[7]"},
        {"shuffle, four characters", 16, std::nullopt, "[16]"},
        {"bomb", 17, std::nullopt, "[17]"},
        {"big red", 22, std::nullopt, "[2]"},
        {"dynamite green", 33, std::nullopt, "[3]"},
        {"plain tile leaves the dot", 1, 8, "[1]"},
        {"plain tile, no dot", std::nullopt, 8, "[ ]"},
        {"ice hides the dot", 1, 1, "[◫]"},
        {"thick ice", std::nullopt, 3, "[◫]"},
        {"gap", std::nullopt, 7, "[⍗]"},
        {"block", std::nullopt, 9, "[▩]"},
        {"colour changer hides the dot", 2, 10, "[⍗]"},
        {"last colour changer", std::nullopt, 14, "[⍗]"},
        {"ramp", 0, 15, "[◫]"},
        {"last ramp", std::nullopt, 18, "[◫]"},
        {"one-sided block", std::nullopt, 25, "[▩]"},
        {"last one-sided block", std::nullopt, 28, "[▩]"},
        {"portal entrance", 3, 30, "[★]"},
        {"portal exit", 3, 40, "[☆]"},
        {"last portal exit", std::nullopt, 49, "[☆]"},
    };
    // SCOPED_TRACE puts the case's name on any failure, because the loop runs every case inside
    // one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellText(*oneCellBoard(c.dot, c.tile)), c.text);
    }
}

// Rows are given top first; R shows its colour index 2 and A shows the anchor symbol, so the top
// line reads "[2][♦]", with cells joined straight together.
TEST_F(TraceHelperTest, LinesRunFromTheTopRowWithoutSeparators) {
    lay({"R A",
         "P S"});
    const auto lines = TraceHelper::sharedInstance().boardLines(board.get(), false);
    EXPECT_EQ(lines, (std::vector<std::string>{"[2][♦]", "[0][16]"}));
    // The snapshot lists rows from the bottom, the reverse of boardLines, so rows[0] holds P and
    // S.
    const auto rows = TraceHelper::sharedInstance().retrieveBasicSnapShotOfBoard(board.get(), false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"[0]", "[16]"})) << "index 0 is the bottom row";
}

// A board built by lay has no tile columns; the dump must still print its dots, shown here with
// true.
TEST_F(TraceHelperTest, BoardWithoutTilesOrRowsAndNoBoard) {
    lay({"B W", "G Y"});
    EXPECT_FALSE(board->boardTileColumns());
    EXPECT_EQ(TraceHelper::sharedInstance().boardLines(board.get(), true),
              (std::vector<std::string>{"[1][6]", "[3][4]"}));

    // A grid that was created but never given rows gives an empty snapshot, just as a null board
    // does.
    const auto empty = KivoGameBoardGrid::create();
    EXPECT_TRUE(TraceHelper::sharedInstance().retrieveBasicSnapShotOfBoard(empty.get(), false).empty());
    EXPECT_TRUE(TraceHelper::sharedInstance().retrieveBasicSnapShotOfBoard(nullptr, true).empty());
    // LogCapture collects the log, so the one line it holds proves that a null board prints the
    // message and no board lines.
    plat::LogCapture log;
    TraceHelper::sharedInstance().printBasicSnapShotOfTheBoardWithMessage("no board", nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << "the message, and no lines";
}

// One step after the board is filled, the new zezu have not yet come down: a dump with false shows
// only the tiles, and one with true puts each zezu in its target cell, where the block (9) stays
// and the ice (1) hides P.
TEST_F(TraceHelperTest, TilesStayPutWhileFallingZezuShowAtTheirTargetCells) {
    makeBoard();
    const Layout dots = zeltest::layoutTopFirst({"R .", "P B"});
    board->setNumberOfRows(2);
    board->setNumberOfColumns(2);
    ASSERT_TRUE(board->initializeBoardTilesWithLayout(zeltest::layoutTopFirst({"8 9", "1 8"})));
    ASSERT_TRUE(board->initializeGridWithLayout(dots, 7));
    harness.step();
    const auto& helper = TraceHelper::sharedInstance();
    EXPECT_EQ(helper.boardLines(board.get(), false), (std::vector<std::string>{"[ ][▩]", "[◫][ ]"}))
        << "the new zezu wait above the board: only the tiles have cells";
    EXPECT_EQ(helper.boardLines(board.get(), true), (std::vector<std::string>{"[2][▩]", "[◫][1]"}));
    // Once everything has settled, the current cells and the target cells are the same, so the two
    // dumps must match.
    settle();
    EXPECT_EQ(helper.boardLines(board.get(), false), helper.boardLines(board.get(), true)) << "at rest";
}

// Pressing the two cells of the top row puts the blank W into a chain with R, and the dump then
// shows W in the chain's colour 2.
TEST_F(TraceHelperTest, BlankInAChainShowsTheChainsColour) {
    lay({"R W", "G Y"});
    press({{1, 0}, {1, 1}});
    EXPECT_EQ(TraceHelper::sharedInstance().boardLines(board.get(), false).front(), "[2][2]");
    // Lifts the press, so the chain started by press does not stay open at the end of the test.
    lift({1, 1});
}

}  // namespace
}  // namespace zel
