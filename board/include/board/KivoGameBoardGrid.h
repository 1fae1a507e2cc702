#pragma once
// The board of a level: the KivoGameBoard that knows rows and columns. It is built from a level's
// tile layout and dot layout (or filled at random), keeps the column bookkeeping that gravity and
// refill rely on, seeds the process-wide random sequence and draws every random dot from the spawn
// list; it answers the lookups by cell, row, column, direction, colour and class; it decides which
// dot may join a chain (a neighbour cell) and what a released chain clears.
//
// Coordinates: a cell is (row, column), row 0 at the bottom, column 0 on the left. The grid is
// centred in the board node's bounding box with a pitch of gridSpacing points (39, 78 on an iPad).
//
// Building a level's board (what the gameplay scene does; initializeWithPuzzle does all of it):
//   auto grid = KivoGameBoardGrid::initWithPuzzleType(puzzle.puzzleType());
//   grid->setDotIndexList(puzzle.dotIndexList());          // when the level's list is not empty
//   grid->setDelegate(scene); scene->addChild(grid);
//   grid->setNumberOfRows(rows); grid->setNumberOfColumns(columns);   // with a tile layout only
//   grid->initializeBoardTilesWithLayout(*puzzle.tileLayout());
//   grid->initializeGridWithLayout(*puzzle.dotLayout());
// Layouts that are ragged, empty, larger than 8 x 8 or of two different shapes are refused (logged,
// nothing laid): check them first with problemWithLayouts. A dot code that makes no dot leaves its
// cell empty, with a log line.
//
// The move pipeline: a released chain reaches removeAllDeadZezu, which breaks the ice under the
// cleared zezu and the blocks beside them, removes the zezu and runs the fall pass (updateAfterMove):
// portal exits, ramps and then the whole board are planned and started, the columns that are not
// full are refilled from the top. When the last dot animation ends, performPostAnimationActions runs
// the special passes (magnets, anchors, bombs; each removes zezu and loops through a new fall pass)
// and finally ends the move: fire spreads, a cleared shuffle dot shuffles the board, touches come
// back on and the delegate hears gameBoardDoneAnimating, once. A reset drops every delayed step of
// the move it ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/BoardGridSpotContext.h"
#include "board/KivoGameBoard.h"
#include "board/KivoGameBoardPowerUps.h"
#include "board/KivoPortalTile.h"
#include "model/KivoPuzzleCheck.h"
#include "model/LayoutCell.h"

namespace zel {

class KivoPuzzle;

class GridBoardView;

class KivoGameBoardGrid : public KivoGameBoard {
public:
    static constexpr float kGridSpacing = 39.0f;  // points; doubled on an iPad
    // The largest board the screen holds.
    static constexpr int kMaxRows = KivoPuzzleCheck::kMaxRows;
    static constexpr int kMaxColumns = KivoPuzzleCheck::kMaxColumns;
    // Seeds are drawn in 0 .. kSaltRange - 1.
    static constexpr unsigned kSaltRange = 100000;
    // Blank zezu stop spawning above this many on the board.
    static constexpr int kMaxBlankZezu = 20;
    // A random draw gives up on a rule after this many refused codes (see getRandomDotClass).
    static constexpr int kDrawAttemptsPerRule = 1000;
    // Seconds of a plain fall, and the start delay per row of the starting fill.
    static constexpr double kFallDuration = 0.4;
    static constexpr double kDelayPerRow = 0.01;

    // A new grid of that puzzle type (0 moves, 1 timed, 2 fixed board), spawning the five colours.
    static std::shared_ptr<KivoGameBoardGrid> initWithPuzzleType(int puzzleType);
    static std::shared_ptr<KivoGameBoardGrid> create() { return initWithPuzzleType(0); }
    // The same for a subclass (tests, tools).
    template <class Grid>
    static std::shared_ptr<Grid> makeGrid(int puzzleType) {
        auto grid = std::make_shared<Grid>();
        grid->setUpGrid(puzzleType);
        return grid;
    }

    // ---- checking layouts ---------------------------------------------------------------------
    // Why a pair of layouts cannot be laid (empty, ragged, too large, tile layout of another
    // shape), or none when they can. Unknown codes are not a reason: they read as empty cells.
    static std::optional<std::string> problemWithLayouts(const Layout& dotLayout, const Layout* tileLayout);
    // Why a level, from whatever source (built-in content, the editor's archive, a saved interrupted
    // level), cannot be played: the one level check (model/KivoPuzzleCheck.h); none when it can.
    static std::optional<std::string> problemWithPuzzle(const KivoPuzzle& puzzle);
    // The level's tile layout, or none when it has none or an empty one (a saved level without
    // tiles holds an empty one).
    static LayoutRef tileLayoutOf(const KivoPuzzle& puzzle);

