/*
 * Builds an ice cell as stacked colour, gradient and two crack layers, and moves it through crack
 * stages held in classIndex. Stage 1 shows no crack, stage 2 shows crack A and stage 3 shows crack
 * B. Once the stage is past 2, the next hit marks the tile ready to be cleared. shrinkAndRemove
 * always applies a hit first and removes the tile only when that hit cleared it.
 */
#include "board/KivoIceTile.h"

#include "PieceArt.h"

namespace zel {

namespace {

// Each layer is anchored at the origin so it covers the tile, and layers added later draw above
// earlier ones.
fw::SpritePtr addLayer(KivoIceTile& tile, const std::string& picture, float opacity) {
    auto layer = art::sprite(picture);
    layer->setAnchorPoint({0.0f, 0.0f});
    layer->setPosition(0.0f, 0.0f);
    layer->setOpacity(opacity);
    tile.addChild(layer);
    return layer;
}

}  // namespace

std::shared_ptr<KivoIceTile> KivoIceTile::tileWithIceWithIndex(int tileCode) {
    const KPTheme& theme = art::theme();
    auto tile = std::make_shared<KivoIceTile>();
    // The layers keep their own opacities; the tile's own is the ice's.
    tile->setCascadeOpacityEnabled(false);
    tile->showPicture("iceTile.png");
    tile->setOpacity(theme.iceTileOpacity);
    tile->setScoreValue(10);
    tile->setIsJumpableByDot(false);
    tile->setIsReadyToBeCleared(false);
    tile->setIsBlockingBoardSpace(false);
    tile->setTileTypes({KivoPuzzleGoal::goalWithType(kGoalIce)});

    tile->colorSprite_ = addLayer(*tile, "iceColor.png", theme.iceTileColorOpacity);
    tile->iceGradient_ = addLayer(*tile, "iceGradient.png", theme.iceTileGradientOpacity);
    tile->crackSpriteA_ = addLayer(*tile, "iceTileCrackA.png", 0.0f);
    tile->crackSpriteB_ = addLayer(*tile, "iceTileCrackB.png", 0.0f);
    // Tile codes 2 and 3 start with their crack already showing, and any other code starts with
    // both cracks hidden.
    if (tileCode == 3) tile->crackSpriteB_->setOpacity(theme.iceTileCrackOpacity);
    if (tileCode == 2) tile->crackSpriteA_->setOpacity(theme.iceTileCrackOpacity);

    tile->crackParticles_ = loadParticleDefinition(particleFileForDevice("GlassCrack"));
    tile->breakParticles_ = loadParticleDefinition(particleFileForDevice("GlassBreak"));
    return tile;
}

void KivoIceTile::tileHit() {
    const KPTheme& theme = art::theme();
    // Hits move stage 1 to 2 and stage 2 to 3. Any other index only marks the tile ready to be
    // cleared.
    if (classIndex() == 1) {
        setClassIndex(2);
        crackSpriteA_->setOpacity(theme.iceTileCrackOpacity);
    } else if (classIndex() == 2) {
        setClassIndex(3);
        crackSpriteA_->setOpacity(0.0f);
        crackSpriteB_->setOpacity(theme.iceTileCrackOpacity);
    } else {
        setIsReadyToBeCleared(true);
    }
    // Crack particles are spawned on every hit, the final one included. They go to the parent at
    // the tile's position, so they stay after the tile is removed.
    spawnParticles(crackParticles_, parent(), position(), theme.iceParticleColor);
}

void KivoIceTile::shrinkAndRemove() {
    tileHit();
    // A hit that only cracks the ice leaves the tile on the board.
    if (!isReadyToBeCleared()) return;
    shrinkAndRemoveWithDelay(0.0);
    spawnParticles(breakParticles_, parent(), position());
}

void KivoIceTile::resetParameters() {
    const KPTheme& theme = art::theme();
    setOpacity(theme.iceTileOpacity);
    iceGradient_->setOpacity(theme.iceTileGradientOpacity);
    colorSprite_->setOpacity(theme.iceTileColorOpacity);
    // Only the crack layer for the current stage gets its opacity back; the other crack layer is
    // not touched.
    if (classIndex() == 2) crackSpriteA_->setOpacity(theme.iceTileCrackOpacity);
    if (classIndex() == 3) crackSpriteB_->setOpacity(theme.iceTileCrackOpacity);
}

}  // namespace zel
