// The tiles a cleared dot hits: the ice under it and the blocks beside it, as SpecialZezuPlanner
// plans them. Each sound plays at most once per move (the move's flags).
#include "board/GridBoardView.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoGameBoardSuperZezu.h"
#include "board/KivoSidedBlockTile.h"
#include "board/SpecialZezuPlanner.h"
#include "fw/AudioEngine.h"
#include "model/PieceCodes.h"

namespace zel {

namespace {

// Every tile sound uses the same fixed extra arguments; only the file and the volume vary.
void playEffect(const char* file, float volume) { fw::audioEngine().playEffect(file, volume, 1.0f, 0.5f, false); }

}  // namespace

std::vector<TileHit> KivoGameBoardSuperZezu::planTileHits(const DotPtr& dot, const GridBoardView& board) const {
    // A null dot, or one the view cannot place on the board, gives index -1 and so no hits.
    const int index = dot ? board.indexOf(dot.get()) : -1;
    if (index < 0) return {};
    return SpecialZezuPlanner(board.view()).tileHitsOfClearedDot(index);
}

void KivoGameBoardSuperZezu::breakIceBoardTileWithDot(const DotPtr& dot) {
    const auto grid = grid_.lock();
    if (!grid) return;
    const GridBoardView board(*grid);
    for (const auto& hit : planTileHits(dot, board)) {
        // Only ice hits are handled here; block hits from the same plan are handled by
        // breakBlockBoardTileNearDot.
        if (hit.what == TileHit::What::Ice) breakIceBoardTile(std::static_pointer_cast<KivoIceTile>(board.tile(hit.tile)));
    }
}

void KivoGameBoardSuperZezu::breakIceBoardTile(const std::shared_ptr<KivoIceTile>& ice) {
    const auto grid = grid_.lock();
    if (!grid || !ice) return;
    auto& params = grid->moveParams();
    // Last-stage ice plays the shatter sound and other ice plays the crack sound, each at most
    // once per move through its own flag. For example, two cracks in one move play one crack
    // sound. The tile is removed either way.
    if (ice->classIndex() == piececodes::kIceLast) {
        if (!params.isIceShattered()) {
            params.setIsIceShattered(true);
            playEffect("iceShatterPick.caf", 0.45f);
        }
    } else if (!params.isIceHit()) {
        params.setIsIceHit(true);
        playEffect("iceCrackPick.caf", 0.35f);
    }
    grid->removeBoardTile(ice);
}

void KivoGameBoardSuperZezu::breakBlockBoardTileNearDot(const DotPtr& dot) {
    const auto grid = grid_.lock();
    if (!grid) return;
    const GridBoardView board(*grid);
    for (const auto& hit : planTileHits(dot, board)) {
        const KivoBoardTilePtr& tile = board.tile(hit.tile);
        switch (hit.what) {
            // Ice is skipped here; breakIceBoardTileWithDot handles it.
            case TileHit::What::Ice: break;
            case TileHit::What::Block: breakBlockBoardTile(tile); break;
            case TileHit::What::SidedBlockBreak:
                breakBlockBoardTile(tile);
                // The sided block is marked as breaking after its removal is requested.
                static_cast<KivoSidedBlockTile&>(*tile).setIsBreaking(true);
                break;
            // A protected side only flashes; the block stays on the board.
            case TileHit::What::SidedBlockFlash: flashSide(static_cast<KivoSidedBlockTile&>(*tile), hit.side); break;
        }
    }
}

void KivoGameBoardSuperZezu::flashSide(KivoSidedBlockTile& block, BlockSide side) {
    switch (side) {
        case BlockSide::Top: block.flashProtectedTop(); break;
        case BlockSide::Bottom: block.flashProtectedBottom(); break;
        case BlockSide::Right: block.flashProtectedRight(); break;
        case BlockSide::Left: block.flashProtectedLeft(); break;
    }
}

void KivoGameBoardSuperZezu::breakBlockBoardTile(const KivoBoardTilePtr& block) {
    const auto grid = grid_.lock();
    if (!grid || !block) return;
    auto& params = grid->moveParams();
    // One crunch per move, however many blocks break in it.
    if (!params.isBlockSmashed()) {
        params.setIsBlockSmashed(true);
        playEffect("crunch.caf", 0.35f);
    }
    grid->removeBoardTile(block);
}

}  // namespace zel
