#pragma once
// The level editor: a scene that paints one level's board cell by cell with the palette's zezu and
// tiles, resizes its grid, switches its spawn colours and applies the side menu's stars, limiter,
// mode and goals. It edits the level object in place: opened on a registered level, every edit
// holds for the rest of the process and is written with its pack by "Save & Play Puzzle", which
// stores every pack and plays the level at once. Opened without a level it makes a blank level of
// its own, which belongs to no pack.
//
// Invariants while it shows: every cell of the grid has one dot node and one tile node, standing in
// dotColumns()/boardTileColumns() at [column][row]; the level's current and initial layouts are one
// list (each paint stores one new list as both, so a reset keeps the edits, and a list handed out
// before is never changed); at most one of the dot and tile swatches is active. Painted cells hold
// their code as decimal text; cells the editor makes for a grown grid or a blank level hold numbers.
//
// Rules of one paint (plain 8, ice 1 and portals always carry a dot; every other tile none):
//   dot d (not -1) on plain, ice or portal -> dot d, tile kept; on any other tile -> d on plain 8
//   dot -1 on plain, ice or portal -> no dot; on any other tile -> random dot 8 on plain 8
//   tile 8 or 1 on a cell without a dot -> the tile with a random dot 8; with a dot -> dot kept
//   portal -> as tile 8, then the portal swatch advances (entrance -> its exit -> next free entrance)
//   any other tile -> the tile with no dot (-1)
//
// Grid: cells are `gridSpacing` points apart (39, 78 on an iPad), the grid centred on the screen,
// row 0 at the bottom. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "model/LayoutCell.h"
#include "ui/KPBaseScene.h"

namespace fw {
class Sprite;
}

namespace zel {

class HUDBottomBar;
class HUDTopBar;
class KivoPuzzle;
class KivoPuzzlePack;
class PuzzleBuilderPalette;
class PuzzleBuilderPaletteHUD;

class PuzzleBuilder : public KPBaseScene {
public:
    static constexpr float kGridSpacing = 39.0f;  // points between cell centres; twice on an iPad
    static constexpr int kZBars = 10000;
    static constexpr int kZTile = 100;
    static constexpr int kZDot = 10;
    static constexpr int kNoDot = -1;
    static constexpr int kRandomDot = 8;
    static constexpr int kPlainTile = 8;
    static constexpr int kIceTile = 1;
    // The grid of a level that brings no cells at all (the blank level's).
    static constexpr int kBlankGridCount = 4;
    static constexpr float kLeftTileSwatchOpacity = 0.25f;
    static constexpr float kTileSwatchUnderDotOpacity = 0.5f;

    using DotColumns = std::vector<std::vector<DotPtr>>;
    using TileColumns = std::vector<std::vector<KivoBoardTilePtr>>;

    // The editor on that very level object.
    static std::shared_ptr<PuzzleBuilder> sceneWithCurrentPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    // The editor on a blank level of its own, made when it enters.
    static std::shared_ptr<PuzzleBuilder> scene();

    void init() override;
    // Builds everything once: swatch, level, pack, reset, palette, board, bars and side menu.
    void onEnter() override;

    // ---- the level and the board ----------------------------------------------------------------
    // A new level: 4 x 4, rows from the bottom yellow, green, red, blue; plain tiles; spawn 0-4;
    // stars 50, 100, 150; one goal of 25 purple; 30 moves.
    void makeBlankCanvas();
    // Plain tiles (numbers 8) in the dot layout's shape, as current and initial tile layout.
    void makeEmptyTileLayout();
    // Makes the level whole before editing: initial layouts it lacks are its current ones, a level
    // without star thresholds gets them from its goals and limiter, and after the reset every row
    // of both layouts is completed to the grid (its rows, its widest row; 4 x 4 with no cells at
    // all) with plain tiles and no dots. Layouts already whole stay the same objects.
    void completeLevelForEditing();
    // The layout grown to rows x columns: missing cells hold `filler`; cells beyond are dropped.
    static Layout completedLayout(const LayoutRef& layout, std::size_t rows, std::size_t columns, int filler);
    void initializePuzzleBoardTiles();
    void initializePuzzleZezu();
    KivoBoardTilePtr getTileAtCol(int column, int row) const;
    DotPtr getDotAtCol(int column, int row) const;
    void addTile(const KivoBoardTilePtr& tile, int column, int row);
    void addDot(const DotPtr& dot, int column, int row);
    void removeAllZezu();
    void removeAllBoardTiles();
    // Where a cell's centre stands in the board node for a grid of that many columns and rows.
    fw::Vec2 cellCentre(int column, int row, int columns, int rows) const;

