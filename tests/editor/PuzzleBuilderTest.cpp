// The level editor scene: the blank level, the grid's place on screen, the paint rules of a cell,
// layouts replaced (never changed) by a paint, portals in pairs and the clearing of unpaired ones,
// the spawn switch, the grid resize, the applied stars, swatch opacities, the menu slide, painting
// by dragging a finger, and "Save & Play Puzzle".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/KivoPortalTile.h"
#include "editor/PuzzleBuilder.h"
#include "editor/PuzzleBuilderPaletteHUD.h"
#include "fw/Director.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/KivoGameDirector.h"
#include "game/SideButtonForHUD.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePackFactory.h"
#include "EditorMenuTestSupport.h"

namespace zel {
namespace {

// A level of the given rows from the bottom: each row "tile:dot" pairs.
struct CellCodes {
    int tile;
    int dot;
};
// Builds a level on zeltest::editedLevel() whose rows count from the bottom: rows[0] becomes
// layout row 0, so every layout is indexed [row][column]. Each CellCodes splits into the dot list
// and the tile list at the same place.
std::shared_ptr<KivoPuzzle> levelWithRows(const std::vector<std::vector<CellCodes>>& rows) {
    auto puzzle = zeltest::editedLevel();
    Layout dots;
    Layout tiles;
    for (const auto& row : rows) {
        LayoutRow dotRow;
        LayoutRow tileRow;
        for (const auto& cell : row) {
            dotRow.push_back(LayoutCell(cell.dot));
            tileRow.push_back(LayoutCell(cell.tile));
        }
        dots.push_back(dotRow);
        tiles.push_back(tileRow);
    }
    // As the registry's levels are built: one list as both the initial and the current layout.
    const auto dotLayout = makeLayout(dots);
    puzzle->setDotLayout(dotLayout);
    puzzle->setInitialDotLayout(dotLayout);
    const auto tileLayout = makeLayout(tiles);
    puzzle->setTileLayout(tileLayout);
    puzzle->setInitialTileLayout(tileLayout);
    return puzzle;
}

// Every cell gets tile 8 and the given dot code. The outer vector is the rows and the inner one
// the columns, so plainLevel(3, 2) gives 2 rows of 3 cells, all {8, 2}.
std::shared_ptr<KivoPuzzle> plainLevel(int columns, int rows, int dot = 2) {
    return levelWithRows(std::vector<std::vector<CellCodes>>(static_cast<size_t>(rows),
                                                             std::vector<CellCodes>(static_cast<size_t>(columns), {8, dot})));
}

// Runs on the phone device class by default; PuzzleBuilderOnIPadTest passes Pad through the same
// constructor.
class PuzzleBuilderTest : public zeltest::UiFixture {
protected:
    explicit PuzzleBuilderTest(plat::DeviceClass device = plat::DeviceClass::Phone) : UiFixture(device) {}

    // The board sprite sheets are loaded after the fixture's own setup and before any test opens
    // the editor.
    void SetUp() override {
        UiFixture::SetUp();
        loadBoardSpriteSheets();
    }

    // Lets every slide end.
    void settle() { harness->advance(1.6); }

    // A null puzzle opens PuzzleBuilder::scene(), the editor's own blank level; otherwise the
    // editor edits the given level. Each call replaces the editor field, and the single step lays
    // out the scene before a test reads its nodes.
    std::shared_ptr<PuzzleBuilder> open(std::shared_ptr<KivoPuzzle> puzzle) {
        editor = puzzle ? PuzzleBuilder::sceneWithCurrentPuzzle(std::move(puzzle)) : PuzzleBuilder::scene();
        editor->setPack(std::make_shared<KivoPuzzlePack>());  // the registry is not asked unless a test needs it
        harness->runScene(editor);
        harness->step();
        return editor;
    }

