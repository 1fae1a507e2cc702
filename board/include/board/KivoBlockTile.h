#pragma once
// The block (tile code 9): fills its cell (no dot, nothing passes) until a dot is cleared next to
// it, which breaks it with pop particles. Ready from the start; score 0, goal 17.
#include "board/KivoBoardTile.h"
#include "board/PieceParticles.h"

namespace zel {

class KivoBlockTile : public KivoBoardTile {
public:
    static std::shared_ptr<KivoBlockTile> tileWithBlock();
    TileKind kind() const override { return TileKind::Block; }

    // Pop particles at once (added to the node that holds the board), then the base shrink away.
    void shrinkAndRemoveWithDelay(double delay) override;
    // The block colour of the theme in force.
    void resetParameters() override;
    // Black, and the block colour of the theme in force again 0.08 s later.
    virtual void blinkBlack();

    const ParticleDefinitionPtr& popParticles() const { return popParticles_; }
    void setPopParticles(ParticleDefinitionPtr d) { popParticles_ = std::move(d); }

protected:
    void applyBlockColor();

private:
    ParticleDefinitionPtr popParticles_;
};

}  // namespace zel
