#include "board/KivoBlockTile.h"

#include "PieceArt.h"
#include "fw/Actions.h"

namespace zel {

std::shared_ptr<KivoBlockTile> KivoBlockTile::tileWithBlock() {
    auto tile = std::make_shared<KivoBlockTile>();
    tile->showPicture("blockTile.png");
    tile->applyBlockColor();
    tile->setScoreValue(0);
    tile->setIsJumpableByDot(false);
    tile->setIsReadyToBeCleared(true);
    tile->setIsBlockingBoardSpace(true);
    tile->setTileTypes({KivoPuzzleGoal::goalWithType(kGoalBlocks)});
    tile->popParticles_ = loadParticleDefinition("BlockBreak.plist");
    return tile;
}

void KivoBlockTile::applyBlockColor() { art::tint(*this, art::theme().blockTileColor); }

void KivoBlockTile::shrinkAndRemoveWithDelay(double delay) {
    // The pop belongs to the node that holds the board, so it is not clipped or cleared with it.
    fw::Node* board = parent();
    fw::Node* holder = board ? board->parent() : nullptr;
    if (holder) spawnParticles(popParticles_, holder, holder->convertToNodeSpace(board->convertToWorldSpace(position())));
    KivoBoardTile::shrinkAndRemoveWithDelay(delay);
}

void KivoBlockTile::resetParameters() { applyBlockColor(); }

void KivoBlockTile::blinkBlack() {
    setColor({0, 0, 0});
    std::weak_ptr<KivoBlockTile> weakSelf = std::static_pointer_cast<KivoBlockTile>(shared_from_this());
    runAction(fw::Sequence::create(fw::DelayTime::create(0.08), fw::CallFunc::create([weakSelf] {
                                       // The theme is read again: it may have changed during the blink.
                                       if (auto self = weakSelf.lock()) self->applyBlockColor();
                                   })));
}

}  // namespace zel
