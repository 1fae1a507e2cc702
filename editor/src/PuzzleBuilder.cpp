// The level editor scene: building the level's board, the bars and the side menu, the grid resize,
// the side menu's applied edits and leaving for play. Painting and touches: PuzzleBuilderPainting.cpp.
#include "editor/PuzzleBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "editor/KPBuilderButton.h"
#include "editor/PuzzleBuilderPalette.h"
#include "editor/PuzzleBuilderPaletteHUD.h"
#include "fw/Button.h"
#include "fw/Sprite.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/KivoGameDirector.h"
#include "game/SideButtonForHUD.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePack.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoStarScore.h"
#include "platform/Log.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPTransitionHelper.h"

namespace zel {

// The level is set before the scene is entered. onEnter builds the board from puzzle_, so a level
// set here replaces the blank canvas that onEnter would otherwise make.
std::shared_ptr<PuzzleBuilder> PuzzleBuilder::sceneWithCurrentPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto editor = scene();
    editor->setPuzzle(std::move(puzzle));
    return editor;
}

std::shared_ptr<PuzzleBuilder> PuzzleBuilder::scene() {
    auto editor = std::make_shared<PuzzleBuilder>();
    editor->init();
    return editor;
}

// This works only on an editor owned by a shared_ptr, which scene() ensures. Every button handler
// captures this weak pointer rather than the editor itself.
std::weak_ptr<PuzzleBuilder> PuzzleBuilder::weakSelf() {
    return std::static_pointer_cast<PuzzleBuilder>(shared_from_this());
}

// Only the empty board container and the spacing are set up here. Everything that depends on the
// level waits for onEnter, because the level may be set after init.
void PuzzleBuilder::init() {
    KPBaseScene::init();
    isMenuShowing_ = false;
    setUserInteractionEnabled(true);
    // gridSpacing_ is the distance between cell centres that cellCentre uses, doubled on iPad.
    gridSpacing_ = KPDeviceHelper::isiPad() ? kGridSpacing * 2.0f : kGridSpacing;
    setContentSize({KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()});
    gameBoard_ = fw::Sprite::create();
    addChild(gameBoard_, 0);
    gameBoard_->setPosition(0.0f, 0.0f);
}

void PuzzleBuilder::onEnter() {
    KPBaseScene::onEnter();
    if (isBuilt_) return;  // entered again (a scene pushed over it went away): keep every edit
    isBuilt_ = true;
    // A dot swatch is active from the start, so a touch on the board paints even before any swatch
    // has been picked.
    activeDotSwatch_ = Dot::dotViaIndex(piececodes::kPurple);
    if (!puzzle_) makeBlankCanvas();
    // A level with dots but no tiles gets plain tiles matching the length of each dot row.
    if (!puzzle_->tileLayout()) makeEmptyTileLayout();
    if (!pack_) {
        const auto& packs = KivoPuzzlePackFactory::sharedFactory().getPacks();
        // With no pack set, the last pack of the factory is used; if the factory has no packs,
        // pack_ stays null.
        if (!packs.empty()) pack_ = packs.back();
    }
    // This must come first: the palette and both board builds read layouts that
    // completeLevelForEditing makes whole and resets.
    completeLevelForEditing();
    palette_ = PuzzleBuilderPalette::paletteWithPuzzle(*puzzle_);
    initializePuzzleBoardTiles();
    initializePuzzleZezu();
    // initializeHUD comes last because the side menu is built from palette_.
    initializeHUD();
}

// ---- the level and the board ----------------------------------------------------------------------

