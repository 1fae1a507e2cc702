/*
 * Takes a read-only snapshot of a board grid. The constructor copies the grid's dot and tile
 * lists, sizes and index lists, turns each dot and tile into a plain view record, and notes the
 * current board generation. isOf later tells whether that snapshot still matches a grid. The index
 * helpers translate between list positions and the snapshot's dot pointers.
 */
#include "board/GridBoardView.h"

#include "board/BoardGeneration.h"
#include "board/DotSuperBomb.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoSidedBlockTile.h"

namespace zel {

GridBoardView::GridBoardView(const KivoGameBoardGrid& grid)
    : zezu_(grid.zezu()),
      tiles_(grid.tiles()),
      view_(grid.numberOfRows(), grid.numberOfColumns()),
      generation_(BoardGeneration::current()),
      rows_(grid.numberOfRows()),
      columns_(grid.numberOfColumns()) {
    for (const auto& dot : zezu_) view_.addDot(viewOf(*dot));
    for (const auto& tile : tiles_) {
        // Breaking starts false for every kind, and only a sided block has its own state read
        // through a cast.
        ViewTile t{{tile->row(), tile->col()}, tile->kind(), tile->classIndex(), false};
        if (tile->kind() == TileKind::SidedBlock) t.breaking = static_cast<const KivoSidedBlockTile&>(*tile).isBreaking();
        view_.addTile(t);
    }
    view_.setBottomRowIndexes(grid.bottomRowIndexes());
    view_.setColumnsForAnchors(grid.columnsForAnchors());
    view_.setDotIndexList(grid.dotIndexList());
}

bool GridBoardView::isOf(const KivoGameBoardGrid& grid) const {
    // The snapshot is stale once the board generation moves on, or once any size, piece list or
    // index list differs from the grid's current one.
    return generation_ == BoardGeneration::current() && rows_ == grid.numberOfRows() &&
           columns_ == grid.numberOfColumns() && zezu_ == grid.zezu() && tiles_ == grid.tiles() &&
           view_.bottomRowIndexes() == grid.bottomRowIndexes() && view_.columnsForAnchors() == grid.columnsForAnchors() &&
           view_.dotIndexList() == grid.dotIndexList();
}

ViewDot GridBoardView::viewOf(const Dot& dot) {
    ViewDot v;
    v.cell = {dot.row(), dot.col()};
    v.kind = dot.kind();
    v.code = dot.classIndex();
    v.colorIndex = dot.colorIndex();
    v.touchable = dot.isTouchable();
    v.readyToBeCleared = dot.isReadyToBeCleared();
    // Only bomb dots carry a previous code, and other kinds keep the default.
    if (dot.kind() == DotKind::Bomb) v.previousCode = static_cast<const DotSuperBomb&>(dot).previousIndex();
    return v;
}

std::vector<DotPtr> GridBoardView::dots(const std::vector<int>& indexes) const {
    std::vector<DotPtr> result;
    result.reserve(indexes.size());
    for (const int i : indexes) result.push_back(dot(i));
    return result;
}

std::vector<KivoBoardTilePtr> GridBoardView::tilesOf(const std::vector<int>& indexes) const {
    std::vector<KivoBoardTilePtr> result;
    result.reserve(indexes.size());
    for (const int i : indexes) result.push_back(tile(i));
    return result;
}

int GridBoardView::indexOf(const Dot* dot) const {
    for (std::size_t i = 0; i < zezu_.size(); ++i) {
        // Matched by object identity, not by value, so a dot not in the snapshot yields -1.
        if (zezu_[i].get() == dot) return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> GridBoardView::indexesOf(const std::vector<DotPtr>& dots) const {
    std::vector<int> indexes;
    for (const auto& dot : dots) {
        // Null and unknown dots are dropped, so the result may be shorter than the input and its
        // positions no longer line up with it.
        const int i = dot ? indexOf(dot.get()) : -1;
        if (i >= 0) indexes.push_back(i);
    }
    return indexes;
}

}  // namespace zel