    // ---- construction -------------------------------------------------------------------------
    // The level's spawn list (when not empty), puzzle type, tiles and zezu; false (logged, nothing
    // laid) when its current layouts or spawn list fail the level check.
    bool initializeWithPuzzle(const KivoPuzzle& puzzle);
    // Needs numberOfRows and numberOfColumns set to the dot layout's size; false when the tile
    // layout is not of that shape.
    bool initializeBoardTilesWithLayout(const Layout& tileLayout);
    void addBoardTile(const KivoBoardTilePtr& tile, int col, int row);
    using KivoGameBoard::addBoardTile;
    // Draws a seed from the non-repeating source and lays the zezu with it.
    bool initializeGridWithLayout(const Layout& dotLayout);
    bool initializeGridWithLayout(const Layout& dotLayout, int salt);
    // Every cell that a tile leaves free (no gap or other jumpable tile, no block) gets a random
    // dot; false (logged) for a size of 0 or above 8 x 8.
    bool initializeGridWithZezuOfWidth(int width, int height);
    bool initializeGridWithZezuOfWidth(int width, int height, int salt);
    void initializeEmptyGridOfWidth(int width, int height);
    void makeStartingDotInColumn(int col, int row, int dotCode, bool isRandom);
    // Drops one starting dot from above the board into its cell.
    void addDotForBeginning(const DotPtr& dot, int col, int row);
    void setColumnHeightsViaGridSize();
    void setColumnHeightsViaBoardTiles();
    void setBottomRowIndexesArray();
    void setPortalsChainRowIndexes();

    // ---- random zezu --------------------------------------------------------------------------
    // The piece of a dot code (nullptr for a code that makes none).
    DotPtr getDotClassViaIndex(int dotCode) const;
    // A dot drawn from dotIndexList by list position with the shared seeded sequence: anchors and
    // magnets are drawn again, a blank only when the blank throttle allows it. A draw never hangs:
    // after kDrawAttemptsPerRule refusals the throttle is lifted, and when that fails too the first
    // plain colour of the list is taken (logged).
    DotPtr getRandomDotClass();
    // The same, also avoiding the given colours (and their big and dynamite kinds, code modulo 10);
    // the exclusion is lifted first when it cannot be met.
    DotPtr getRandomDotThatIsntOneOfTheColors(const std::vector<int>& excludedCodes);
    // The blank throttle: yes (and one more blank counted) when rand() modulo a divisor that grows
    // with the blanks on the board is 0, never above kMaxBlankZezu blanks.
    bool shouldSpawnBlankDot();

    // ---- geometry and animation ---------------------------------------------------------------
    // The centre of a cell in the board's node space.
    fw::Vec2 positionOfCell(int row, int col) const;
    void updateIdealPositionForDot(const DotPtr& dot);
    // Starts the dot towards its target cell (its special route when it has one, otherwise a
    // bounce-eased fall after its delay) and counts it until it arrives.
    void animateDotToIdealProperties(const DotPtr& dot);
    void doneAnimatingDot(const DotPtr& dot);
    void doneAnimatingAllZezu();
    // Puts a dot straight onto a cell, without animation.
    void placeDot(const DotPtr& dot, int col, int row);
    // Swaps a dot for another on the same cell, with a flash.
    void replaceDot(const DotPtr& oldDot, const DotPtr& newDot);

    // ---- the move (pipeline seams) ------------------------------------------------------------
    void reset() override;
    void removeDot(const DotPtr& dot) override;
    void removeAllDeadZezu(const std::vector<DotPtr>& zezu) override;
    // The fall pass after zezu were removed.
    virtual void updateAfterMove();
    // The special passes once everything has landed, then the end of the move.
    virtual void performPostAnimationActions();
    // Relays a power-up's use to the delegate.
    void usedPowerUpInGameBoard();

    // ---- removal and the fall pass (KivoGameBoardGridPipeline.cpp) -----------------------------
    // The tile takes its hit; once it is cleared it leaves the board, a plain tile takes its cell
    // (blocking tiles give their column its height back) and the delegate hears of it. A tile no
    // longer on the board is left alone.
    void removeBoardTile(const KivoBoardTilePtr& tile);
    // Marks the zezu ready and flashes them; 0.3 s later they are removed and the columns refilled.
    void animateOnOverAndRemoveZezu(const std::vector<DotPtr>& zezu);
    // Whether a ramp may pass further zezu in this pass after this one: something above the dot's
    // target cell (a ramp, a block or a portal entrance) keeps its column from being fed from the top.
    bool shouldRampMultiMove(const Dot& dot) const;
    // Runs `step` on this grid after `seconds` on the main run loop, unless a reset came first.
    void performAfterDelayInThisMove(double seconds, std::function<void(KivoGameBoardGrid&)> step);