void PuzzleBuilder::makeBlankCanvas() {
    // The blank level is a 4 x 4 grid with five spawn codes, stars at 50, 100 and 150, one goal of
    // 25, and a limiter of 30 in moves mode.
    auto blank = std::make_shared<KivoPuzzle>();
    blank->setPuzzleIndex(0);
    // Its index minus one, as every numbered level has; the blank level stands before level 1.
    blank->setIndexPrerequisitesForUnlock({-1});
    blank->setPuzzleType(kMoves);
    blank->setDotIndexList({0, 1, 2, 3, 4});
    Layout dots;
    // Each of the four rows holds a single code, four cells wide, running from 4 in the first row
    // down to 1 in the last.
    for (int code : {4, 3, 2, 1}) dots.push_back(LayoutRow(4, LayoutCell(code)));
    const auto dotLayout = makeLayout(std::move(dots));
    blank->setInitialDotLayout(dotLayout);
    blank->setDotLayout(dotLayout);
    const auto tileLayout = makeLayout(Layout(4, LayoutRow(4, LayoutCell(kPlainTile))));
    blank->setInitialTileLayout(tileLayout);
    blank->setTileLayout(tileLayout);
    blank->setStars(KivoStarScore::starsWithValue1(50, 100, 150));
    blank->setGoalsList({KivoPuzzleGoal::goalWithType(kGoalPurple, 25)});
    blank->setLimiterAmount(30);
    puzzle_ = std::move(blank);
}

// If the dot layout is missing, the tile layout comes out empty. completeLevelForEditing then
// falls back to a kBlankGridCount square.
void PuzzleBuilder::makeEmptyTileLayout() {
    Layout tiles;
    if (const auto& dots = puzzle_->dotLayout()) {
        for (const auto& row : *dots) tiles.push_back(LayoutRow(row.size(), LayoutCell(kPlainTile)));
    }
    const auto layout = makeLayout(std::move(tiles));
    puzzle_->setTileLayout(layout);
    puzzle_->setInitialTileLayout(layout);
}

// Starts from a rows x columns grid of filler and copies the cells of layout only where both have
// them; cells outside the size are dropped. For example, rows [a,b] and [c] with rows 2, columns 3
// and filler F give [a,b,F] and [c,F,F]. A null layout gives the filler grid alone.
Layout PuzzleBuilder::completedLayout(const LayoutRef& layout, std::size_t rows, std::size_t columns, int filler) {
    Layout completed(rows, LayoutRow(columns, LayoutCell(filler)));
    if (!layout) return completed;
    for (std::size_t r = 0; r < rows && r < layout->size(); ++r) {
        const LayoutRow& row = (*layout)[r];
        for (std::size_t c = 0; c < columns && c < row.size(); ++c) completed[r][c] = row[c];
    }
    return completed;
}

namespace {

std::size_t widestRow(const LayoutRef& layout) {
    std::size_t widest = 0;
    if (layout) {
        for (const auto& row : *layout) widest = std::max(widest, row.size());
    }
    return widest;
}

std::size_t rowsOf(const LayoutRef& layout) { return layout ? layout->size() : 0; }

// The row count is compared first, and rows is nonzero whenever this is called. A null layout
// therefore fails that test before it is dereferenced.
bool isWhole(const LayoutRef& layout, std::size_t rows, std::size_t columns) {
    return rowsOf(layout) == rows && std::all_of(layout->begin(), layout->end(),
                                                  [columns](const LayoutRow& row) { return row.size() == columns; });
}

}  // namespace