    // tileCode and dotCode read the board's nodes. dotCell and tileCell read the layout lists,
    // which are indexed [row][column], the reverse of their (column, row) arguments.
    int tileCode(int column, int row) const { return editor->getTileAtCol(column, row)->classIndex(); }
    int dotCode(int column, int row) const { return editor->getDotAtCol(column, row)->classIndex(); }
    const LayoutCell& dotCell(int column, int row) const {
        return (*editor->puzzle()->dotLayout())[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    const LayoutCell& tileCell(int column, int row) const {
        return (*editor->puzzle()->tileLayout())[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }

    // Chooses the dot swatch for the code, then paints the node at the cell.
    void paintDot(int code, int column, int row) {
        editor->setActiveDotSwatchWithDot(Dot::dotViaIndex(code));
        editor->paintReplaceDot(editor->getDotAtCol(column, row));
    }
    // Chooses the tile swatch for the code, then paints the tile node at the cell.
    void paintTile(int code, int column, int row) {
        editor->setActiveTileSwatchWithTile(KivoBoardTile::tileViaIndex(code));
        editor->paintReplaceBoardTile(editor->getTileAtCol(column, row));
    }
    // Paints with whatever tile swatch is active, so the editor's own choice of the next swatch is
    // used, as in the portal test.
    void paintWithActiveTile(int column, int row) { editor->paintReplaceBoardTile(editor->getTileAtCol(column, row)); }

    // Every cell has exactly one dot and one tile node, in the column lists at [column][row], and
    // the nodes' codes are the layouts' cells.
    void expectBoardMatchesLayouts() {
        // The grid size is taken from the dot layout: rows from its outer size, columns from its
        // first row. The layout must therefore have at least one row.
        const auto& dots = *editor->puzzle()->dotLayout();
        const int rows = static_cast<int>(dots.size());
        const int columns = static_cast<int>(dots.front().size());
        // The counts alone already show that no old node is left over after a paint or a resize.
        ASSERT_EQ(editor->zezu().size(), static_cast<size_t>(rows * columns));
        ASSERT_EQ(editor->boardTiles().size(), static_cast<size_t>(rows * columns));
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                const auto& dot = editor->dotColumns()[static_cast<size_t>(c)][static_cast<size_t>(r)];
                const auto& tile = editor->boardTileColumns()[static_cast<size_t>(c)][static_cast<size_t>(r)];
                EXPECT_EQ(dot, editor->getDotAtCol(c, r));
                EXPECT_EQ(tile, editor->getTileAtCol(c, r));
                EXPECT_EQ(dot->classIndex(), dotCell(c, r).intValue()) << c << "," << r;
                EXPECT_EQ(tile->classIndex(), tileCell(c, r).intValue()) << c << "," << r;
                // Every dot node must hang on the game board, not on some other node.
                EXPECT_EQ(dot->parent(), editor->gameBoard().get());
            }
        }
    }

    // Searches the palette's spawn grid by class index. When no swatch has the code, it records a
    // non-fatal failure and returns nullptr.
    DotPtr spawnSwatch(int code) const {
        for (const auto& row : editor->palette()->spawnPalette()) {
            for (const auto& swatch : row) {
                if (swatch->classIndex() == code) return swatch;
            }
        }
        ADD_FAILURE() << "no spawn swatch " << code;
        return nullptr;
    }

    // The scene from the last call to open(), or the one a save test opens itself.
    std::shared_ptr<PuzzleBuilder> editor;
};

TEST_F(PuzzleBuilderTest, WithoutALevelItEditsABlankLevelOfItsOwn) {
    open(nullptr);
    const auto& blank = *editor->puzzle();
    EXPECT_EQ(blank.puzzleIndex(), 0);
    EXPECT_EQ(blank.indexPrerequisitesForUnlock(), std::vector<int>{-1});
    EXPECT_EQ(blank.puzzleType(), kMoves);
    EXPECT_EQ(blank.dotIndexList(), (std::vector<int>{0, 1, 2, 3, 4}));
    // rowsFromBottom[r] is the dot code in all four cells of row r, so the bottom row holds 4 and
    // the top row holds 1.
    const std::vector<int> rowsFromBottom = {4, 3, 2, 1};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(dotCell(c, r), LayoutCell(rowsFromBottom[static_cast<size_t>(r)]));
            EXPECT_EQ(tileCell(c, r), LayoutCell(8));
        }
    }
    EXPECT_EQ(blank.stars()->starValue1(), 50);
    EXPECT_EQ(blank.stars()->starValue3(), 150);
    ASSERT_EQ(blank.goalsList().size(), 1u);
    EXPECT_EQ(blank.goalsList()[0]->goalType(), kGoalPurple);
    EXPECT_EQ(blank.goalsList()[0]->targetAmount(), 25);
    EXPECT_EQ(blank.limiterAmount(), 30) << "the reset on entering keeps the limiter";
    expectBoardMatchesLayouts();
    EXPECT_EQ(editor->activeDotSwatch()->classIndex(), 0) << "purple is the swatch on entering";
    EXPECT_FALSE(editor->activeTileSwatch());
}

// The columns are 39 points apart, and the middle of the four x values is (140.5 + 179.5) / 2 =
// 160. The middle of the y values is (220.5 + 259.5) / 2 = 240.
TEST_F(PuzzleBuilderTest, TheGridIsCentredOnThePhoneScreen) {
    open(nullptr);
    const std::vector<float> xs = {101.5f, 140.5f, 179.5f, 218.5f};
    const std::vector<float> ys = {181.5f, 220.5f, 259.5f, 298.5f};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_FLOAT_EQ(editor->getDotAtCol(c, r)->position().x, xs[static_cast<size_t>(c)]);
            EXPECT_FLOAT_EQ(editor->getTileAtCol(c, r)->position().y, ys[static_cast<size_t>(r)]);
        }
    }
}