    // ---- falls and refill (KivoGameBoardGridFalls.cpp) -----------------------------------------
    // Plans the dot's fall from its cell (target cell, portal chain, delay, route animation); true
    // when it moves.
    bool updateDotIdealProperties(const DotPtr& dot);
    BoardGridSpotContext attemptToTravelDown(const BoardGridSpotContext& spot);
    // Recomputes lowestSpotToFall.
    void setLowestSpotToFall();
    int getPortalsChainRowIndexForSpot(BoardGridSpotContext& spot);
    int getChainNumberForSpot(const BoardGridSpotContext& spot);
    // Planned zezu that changed column move to their new column lists and cells.
    void processZezuSwitchedColumns();
    // New zezu drop into every column that is not full (never on a fixed board).
    void fillIncompleteColumns();
    // A dot entering the column from above cannot move.
    bool isColumnFull(int col);
    using KivoGameBoard::addDot;
    // Drops a new dot into the column from above the board; it enters at the top row.
    void addDot(const DotPtr& dot, int col);
    void addDot(const DotPtr& dot, int col, int row);

    // ---- fall animations (KivoGameBoardGridFallAnimation.cpp) ----------------------------------
    // The actions of a route through portals, ramps and colour changers, and its start delay.
    void createSpecialAnimationsForDot(const DotPtr& dot, const AnimationDirections& steps);

    // ---- dead board, shuffle, end-of-level bombs (KivoGameBoardGridShuffle.cpp) ----------------
    // No chain of two can be made.
    bool noMoreMoves() const;
    // No two touchable zezu other than fire share a colour.
    bool noMoreZezuOfTheSameColor() const;
    // No two touchable zezu other than fire are neighbours; also true once a shuffle found no
    // arrangement with a move (until the next reset): no chain can ever be made on such a board.
    bool noMorePositionsForConnection() const;
    // The board is stuck and wants a shuffle (never on a fixed board or an empty one).
    bool isNoPossibleMoves() const;
    // Rearranges every dot but anchors and fire until a move exists (seeded draws), and animates
    // them; the move ends when they land. A board with no such arrangement is left as it is and
    // counts as dead (a shuffle asked at rest then reports rest at once).
    void shuffleAllZezuOnBoard();
    // The end-of-level bonus: n bombs, dropped in batches of at most five, 0.1 s apart, each reported
    // (madeOneBonusMoveForEOGInGameBoard), exploded one per completed fall; rest is reported at the
    // end. Exactly n moves are reported: a bomb that finds no dot reports its move and is not
    // dropped again, and a batch that can place no bomb ends the bonus, reporting the remaining moves.
    void performAnimationForEOGWithNumber(int count);
    void createBombBatch(int count);
    void makeOneRandomEOGBomb();
    void explodeEOGBombs();

    // ---- power-ups (KivoGameBoardGridPowerUps.cpp) ---------------------------------------------
    // A new KivoGameBoardPowerUps for the power-up (or none) takes over; see KivoGameBoardPowerUps.
    void getPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp);
    const KivoGameBoardPowerUpsPtr& powerUpsHelper() const { return powerUpsHelper_; }
    std::optional<PowerUpAtWork> powerUpAtWork() const override;
    // Taps reach the held power-up, which takes them only while it waits for one.
    void useBombPowerUpWithDot(const DotPtr& dot) override;
    void useExpanderPowerUpWithDot(const DotPtr& dot) override;
    // The effect at work has finished: the delegate hears doneAnimatingSupplyCrateInGameBoard now
    // when the board is at rest, otherwise when the move under way ends.
    void reportSupplyCrateDoneAtRest();
    // No move or fall is under way.
    bool isAtRest() const;