void PuzzleBuilder::completeLevelForEditing() {
    // The reset makes the initial layouts current: a level that lacks them keeps its current ones.
    if (!puzzle_->initialDotLayout()) puzzle_->setInitialDotLayout(puzzle_->dotLayout());
    if (!puzzle_->initialTileLayout()) puzzle_->setInitialTileLayout(puzzle_->tileLayout());
    if (!puzzle_->stars()) {
        puzzle_->setStars(KivoStarScore::starsWithValue1(0, 0, 0));
        puzzle_->autoCalculateStarFirstStarValue();
        plat::logInfo("editor: level {} had no star thresholds; they follow from its goals and limiter",
                      puzzle_->puzzleIndex());
    }
    puzzle_->resetPuzzle();
    const LayoutRef dots = puzzle_->dotLayout();
    const LayoutRef tiles = puzzle_->tileLayout();
    // The grid takes the larger row count and the widest row across both layouts. For example,
    // dots with 3 rows and widest row 5, and tiles with 4 rows and widest row 4, give 4 x 5.
    std::size_t rows = std::max(rowsOf(dots), rowsOf(tiles));
    std::size_t columns = std::max(widestRow(dots), widestRow(tiles));
    // When both layouts are empty or missing, the grid is a kBlankGridCount square.
    if (rows == 0 || columns == 0) rows = columns = kBlankGridCount;
    // A padded layout is set as both current and initial, so the next reset keeps its full shape.
    // Dots are padded with kNoDot and tiles with plain tiles.
    if (!isWhole(dots, rows, columns)) {
        const auto whole = makeLayout(completedLayout(dots, rows, columns, kNoDot));
        puzzle_->setDotLayout(whole);
        puzzle_->setInitialDotLayout(whole);
        plat::logInfo("editor: level {}: dot layout completed to {} x {} with empty cells", puzzle_->puzzleIndex(), rows,
                      columns);
    }
    if (!isWhole(tiles, rows, columns)) {
        const auto whole = makeLayout(completedLayout(tiles, rows, columns, kPlainTile));
        puzzle_->setTileLayout(whole);
        puzzle_->setInitialTileLayout(whole);
        plat::logInfo("editor: level {}: tile layout completed to {} x {} with plain tiles", puzzle_->puzzleIndex(),
                      rows, columns);
    }
}

int PuzzleBuilder::rowCount(const KivoPuzzle& puzzle, bool tiles) {
    const auto& layout = tiles ? puzzle.tileLayout() : puzzle.dotLayout();
    return layout ? static_cast<int>(layout->size()) : 0;
}

// The width is read from the first row only. This holds while editing because
// completeLevelForEditing makes every row the same length.
int PuzzleBuilder::columnCount(const KivoPuzzle& puzzle, bool tiles) {
    const auto& layout = tiles ? puzzle.tileLayout() : puzzle.dotLayout();
    return layout && !layout->empty() ? static_cast<int>(layout->front().size()) : 0;
}

// The lists are cleared but their nodes are not taken off the board, so a rebuild must call
// removeAllBoardTiles first. Cells are visited column by column with rows ascending, so each
// column list ends up ordered by row.
void PuzzleBuilder::initializePuzzleBoardTiles() {
    boardTiles_.clear();
    boardTileColumns_.clear();
    const int columns = columnCount(*puzzle_, true);
    const int rows = rowCount(*puzzle_, true);
    if (columns < 1) return;
    boardTileColumns_.resize(static_cast<size_t>(columns));
    const auto layout = puzzle_->tileLayout();
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const auto& row = (*layout)[static_cast<size_t>(r)];
            // A row shorter than the grid shows a plain tile in the missing cell.
            const int code = static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)].intValue() : kPlainTile;
            addTile(KivoBoardTile::tileViaIndex(code), c, r);
        }
    }
}

// Works the same way as the tile build, for dots. A missing cell shows a random dot.
void PuzzleBuilder::initializePuzzleZezu() {
    zezu_.clear();
    dotColumns_.clear();
    const int columns = columnCount(*puzzle_, false);
    const int rows = rowCount(*puzzle_, false);
    if (columns < 1) return;
    dotColumns_.resize(static_cast<size_t>(columns));
    const auto layout = puzzle_->dotLayout();
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const auto& row = (*layout)[static_cast<size_t>(r)];
            const int code = static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)].intValue() : kRandomDot;
            auto dot = Dot::dotViaIndex(code);
            if (!dot) {
                // A code the dot factory does not make: shown as a random dot, the layout left as it is.
                plat::logError("editor: no dot for code {} at column {}, row {}; shown as a random dot", code, c, r);
                dot = Dot::dotViaIndex(kRandomDot);
            }
            addDot(dot, c, r);
        }
    }
}

// A linear search over the flat list; it returns null when no tile has that cell.
KivoBoardTilePtr PuzzleBuilder::getTileAtCol(int column, int row) const {
    for (const auto& tile : boardTiles_) {
        if (tile->col() == column && tile->row() == row) return tile;
    }
    return nullptr;
}

DotPtr PuzzleBuilder::getDotAtCol(int column, int row) const {
    for (const auto& dot : zezu_) {
        if (dot->col() == column && dot->row() == row) return dot;
    }
    return nullptr;
}