TEST_F(PuzzleBuilderTest, ALevelWithoutTilesGetsPlainTilesAndItsInitialLayoutsBecomeTheCurrentOnes) {
    auto level = plainLevel(3, 2);
    // With both tile lists null, the editor has to make the plain tiles itself; tileCell(2, 1)
    // checks that one of them is 8.
    level->setTileLayout(nullptr);
    level->setInitialTileLayout(nullptr);
    // The current dot list is set to an all-1 list that differs from the initial one, so the test
    // can see that the editor makes current and initial one list again.
    const auto played = makeLayout({LayoutRow{1, 1, 1}, LayoutRow{1, 1, 1}});
    level->setDotLayout(played);
    open(level);
    EXPECT_EQ(editor->puzzle()->dotLayout(), editor->puzzle()->initialDotLayout());
    EXPECT_EQ(editor->puzzle()->tileLayout(), editor->puzzle()->initialTileLayout());
    EXPECT_EQ(tileCell(2, 1), LayoutCell(8));
    expectBoardMatchesLayouts();
}

// What one paint leaves in the middle cell of a 3 x 3 board.
struct PaintCase {
    const char* what;
    CellCodes before;
    // True paints the swatch with paintDot, false paints it with paintTile.
    bool dotSwatch;  // else a tile swatch
    // The swatch's code; with a dot swatch, -1 paints no dot.
    int swatch;
    CellCodes after;
};

