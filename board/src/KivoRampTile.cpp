/*
 * Builds a ramp cell as an outer picture with a centred inner picture, each tinted from the theme,
 * and points it by mirroring the whole tile on one or both axes. On request it fades the tile and
 * then removes it.
 */
#include "board/KivoRampTile.h"

#include "PieceArt.h"
#include "fw/Actions.h"

namespace zel {

std::shared_ptr<KivoRampTile> KivoRampTile::tileWithRamp(int tileCode) {
    auto tile = std::make_shared<KivoRampTile>();
    tile->showPicture("rampTileOuter.png");
    tile->innerTile_ = art::sprite("rampTileInner.png");
    tile->innerTile_->setPosition(tile->contentSize().width / 2, tile->contentSize().height / 2);
    tile->addChild(tile->innerTile_);
    // This is called after the inner sprite is added, so both pictures get their tint.
    tile->resetParameters();

    tile->setScoreValue(0);
    tile->setIsJumpableByDot(false);
    tile->setIsReadyToBeCleared(false);
    tile->setIsBlockingBoardSpace(false);
    tile->setTileTypes({});

    // Codes 16 and 18 mirror the tile sideways, and 17 and 18 mirror it vertically. Code 18
    // therefore flips both ways, and any other code flips neither.
    tile->isLeft_ = tileCode == 16 || tileCode == 18;
    tile->isUp_ = tileCode == 17 || tileCode == 18;
    if (tile->isLeft_) tile->setScaleX(-1.0f);
    if (tile->isUp_) tile->setScaleY(-1.0f);
    return tile;
}

void KivoRampTile::shrinkAndRemoveWithDelay(double delay) {
    // RemoveSelf detaches the tile once the fade has finished.
    runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::FadeTo::create(kFadeDuration, 0.0f),
                                   fw::RemoveSelf::create()));
}

void KivoRampTile::resetParameters() {
    art::tint(*this, art::theme().rampOuterColor);
    if (innerTile_) art::tint(*innerTile_, art::theme().rampInnerColor);
}

}  // namespace zel