// Centres the grid on the screen. For example, a width of 320, 4 columns and a spacing of 40 put
// column 0 at x 100 and column 3 at x 220. Rows are placed the same way on y.
fw::Vec2 PuzzleBuilder::cellCentre(int column, int row, int columns, int rows) const {
    const fw::Size screen = contentSize();
    return {screen.width / 2.0f + gridSpacing_ * (static_cast<float>(column) + 0.5f - static_cast<float>(columns) / 2.0f),
            screen.height / 2.0f + gridSpacing_ * (static_cast<float>(row) + 0.5f - static_cast<float>(rows) / 2.0f)};
}

// The grid size is read from the current layout of the same kind. A layout must therefore have its
// final size before its nodes are placed.
void PuzzleBuilder::placeNode(fw::Node& node, int column, int row, bool tiles, int z) {
    node.setPosition(cellCentre(column, row, columnCount(*puzzle_, tiles), rowCount(*puzzle_, tiles)));
    gameBoard_->addChild(node.shared_from_this(), z);
}

template <class Piece>
static void insertInColumn(std::vector<std::vector<Piece>>& columns, const Piece& piece, int column, int row) {
    // A negative column is ignored. A column past the end grows the list of columns.
    if (column < 0) return;
    if (static_cast<size_t>(column) >= columns.size()) columns.resize(static_cast<size_t>(column) + 1);
    auto& list = columns[static_cast<size_t>(column)];
    // The row is clamped to the list's length. Rows added in ascending order are appended, and a
    // row past the end is appended too.
    const auto at = std::min(static_cast<size_t>(std::max(row, 0)), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), piece);
}

// Only the node and the lists change here; updating the layout is left to the caller.
void PuzzleBuilder::addTile(const KivoBoardTilePtr& tile, int column, int row) {
    placeNode(*tile, column, row, true, kZTile);
    tile->setCol(column);
    tile->setRow(row);
    insertInColumn(boardTileColumns_, tile, column, row);
    boardTiles_.push_back(tile);
}

void PuzzleBuilder::addDot(const DotPtr& dot, int column, int row) {
    placeNode(*dot, column, row, false, kZDot);
    dot->setCol(column);
    dot->setRow(row);
    insertInColumn(dotColumns_, dot, column, row);
    zezu_.push_back(dot);
}

// Takes the nodes off the board but leaves zezu_ as it is. initializePuzzleZezu clears the lists
// afterwards.
void PuzzleBuilder::removeAllZezu() {
    for (const auto& dot : zezu_) dot->removeFromParent(true);
}

void PuzzleBuilder::removeAllBoardTiles() {
    for (const auto& tile : boardTiles_) tile->removeFromParent(true);
}

// ---- the side menu's edits ----------------------------------------------------------------------

void PuzzleBuilder::changeGridLayoutToNumberOfRows(int rows, int columns) {
    // The old size is read from the dot layout; the tile layout has the same size while editing.
    const auto oldDots = puzzle_->dotLayout();
    const auto oldTiles = puzzle_->tileLayout();
    const int oldRows = rowCount(*puzzle_, false);
    const int oldColumns = columnCount(*puzzle_, false);
    // A cell of the old grid, read only where the layout has it (both are whole while editing).
    const auto oldCell = [](const LayoutRef& layout, int i, int j) -> std::optional<LayoutCell> {
        if (!layout || static_cast<size_t>(i) >= layout->size()) return std::nullopt;
        const LayoutRow& row = (*layout)[static_cast<size_t>(i)];
        if (static_cast<size_t>(j) >= row.size()) return std::nullopt;
        return row[static_cast<size_t>(j)];
    };
    Layout tiles;
    Layout dots;
    for (int i = 0; i < rows; ++i) {
        LayoutRow tileRow;
        LayoutRow dotRow;
        for (int j = 0; j < columns; ++j) {
            // Cells inside both the old and the new grid keep their codes. New cells get a plain
            // tile and a random dot. For example, 4 x 4 to 5 x 3 keeps columns 0 to 2 of rows 0 to
            // 3 and fills row 4 fresh.
            const bool kept = i < oldRows && j < oldColumns;
            const auto tile = kept ? oldCell(oldTiles, i, j) : std::nullopt;
            const auto dot = kept ? oldCell(oldDots, i, j) : std::nullopt;
            tileRow.push_back(tile.value_or(LayoutCell(kPlainTile)));
            dotRow.push_back(dot.value_or(LayoutCell(kRandomDot)));
        }
        tiles.push_back(std::move(tileRow));
        dots.push_back(std::move(dotRow));
    }
    const auto tileLayout = makeLayout(std::move(tiles));
    puzzle_->setTileLayout(tileLayout);
    puzzle_->setInitialTileLayout(tileLayout);
    const auto dotLayout = makeLayout(std::move(dots));
    puzzle_->setDotLayout(dotLayout);
    puzzle_->setInitialDotLayout(dotLayout);
    // The layouts are set before the rebuild because placeNode sizes the grid from them. The old
    // nodes come off before the lists are cleared.
    removeAllBoardTiles();
    removeAllZezu();
    initializePuzzleBoardTiles();
    initializePuzzleZezu();
}