    // ---- queries: zezu ------------------------------------------------------------------------
    DotPtr getDotViaRow(int row, int col) const;
    DotPtr getDotViaIdealRow(int row, int col) const;
    std::vector<DotPtr> getZezuInRow(int row) const;
    std::vector<DotPtr> getZezuInColumn(int col) const;
    std::vector<DotPtr> getZezuNorthOfDot(const Dot& dot) const;
    std::vector<DotPtr> getZezuEastOfDot(const Dot& dot) const;
    std::vector<DotPtr> getZezuSouthOfDot(const Dot& dot) const;
    std::vector<DotPtr> getZezuWestOfDot(const Dot& dot) const;
    std::vector<DotPtr> getSurroundingZezuFromDot(const Dot& dot) const;
    std::vector<DotPtr> getNeighboringZezuFromDot(const Dot& dot) const;
    // Every non-fire dot of that colour index; every non-fire dot for 6 (blank) and 16 (shuffle).
    std::vector<DotPtr> getZezuOfThisColorIndex(int colorIndex) const;
    std::vector<DotPtr> getSuperZezuOfClass(DotKind kind) const;
    int getHorizontalDistanceFromEndDot(const Dot& a, const Dot& b) const;
    int getDiagonalDistanceFromEndDot(const Dot& a, const Dot& b) const;

    // ---- queries: tiles -----------------------------------------------------------------------
    // The first non-plain tile on the cell; none for a plain cell or outside the board.
    KivoBoardTilePtr getTileViaRow(int row, int col) const;
    std::vector<KivoBoardTilePtr> getAllTilesOfClassIndex(int tileCode) const;
    // Row-major, bottom row first.
    std::vector<KivoBoardTilePtr> getAllTilesOfClass(TileKind kind) const;
    // The tiles on the 8 (4) cells around the piece's current cell.
    std::vector<KivoBoardTilePtr> getSurroundingBoardTiles(const Dot& dot) const;
    std::vector<KivoBoardTilePtr> getSurroundingBoardTiles(const KivoBoardTile& tile) const;
    std::vector<KivoBoardTilePtr> getNeighboringBoardTiles(const Dot& dot) const;
    std::vector<KivoBoardTilePtr> getNeighboringBoardTiles(const KivoBoardTile& tile) const;
    std::vector<KivoBoardTilePtr> getTilesOfClassIndex(int tileCode, const KivoBoardTile& aroundTile) const;
    bool isBoardTileJumpableAtRow(int row, int col) const;
    bool isBoardTileBlockedAtRow(int row, int col) const;

    // ---- chains and what they clear -----------------------------------------------------------
    bool shouldAddDot(const DotPtr& candidate, const DotConnection& connection) override;
    // A neighbour cell: the ideal positions one pitch apart, within 3 points.
    bool shouldAddDotViaDistanceFromEndDot(const Dot& endDot, const Dot& candidate, bool addingToConnection) const;
    std::vector<DotPtr> getZezuToBeRemovedViaConnection(DotConnection& connection, bool recordStats) override;
    std::vector<DotPtr> getZezuToBeRemovedViaConnectionZezu(const std::vector<DotPtr>& zezu, bool square,
                                                            bool recordStats) override;
    // Loop zezu above, below, left and right of the dot in its own column and row.
    bool isContained(const Dot& dot, const std::vector<DotPtr>& connectionZezu) const;
    int getSquareWidth(const std::vector<DotPtr>& zezu) const;
    int getSquareHeight(const std::vector<DotPtr>& zezu) const;
    std::vector<DotPtr> getZezuInSquareShape();

    // ---- fields -------------------------------------------------------------------------------
    int puzzleType() const { return puzzleType_; }
    void setPuzzleType(int type) { puzzleType_ = type; }
    float gridSpacing() const { return gridSpacing_; }
    void setGridSpacing(float points) { gridSpacing_ = points; }
    bool isAnimatingForEOG() const { return isAnimatingForEOG_; }
    void setIsAnimatingForEOG(bool v) { isAnimatingForEOG_ = v; }
    int numberOfEOGBombs() const { return numberOfEOGBombs_; }
    void setNumberOfEOGBombs(int n) { numberOfEOGBombs_ = n; }
    const std::vector<int>& bottomRowIndexes() const { return bottomRowIndexes_; }
    const std::vector<std::vector<DotPtr>>& columns() const { return columns_; }
    std::vector<std::vector<DotPtr>>& columns() { return columns_; }
    // None when the level has no tile layout.
    const std::optional<std::vector<std::vector<KivoBoardTilePtr>>>& boardTileColumns() const { return boardTileColumns_; }
    const std::vector<int>& columnHeights() const { return columnHeights_; }
    const std::vector<int>& columnsForAnchors() const { return columnsForAnchors_; }
    const std::vector<int>& dotIndexList() const { return dotIndexList_; }
    void setDotIndexList(std::vector<int> codes) { dotIndexList_ = std::move(codes); }
    std::vector<DotPtr>& zezuThatSwitchedColumns() { return zezuThatSwitchedColumns_; }
    std::vector<std::vector<DotPtr>>& portalsChainsArray() { return portalsChainsArray_; }
    const std::vector<std::vector<DotPtr>>& portalsChainsArray() const { return portalsChainsArray_; }
    // The lowest empty cell a dot can fall into, as the latest fall pass found it; none before.
    const std::optional<BoardGridSpotContext>& lowestSpotToFall() const { return lowestSpotToFall_; }
    void setLowestSpotToFall(std::optional<BoardGridSpotContext> spot) { lowestSpotToFall_ = std::move(spot); }

