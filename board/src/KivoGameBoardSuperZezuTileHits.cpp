// The tiles a cleared dot hits: the ice under it and the blocks beside it. Each sound plays at
// most once per move (the move's flags).
#include "board/KivoGameBoardGrid.h"
#include "board/KivoGameBoardSuperZezu.h"
#include "board/KivoSidedBlockTile.h"
#include "fw/AudioEngine.h"

namespace zel {

namespace {

constexpr int kIceWithTwoHits = 3;
constexpr int kSidedBlockOpenTop = 25;
constexpr int kSidedBlockOpenBottom = 26;
constexpr int kSidedBlockOpenRight = 27;
constexpr int kSidedBlockOpenLeft = 28;

void playEffect(const char* file, float volume) { fw::audioEngine().playEffect(file, volume, 1.0f, 0.5f, false); }

}  // namespace

void KivoGameBoardSuperZezu::breakIceBoardTileWithDot(const DotPtr& dot) {
    if (!dot) return;
    if (const auto ice = getIceTileViaRow(dot->row(), dot->col())) breakIceBoardTile(ice);
}

void KivoGameBoardSuperZezu::breakIceBoardTile(const std::shared_ptr<KivoIceTile>& ice) {
    const auto grid = grid_.lock();
    if (!grid || !ice) return;
    auto& params = grid->moveParams();
    if (ice->classIndex() == kIceWithTwoHits) {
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
    if (!grid || !dot || dot->kind() == DotKind::Anchor || dot->kind() == DotKind::Fire) return;
    for (const auto& tile : grid->getNeighboringBoardTiles(*dot)) {
        if (tile->kind() == TileKind::Block) {
            breakBlockBoardTile(tile);
        } else if (tile->kind() == TileKind::SidedBlock) {
            hitSidedBlockFromDot(std::static_pointer_cast<KivoSidedBlockTile>(tile), *dot);
        }
    }
}

void KivoGameBoardSuperZezu::hitSidedBlockFromDot(const std::shared_ptr<KivoSidedBlockTile>& block, const Dot& dot) {
    const bool above = dot.row() == block->row() + 1;
    const bool below = block->row() == dot.row() + 1;
    const bool right = dot.col() == block->col() + 1;
    const bool left = block->col() == dot.col() + 1;
    const int code = block->classIndex();
    const bool fromOpenSide = (code == kSidedBlockOpenTop && above) || (code == kSidedBlockOpenBottom && below) ||
                              (code == kSidedBlockOpenRight && right) || (code == kSidedBlockOpenLeft && left);
    if (fromOpenSide) {
        breakBlockBoardTile(block);
        block->setIsBreaking(true);
        return;
    }
    if (block->isBreaking()) return;
    if (above) block->flashProtectedTop();
    if (below) block->flashProtectedBottom();
    if (right) block->flashProtectedRight();
    if (left) block->flashProtectedLeft();
}

void KivoGameBoardSuperZezu::breakBlockBoardTile(const KivoBoardTilePtr& block) {
    const auto grid = grid_.lock();
    if (!grid || !block) return;
    auto& params = grid->moveParams();
    if (!params.isBlockSmashed()) {
        params.setIsBlockSmashed(true);
        playEffect("crunch.caf", 0.35f);
    }
    grid->removeBoardTile(block);
}

}  // namespace zel
