#pragma once
// Ice (tile codes 1, 2, 3: ice that has taken 0, 1 or 2 hits). Each hit raises the code and shows
// the next crack; the hit after code 3 makes it ready and breaks it. Score 10, goal 18.
// Layers from the bottom: colour layer (tinted by the board to the dot above), gradient, crack A
// (after one hit), crack B (after two).
#include "board/KivoBoardTile.h"
#include "board/PieceParticles.h"

namespace zel {

class KivoIceTile : public KivoBoardTile {
public:
    static std::shared_ptr<KivoIceTile> tileWithIceWithIndex(int tileCode);
    TileKind kind() const override { return TileKind::Ice; }

    // One hit: 1 -> 2 (crack A), 2 -> 3 (crack B), otherwise ready to be cleared; crack particles
    // every time.
    void tileHit();
    // A hit, and the break (shrink away with break particles) when it was the last.
    void shrinkAndRemove() override;
    void resetParameters() override;

    const fw::SpritePtr& colorSprite() const { return colorSprite_; }
    void setColorSprite(fw::SpritePtr s) { colorSprite_ = std::move(s); }
    const fw::SpritePtr& iceGradient() const { return iceGradient_; }
    void setIceGradient(fw::SpritePtr s) { iceGradient_ = std::move(s); }
    const fw::SpritePtr& crackSpriteA() const { return crackSpriteA_; }
    void setCrackSpriteA(fw::SpritePtr s) { crackSpriteA_ = std::move(s); }
    const fw::SpritePtr& crackSpriteB() const { return crackSpriteB_; }
    void setCrackSpriteB(fw::SpritePtr s) { crackSpriteB_ = std::move(s); }
    const ParticleDefinitionPtr& crackParticles() const { return crackParticles_; }
    void setCrackParticles(ParticleDefinitionPtr d) { crackParticles_ = std::move(d); }
    const ParticleDefinitionPtr& breakParticles() const { return breakParticles_; }
    void setBreakParticles(ParticleDefinitionPtr d) { breakParticles_ = std::move(d); }

private:
    fw::SpritePtr colorSprite_;
    fw::SpritePtr iceGradient_;
    fw::SpritePtr crackSpriteA_;
    fw::SpritePtr crackSpriteB_;
    ParticleDefinitionPtr crackParticles_;
    ParticleDefinitionPtr breakParticles_;
};

}  // namespace zel
