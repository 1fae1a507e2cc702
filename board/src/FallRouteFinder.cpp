/*
 * Works out where a dot ends up when it falls, over a terrain grid whose row 0 is the bottom.
 * travelDown recurses one cell at a time and hands off by tile to teleport, passJumpable,
 * slideOffRamp or fallInto. Each appends steps to the animation directions handed from spot to
 * spot, while visited_ counts steps against stepBudget. attemptToTravelDown must be the entry
 * point, since it resets that counter. findLowestSpotToFall and isColumnFull use the same pieces
 * to choose where the next dot goes and whether a column can take one.
 */
#include "board/FallRouteFinder.h"

#include <algorithm>

namespace zel {

namespace {

// These tiles never hold a resting dot, so findLowestSpotToFall skips them.
bool keepsOutZezu(const FallTile& tile) {
    return tile.kind == FallTile::Kind::Block || tile.kind == FallTile::Kind::SidedBlock ||
           tile.kind == FallTile::Kind::Gap || tile.kind == FallTile::Kind::Ramp;
}

}  // namespace

BoardGridSpotContext FallRouteFinder::attemptToTravelDown(const BoardGridSpotContext& spot) {
    visited_ = 0;
    return travelDown(spot);
}

// For 9 rows and 7 columns, the budget is 2 * 10 * 7 + 8 = 148 steps.
int FallRouteFinder::stepBudget() const {
    // A route visits each cell at most once and jumps at most once per portal pair; portal pairs
    // laid out in a cycle are the only way to come back, and the bound ends those.
    return 2 * (terrain_.numberOfRows() + 1) * terrain_.numberOfColumns() + 8;
}

bool FallRouteFinder::isOnBoard(int row, int col) const {
    return row >= 0 && col >= 0 && row < terrain_.numberOfRows() && col < terrain_.numberOfColumns();
}

BoardGridSpotContext FallRouteFinder::travelDown(const BoardGridSpotContext& spot) {
    // Past the budget, the dot simply stays where it is.
    if (++visited_ > stepBudget()) {
        return spot;
    }
    // The entrance test comes before the bottom check, so a dot on an entrance in row 0 still
    // teleports.
    if (terrain_.tileAt(spot.row, spot.col).isPortalEntrance()) {
        return teleport(spot);
    }
    if (spot.row <= 0) {
        return spot;
    }
    auto below = BoardGridSpotContext::spotContextWithCol(spot.col, spot.row - 1, spot.animationDirections);
    if (!isFree(below.row, below.col)) {
        return spot;
    }
    const FallTile tile = terrain_.tileAt(below.row, below.col);
    // A blocking ramp is not a stop here, because ramps get their own handling below.
    if (tile.blocking && !tile.isRamp()) {
        return spot;
    }
    if (tile.jumpable) {
        return passJumpable(spot, below, tile);
    }
    if (tile.isRamp()) {
        return slideOffRamp(spot, below, tile);
    }
    return fallInto(spot, below, tile);
}

BoardGridSpotContext FallRouteFinder::teleport(const BoardGridSpotContext& spot) {
    const auto exit = terrain_.otherSideOfPortalAt(spot.row, spot.col);
    // Without a paired exit, the dot stays on the entrance.
    if (!exit) {
        return spot;
    }
    bool exitColumnHasRoom = false;
    // The exit column must have a free cell somewhere from the bottom up to the exit, and the exit
    // itself must be free.
    for (int row = 0; row <= exit->row && !exitColumnHasRoom; ++row) {
        exitColumnHasRoom = isFree(row, exit->col);
    }
    if (!exitColumnHasRoom || !isFree(exit->row, exit->col)) {
        return spot;
    }
    auto out = BoardGridSpotContext::spotContextWithCol(exit->col, exit->row, spot.animationDirections);
    // The jump is recorded with colour -1, and the fall goes on from the exit cell.
    out.addAnimationDirrection({exit->col, exit->row, -1, kTeleport});
    return travelDown(out);
}

BoardGridSpotContext FallRouteFinder::passJumpable(const BoardGridSpotContext& spot,
                                                   const BoardGridSpotContext& below, const FallTile& tile) {
    const auto end = travelDown(below);
    // A dot may not stop on a jumpable tile. If it can go no further than that tile, it stays
    // above it.
    if (end.isSameCell(below)) {
        return spot;
    }
    if (tile.kind == FallTile::Kind::ColorChanger) {
        // Added on the way back up, after the steps below: the highest changer's colour wins.
        auto marker = spot;
        marker.addAnimationDirrection({spot.col, spot.row, tile.colorIndex, kColorChange});
    }
    return end;
}

BoardGridSpotContext FallRouteFinder::slideOffRamp(const BoardGridSpotContext& spot,
                                                   const BoardGridSpotContext& below, const FallTile& ramp) {
    // A ramp on the top row slides nothing, as when a dot comes from above the board in
    // isColumnFull.
    if (below.row == terrain_.numberOfRows() - 1) {
        return spot;
    }
    if (ramp.rampUp) {
        // An upward ramp stops the dot and marks itself checked in the terrain, and the mark lasts
        // beyond this call.
        terrain_.markRampChecked(below.row, below.col);
        return spot;
    }
    if (ramp.rampChecked) {
        return spot;
    }
    const int sideCol = ramp.rampLeft ? below.col - 1 : below.col + 1;
    if (!isOnBoard(below.row, sideCol)) {
        return spot;
    }
    const FallTile sideTile = terrain_.tileAt(below.row, sideCol);
    if (sideTile.blocking || !isFree(below.row, sideCol)) {
        return spot;
    }
    // The directions are copied before the slide, so that a rejected slide can be undone.
    const AnimationDirections before = *spot.animationDirections;
    auto side = BoardGridSpotContext::spotContextWithCol(sideCol, below.row, spot.animationDirections);
    side.addAnimationDirrection({sideCol, below.row, -1, ramp.rampLeft ? kSlideDownLeft : kSlideDownRight});
    auto end = travelDown(side);
    if (sideTile.jumpable && end.isSameCell(side)) {
        // Zezu never rest on a gap: a slide that would leave the dot in one is not taken.
        *spot.animationDirections = before;
        return spot;
    }
    return end;
}

BoardGridSpotContext FallRouteFinder::fallInto(const BoardGridSpotContext& spot, BoardGridSpotContext below,
                                               const FallTile& tile) {
    // A portal exit is never entered from above.
    if (tile.isPortalExit()) {
        return spot;
    }
    int direction = kFallPlain;
    // An entrance at or below in the column wins over an exit at or above.
    if (portalEntranceBelow(below.row, below.col)) {
        direction = kFallTowardsEntrance;
    } else if (portalExitOver(below.row, below.col)) {
        direction = kFallUnderExit;
    }
    below.addAnimationDirrection({below.col, below.row, -1, direction});
    return travelDown(below);
}

std::optional<FallRouteFinder::PortalAt> FallRouteFinder::portalEntranceBelow(int row, int col) const {
    // Searches from the given row downward, clamped to the top row, so the nearest entrance at or
    // below it is found.
    for (int r = std::min(row, terrain_.numberOfRows() - 1); r >= 0; --r) {
        const FallTile tile = terrain_.tileAt(r, col);
        if (tile.isPortalEntrance()) {
            return PortalAt{{r, col}, tile};
        }
    }
    return std::nullopt;
}

std::optional<FallRouteFinder::PortalAt> FallRouteFinder::portalExitOver(int row, int col) const {
    // Searches from the given row upward for the nearest exit at or above it.
    for (int r = std::max(row, 0); r < terrain_.numberOfRows(); ++r) {
        const FallTile tile = terrain_.tileAt(r, col);
        if (tile.isPortalExit()) {
            return PortalAt{{r, col}, tile};
        }
    }
    return std::nullopt;
}

int FallRouteFinder::getPortalsChainRowIndexForSpot(BoardGridSpotContext& spot) const {
    if (const auto entrance = portalEntranceBelow(spot.row, spot.col)) {
        // Offsets the entrance's chain row by the spot's height above it. Row 4 above an entrance
        // in row 1 with chain row 10 gives 13. A result of 0 falls back to the spot's own row, and
        // with no entrance below, the field is left as it was.
        spot.portalChainRowIndex = spot.row + entrance->tile.chainRowIndex - entrance->cell.row;
        if (spot.portalChainRowIndex == 0) {
            spot.portalChainRowIndex = spot.row;
        }
    }
    return spot.portalChainRowIndex;
}

int FallRouteFinder::getChainNumberForSpot(const BoardGridSpotContext& spot) const {
    // An entrance below wins over an exit above, and the result is 0 when neither exists.
    if (const auto entrance = portalEntranceBelow(spot.row, spot.col)) {
        return entrance->tile.chainNumber;
    }
    if (const auto exit = portalExitOver(spot.row, spot.col)) {
        return exit->tile.chainNumber;
    }
    return 0;
}

std::optional<BoardGridSpotContext> FallRouteFinder::findLowestSpotToFall() const {
    std::optional<BoardGridSpotContext> lowest;
    // Columns run right to left and rows bottom up, and only a strictly lower chain row replaces
    // the best. Ties therefore go to the rightmost column, then the lowest row. The result is null
    // when every cell is taken or keeps dots out.
    for (int col = terrain_.numberOfColumns() - 1; col >= 0; --col) {
        for (int row = 0; row < terrain_.numberOfRows(); ++row) {
            auto spot = BoardGridSpotContext::spotContextWithCol(col, row);
            getPortalsChainRowIndexForSpot(spot);
            if (terrain_.hasDotStandingAt(row, col) || keepsOutZezu(terrain_.tileAt(row, col))) {
                continue;
            }
            if (!lowest || spot.portalChainRowIndex < lowest->portalChainRowIndex) {
                lowest = spot;
            }
        }
    }
    return lowest;
}

bool FallRouteFinder::isColumnFull(int column) {
    // Starts one row above the board, and the column is full when a dot placed there cannot move.
    // The call resets the step counter and can mark upward ramps as checked.
    const auto above = BoardGridSpotContext::spotContextWithCol(column, terrain_.numberOfRows());
    return attemptToTravelDown(above).isSameCell(above);
}

}  // namespace zel
