/*
 * Builds a blocking cell from a main picture and four tinted side sprites. The tile code can
 * choose one side, which is drawn at kOpenSideOpacity and kept as vulnerableSide_. A flash request
 * on a protected side waits kFlashDelay on the main run loop, then tints that side towards the
 * theme's red and back. A tile that is breaking skips the flash. spriteForSide maps a BlockSide to
 * its sprite for both the open-side choice and the flashes.
 */
#include "board/KivoSidedBlockTile.h"

#include "PieceArt.h"
#include "fw/Actions.h"
#include "platform/RunLoop.h"

namespace zel {

// Only codes 25 to 28 choose an open side. With any other code, all four sides keep the opacity
// they were created with.
std::optional<BlockSide> KivoSidedBlockTile::openSideForCode(int tileCode) {
    switch (tileCode) {
        case 25: return BlockSide::Top;
        case 26: return BlockSide::Bottom;
        case 27: return BlockSide::Right;
        case 28: return BlockSide::Left;
        default: return std::nullopt;
    }
}

std::shared_ptr<KivoSidedBlockTile> KivoSidedBlockTile::tileWithSideBlock(int tileCode) {
    auto tile = std::make_shared<KivoSidedBlockTile>();
    // The sides keep their own opacities; the main tile's 0.6 is its own.
    tile->setCascadeOpacityEnabled(false);
    tile->showPicture("oneSidedBlock_mainTile.png");
    tile->applyBlockColor();
    tile->setOpacity(kMainOpacity);
    tile->setScoreValue(0);
    tile->setIsJumpableByDot(false);
    // The tile is created ready to be cleared and blocking its board space.
    tile->setIsReadyToBeCleared(true);
    tile->setIsBlockingBoardSpace(true);
    tile->setIsBreaking(false);
    tile->setTileTypes({KivoPuzzleGoal::goalWithType(kGoalBlocks)});

    const fw::Vec2 centre{tile->contentSize().width / 2, tile->contentSize().height / 2};
    // Each side is tinted with blockTileColor, placed at the tile's centre and added as a child.
    auto side = [&](const char* picture) {
        auto s = art::sprite(picture);
        art::tint(*s, art::theme().blockTileColor);
        s->setPosition(centre);
        tile->addChild(s);
        return s;
    };
    tile->topSprite_ = side("oneSidedBlock_topSide.png");
    tile->rightSprite_ = side("oneSidedBlock_rightSide.png");
    tile->bottomSprite_ = side("oneSidedBlock_bottomSide.png");
    tile->leftSprite_ = side("oneSidedBlock_leftSide.png");
    tile->setPopParticles(loadParticleDefinition("BlockBreak.plist"));

    if (const auto open = openSideForCode(tileCode)) {
        // vulnerableSide_ holds the same sprite as that side's slot, so the opacity change shows
        // on that side.
        tile->vulnerableSide_ = tile->spriteForSide(*open);
        tile->vulnerableSide_->setOpacity(kOpenSideOpacity);
    }
    return tile;
}

const fw::SpritePtr& KivoSidedBlockTile::spriteForSide(BlockSide side) const {
    switch (side) {
        case BlockSide::Top: return topSprite_;
        case BlockSide::Right: return rightSprite_;
        case BlockSide::Bottom: return bottomSprite_;
        // Left falls through to the final return, which also answers any value outside the enum.
        case BlockSide::Left: break;
    }
    return leftSprite_;
}

void KivoSidedBlockTile::flashProtectedTop() { prepFlashAnimationOnSprite(topSprite_); }
void KivoSidedBlockTile::flashProtectedRight() { prepFlashAnimationOnSprite(rightSprite_); }
void KivoSidedBlockTile::flashProtectedBottom() { prepFlashAnimationOnSprite(bottomSprite_); }
void KivoSidedBlockTile::flashProtectedLeft() { prepFlashAnimationOnSprite(leftSprite_); }
void KivoSidedBlockTile::flashProtectedSide(BlockSide side) { prepFlashAnimationOnSprite(spriteForSide(side)); }

void KivoSidedBlockTile::prepFlashAnimationOnSprite(const fw::SpritePtr& side) {
    // Both the tile and the side are held weakly. If either is gone when the delay ends, the flash
    // is dropped.
    std::weak_ptr<KivoSidedBlockTile> weakSelf = std::static_pointer_cast<KivoSidedBlockTile>(shared_from_this());
    std::weak_ptr<fw::Sprite> weakSide = side;
    plat::RunLoop::main().performAfterDelay(kFlashDelay, [weakSelf, weakSide] {
        auto self = weakSelf.lock();
        auto s = weakSide.lock();
        if (self && s) self->runFlashAnimationOnSprite(s);
    });
}

void KivoSidedBlockTile::runFlashAnimationOnSprite(const fw::SpritePtr& side) {
    // A breaking tile or a missing side gets no flash.
    if (isBreaking_ || !side) return;
    // Stopping the running actions first means a repeated hit restarts the flash from the block
    // colour.
    side->stopAllActions();
    const KPTheme& theme = art::theme();
    art::tint(*side, theme.blockTileColor);
    // The block colour is read back from the sprite, so when the theme gives no blockTileColor the
    // sprite's current colour is used.
    const fw::Color3B block = side->color();
    // When the theme has no red, the flash tints to the block colour and nothing visibly changes.
    const fw::Color3B red = theme.dotRedColor ? theme.dotRedColor->toColor3B() : block;
    side->runAction(fw::Sequence::create(fw::EaseSineOut::create(fw::TintTo::create(kFlashInDuration, red)),
                                         fw::EaseSineInOut::create(fw::TintTo::create(kFlashOutDuration, block))));
}

// Calls applyBlockColor, the same call the constructor makes before setting kMainOpacity.
void KivoSidedBlockTile::resetParameters() { applyBlockColor(); }

}  // namespace zel