// In these cases a dot painted on a gap (7) or a block (9) turns the tile to 8. Erasing on plain
// or ice leaves dot -1, while erasing on a gap or a ramp (15) leaves tile 8 and dot 8. Gap, block,
// ramp (16) and 25 tiles set the dot to -1. Ice and plain keep a dot and give an empty cell dot 8.
TEST_F(PuzzleBuilderTest, OnePaintLeavesTheCellThatTheRulesName) {
    const std::vector<PaintCase> cases = {
        {"zezu on plain", {8, 3}, true, 2, {8, 2}},
        {"zezu on ice", {1, 3}, true, 2, {1, 2}},
        {"zezu on a portal", {30, 3}, true, 4, {30, 4}},
        {"zezu on a gap", {7, -1}, true, 2, {8, 2}},
        {"zezu on a block", {9, -1}, true, 0, {8, 0}},
        {"no dot on plain", {8, 3}, true, -1, {8, -1}},
        {"no dot on ice", {1, 3}, true, -1, {1, -1}},
        {"no dot on a gap", {7, -1}, true, -1, {8, 8}},
        {"no dot on a ramp", {15, -1}, true, -1, {8, 8}},
        {"ice on an empty cell", {8, -1}, false, 1, {1, 8}},
        {"plain on an empty ice cell", {1, -1}, false, 8, {8, 8}},
        {"ice keeps a dot", {8, 3}, false, 1, {1, 3}},
        {"plain keeps a dot", {1, 4}, false, 8, {8, 4}},
        {"gap", {8, 3}, false, 7, {7, -1}},
        {"block", {1, 3}, false, 9, {9, -1}},
        {"ramp", {8, 3}, false, 16, {16, -1}},
        {"one-sided block", {8, 3}, false, 25, {25, -1}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case starts from a fresh 3 x 3 board of {8, 2}, and only the middle cell [1][1]
        // takes the case's codes.
        std::vector<std::vector<CellCodes>> rows(3, std::vector<CellCodes>(3, {8, 2}));
        rows[1][1] = each.before;
        // A new editor per case keeps an earlier case's paint or swatch from leaking into the next
        // one.
        open(levelWithRows(rows));
        if (each.dotSwatch) {
            paintDot(each.swatch, 1, 1);
        } else {
            paintTile(each.swatch, 1, 1);
        }
        EXPECT_EQ(tileCode(1, 1), each.after.tile);
        EXPECT_EQ(dotCode(1, 1), each.after.dot);
        expectBoardMatchesLayouts();
        // Cell (0, 1) is the middle cell's left neighbour; it shows that a paint touches one cell
        // only.
        EXPECT_EQ(dotCode(0, 1), 2) << "a neighbour is left alone";
    }
}

TEST_F(PuzzleBuilderTest, APaintStoresOneNewListAsCurrentAndInitialLayoutAndLeavesOldListsAlone) {
    open(plainLevel(3, 3));
    // The list is kept from before the paint, so the test can show the paint makes a new list
    // rather than changing this one.
    const LayoutRef before = editor->puzzle()->dotLayout();
    paintDot(4, 2, 0);
    const auto& level = *editor->puzzle();
    EXPECT_NE(level.dotLayout(), before);
    EXPECT_EQ(level.dotLayout(), level.initialDotLayout());
    EXPECT_EQ((*before)[0][2], LayoutCell(2)) << "a list handed out before is unchanged";
    // LayoutCell equality tells a text cell from a number cell, so the painted "4" differs from an
    // untouched 4.
    EXPECT_EQ(dotCell(2, 0), LayoutCell::text("4")) << "a painted cell holds its code as text";
    EXPECT_EQ(dotCell(1, 0), LayoutCell(2)) << "its neighbours keep their numbers";

    const LayoutRef tilesBefore = level.tileLayout();
    paintTile(7, 1, 1);
    EXPECT_EQ(level.tileLayout(), level.initialTileLayout());
    EXPECT_EQ((*tilesBefore)[1][1], LayoutCell(8));
    EXPECT_EQ(tileCell(1, 1), LayoutCell::text("7"));
    // Painting a gap tile also writes the dot list: the cell's dot becomes the text "-1".
    EXPECT_EQ(dotCell(1, 1), LayoutCell::text("-1"));

    // resetPuzzle goes back to the initial layouts. Because each paint stores its list as the
    // initial one too, the painted "4" survives the reset.
    editor->puzzle()->resetPuzzle();
    EXPECT_EQ(dotCell(2, 0), LayoutCell::text("4")) << "a reset brings back the edited board";
}

// On a board with no portals the next portal tile is 30. Painting an entrance makes its exit, 40,
// the active swatch, and once 30 is paired the next free entrance is 31.
TEST_F(PuzzleBuilderTest, PortalsAreLaidInPairsFromTheLowestFreeEntrance) {
    open(plainLevel(4, 4));
    editor->setActiveTileSwatchWithTile(editor->getNextPortalTile());
    EXPECT_EQ(editor->activeTileSwatch()->classIndex(), 30);
    paintWithActiveTile(0, 0);
    EXPECT_EQ(tileCode(0, 0), 30);
    EXPECT_EQ(editor->activeTileSwatch()->classIndex(), 40) << "the entrance's exit is next";
    paintWithActiveTile(3, 3);
    EXPECT_EQ(tileCode(3, 3), 40);
    EXPECT_EQ(editor->activeTileSwatch()->classIndex(), 31) << "30 is taken";
    EXPECT_EQ(dotCode(3, 3), 2) << "a portal keeps its dot";
}

TEST_F(PuzzleBuilderTest, WithAllTenEntrancesOnTheBoardTheNextEntranceIs30) {
    std::vector<std::vector<CellCodes>> rows(2, std::vector<CellCodes>(5, {8, 2}));
    // k from 0 to 9 puts codes 39 down to 30 at row k / 5 and column k % 5; for example, k = 7
    // puts 32 at row 1, column 2. With all ten entrances placed, the next entrance comes back to
    // 30.
    for (int k = 0; k < 10; ++k) rows[static_cast<size_t>(k / 5)][static_cast<size_t>(k % 5)] = {39 - k, 2};
    open(levelWithRows(rows));
    EXPECT_EQ(editor->getNextPortalTile()->classIndex(), 30);
}

TEST_F(PuzzleBuilderTest, OpeningTheMenuClearsUnpairedPortalsOnly) {
    // Row 0: entrance 31 alone, exit 42 alone; row 1: two entrances 30 share one exit 40.
    open(levelWithRows({{{31, 2}, {42, 3}, {8, 2}}, {{30, 2}, {30, 2}, {40, 4}}}));
    // Lone entrance 31 and lone exit 42 have no pair. Exit 40 is paired although two entrances 30
    // share it.
    EXPECT_FALSE(editor->havePairForPortal(*editor->getTileAtCol(0, 0)));
    EXPECT_FALSE(editor->havePairForPortal(*editor->getTileAtCol(1, 0)));
    EXPECT_TRUE(editor->havePairForPortal(*editor->getTileAtCol(2, 1)));
    // The unpaired portals are cleared on this opening of the menu; the asserts then check that
    // both lone tiles became 8 and the shared pair stayed.
    editor->onTopBarMenuClicked();
    EXPECT_TRUE(editor->isMenuShowing());
    EXPECT_EQ(tileCode(0, 0), 8);
    EXPECT_EQ(tileCode(1, 0), 8);
    EXPECT_EQ(dotCode(1, 0), 3) << "the cell keeps its dot";
    EXPECT_EQ(tileCode(0, 1), 30);
    EXPECT_EQ(tileCode(1, 1), 30);
    EXPECT_EQ(tileCode(2, 1), 40);
    expectBoardMatchesLayouts();
}

TEST_F(PuzzleBuilderTest, AnUnpairedPortalLeftWhileTheMenuIsOpenStaysUntilTheNextOpening) {
    open(levelWithRows({{{30, 2}, {40, 2}, {8, 2}}}));
    editor->onTopBarMenuClicked();
    editor->changeGridLayoutToNumberOfRows(1, 1);  // drops the exit
    EXPECT_EQ(tileCode(0, 0), 30);
    editor->onTopBarMenuClicked();  // closes
    // Closing the menu does not clear; only the next opening turns the lone entrance into tile 8.
    EXPECT_EQ(tileCode(0, 0), 30);
    editor->onTopBarMenuClicked();  // opens again
    EXPECT_EQ(tileCode(0, 0), 8);
}

// Removing 1, 2 and 3 leaves {0, 4}, and removing 4 from there is refused. Turning 1 back on
// appends it, which gives {0, 4, 1} rather than a sorted list.
TEST_F(PuzzleBuilderTest, SpawnCodesSwitchOffDownToTwoAndComeBackAtTheEnd) {
    auto level = plainLevel(2, 2);
    level->setDotIndexList({0, 1, 2, 3, 4});
    open(level);
    for (int code : {1, 2, 3}) editor->changeSpawnZezuWithDot(*spawnSwatch(code));
    EXPECT_EQ(editor->puzzle()->dotIndexList(), (std::vector<int>{0, 4}));
    EXPECT_FALSE(PuzzleBuilderPalette::isSpawnSwatchOn(*spawnSwatch(2)));
    // A spawn swatch that is off shows the palette's off opacity, and one turned back on returns
    // to 1.
    EXPECT_FLOAT_EQ(spawnSwatch(2)->circle()->opacity(), PuzzleBuilderPalette::kSpawnOffOpacity);
    editor->changeSpawnZezuWithDot(*spawnSwatch(4));
    EXPECT_EQ(editor->puzzle()->dotIndexList(), (std::vector<int>{0, 4})) << "the last two cannot both go";
    EXPECT_TRUE(PuzzleBuilderPalette::isSpawnSwatchOn(*spawnSwatch(4)));
    editor->changeSpawnZezuWithDot(*spawnSwatch(1));
    EXPECT_EQ(editor->puzzle()->dotIndexList(), (std::vector<int>{0, 4, 1}));
    EXPECT_FLOAT_EQ(spawnSwatch(1)->circle()->opacity(), 1.0f);
}

// Starting from three codes, removing any one of them leaves two. Starting from two, removing
// either one leaves the list unchanged.
TEST_F(PuzzleBuilderTest, OfThreeSpawnCodesAnyOneMayGoButNotOfTwo) {
    for (int code : {0, 1, 2}) {
        SCOPED_TRACE(code);
        auto level = plainLevel(2, 2);
        level->setDotIndexList({0, 1, 2});
        open(level);
        editor->changeSpawnZezuWithDot(*spawnSwatch(code));
        EXPECT_EQ(editor->puzzle()->dotIndexList().size(), 2u);
        // Each inner pass opens a new editor on a two-code level and replaces the one from the
        // outer pass.
        for (int other : {0, 1}) {
            auto pair = plainLevel(2, 2);
            pair->setDotIndexList({0, 1});
            open(pair);
            editor->changeSpawnZezuWithDot(*spawnSwatch(other));
            EXPECT_EQ(editor->puzzle()->dotIndexList(), (std::vector<int>{0, 1}));
        }
    }
}

TEST_F(PuzzleBuilderTest, AFingerMovingOverASpawnSwatchSwitchesItAtEveryMove) {
    open(plainLevel(2, 2));
    // The spawn palette is moved to the active position and the menu is opened. Settling lets both
    // slides finish, so the swatch is at its final place before its world point is taken.
    editor->sideMenu()->transitionPaletteToActivePosition(editor->sideMenu()->spawnPalette());
    editor->onTopBarMenuClicked();
    settle();
    const auto swatch = spawnSwatch(2);
    // paintAt takes a world point, so the swatch's position is converted through its parent.
    const fw::Vec2 at = swatch->parent()->convertToWorldSpace(swatch->position());
    editor->paintAt(at);
    EXPECT_FALSE(PuzzleBuilderPalette::isSpawnSwatchOn(*swatch));
    editor->paintAt(at);
    EXPECT_TRUE(PuzzleBuilderPalette::isSpawnSwatchOn(*swatch));
    // The second touch turns 2 back on, and it is appended after 4, which gives {0, 1, 3, 4, 2}.
    EXPECT_EQ(editor->puzzle()->dotIndexList(), (std::vector<int>{0, 1, 3, 4, 2}));
}

// The blank 4 x 4 level with a block at (3, 3) grows to 6 rows and 5 columns. The old cells keep
// their codes and form: the bottom row's 4 and the text "9".
TEST_F(PuzzleBuilderTest, ResizingKeepsTheBottomLeftBlockAndFillsNewCellsWithPlainTilesAndRandomZezu) {
    open(nullptr);
    paintTile(9, 3, 3);
    editor->changeGridLayoutToNumberOfRows(6, 5);
    const auto& level = *editor->puzzle();
    ASSERT_EQ(level.dotLayout()->size(), 6u);
    ASSERT_EQ(level.dotLayout()->front().size(), 5u);
    EXPECT_EQ(level.dotLayout(), level.initialDotLayout());
    EXPECT_EQ(level.tileLayout(), level.initialTileLayout());
    EXPECT_EQ(dotCell(0, 0), LayoutCell(4));
    EXPECT_EQ(tileCell(3, 3), LayoutCell::text("9")) << "cells keep their form";
    for (int c = 0; c < 5; ++c) {
        // Row 5 is a new dot row and row 4 a new tile row; each new cell must hold 8.
        EXPECT_EQ(dotCell(c, 5), LayoutCell(8));
        EXPECT_EQ(tileCell(c, 4), LayoutCell(8));
    }
    for (int r = 0; r < 6; ++r) EXPECT_EQ(dotCell(4, r), LayoutCell(8));
    expectBoardMatchesLayouts();
    // Five columns at 39 points centred on x = 160 put column c at 160 + 39 * (c + 0.5 - 2.5);
    // column 0 is at 160 - 78 = 82.
    EXPECT_FLOAT_EQ(editor->getDotAtCol(0, 0)->position().x, 160.0f + 39.0f * (0.5f - 2.5f)) << "centred anew";

    // Shrinking to 3 x 3 keeps the bottom-left block. Cell (2, 2) still holds the blank level's
    // row-2 dot, 2.
    editor->changeGridLayoutToNumberOfRows(3, 3);
    ASSERT_EQ(level.dotLayout()->size(), 3u);
    ASSERT_EQ(level.dotLayout()->front().size(), 3u);
    EXPECT_EQ(dotCell(2, 2), LayoutCell(2));
    expectBoardMatchesLayouts();
    // The count 18 is twice the 9 cells: one dot node and one tile node for each cell, and nothing
    // from the 6 x 5 grid.
    EXPECT_EQ(editor->gameBoard()->children().size(), 18u) << "the old nodes are gone from the board";
}

// Pressing the save-stars button writes the stars, the limiter (both current and initial) and the
// mode into the level. It replaces the top bar with a new child of the editor and detaches the old
// one. The bottom bar is kept, and the menu closes.
TEST_F(PuzzleBuilderTest, ApplyingStarsRebuildsTheTopBarButNotTheBottomBar) {
    open(plainLevel(3, 3));
    const auto topBefore = editor->topHUD();
    const auto bottomBefore = editor->bottomHUD();
    auto& menu = *editor->sideMenu();
    menu.setModifiedStarAmmount1(11);
    menu.setModifiedStarAmmount2(22);
    menu.setModifiedStarAmmount3(33);
    menu.setModifiedLimiterAmount(44);
    menu.setModifiedModeType(kMoves);
    zeltest::press(menu.saveStarsButton());
    const auto& level = *editor->puzzle();
    EXPECT_EQ(level.stars()->starValue2(), 22);
    EXPECT_EQ(level.limiterAmount(), 44);
    EXPECT_EQ(level.initialLimiterAmount(), 44);
    EXPECT_EQ(level.puzzleType(), kMoves);
    EXPECT_NE(editor->topHUD(), topBefore);
    EXPECT_FALSE(topBefore->parent());
    EXPECT_EQ(editor->topHUD()->parent(), editor.get());
    EXPECT_EQ(editor->bottomHUD(), bottomBefore);
    EXPECT_FALSE(editor->isMenuShowing());
}

// The expected size 3 after one push means the menu's list already held two goals. The level takes
// the very object pushed, not a copy.
TEST_F(PuzzleBuilderTest, ApplyingGoalsGivesTheLevelTheMenusGoalObjects) {
    open(plainLevel(3, 3));
    auto& menu = *editor->sideMenu();
    auto added = KivoPuzzleGoal::goalWithType(kGoalAnchors, 7);
    menu.modifiedGoalsList().push_back(added);
    zeltest::press(menu.saveGoalsButton());
    ASSERT_EQ(editor->puzzle()->goalsList().size(), 3u);
    EXPECT_EQ(editor->puzzle()->goalsList().back(), added);
}

TEST_F(PuzzleBuilderTest, ApplyingTheGridResizesTheBoard) {
    open(plainLevel(3, 3));
    // The row count becomes the layout's outer size (5) and the column count its row width (2).
    editor->sideMenu()->setModifiedRowCount(5);
    editor->sideMenu()->setModifiedColCount(2);
    zeltest::press(editor->sideMenu()->saveGridButton());
    EXPECT_EQ(editor->puzzle()->dotLayout()->size(), 5u);
    EXPECT_EQ(editor->puzzle()->dotLayout()->front().size(), 2u);
}

// The active tile swatch is fully opaque. Choosing another tile swatch dims the old one to
// kLeftTileSwatchOpacity. Choosing a dot swatch dims the active tile swatch to
// kTileSwatchUnderDotOpacity and leaves no active tile swatch.
TEST_F(PuzzleBuilderTest, ALeftTileSwatchIsDimmedByHowItWasLeft) {
    open(plainLevel(2, 2));
    const auto gap = KivoBoardTile::tileViaIndex(7);
    const auto ice = KivoBoardTile::tileViaIndex(1);
    editor->setActiveTileSwatchWithTile(gap);
    EXPECT_FLOAT_EQ(gap->opacity(), 1.0f);
    editor->setActiveTileSwatchWithTile(ice);
    EXPECT_FLOAT_EQ(gap->opacity(), PuzzleBuilder::kLeftTileSwatchOpacity);
    editor->setActiveDotSwatchWithDot(Dot::dotViaIndex(0));
    EXPECT_FLOAT_EQ(ice->opacity(), PuzzleBuilder::kTileSwatchUnderDotOpacity);
    EXPECT_FALSE(editor->activeTileSwatch());
    EXPECT_EQ(editor->activeDotSwatch()->classIndex(), 0);
}

// After the menu slide settles, touching a swatch's world point selects it. Touching the purple
// dot swatch (class index 0) then clears the tile swatch.
TEST_F(PuzzleBuilderTest, TouchingATileSwatchThenThePurpleSwatchPaintsPurple) {
    open(plainLevel(3, 3));
    editor->onTopBarMenuClicked();
    settle();
    const auto& tileSwatch = editor->palette()->tilesPalette()[0][0];
    editor->paintAt(tileSwatch->parent()->convertToWorldSpace(tileSwatch->position()));
    EXPECT_EQ(editor->activeTileSwatch(), tileSwatch);
    DotPtr purple;
    for (const auto& row : editor->palette()->zezuPalette()) {
        for (const auto& swatch : row) {
            if (swatch->classIndex() == 0) purple = swatch;
        }
    }
    ASSERT_TRUE(purple);
    editor->paintAt(purple->parent()->convertToWorldSpace(purple->position()));
    EXPECT_EQ(editor->activeDotSwatch(), purple);
    EXPECT_FALSE(editor->activeTileSwatch());
}

TEST_F(PuzzleBuilderTest, OpeningTheMenuSlidesTheBoardAndBarsLeftByTheScreenLessTheMenuButton) {
    open(plainLevel(3, 3));
    settle();
    const float topX = editor->topHUD()->position().x;
    editor->onTopBarMenuClicked();
    settle();
    // The slide distance is the menu button's width less the 320-point screen width, truncated.
    // For example, a 40-point button gives trunc(-280) = -280: the board moves to x -280 and the
    // top bar moves by the same amount.
    const float shift = std::trunc(editor->topHUD()->menuButton()->contentSize().width - 320.0f);
    EXPECT_FLOAT_EQ(editor->gameBoard()->position().x, shift);
    EXPECT_FLOAT_EQ(editor->topHUD()->position().x, topX + shift);
    EXPECT_FLOAT_EQ(editor->sideMenu()->position().x, editor->sideMenu()->activePosition().x);
    editor->onTopBarMenuClicked();
    settle();
    EXPECT_FLOAT_EQ(editor->gameBoard()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(editor->sideMenu()->position().x, editor->sideMenu()->inactivePosition().x);
}

// The drag runs along row 1 from column 0 to column 3 with dot 3 active. All four cells of row 1
// become 3 and row 0 keeps its 2s.
TEST_F(PuzzleBuilderTest, DraggingAFingerPaintsEveryCellItCrosses) {
    open(plainLevel(4, 4));
    editor->setActiveDotSwatchWithDot(Dot::dotViaIndex(3));
    const fw::Vec2 from = editor->getDotAtCol(0, 1)->position();
    const fw::Vec2 to = editor->getDotAtCol(3, 1)->position();
    harness->drag(from, to, 6);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(dotCode(c, 1), 3) << c;
        EXPECT_EQ(dotCode(c, 0), 2) << c;
    }
    editor->setActiveTileSwatchWithTile(KivoBoardTile::tileViaIndex(7));
    // A single tap with the gap tile active paints one cell; as in the paint rules, the gap takes
    // away the cell's dot.
    harness->tap(editor->getTileAtCol(2, 2)->position());
    EXPECT_EQ(tileCode(2, 2), 7);
    EXPECT_EQ(dotCode(2, 2), -1);
}

class PuzzleBuilderOnIPadTest : public PuzzleBuilderTest {
protected:
    PuzzleBuilderOnIPadTest() : PuzzleBuilderTest(plat::DeviceClass::Pad) {}
};

// On the iPad the cells are 78 points apart. The centres are (345 + 423) / 2 = 384 across and (473
// + 551) / 2 = 512 up.
TEST_F(PuzzleBuilderOnIPadTest, TheGridUsesTheIPadSpacing) {
    open(nullptr);
    const std::vector<float> xs = {267.0f, 345.0f, 423.0f, 501.0f};
    const std::vector<float> ys = {395.0f, 473.0f, 551.0f, 629.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(editor->getDotAtCol(i, 0)->position().x, xs[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(editor->getDotAtCol(0, i)->position().y, ys[static_cast<size_t>(i)]);
    }
}

// With the registry: the save writes every pack and the gameplay scene plays the edited level.
class PuzzleBuilderSaveTest : public PuzzleBuilderTest {
protected:
    // The built-in packs are installed on the first call only: the static local's initialiser runs
    // once, and later calls return the shared factory as it stands.
    static KivoPuzzlePackFactory& registry() {
        static const bool installed = [] {
            installBuiltInPacks();
            return true;
        }();
        (void)installed;
        return KivoPuzzlePackFactory::sharedFactory();
    }
};

// Global index 3 is read back from disk as pack 0, puzzles[2], so global numbering starts at 1
// where the list index starts at 0.
TEST_F(PuzzleBuilderSaveTest, SaveAndPlayWritesThePacksAndPlaysTheEditedLevelObject) {
    const auto level = registry().getPuzzleByGlobalPuzzleIndex(3);
    editor = PuzzleBuilder::sceneWithCurrentPuzzle(level);
    harness->runScene(editor);
    harness->step();
    EXPECT_EQ(editor->pack(), registry().getPacks().back()) << "the registry's last pack";
    paintDot(9, 0, 0);
    // The play button saves the packs, and the 0.5-second advance below lets the gameplay scene
    // take over. It must be playing the very level object that was edited, which still holds dot 9
    // at (0, 0).
    zeltest::press(editor->sideMenu()->playPuzzleButton());
    const auto read = KivoPuzzlePackFactory::retrievePacksFromDisk();
    ASSERT_TRUE(read.has_value());
    const auto saved = (*read)[0]->puzzles()[2];
    EXPECT_EQ((*saved->dotLayout())[0][0].intValue(), 9);
    harness->advance(0.5);
    const auto playing = std::dynamic_pointer_cast<KivoGameDirector>(fw::Director::shared().runningScene());
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->puzzle(), level);
    EXPECT_EQ((*level->dotLayout())[0][0].intValue(), 9);
}

}  // namespace
}  // namespace zel