// The limiter is set as both the initial and the current amount. The top bar is then rebuilt so it
// shows the new values.
void PuzzleBuilder::changeStarScores() {
    puzzle_->setStars(KivoStarScore::starsWithValue1(sideMenu_->modifiedStarAmmount1(), sideMenu_->modifiedStarAmmount2(),
                                                     sideMenu_->modifiedStarAmmount3()));
    puzzle_->setInitialLimiterAmount(sideMenu_->modifiedLimiterAmount());
    puzzle_->setLimiterAmount(sideMenu_->modifiedLimiterAmount());
    puzzle_->setPuzzleType(sideMenu_->modifiedModeType());
    // The old bar leaves the scene before a new one is made, so only one top bar is ever a child.
    if (topHUD_) {
        topHUD_->removeFromParent(true);
        topHUD_.reset();
    }
    initializeTopHUD();
}

void PuzzleBuilder::changeGoalsList() {
    // The same goal objects as the menu's working list, so later edits of a goal show in the level.
    puzzle_->setGoalsList(sideMenu_->modifiedGoalsList());
    if (topHUD_) {
        topHUD_->removeFromParent(true);
        topHUD_.reset();
    }
    initializeTopHUD();
}

// The level is checked first, then all of the factory's packs. The result is null only when both
// pass.
std::optional<std::string> PuzzleBuilder::problemWithSaving() const {
    if (const auto problem = KivoPuzzleCheck::problemWithPuzzle(*puzzle_)) return *problem;
    return KivoPuzzleCheck::problemWithPacks(KivoPuzzlePackFactory::sharedFactory().getPacks());
}

// When there is a problem, it is logged and shown in the menu, and nothing is stored. When there
// is none, the shown message is cleared first.
void PuzzleBuilder::saveAndPlay() {
    if (const auto problem = problemWithSaving()) {
        plat::logError("editor: level {} not saved: {}", puzzle_->puzzleIndex(), *problem);
        sideMenu_->showSaveProblem("Not saved: " + *problem);
        return;
    }
    sideMenu_->showSaveProblem("");
    // Every pack of the factory is written, not only the one holding this level.
    KivoPuzzlePackFactory::sharedFactory().storePacksToDisk();
    playPuzzle();
}

// If the gameplay scene comes back null, the editor stays on screen.
void PuzzleBuilder::playPuzzle() {
    // The level was checked before it was saved; the gameplay scene asks once more and logs a refusal.
    if (auto game = KivoGameDirector::initWithPuzzle(puzzle_, false)) exitToAndReplaceScene(std::move(game));
}

// ---- bars and menu ------------------------------------------------------------------------------

