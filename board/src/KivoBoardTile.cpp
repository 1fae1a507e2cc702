/*
 * Creates board tiles from numeric tile codes and holds the behaviour they share. tileViaIndex
 * hands a code to a chain of range tests that pick the matching subclass factory, then stamps the
 * code on the result as its class index. Removal runs as a delay, a shrink to zero and
 * self-removal, and shrinkAndRemove is that same sequence with no delay. resetParameters does
 * nothing at this level.
 */
#include "board/KivoBoardTile.h"

#include "PieceArt.h"
#include "board/KivoBlockTile.h"
#include "board/KivoColorChangerTile.h"
#include "board/KivoGapTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoPortalTile.h"
#include "board/KivoRampTile.h"
#include "board/KivoSidedBlockTile.h"
#include "fw/Actions.h"
#include "ui/KPThemeManager.h"

namespace zel {

namespace {

// Both bounds are inclusive.
bool within(int code, int first, int last) { return code >= first && code <= last; }

std::shared_ptr<KivoBoardTile> makeTileOfCode(int code) {
    // The tests run in this order, so the first range a code falls in wins, and a code outside
    // every range gets a plain cell tile.
    if (within(code, kTileIceFirst, kTileIceLast)) return KivoIceTile::tileWithIceWithIndex(code);
    if (code == kTileGap) return KivoGapTile::tileWithGap();
    if (code == kTileBlock) return KivoBlockTile::tileWithBlock();
    if (within(code, kTileColorChangerFirst, kTileColorChangerLast)) {
        // The colour index is the offset into the range, so kTileColorChangerFirst + 2 gives
        // colour 2.
        return KivoColorChangerTile::tileWithColorChangerWithColorIndex(code - kTileColorChangerFirst);
    }
    if (within(code, kTileRampFirst, kTileRampLast)) return KivoRampTile::tileWithRamp(code);
    if (within(code, kTileSidedBlockFirst, kTileSidedBlockLast)) return KivoSidedBlockTile::tileWithSideBlock(code);
    if (within(code, kTilePortalEntranceFirst, kTilePortalEntranceLast)) return KivoPortalTile::tileWithType(kPortalEntrance, code);
    if (within(code, kTilePortalExitFirst, kTilePortalExitLast)) return KivoPortalTile::tileWithType(kPortalExit, code);
    return KivoBoardTile::tileWithTile();
}

}  // namespace

KivoBoardTile::KivoBoardTile() {
    // Layered tiles colour each layer themselves.
    setCascadeColorEnabled(false);
}

KivoBoardTile::~KivoBoardTile() = default;

fw::Size KivoBoardTile::cellSize() {
    const float side = art::points(kCellSide);
    return {side, side};
}

void KivoBoardTile::showPicture(const std::string& name) { art::show(*this, name); }

std::shared_ptr<KivoBoardTile> KivoBoardTile::tileWithTile() {
    auto tile = std::make_shared<KivoBoardTile>();
    tile->showPicture("boardTile.png");
    tile->setContentSize(cellSize());
    // The plain cell is fully transparent, so it fills a cell's size without being seen.
    tile->setOpacity(0.0f);
    return tile;
}

std::shared_ptr<KivoBoardTile> KivoBoardTile::tileViaIndex(int tileCode) {
    auto tile = makeTileOfCode(tileCode);
    // Set after the factory, so every tile, including the plain fallback, carries the code it was
    // built from.
    tile->setClassIndex(tileCode);
    return tile;
}

void KivoBoardTile::shrinkAndRemove() { shrinkAndRemoveWithDelay(0.0); }

void KivoBoardTile::shrinkAndRemoveWithDelay(double delay) {
    runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::ScaleTo::create(kShrinkDuration, 0.0f),
                                   fw::RemoveSelf::create()));
}

void KivoBoardTile::resetParameters() {}

std::optional<fw::Color4F> KivoBoardTile::getDotColorFromIndex(int colorIndex) {
    return KPThemeManager::sharedManager().getDotColorViaIndex(colorIndex);
}

std::vector<int> KivoBoardTile::goalTypes() const {
    std::vector<int> types;
    // Holds one entry per tile-type goal, in order, with duplicates kept.
    for (const auto& g : tileTypes_) types.push_back(g->goalType());
    return types;
}

}  // namespace zel
