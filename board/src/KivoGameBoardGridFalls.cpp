// Gravity on the grid: planning each dot's fall, moving planned zezu between column lists, and
// refilling the columns that are not full.
#include <algorithm>

#include "board/FallRouteFinder.h"
#include "board/GridFallTerrain.h"
#include "board/KivoGameBoardGrid.h"
#include "model/PieceCodes.h"
#include "platform/Log.h"

namespace zel {

namespace {

// Boards of this puzzle type get no refill, and fillIncompleteColumns returns at once for them.
constexpr int kFixedBoardPuzzleType = 2;
// This is the code passed to getDotClassViaIndex when an anchor spawns.
constexpr int kAnchorDotCode = piececodes::kAnchor;

}  // namespace

// Each of these wrappers builds a new terrain and route finder per call. Only setLowestSpotToFall
// keeps its result, in lowestSpotToFall_.
BoardGridSpotContext KivoGameBoardGrid::attemptToTravelDown(const BoardGridSpotContext& spot) {
    GridFallTerrain terrain(*this);
    return FallRouteFinder(terrain).attemptToTravelDown(spot);
}

void KivoGameBoardGrid::setLowestSpotToFall() {
    GridFallTerrain terrain(*this);
    const auto lowest = FallRouteFinder(terrain).findLowestSpotToFall();
    // The result is kept for plainFallDelayFromRow. An empty result makes row 0 the base.
    lowestSpotToFall_ = lowest;
}

int KivoGameBoardGrid::getPortalsChainRowIndexForSpot(BoardGridSpotContext& spot) {
    GridFallTerrain terrain(*this);
    return FallRouteFinder(terrain).getPortalsChainRowIndexForSpot(spot);
}

int KivoGameBoardGrid::getChainNumberForSpot(const BoardGridSpotContext& spot) {
    GridFallTerrain terrain(*this);
    return FallRouteFinder(terrain).getChainNumberForSpot(spot);
}

bool KivoGameBoardGrid::isColumnFull(int col) {
    GridFallTerrain terrain(*this);
    return FallRouteFinder(terrain).isColumnFull(col);
}

double KivoGameBoardGrid::plainFallDelayFromRow(int row) const {
    const int lowestRow = lowestSpotToFall_ ? lowestSpotToFall_->row : 0;
    // The delay grows with the height above the lowest falling spot. With the lowest row at 2, a
    // dot at row 5 waits 3 × kDelayPerRow.
    return (row - lowestRow) * kDelayPerRow;
}

bool KivoGameBoardGrid::updateDotIdealProperties(const DotPtr& dot) {
    const auto start = BoardGridSpotContext::spotContextWithCol(dot->col(), dot->row());
    const auto end = attemptToTravelDown(start);
    // A route that changes column queues the dot for processZezuSwitchedColumns, which moves it
    // between the column lists afterwards.
    if (end.col != dot->col()) {
        zezuThatSwitchedColumns_.push_back(dot);
    }
    if (end.isSameCell(start)) {
        return false;
    }
    dot->setIdealRow(end.row);
    dot->setIdealCol(end.col);
    // Chains are numbered from 1, and chain n is stored at index n-1, growing the array when
    // needed. The dot's place in the chain later sets its stagger.
    const int chain = getChainNumberForSpot(start);
    if (chain > 0) {
        if (static_cast<std::size_t>(chain) > portalsChainsArray_.size()) {
            portalsChainsArray_.resize(static_cast<std::size_t>(chain));
        }
        portalsChainsArray_[static_cast<std::size_t>(chain - 1)].push_back(dot);
    }
    // This is the row delay, set before the route is built. createSpecialAnimationsForDot may
    // replace it.
    dot->setDelay(plainFallDelayFromRow(dot->row()));
    // A dot planned again before its last fall ended starts its new route from where it is.
    dot->setAnimations({});
    dot->setIsRamping(false);
    // It must follow the reset above, since createSpecialAnimationsForDot appends to whatever list
    // the dot holds.
    createSpecialAnimationsForDot(dot, *end.animationDirections);
    updateIdealPositionForDot(dot);
    return true;
}

void KivoGameBoardGrid::processZezuSwitchedColumns() {
    // The member is moved out first, and clear() puts the moved-from vector into a known empty
    // state before the loop.
    const std::vector<DotPtr> switched = std::move(zezuThatSwitchedColumns_);
    zezuThatSwitchedColumns_.clear();
    for (const auto& dot : switched) {
        removeFromColumnLists(dot);
        // A target column outside the list leaves the dot in no column list, though its row and
        // column are still updated.
        if (dot->idealCol() >= 0 && static_cast<std::size_t>(dot->idealCol()) < columns_.size()) {
            columns_[static_cast<std::size_t>(dot->idealCol())].push_back(dot);
        }
        // Row and column take their ideal values now, long before the fall animation ends.
        dot->setRow(dot->idealRow());
        dot->setCol(dot->idealCol());
    }
}

void KivoGameBoardGrid::fillIncompleteColumns() {
    if (puzzleType_ == kFixedBoardPuzzleType) {
        return;
    }
    const auto helper = superZezuHelper();
    for (int col = 0; col < numberOfColumns() && static_cast<std::size_t>(col) < columns_.size(); ++col) {
        const auto c = static_cast<std::size_t>(col);
        const int height = c < columnHeights_.size() ? columnHeights_[c] : numberOfRows();
        const bool admitsAnchors = c < columnsForAnchors_.size() && columnsForAnchors_[c] == 1;
        // Every new dot takes a free cell, so a column can take at most one per cell; the bound
        // only guards against a board the route rules cannot settle.
        int budget = numberOfRows() * numberOfColumns() + 1;
        while (!isColumnFull(col)) {
            if (--budget < 0) {
                plat::logError("board: column {} still has room after a refill of every cell; refill stopped", col);
                break;
            }
            // This is true only when the new dot fills the last cell under the column's height,
            // for example 8 zezu listed under a height of 9. Only then may an anchor or magnet
            // spawn.
            const bool completesColumn = static_cast<int>(columns_[c].size()) == height - 1;
            // Zero means no magnet. Any other value is the code passed to getDotClassViaIndex.
            const int magnet = helper ? helper->shouldSpawnMagnet(col) : 0;
            DotPtr dot;
            if (helper && helper->shouldSpawnAnchor() && admitsAnchors && completesColumn) {
                helper->anchorWasSpawned();
                dot = getDotClassViaIndex(kAnchorDotCode);
            } else if (magnet != 0 && completesColumn) {
                dot = getDotClassViaIndex(magnet);
            } else if (dontPickThisColorIndexes()) {
                dot = getRandomDotThatIsntOneOfTheColors(*dontPickThisColorIndexes());
            } else {
                dot = getRandomDotClass();
            }
            // Without a dot the column could never fill, so the refill of this column stops.
            if (!dot) {
                plat::logError("board: the refill of column {} got no dot; refill stopped", col);
                break;
            }
            addDot(dot, col);
        }
    }
}

// New zezu always enter at the top row.
void KivoGameBoardGrid::addDot(const DotPtr& dot, int col) { addDot(dot, col, numberOfRows() - 1); }

void KivoGameBoardGrid::addDot(const DotPtr& dot, int col, int row) {
    const fw::Vec2 cell = positionOfCell(row, col);
    const float circleHeight = dot->circle() ? dot->circle()->boundingBox().size.height : dot->contentSize().height;
    // The dot starts one dot-height above the board's box so it falls in from outside.
    dot->setPosition(cell.x, boundingBox().size.height + circleHeight);
    KivoGameBoard::addDot(dot);
    dot->setRow(row);
    dot->setCol(col);
    dot->setIdealProperties();
    if (col >= 0 && static_cast<std::size_t>(col) < columns_.size()) {
        columns_[static_cast<std::size_t>(col)].push_back(dot);
    }
    // With no fall planned, the dot still animates into its own cell after its row delay.
    if (!updateDotIdealProperties(dot)) {
        dot->setIdealRow(row);
        dot->setIdealCol(col);
        dot->setDelay(plainFallDelayFromRow(row));
        updateIdealPositionForDot(dot);
    }
    animateDotToIdealProperties(dot);
    // This applies the column switch recorded by updateDotIdealProperties right away.
    processZezuSwitchedColumns();
    if (superZezuHelper()) {
        superZezuHelper()->changeIceTileTintViaDot(dot);
    }
}

}  // namespace zel
