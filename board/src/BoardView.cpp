/*
 * Answers cell lookups over the view's dot and tile lists, as indices into those lists, by
 * scanning them in list order. Neighbours are one step apart horizontally or vertically,
 * surrounding cells are the up to eight around a cell, and north means a higher row. The portal
 * search walks a column upwards from a cell.
 */
#include "board/BoardView.h"

#include <algorithm>
#include <cstdlib>

#include "model/PieceCodes.h"

namespace zel {

namespace {

// Example: (2,3) and (2,4) are neighbours; (2,3) and (3,4) are not, being two steps apart.
bool isNeighbour(GridCell a, GridCell b) { return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1; }

// A cell is never around itself, so a dot or tile on the asked cell is left out; (3,4) is around
// (2,3).
bool isAround(GridCell a, GridCell b) {
    return !(a == b) && std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1;
}

// The indices come in list order, not sorted by distance or direction.
std::vector<int> tilesWhere(const std::vector<ViewTile>& tiles, bool (*near)(GridCell, GridCell), GridCell from) {
    std::vector<int> found;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (near(tiles[i].cell, from)) found.push_back(static_cast<int>(i));
    }
    return found;
}

}  // namespace

// The first dot in list order on the cell; none when the cell holds no dot.
std::optional<int> BoardView::dotAt(GridCell cell) const {
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i].cell == cell) return static_cast<int>(i);
    }
    return std::nullopt;
}

// A cell can hold more than one tile, so the kind decides; tileAt below takes the first tile there
// whatever its kind.
std::optional<int> BoardView::tileOfKindAt(GridCell cell, TileKind kind) const {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].cell == cell && tiles_[i].kind == kind) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<int> BoardView::tileAt(GridCell cell) const {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].cell == cell) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<int> BoardView::dotsWhere(bool (*near)(GridCell, GridCell), GridCell from) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (near(dots_[i].cell, from)) found.push_back(static_cast<int>(i));
    }
    return found;
}

// The asked dot is never in the answer, since it is zero steps from itself.
std::vector<int> BoardView::neighbouringDots(int index) const { return dotsWhere(isNeighbour, dot(index).cell); }

std::vector<int> BoardView::surroundingDots(int index) const { return dotsWhere(isAround, dot(index).cell); }

std::vector<int> BoardView::neighbouringTiles(GridCell cell) const { return tilesWhere(tiles_, isNeighbour, cell); }

std::vector<int> BoardView::surroundingTiles(GridCell cell) const { return tilesWhere(tiles_, isAround, cell); }

std::vector<int> BoardView::dotsOfKind(DotKind kind) const {
    std::vector<int> found;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        if (dots_[i].kind == kind) found.push_back(static_cast<int>(i));
    }
    return found;
}

// Every dot above in the same column, however far, in list order rather than nearest first.
std::vector<int> BoardView::dotsNorthOf(int index) const {
    const GridCell from = dot(index).cell;
    return dotsWhere([](GridCell d, GridCell f) { return d.col == f.col && d.row > f.row; }, from);
}

std::vector<int> BoardView::dotsSouthOf(int index) const {
    const GridCell from = dot(index).cell;
    return dotsWhere([](GridCell d, GridCell f) { return d.col == f.col && d.row < f.row; }, from);
}

std::vector<int> BoardView::dotsEastOf(int index) const {
    const GridCell from = dot(index).cell;
    return dotsWhere([](GridCell d, GridCell f) { return d.row == f.row && d.col > f.col; }, from);
}

std::vector<int> BoardView::dotsWestOf(int index) const {
    const GridCell from = dot(index).cell;
    return dotsWhere([](GridCell d, GridCell f) { return d.row == f.row && d.col < f.col; }, from);
}

// Rows from the cell's own row up to the top are tried, a negative row starting at 0; the first
// tile that is a portal and whose code is a portal exit wins.
std::optional<int> BoardView::portalExitOver(GridCell cell) const {
    for (int row = std::max(cell.row, 0); row < rows_; ++row) {
        const auto tile = tileAt({row, cell.col});
        if (tile && tiles_[static_cast<std::size_t>(*tile)].kind == TileKind::Portal &&
            piececodes::isPortalExit(tiles_[static_cast<std::size_t>(*tile)].code)) {
            return tile;
        }
    }
    return std::nullopt;
}

}  // namespace zel