void PuzzleBuilder::initializeTopHUD() {
    topHUD_ = HUDTopBar::HUDwithTopGoalBarWithPuzzle(puzzle_);
    if (const auto& menuButton = topHUD_->menuButton()) {
        // The menu button toggles the side menu. Its handler holds the editor weakly, as the side
        // menu's handlers do.
        menuButton->bgButton()->setTarget([weak = weakSelf()](fw::Button&) {
            if (auto editor = weak.lock()) editor->onTopBarMenuClicked();
        });
    }
    addChild(topHUD_, kZBars);
    topHUD_->transitionOnScreenWithDelay(0.0f);
}

// The side menu needs palette_ and puzzle_, so it is built after both. Its buttons are wired only
// once it exists.
void PuzzleBuilder::initializeHUD() {
    initializeTopHUD();
    bottomHUD_ = HUDBottomBar::HUDwithBottomStarBarWithPuzzle(puzzle_);
    addChild(bottomHUD_, kZBars);
    bottomHUD_->transitionOnScreenWithDelay(0.0f);
    sideMenu_ = PuzzleBuilderPaletteHUD::HUDwithMenuPalette(palette_, puzzle_);
    addChild(sideMenu_, kZBars);
    connectSideMenuButtons();
}

void PuzzleBuilder::connectSideMenuButtons() {
    // The handlers hold the editor weakly: the menu is the editor's child and must not keep it alive.
    const auto weak = weakSelf();
    sideMenu_->playPuzzleButton()->setOnPressEvent([weak] {
        if (auto editor = weak.lock()) editor->saveAndPlay();
    });
    sideMenu_->saveGridButton()->setOnPressEvent([weak] {
        auto editor = weak.lock();
        if (!editor) return;
        // Each save button first slides the menu off, then applies the edit using the menu's
        // values.
        editor->transitionOffMenu();
        editor->changeGridLayoutToNumberOfRows(editor->sideMenu_->modifiedRowCount(),
                                               editor->sideMenu_->modifiedColCount());
    });
    sideMenu_->saveStarsButton()->setOnPressEvent([weak] {
        auto editor = weak.lock();
        if (!editor) return;
        editor->transitionOffMenu();
        editor->changeStarScores();
    });
    sideMenu_->saveGoalsButton()->setOnPressEvent([weak] {
        auto editor = weak.lock();
        if (!editor) return;
        editor->transitionOffMenu();
        editor->changeGoalsList();
    });
}

void PuzzleBuilder::transitionOnMenu() {
    isMenuShowing_ = true;
    const float menuButtonWidth = topHUD_ && topHUD_->menuButton() ? topHUD_->menuButton()->contentSize().width : 0.0f;
    // The shift is negative and leaves only the menu button's width of the board and bars on
    // screen. For example, a screen width of 1024 and a button width of 64 give -960.
    const float shift = std::trunc(menuButtonWidth - contentSize().width);
    KPTransitionHelper::transitionNodeToXPosition(*sideMenu_, sideMenu_->activePosition().x);
    if (topHUD_) KPTransitionHelper::transitionNodeToXPosition(*topHUD_, topHUD_->activePosition().x + shift);
    KPTransitionHelper::transitionNodeToXPosition(*gameBoard_, shift);
    if (bottomHUD_) KPTransitionHelper::transitionNodeToXPosition(*bottomHUD_, bottomHUD_->activePosition().x + shift);
}

// Returns the board to x 0 and both bars to their active x. The menu goes back to its inactive x.
void PuzzleBuilder::transitionOffMenu() {
    isMenuShowing_ = false;
    KPTransitionHelper::transitionNodeToXPosition(*sideMenu_, sideMenu_->inactivePosition().x);
    if (topHUD_) KPTransitionHelper::transitionNodeToXPosition(*topHUD_, topHUD_->activePosition().x);
    KPTransitionHelper::transitionNodeToXPosition(*gameBoard_, 0.0f);
    if (bottomHUD_) KPTransitionHelper::transitionNodeToXPosition(*bottomHUD_, bottomHUD_->activePosition().x);
}

void PuzzleBuilder::onTopBarMenuClicked() {
    if (isMenuShowing_) {
        transitionOffMenu();
    } else {
        // Unpaired portals become plain tiles before the menu opens.
        checkForIllegalLayout();
        transitionOnMenu();
    }
}

}  // namespace zel
