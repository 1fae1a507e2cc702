// The level editor's painting: swatch choice, the paint rules of one cell, portals in pairs, the
// spawn switch and the passes of a touch.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "board/KivoGapTile.h"
#include "board/KivoPortalTile.h"
#include "editor/PuzzleBuilder.h"
#include "editor/PuzzleBuilderPalette.h"
#include "fw/Sprite.h"
#include "fw/Touch.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"

namespace zel {
namespace {

// Portal codes run from 30 to 39 for the first kind. A portal of type 0 pairs with the code
// kPortalExitOffset above its own, and a portal of type 1 pairs with the code that far below.
constexpr int kPortalEntranceFirst = 30;
constexpr int kPortalEntranceLast = 39;
constexpr int kPortalExitOffset = 10;
// A spawn list keeps at least this many entries that the switch may count.
constexpr int kFewestCountedSpawnEntriesToSwitchOff = 3;

bool isPortal(const KivoBoardTilePtr& tile) { return tile && tile->kind() == TileKind::Portal; }

// Returns -1 for a tile that is not a KivoPortalTile; havePairForPortal treats that as having no
// pair.
int portalTypeOf(const KivoBoardTile& tile) {
    const auto* portal = dynamic_cast<const KivoPortalTile*>(&tile);
    return portal ? portal->portalType() : -1;
}

// The rectangle of a node's content size centred on its position, in its parent's space.
bool centredRectContains(const fw::Node& node, fw::Vec2 point) {
    const fw::Size size = node.contentSize();
    const fw::Vec2 at = node.position();
    return std::abs(point.x - at.x) <= size.width / 2.0f && std::abs(point.y - at.y) <= size.height / 2.0f;
}

// Brings a world point into the space where the node's position and bounding box are measured.
fw::Vec2 inParentSpace(const fw::Node& node, fw::Vec2 worldPoint) {
    return node.parent() ? node.parent()->convertToNodeSpace(worldPoint) : worldPoint;
}

// Edits a copy and writes the code as text into one cell, then returns it as a new layout. A row
// or column out of range returns the copy unchanged.
LayoutRef withCellText(const LayoutRef& layout, int code, int column, int row) {
    Layout copy = layout ? *layout : Layout{};
    if (row < 0 || static_cast<size_t>(row) >= copy.size()) return makeLayout(std::move(copy));
    auto& cells = copy[static_cast<size_t>(row)];
    if (column < 0 || static_cast<size_t>(column) >= cells.size()) return makeLayout(std::move(copy));
    cells[static_cast<size_t>(column)] = LayoutCell::text(std::to_string(code));
    return makeLayout(std::move(copy));
}

// Removes every occurrence of the piece from the flat list and from each column list. The node
// itself stays in the scene.
template <class Piece>
void takeOut(std::vector<Piece>& list, std::vector<std::vector<Piece>>& columns, const Piece& piece) {
    list.erase(std::remove(list.begin(), list.end(), piece), list.end());
    for (auto& column : columns) column.erase(std::remove(column.begin(), column.end(), piece), column.end());
}

// Entries the spawn switch counts: the first, and each later one whose code makes a dot of that
// very colour index (so not the grey dot, magnets, big zezu or dynamite).
int countedSpawnEntries(const std::vector<int>& spawn) {
    // The first entry always counts. For example, a three-entry list whose second code makes a dot
    // with a different colour index counts 2.
    int counted = 0;
    for (size_t i = 0; i < spawn.size(); ++i) {
        if (i == 0) {
            ++counted;
            continue;
        }
        const auto dot = Dot::dotViaIndex(spawn[i]);
        if (dot && dot->colorIndex() == spawn[i]) ++counted;
    }
    return counted;
}

}  // namespace

bool PuzzleBuilder::isPortalSwatchActive() const { return isPortal(activeTileSwatch_); }

// ---- swatches ---------------------------------------------------------------------------------------

void PuzzleBuilder::setActiveDotSwatchWithDot(const DotPtr& swatch) {
    swatch->onOver();
    swatch->onOut();
    if (activeTileSwatch_) activeTileSwatch_->setOpacity(kTileSwatchUnderDotOpacity);
    activeDotSwatch_ = swatch;
    activeTileSwatch_.reset();
}

// The tile swatch being left is dimmed, along with a gap tile's background. The new swatch is
// shown at full opacity.
void PuzzleBuilder::setActiveTileSwatchWithTile(const KivoBoardTilePtr& swatch) {
    if (activeTileSwatch_) {
        activeTileSwatch_->setOpacity(kLeftTileSwatchOpacity);
        if (auto gap = exactCast<KivoGapTile>(activeTileSwatch_); gap && gap->gapBackground()) {
            gap->gapBackground()->setOpacity(kLeftTileSwatchOpacity);
        }
    }
    activeTileSwatch_ = swatch;
    if (auto gap = exactCast<KivoGapTile>(swatch); gap && gap->gapBackground()) gap->gapBackground()->setOpacity(1.0f);
    swatch->setOpacity(1.0f);
    activeDotSwatch_.reset();
}

// ---- one cell -----------------------------------------------------------------------------------

void PuzzleBuilder::addDotIndexToLayout(int dotCode, int column, int row) {
    const auto layout = withCellText(puzzle_->dotLayout(), dotCode, column, row);
    puzzle_->setDotLayout(layout);
    puzzle_->setInitialDotLayout(layout);
}

void PuzzleBuilder::addTileIndexToLayout(int tileCode, int column, int row) {
    const auto layout = withCellText(puzzle_->tileLayout(), tileCode, column, row);
    puzzle_->setTileLayout(layout);
    puzzle_->setInitialTileLayout(layout);
}

// Does nothing while no tile swatch is active.
void PuzzleBuilder::paintReplaceBoardTile(const KivoBoardTilePtr& old) {
    if (activeTileSwatch_) paintReplaceBoardTile(old, activeTileSwatch_->classIndex());
}

void PuzzleBuilder::paintReplaceBoardTile(const KivoBoardTilePtr& old, int tileCode) {
    // The node is removed last because its column and row are needed first.
    const KivoBoardTilePtr keep = old;  // the caller's list entry goes away below
    const int column = keep->col();
    const int row = keep->row();
    takeOut(boardTiles_, boardTileColumns_, keep);
    addTile(KivoBoardTile::tileViaIndex(tileCode), column, row);
    addTileIndexToLayout(tileCode, column, row);
    // Ice, plain and portal tiles hold a dot, so an empty cell on them gets a random dot. Any
    // other tile clears its dot to kNoDot.
    if (tileCode == kIceTile || tileCode == kPlainTile || isPortalSwatchActive()) {
        if (auto dot = getDotAtCol(column, row); dot && dot->classIndex() == kNoDot) paintReplaceDot(dot, kRandomDot);
        // After a portal is placed, the swatch moves on: to the partner of a type 0 portal,
        // otherwise to a free code.
        if (isPortalSwatchActive()) setActiveTileSwatchWithTile(getNextPortalTile());
    } else if (activeTileSwatch_) {
        if (auto dot = getDotAtCol(column, row)) paintReplaceDot(dot, kNoDot);
    }
    keep->removeFromParent(true);
}

void PuzzleBuilder::paintReplaceDot(const DotPtr& old) {
    if (activeDotSwatch_) paintReplaceDot(old, activeDotSwatch_->classIndex());
}

void PuzzleBuilder::paintReplaceDot(const DotPtr& old, int dotCode) {
    auto painted = Dot::dotViaIndex(dotCode);
    if (!painted) return;  // a code the dot factory does not make: the cell stays as it is
    const DotPtr keep = old;
    const int column = keep->col();
    const int row = keep->row();
    takeOut(zezu_, dotColumns_, keep);
    addDot(painted, column, row);
    addDotIndexToLayout(dotCode, column, row);
    const auto tile = getTileAtCol(column, row);
    // A dot paint reverts a tile that holds no dot to plain. Calls coming from tile painting never
    // come back here: either the tile already holds a dot, or no dot swatch is active.
    if (tile && activeDotSwatch_ && tile->classIndex() != kIceTile && tile->classIndex() != kPlainTile &&
        !isPortal(tile)) {
        paintReplaceBoardTile(tile, kPlainTile);
    }
    keep->removeFromParent(true);
}

// ---- portals --------------------------------------------------------------------------------------

KivoBoardTilePtr PuzzleBuilder::getNextPortalTile() const {
    // A type 0 swatch yields its partner. Otherwise the first code from 30 to 39 not on the board
    // is used, and 30 if all are taken.
    if (isPortal(activeTileSwatch_) && portalTypeOf(*activeTileSwatch_) == 0) {
        return KivoBoardTile::tileViaIndex(activeTileSwatch_->classIndex() + kPortalExitOffset);
    }
    std::set<int> onBoard;
    for (const auto& tile : boardTiles_) {
        if (isPortal(tile)) onBoard.insert(tile->classIndex());
    }
    for (int code = kPortalEntranceFirst; code <= kPortalEntranceLast; ++code) {
        if (!onBoard.count(code)) return KivoBoardTile::tileViaIndex(code);
    }
    return KivoBoardTile::tileViaIndex(kPortalEntranceFirst);
}

bool PuzzleBuilder::havePairForPortal(const KivoBoardTile& portal) const {
    const int type = portalTypeOf(portal);
    if (type != 0 && type != 1) return false;
    // For example, a type 0 portal with code 32 needs a portal with code 42 on the board.
    const int partner = portal.classIndex() + (type == 0 ? kPortalExitOffset : -kPortalExitOffset);
    return std::any_of(boardTiles_.begin(), boardTiles_.end(),
                       [&](const auto& tile) { return isPortal(tile) && tile->classIndex() == partner; });
}

void PuzzleBuilder::checkForIllegalLayout() {
    // Unpaired tiles are collected first because replacing them changes boardTiles_.
    std::vector<KivoBoardTilePtr> unpaired;
    for (const auto& tile : boardTiles_) {
        if (isPortal(tile) && !havePairForPortal(*tile)) unpaired.push_back(tile);
    }
    for (const auto& tile : unpaired) {
        paintReplaceBoardTile(tile, kPlainTile);
        // Each replacement frees a code, so the next portal is worked out again.
        if (isPortalSwatchActive()) activeTileSwatch_ = getNextPortalTile();
    }
}

// ---- spawn ------------------------------------------------------------------------------------------

void PuzzleBuilder::changeSpawnZezuWithDot(Dot& swatch) {
    std::vector<int> spawn = puzzle_->dotIndexList();
    const int code = swatch.classIndex();
    const bool on = PuzzleBuilderPalette::isSpawnSwatchOn(swatch);
    const int entries = static_cast<int>(spawn.size());
    // The swatch may go off when there are more than three entries, or exactly three that all
    // count. For example, three entries with two counted keep it on.
    const bool mayGoOff = entries > kFewestCountedSpawnEntriesToSwitchOff ||
                          (entries == kFewestCountedSpawnEntriesToSwitchOff &&
                           countedSpawnEntries(spawn) >= kFewestCountedSpawnEntriesToSwitchOff);
    std::vector<int> without = spawn;
    // Only the first occurrence of the code is removed.
    if (const auto found = std::find(without.begin(), without.end(), code); found != without.end()) without.erase(found);
    std::vector<int> with = spawn;
    with.push_back(code);
    // Nor may a touch leave a list the level check refuses (the last colour 0 to 4 going off, fire
    // alone from an empty list, a sixth code on a fixed board): the swatch stays as it was.
    const auto passes = [this](const std::vector<int>& list) {
        return !KivoPuzzleCheck::problemWithSpawnList(list, puzzle_->puzzleType());
    };
    // When neither branch applies, the list and the swatch stay as they were, and the list is set
    // back unchanged.
    if (on && mayGoOff && passes(without)) {
        PuzzleBuilderPalette::setSpawnSwatchOn(swatch, false);
        spawn = std::move(without);
    } else if (!on && passes(with)) {
        PuzzleBuilderPalette::setSpawnSwatchOn(swatch, true);
        spawn = std::move(with);
    }
    puzzle_->setDotIndexList(std::move(spawn));
}

// ---- touches ----------------------------------------------------------------------------------------

bool PuzzleBuilder::touchBegan(const fw::Touch& touch) {
    // The touch is always claimed, so later moves arrive; each move paints again.
    touchMoved(touch);
    return true;
}

void PuzzleBuilder::touchMoved(const fw::Touch& touch) { paintAt(touch.location()); }

// The passes run in order: dot palette, tile palette, spawn palette, then the board. A swatch
// chosen earlier in the same touch paints the board at once.
void PuzzleBuilder::paintAt(fw::Vec2 worldPoint) {
    if (!palette_) return;
    for (const auto& row : palette_->zezuPalette()) {
        for (const auto& swatch : row) {
            if (!swatch->parent() || !swatch->boundingBox().containsPoint(inParentSpace(*swatch, worldPoint))) continue;
            if (!activeDotSwatch_ || activeDotSwatch_->classIndex() != swatch->classIndex()) {
                setActiveDotSwatchWithDot(swatch);
            }
        }
    }
    for (const auto& row : palette_->tilesPalette()) {
        for (const auto& swatch : row) {
            if (!swatch->parent() || !centredRectContains(*swatch, inParentSpace(*swatch, worldPoint))) continue;
            if (activeTileSwatch_ && activeTileSwatch_->classIndex() == swatch->classIndex()) continue;
            // A portal swatch picks the next portal code, not the tile that was touched.
            if (isPortal(swatch)) {
                swatch->setOpacity(1.0f);
                setActiveTileSwatchWithTile(getNextPortalTile());
            } else {
                setActiveTileSwatchWithTile(swatch);
            }
        }
    }
    for (const auto& row : palette_->spawnPalette()) {
        for (const auto& swatch : row) {
            if (swatch->parent() && swatch->boundingBox().containsPoint(inParentSpace(*swatch, worldPoint))) {
                changeSpawnZezuWithDot(*swatch);
            }
        }
    }
    const fw::Vec2 onBoard = gameBoard_->convertToNodeSpace(worldPoint);
    if (activeDotSwatch_) {
        // The loop runs over a copy because painting changes zezu_. boardTiles_ is copied for the
        // same reason.
        const auto dots = zezu_;
        for (const auto& dot : dots) {
            if (dot->boundingBox().containsPoint(onBoard) && dot->classIndex() != activeDotSwatch_->classIndex()) {
                paintReplaceDot(dot);
            }
        }
    } else if (activeTileSwatch_) {
        const auto tiles = boardTiles_;
        for (const auto& tile : tiles) {
            // The comparison uses the swatch as it stands after earlier replacements, since
            // placing a portal moves the swatch to the next portal.
            if (centredRectContains(*tile, onBoard) && activeTileSwatch_ &&
                tile->classIndex() != activeTileSwatch_->classIndex()) {
                paintReplaceBoardTile(tile);
            }
        }
    }
}

}  // namespace zel
