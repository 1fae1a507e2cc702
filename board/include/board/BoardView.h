#pragma once
// What the rules of chains and special zezu see of a board: its size, its zezu in the board's list
// order, its tiles in the board's tile order, and the few column facts the refill keeps. Plain
// records, no nodes: the live grid fills one (GridBoardView), tests draw one as text. Rules answer
// with positions in dots() and tiles(), which the grid maps back to its pieces.
#include <optional>
#include <vector>

#include "board/FallTerrain.h"
#include "board/PieceKinds.h"

namespace zel {

struct ViewDot {
    GridCell cell;
    DotKind kind = DotKind::Plain;
    int code = 0;        // dot code (model/PieceCodes.h)
    int colorIndex = 0;  // what a chain matches on; a blank lent a colour shows that colour
    bool touchable = true;
    bool readyToBeCleared = true;
    // The code of the dot a bomb stands in for (0 for a bomb of the layout or the refill).
    int previousCode = 0;
};

struct ViewTile {
    GridCell cell;
    TileKind kind = TileKind::Plain;
    int code = 0;  // tile code (model/PieceCodes.h)
    bool breaking = false;  // a one-sided block that has started to break
};

class BoardView {
public:
    BoardView() = default;
    BoardView(int rows, int columns) : rows_(rows), columns_(columns) {}

    int numberOfRows() const { return rows_; }
    int numberOfColumns() const { return columns_; }
    const std::vector<ViewDot>& dots() const { return dots_; }
    const std::vector<ViewTile>& tiles() const { return tiles_; }
    // Per column the lowest row a dot can rest on (-1: none); per column 1 when anchors may come.
    const std::vector<int>& bottomRowIndexes() const { return bottomRowIndexes_; }
    const std::vector<int>& columnsForAnchors() const { return columnsForAnchors_; }
    // The level's spawn list of dot codes.
    const std::vector<int>& dotIndexList() const { return dotIndexList_; }

    // Building.
    void addDot(const ViewDot& dot) { dots_.push_back(dot); }
    void addTile(const ViewTile& tile) { tiles_.push_back(tile); }
    void setBottomRowIndexes(std::vector<int> rows) { bottomRowIndexes_ = std::move(rows); }
    void setColumnsForAnchors(std::vector<int> columns) { columnsForAnchors_ = std::move(columns); }
    void setDotIndexList(std::vector<int> codes) { dotIndexList_ = std::move(codes); }

    // ---- lookups (positions in dots() / tiles()) --------------------------------------------
    const ViewDot& dot(int index) const { return dots_.at(static_cast<std::size_t>(index)); }
    const ViewTile& tile(int index) const { return tiles_.at(static_cast<std::size_t>(index)); }
    // The first dot standing on the cell.
    std::optional<int> dotAt(GridCell cell) const;
    // The first tile of that kind on the cell.
    std::optional<int> tileOfKindAt(GridCell cell, TileKind kind) const;
    // The first tile on the cell.
    std::optional<int> tileAt(GridCell cell) const;
    // The zezu on the four cells up, down, left and right (eight cells around), in list order.
    std::vector<int> neighbouringDots(int index) const;
    std::vector<int> surroundingDots(int index) const;
    // The same for tiles around a cell, in tile order.
    std::vector<int> neighbouringTiles(GridCell cell) const;
    std::vector<int> surroundingTiles(GridCell cell) const;
    // Every dot of exactly that kind, in list order.
    std::vector<int> dotsOfKind(DotKind kind) const;
    // Zezu in the dot's column above (below) it, in its row right (left) of it.
    std::vector<int> dotsNorthOf(int index) const;
    std::vector<int> dotsSouthOf(int index) const;
    std::vector<int> dotsEastOf(int index) const;
    std::vector<int> dotsWestOf(int index) const;
    // Portals: the nearest exit at or above the cell in its column, or none.
    std::optional<int> portalExitOver(GridCell cell) const;

private:
    std::vector<int> dotsWhere(bool (*near)(GridCell, GridCell), GridCell from) const;

    int rows_ = 0;
    int columns_ = 0;
    std::vector<ViewDot> dots_;
    std::vector<ViewTile> tiles_;
    std::vector<int> bottomRowIndexes_;
    std::vector<int> columnsForAnchors_;
    std::vector<int> dotIndexList_;
};

}  // namespace zel
