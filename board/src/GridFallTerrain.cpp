/*
 * Lets the falling logic read and touch the board grid without knowing its tile classes. tileAt
 * reduces the tile at a cell to a FallTile of plain fields, copying ramp, portal or colour-changer
 * details only for those kinds. The two dot queries tell a dot resting on a cell from one on its
 * way there. markRampChecked writes into a ramp tile, and otherSideOfPortalAt asks the grid's
 * helper for a portal's partner.
 */
#include "board/GridFallTerrain.h"

#include "board/KivoColorChangerTile.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoPortalTile.h"
#include "board/KivoRampTile.h"

namespace zel {

namespace {

// An unlisted kind value falls out of the switch and is treated as a plain tile.
FallTile::Kind fallKindOf(TileKind kind) {
    switch (kind) {
        case TileKind::Plain: return FallTile::Kind::Plain;
        case TileKind::Ice: return FallTile::Kind::Ice;
        case TileKind::Block: return FallTile::Kind::Block;
        case TileKind::SidedBlock: return FallTile::Kind::SidedBlock;
        case TileKind::Gap: return FallTile::Kind::Gap;
        case TileKind::Portal: return FallTile::Kind::Portal;
        case TileKind::Ramp: return FallTile::Kind::Ramp;
        case TileKind::ColorChanger: return FallTile::Kind::ColorChanger;
    }
    return FallTile::Kind::Plain;
}

}  // namespace

int GridFallTerrain::numberOfRows() const { return grid_.numberOfRows(); }

int GridFallTerrain::numberOfColumns() const { return grid_.numberOfColumns(); }

FallTile GridFallTerrain::tileAt(int row, int col) const {
    FallTile fall;
    const KivoBoardTilePtr tile = grid_.getTileViaRow(row, col);
    // An empty cell returns the FallTile as default-constructed, with no kind-specific fields set.
    if (!tile) {
        return fall;
    }
    fall.kind = fallKindOf(tile->kind());
    fall.jumpable = tile->isJumpableByDot();
    fall.blocking = tile->isBlockingBoardSpace();
    // The casts rely on the kind tag matching the tile's class, and each branch fills only its own
    // kind's fields.
    if (fall.kind == FallTile::Kind::Ramp) {
        const auto& ramp = static_cast<const KivoRampTile&>(*tile);
        fall.rampLeft = ramp.isLeft();
        fall.rampUp = ramp.isUp();
        fall.rampChecked = ramp.checked();
    } else if (fall.kind == FallTile::Kind::Portal) {
        const auto& portal = static_cast<const KivoPortalTile&>(*tile);
        fall.portalType = portal.portalType();
        fall.chainRowIndex = portal.chainRowIndex();
        fall.chainNumber = portal.chainNumber();
    } else if (fall.kind == FallTile::Kind::ColorChanger) {
        fall.colorIndex = static_cast<const KivoColorChangerTile&>(*tile).colorIndex();
    }
    return fall;
}

bool GridFallTerrain::hasDotStandingAt(int row, int col) const { return grid_.getDotViaRow(row, col) != nullptr; }

// Unlike hasDotStandingAt, this looks up a dot by the row it is heading for, so a dot still
// falling counts for its target cell.
bool GridFallTerrain::hasDotHeadingFor(int row, int col) const {
    return grid_.getDotViaIdealRow(row, col) != nullptr;
}

void GridFallTerrain::markRampChecked(int row, int col) {
    const KivoBoardTilePtr tile = grid_.getTileViaRow(row, col);
    // Any other tile kind, or an empty cell, is left alone.
    if (tile && tile->kind() == TileKind::Ramp) {
        static_cast<KivoRampTile&>(*tile).setChecked(true);
    }
}

std::optional<GridCell> GridFallTerrain::otherSideOfPortalAt(int row, int col) const {
    const KivoBoardTilePtr tile = grid_.getTileViaRow(row, col);
    // A missing or non-portal tile, an absent helper or a portal with no partner all give no cell.
    if (!tile || tile->kind() != TileKind::Portal || !grid_.superZezuHelper()) {
        return std::nullopt;
    }
    const auto other = grid_.superZezuHelper()->getOtherSideOfPortal(static_cast<const KivoPortalTile&>(*tile));
    if (!other) {
        return std::nullopt;
    }
    return GridCell{other->row(), other->col()};
}

}  // namespace zel
