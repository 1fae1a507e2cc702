#pragma once
// Gravity, cell by cell: where a dot standing on a cell ends up, through plain cells, gaps and
// colour changers, down ramps and through portal pairs, with the route recorded as steps.
// Occupancy is judged by target cells, so a dot planned later falls into the cells that earlier
// planned zezu have left and never into the cells they are headed for.
//
// Rules of a route from a spot S (the first that applies):
//  - S holds a portal entrance: jump to its exit when the exit's cell is free and the exit's
//    column has a free cell at or below it, and go on from there; otherwise stay. (An entrance
//    without a partner keeps the dot too.)
//  - S is on row 0, or the cell below is taken, or blocked: stay.
//  - below is a gap or colour changer: fall through it when something further down is reachable,
//    else stay (zezu never rest on such cells); a colour changer adds its colour step after the
//    rest of the route, so the highest changer passed wins.
//  - below is a ramp: stay when it is on the top row, turned up (it is then checked), or already
//    checked; otherwise slide one cell down-left (down-right) when that cell is on the board, not
//    blocked and free. A slide into a gap that leads nowhere is not taken either.
//  - below is a portal exit: stay (zezu never fall into an exit from above); any other cell: fall
//    into it and go on.
// Route searches are bounded, so portal pairs laid out in a cycle end.
#include <optional>

#include "board/BoardGridSpotContext.h"
#include "board/FallTerrain.h"

namespace zel {

class FallRouteFinder {
public:
    explicit FallRouteFinder(FallTerrain& terrain) : terrain_(terrain) {}

    // The spot a dot standing on `spot` ends on; `spot` itself (same cell) when it cannot move.
    // The steps go to the spot's shared list.
    BoardGridSpotContext attemptToTravelDown(const BoardGridSpotContext& spot);

    // The lowest empty cell a dot can fall into, ranked by the row in the portal chain's virtual
    // column; columns from the right, rows from the bottom, the first found wins ties.
    std::optional<BoardGridSpotContext> findLowestSpotToFall() const;
    // Sets and answers the spot's row in its portal chain's virtual column.
    int getPortalsChainRowIndexForSpot(BoardGridSpotContext& spot) const;
    // The portal chain the spot belongs to (through an entrance at or below it, else an exit at or
    // above it); 0 for none.
    int getChainNumberForSpot(const BoardGridSpotContext& spot) const;
    // A dot entering the column from above the top row cannot move.
    bool isColumnFull(int column);

    struct PortalAt {
        GridCell cell;
        FallTile tile;
    };
    // The nearest entrance at or below the cell in its column; the nearest exit at or above it.
    std::optional<PortalAt> portalEntranceBelow(int row, int col) const;
    std::optional<PortalAt> portalExitOver(int row, int col) const;

private:
    BoardGridSpotContext travelDown(const BoardGridSpotContext& spot);
    BoardGridSpotContext teleport(const BoardGridSpotContext& spot);
    BoardGridSpotContext passJumpable(const BoardGridSpotContext& spot, const BoardGridSpotContext& below,
                                      const FallTile& tile);
    BoardGridSpotContext slideOffRamp(const BoardGridSpotContext& spot, const BoardGridSpotContext& below,
                                      const FallTile& ramp);
    BoardGridSpotContext fallInto(const BoardGridSpotContext& spot, BoardGridSpotContext below,
                                  const FallTile& tile);
    bool isFree(int row, int col) const { return !terrain_.hasDotHeadingFor(row, col); }
    bool isOnBoard(int row, int col) const;
    // Cells visited by the current search; a search that passes the bound stops where it is.
    int stepBudget() const;

    FallTerrain& terrain_;
    int visited_ = 0;
};

}  // namespace zel