    // The rules' view of the board as it stands, shared: taken again only once a piece changed
    // (BoardGeneration) or the grid's pieces or lists did. A holder keeps the one it got, even after
    // the board changes.
    std::shared_ptr<const GridBoardView> snapshot() const;

    KivoGameBoardGrid();

protected:
    // Base set-up, puzzle type, the five colours, the special-dot helper, then reset.
    void setUpGrid(int puzzleType);

private:
    enum class DrawRule { Strict, WithoutExclusion, WithoutThrottle };
    DotPtr drawRandomDot(const std::vector<int>* excludedCodes);
    // The dot for a drawn code under a rule, or nullptr to draw again.
    DotPtr acceptDrawnCode(int code, const std::vector<int>* excludedCodes, DrawRule rule);
    DotPtr firstPlainColourOfList() const;
    void finishStartingFill();
    void removeFromColumnLists(const DotPtr& dot);
    std::vector<DotPtr> zezuAtOffsets(const Dot& dot, const std::vector<std::pair<int, int>>& offsets) const;
    std::vector<KivoBoardTilePtr> tilesAtOffsets(int row, int col, const std::vector<std::pair<int, int>>& offsets) const;
    KivoBoardTilePtr tileOfCell(int row, int col) const;

    // The move pipeline.
    double plainFallDelayFromRow(int row) const;
    bool startFallOfDot(const DotPtr& dot);
    int startFallsInColumnUpToRow(int col, int topRow);
    void addExtraDelayAfterMove(double seconds);
    void endMove();
    std::optional<int> portalChainIndexOfDot(const Dot& dot) const;
    void appendTeleportActions(std::vector<fw::FiniteTimeActionPtr>& actions, const std::weak_ptr<Dot>& weakDot,
                               fw::Vec2 exitPoint, int chainIndex);
    void countDotAsAnimating(const DotPtr& dot);
    // Shuffle and bonus steps.
    bool startShuffle();
    void endEOGWithoutBombs();
    // At the end of a move: a bomb placer with bombs left waits for its next tap, and a pending
    // done report of a power-up goes out.
    void powerUpsAfterMove();
    void resetPowerUps();
    bool uncountDot(const DotPtr& dot);
    void forgetAnimatingDot(const DotPtr& dot);
    // doneAnimatingAllZezu on the next turn when nothing runs by then; asked for twice, it runs once.
    void continueOnNextTurnIfLanded();

    int puzzleType_ = 0;
    float gridSpacing_ = kGridSpacing;
    bool isAnimatingForEOG_ = false;
    int numberOfEOGBombs_ = 0;
    std::vector<int> bottomRowIndexes_;
    std::vector<std::vector<DotPtr>> columns_;
    std::optional<std::vector<std::vector<KivoBoardTilePtr>>> boardTileColumns_;
    std::vector<int> columnHeights_;
    std::vector<int> columnsForAnchors_;
    std::vector<int> dotIndexList_;
    std::vector<DotPtr> zezuThatSwitchedColumns_;
    std::vector<std::vector<DotPtr>> portalsChainsArray_;
    std::optional<BoardGridSpotContext> lowestSpotToFall_;
    KivoGameBoardPowerUpsPtr powerUpsHelper_;
    bool supplyCrateDonePending_ = false;
    bool shuffleFoundNoMove_ = false;
    // The current bonus batch: bombs asked for and bombs it placed.
    int eogBatchSize_ = 0;
    int eogBombsPlacedInBatch_ = 0;
    // Bumped by every reset; delayed steps of an earlier generation do nothing.
    std::uint64_t moveGeneration_ = 0;
    bool continuationPending_ = false;
    // The zezu whose fall animation runs; each counts once in numberOfZezuAnimating.
    std::set<std::weak_ptr<Dot>, std::owner_less<std::weak_ptr<Dot>>> animatingZezu_;
    mutable std::shared_ptr<const GridBoardView> snapshot_;
};

using KivoGameBoardGridPtr = std::shared_ptr<KivoGameBoardGrid>;

}  // namespace zel