    // ---- painting (PuzzleBuilderPainting.cpp) ----------------------------------------------------
    void paintReplaceBoardTile(const KivoBoardTilePtr& old, int tileCode);
    void paintReplaceBoardTile(const KivoBoardTilePtr& old);
    void paintReplaceDot(const DotPtr& old, int dotCode);
    void paintReplaceDot(const DotPtr& old);
    void setActiveDotSwatchWithDot(const DotPtr& swatch);
    void setActiveTileSwatchWithTile(const KivoBoardTilePtr& swatch);
    // Writes one cell as decimal text into a new layout that becomes current and initial.
    void addDotIndexToLayout(int dotCode, int column, int row);
    void addTileIndexToLayout(int tileCode, int column, int row);
    // Portals: the next swatch (an entrance's exit, else the lowest entrance 30-39 not on the board,
    // 30 when all are); whether a portal's partner is on the board; unpaired ones become plain.
    KivoBoardTilePtr getNextPortalTile() const;
    bool havePairForPortal(const KivoBoardTile& portal) const;
    void checkForIllegalLayout();
    // Switches one spawn code; the list never drops below two entries through here, nor to a list
    // the level check refuses (without a colour 0 to 4).
    void changeSpawnZezuWithDot(Dot& swatch);
    // The four passes of a touch: dot swatches, tile swatches, spawn swatches, the board.
    bool touchBegan(const fw::Touch& touch) override;
    void touchMoved(const fw::Touch& touch) override;
    void paintAt(fw::Vec2 worldPoint);

    // ---- the side menu's edits --------------------------------------------------------------------
    // Keeps the bottom-left block of the old grid; new cells get plain tiles and random zezu.
    void changeGridLayoutToNumberOfRows(int rows, int columns);
    void changeStarScores();
    void changeGoalsList();
    // "Save & Play Puzzle": a level that fails the level check (or a registered level that does)
    // is neither saved nor played; the menu says why, and so does one log line. Otherwise every
    // pack is stored and the level played.
    void saveAndPlay();
    // Why the edited level or a registered one cannot be saved as playable; none when all can.
    std::optional<std::string> problemWithSaving() const;
    // Stays in the editor when the gameplay scene refuses the level.
    void playPuzzle();

    // ---- bars and menu --------------------------------------------------------------------------------
    void initializeTopHUD();
    void initializeHUD();
    void transitionOnMenu();
    void transitionOffMenu();
    void onTopBarMenuClicked();

    // ---- fields -------------------------------------------------------------------------------------
    bool isMenuShowing() const { return isMenuShowing_; }
    float gridSpacing() const { return gridSpacing_; }
    void setGridSpacing(float spacing) { gridSpacing_ = spacing; }
    const std::vector<DotPtr>& zezu() const { return zezu_; }
    const std::vector<KivoBoardTilePtr>& boardTiles() const { return boardTiles_; }
    const DotColumns& dotColumns() const { return dotColumns_; }
    const TileColumns& boardTileColumns() const { return boardTileColumns_; }
    const std::shared_ptr<fw::Sprite>& gameBoard() const { return gameBoard_; }
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    void setPuzzle(std::shared_ptr<KivoPuzzle> puzzle) { puzzle_ = std::move(puzzle); }
    const std::shared_ptr<KivoPuzzlePack>& pack() const { return pack_; }
    void setPack(std::shared_ptr<KivoPuzzlePack> pack) { pack_ = std::move(pack); }
    const std::shared_ptr<PuzzleBuilderPalette>& palette() const { return palette_; }
    const DotPtr& activeDotSwatch() const { return activeDotSwatch_; }
    const KivoBoardTilePtr& activeTileSwatch() const { return activeTileSwatch_; }
    const std::shared_ptr<PuzzleBuilderPaletteHUD>& sideMenu() const { return sideMenu_; }
    const std::shared_ptr<HUDTopBar>& topHUD() const { return topHUD_; }
    const std::shared_ptr<HUDBottomBar>& bottomHUD() const { return bottomHUD_; }

private:
    std::weak_ptr<PuzzleBuilder> weakSelf();
    // The layout's rows and the cells of its row 0.
    static int rowCount(const KivoPuzzle& puzzle, bool tiles);
    static int columnCount(const KivoPuzzle& puzzle, bool tiles);
    void placeNode(fw::Node& node, int column, int row, bool tiles, int z);
    void connectSideMenuButtons();
    bool isPortalSwatchActive() const;

    bool isMenuShowing_ = false;
    bool isBuilt_ = false;
    float gridSpacing_ = kGridSpacing;
    std::vector<DotPtr> zezu_;
    std::vector<KivoBoardTilePtr> boardTiles_;
    DotColumns dotColumns_;
    TileColumns boardTileColumns_;
    std::shared_ptr<fw::Sprite> gameBoard_;
    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<KivoPuzzlePack> pack_;
    std::shared_ptr<PuzzleBuilderPalette> palette_;
    DotPtr activeDotSwatch_;
    KivoBoardTilePtr activeTileSwatch_;
    std::shared_ptr<PuzzleBuilderPaletteHUD> sideMenu_;
    std::shared_ptr<HUDTopBar> topHUD_;
    std::shared_ptr<HUDBottomBar> bottomHUD_;
};

}  // namespace zel
