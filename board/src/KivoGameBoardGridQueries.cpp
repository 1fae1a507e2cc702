// The grid's lookups by cell, row, column, direction, neighbourhood, colour and class. All are
// read-only linear scans (boards hold at most 8 x 8 cells); list results keep the order of the
// list searched. The rules' snapshot of the board is kept here too, taken once per board state.
#include <cmath>
#include <utility>

#include "board/GridBoardView.h"
#include "board/KivoGameBoardGrid.h"

namespace zel {

namespace {

using Offsets = std::vector<std::pair<int, int>>;  // (row offset, column offset)

// The eight cells around a cell, orthogonal and diagonal, as (row, column) offsets; (0, 0) is
// absent, so a cell is never counted as surrounding itself.
const Offsets kSurrounding = {{+1, 0}, {+1, +1}, {0, +1}, {-1, +1}, {-1, 0}, {-1, -1}, {0, -1}, {+1, -1}};
// Only the four orthogonal cells, so every neighbour is also a surrounding cell.
const Offsets kNeighbouring = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

// Colour indexes for which getZezuOfThisColorIndex matches every colour instead of one.
constexpr int kBlankColorIndex = 6;
constexpr int kShuffleColorIndex = 16;

// True when (row, col) equals (fromRow + dr, fromCol + dc) for some offset; from (3, 4) with
// kNeighbouring, (2, 4) and (3, 5) match but (2, 5) does not.
bool atOffset(int row, int col, int fromRow, int fromCol, const Offsets& offsets) {
    for (const auto& [dr, dc] : offsets) {
        if (row == fromRow + dr && col == fromCol + dc) return true;
    }
    return false;
}

// Measures the ideal positions, not the drawn ones, so a dot still moving is measured where it
// will land.
double idealDistance(const Dot& a, const Dot& b) {
    const double dx = static_cast<double>(a.idealPosition().x) - static_cast<double>(b.idealPosition().x);
    const double dy = static_cast<double>(a.idealPosition().y) - static_cast<double>(b.idealPosition().y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// ---- zezu ---------------------------------------------------------------------------------------

DotPtr KivoGameBoardGrid::getDotViaRow(int row, int col) const {
    // Every dot is visited with no early return, so if two dots report the same current cell the
    // one met last, in column order, is returned; an empty pointer means no dot is on the cell.
    DotPtr found;
    for (const auto& column : columns_) {
        for (const auto& dot : column) {
            if (dot->row() == row && dot->col() == col) found = dot;
        }
    }
    return found;
}

// Same scan as getDotViaRow but by the cell a dot is heading to, so a dot mid-fall is found at its
// destination rather than where it is now.
DotPtr KivoGameBoardGrid::getDotViaIdealRow(int row, int col) const {
    DotPtr found;
    for (const auto& column : columns_) {
        for (const auto& dot : column) {
            if (dot->idealRow() == row && dot->idealCol() == col) found = dot;
        }
    }
    return found;
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuInRow(int row) const {
    std::vector<DotPtr> result;
    for (const auto& dot : zezu()) {
        if (dot->row() == row) result.push_back(dot);
    }
    return result;
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuInColumn(int col) const {
    std::vector<DotPtr> result;
    for (const auto& dot : zezu()) {
        if (dot->col() == col) result.push_back(dot);
    }
    return result;
}

// North means a larger row: dots in the same column with a greater row index, in zezu() order
// rather than by distance; the dot itself never qualifies. South, below, mirrors it with smaller
// rows.
std::vector<DotPtr> KivoGameBoardGrid::getZezuNorthOfDot(const Dot& dot) const {
    std::vector<DotPtr> result;
    for (const auto& other : zezu()) {
        if (other->col() == dot.col() && other->row() > dot.row()) result.push_back(other);
    }
    return result;
}

// East is a greater column in the same row; west, below, a smaller one.
std::vector<DotPtr> KivoGameBoardGrid::getZezuEastOfDot(const Dot& dot) const {
    std::vector<DotPtr> result;
    for (const auto& other : zezu()) {
        if (other->row() == dot.row() && other->col() > dot.col()) result.push_back(other);
    }
    return result;
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuSouthOfDot(const Dot& dot) const {
    std::vector<DotPtr> result;
    for (const auto& other : zezu()) {
        if (other->col() == dot.col() && other->row() < dot.row()) result.push_back(other);
    }
    return result;
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuWestOfDot(const Dot& dot) const {
    std::vector<DotPtr> result;
    for (const auto& other : zezu()) {
        if (other->row() == dot.row() && other->col() < dot.col()) result.push_back(other);
    }
    return result;
}

// Keeps each dot whose current cell is one of the offsets from the given dot's current cell; both
// the surrounding and neighbouring lookups use it.
std::vector<DotPtr> KivoGameBoardGrid::zezuAtOffsets(const Dot& dot, const Offsets& offsets) const {
    std::vector<DotPtr> result;
    for (const auto& other : zezu()) {
        if (atOffset(other->row(), other->col(), dot.row(), dot.col(), offsets)) result.push_back(other);
    }
    return result;
}

std::vector<DotPtr> KivoGameBoardGrid::getSurroundingZezuFromDot(const Dot& dot) const {
    return zezuAtOffsets(dot, kSurrounding);
}

std::vector<DotPtr> KivoGameBoardGrid::getNeighboringZezuFromDot(const Dot& dot) const {
    return zezuAtOffsets(dot, kNeighbouring);
}

// Fire dots are never returned. For the blank or shuffle index every other dot is returned
// whatever its colour; otherwise only dots whose colour index equals the one asked for.
std::vector<DotPtr> KivoGameBoardGrid::getZezuOfThisColorIndex(int colorIndex) const {
    const bool everyColour = colorIndex == kBlankColorIndex || colorIndex == kShuffleColorIndex;
    std::vector<DotPtr> result;
    for (const auto& dot : std::vector<DotPtr>(zezu())) {
        if (dot->kind() == DotKind::Fire) continue;
        if (everyColour || dot->colorIndex() == colorIndex) result.push_back(dot);
    }
    return result;
}

std::vector<DotPtr> KivoGameBoardGrid::getSuperZezuOfClass(DotKind kind) const {
    std::vector<DotPtr> result;
    for (const auto& dot : std::vector<DotPtr>(zezu())) {
        if (dot->kind() == kind) result.push_back(dot);
    }
    return result;
}

// Absolute gap, in whole units, between the two dots' ideal distance and one grid spacing, both
// truncated first. With spacing 40.0, dots 40.0 apart give 0 and dots 56.6 apart give |56 - 40| =
// 16.
int KivoGameBoardGrid::getHorizontalDistanceFromEndDot(const Dot& a, const Dot& b) const {
    const long d = static_cast<long>(std::trunc(idealDistance(a, b)));
    return static_cast<int>(std::labs(d - static_cast<long>(std::trunc(gridSpacing_))));
}

// As the horizontal measure but against a cell's diagonal: with spacing 40.0, sqrt(2 x 40 x 40) =
// 56.57, truncated to 56, so dots 56.57 apart give 0 and dots 40 apart give 16.
int KivoGameBoardGrid::getDiagonalDistanceFromEndDot(const Dot& a, const Dot& b) const {
    const double spacing = static_cast<double>(gridSpacing_);
    const long d = static_cast<long>(std::trunc(idealDistance(a, b)));
    return static_cast<int>(std::labs(d - static_cast<long>(std::trunc(std::sqrt(2.0 * spacing * spacing)))));
}

// ---- tiles --------------------------------------------------------------------------------------

KivoBoardTilePtr KivoGameBoardGrid::getTileViaRow(int row, int col) const {
    // Returns the first tile in tiles() order on the cell, or nullptr; a later tile on the same
    // cell is never found here.
    for (const auto& tile : tiles()) {
        if (tile->row() == row && tile->col() == col) return tile;
    }
    return nullptr;
}

// Matches the numeric class index and keeps tiles() order.
std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getAllTilesOfClassIndex(int tileCode) const {
    std::vector<KivoBoardTilePtr> result;
    for (const auto& tile : tiles()) {
        if (tile->classIndex() == tileCode) result.push_back(tile);
    }
    return result;
}

std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getAllTilesOfClass(TileKind kind) const {
    std::vector<KivoBoardTilePtr> result;
    // Walks the board cell by cell, rows outer, so results come ordered by row then column, hold
    // at most one tile per cell (the one getTileViaRow finds) and skip any tile outside the row
    // and column counts.
    for (int r = 0; r < numberOfRows(); ++r) {
        for (int c = 0; c < numberOfColumns(); ++c) {
            const auto tile = getTileViaRow(r, c);
            if (tile && tile->kind() == kind) result.push_back(tile);
        }
    }
    return result;
}

// Every tile on one of the offset cells, so a cell holding two tiles contributes both.
std::vector<KivoBoardTilePtr> KivoGameBoardGrid::tilesAtOffsets(int row, int col, const Offsets& offsets) const {
    std::vector<KivoBoardTilePtr> result;
    for (const auto& tile : tiles()) {
        if (atOffset(tile->row(), tile->col(), row, col, offsets)) result.push_back(tile);
    }
    return result;
}

std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getSurroundingBoardTiles(const Dot& dot) const {
    return tilesAtOffsets(dot.row(), dot.col(), kSurrounding);
}

std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getSurroundingBoardTiles(const KivoBoardTile& tile) const {
    return tilesAtOffsets(tile.row(), tile.col(), kSurrounding);
}

std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getNeighboringBoardTiles(const Dot& dot) const {
    return tilesAtOffsets(dot.row(), dot.col(), kNeighbouring);
}

std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getNeighboringBoardTiles(const KivoBoardTile& tile) const {
    return tilesAtOffsets(tile.row(), tile.col(), kNeighbouring);
}

// Tiles with the class index on the eight cells around aroundTile; aroundTile itself is never
// included, even when it has that index.
std::vector<KivoBoardTilePtr> KivoGameBoardGrid::getTilesOfClassIndex(int tileCode, const KivoBoardTile& aroundTile) const {
    std::vector<KivoBoardTilePtr> result;
    for (const auto& tile : getAllTilesOfClassIndex(tileCode)) {
        if (atOffset(tile->row(), tile->col(), aroundTile.row(), aroundTile.col(), kSurrounding)) result.push_back(tile);
    }
    return result;
}

// True if any tile on the cell is jumpable, even when another tile there is not; false for a cell
// with no tile. The blocking test below works the same way.
bool KivoGameBoardGrid::isBoardTileJumpableAtRow(int row, int col) const {
    for (const auto& tile : std::vector<KivoBoardTilePtr>(tiles())) {
        if (tile->row() == row && tile->col() == col && tile->isJumpableByDot()) return true;
    }
    return false;
}

bool KivoGameBoardGrid::isBoardTileBlockedAtRow(int row, int col) const {
    for (const auto& tile : std::vector<KivoBoardTilePtr>(tiles())) {
        if (tile->row() == row && tile->col() == col && tile->isBlockingBoardSpace()) return true;
    }
    return false;
}

// The snapshot is cached and rebuilt only when missing or when isOf says it no longer matches this
// grid, so repeated calls for one board state share one view; a caller holding the returned
// pointer keeps its view alive after a rebuild.
std::shared_ptr<const GridBoardView> KivoGameBoardGrid::snapshot() const {
    if (!snapshot_ || !snapshot_->isOf(*this)) snapshot_ = std::make_shared<const GridBoardView>(*this);
    return snapshot_;
}

}  // namespace zel
