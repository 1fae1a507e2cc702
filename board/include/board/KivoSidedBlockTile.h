#pragma once
// The one-sided block (tile codes 25 to 28: open side top, bottom, right, left). It breaks only
// when a dot is cleared next to its open side (shown faint, opacity 0.2); a hit from a closed side
// flashes that side red instead (0.05 s later: red in 0.05 s, back in 0.55 s). A kind of its own
// for the board's rules, though built on the block.
#include "board/BoardGeneration.h"
#include "board/KivoBlockTile.h"
#include "board/PieceKinds.h"

namespace zel {

class KivoSidedBlockTile : public KivoBlockTile {
public:
    static constexpr float kMainOpacity = 0.6f;
    static constexpr float kOpenSideOpacity = 0.2f;
    static constexpr double kFlashDelay = 0.05;
    static constexpr double kFlashInDuration = 0.05;
    static constexpr double kFlashOutDuration = 0.55;

    static std::shared_ptr<KivoSidedBlockTile> tileWithSideBlock(int tileCode);
    TileKind kind() const override { return TileKind::SidedBlock; }

    // The open side of a tile code 25..28 (none for other codes).
    static std::optional<BlockSide> openSideForCode(int tileCode);
    // The side of this block, by its code.
    std::optional<BlockSide> openSide() const { return openSideForCode(classIndex()); }
    bool isOpenSide(BlockSide side) const { return openSide() == side; }

    void flashProtectedTop();
    void flashProtectedRight();
    void flashProtectedBottom();
    void flashProtectedLeft();
    void flashProtectedSide(BlockSide side);
    // runFlashAnimationOnSprite 0.05 s later, as a delayed call on the main run loop.
    void prepFlashAnimationOnSprite(const fw::SpritePtr& side);
    // The red flash; nothing while the block is breaking.
    void runFlashAnimationOnSprite(const fw::SpritePtr& side);

    // The main sprite only takes the block colour again (the sides keep theirs).
    void resetParameters() override;

    bool isBreaking() const { return isBreaking_; }
    void setIsBreaking(bool v) { changeRuleField(isBreaking_, v); }
    const fw::SpritePtr& vulnerableSide() const { return vulnerableSide_; }
    void setVulnerableSide(fw::SpritePtr s) { vulnerableSide_ = std::move(s); }
    const fw::SpritePtr& topSprite() const { return topSprite_; }
    const fw::SpritePtr& rightSprite() const { return rightSprite_; }
    const fw::SpritePtr& bottomSprite() const { return bottomSprite_; }
    const fw::SpritePtr& leftSprite() const { return leftSprite_; }
    const fw::SpritePtr& spriteForSide(BlockSide side) const;
    void setTopSprite(fw::SpritePtr s) { topSprite_ = std::move(s); }
    void setRightSprite(fw::SpritePtr s) { rightSprite_ = std::move(s); }
    void setBottomSprite(fw::SpritePtr s) { bottomSprite_ = std::move(s); }
    void setLeftSprite(fw::SpritePtr s) { leftSprite_ = std::move(s); }
    // Carried for the tile; nothing uses it.
    const std::shared_ptr<fw::Action>& tintSequence() const { return tintSequence_; }
    void setTintSequence(std::shared_ptr<fw::Action> a) { tintSequence_ = std::move(a); }

private:
    bool isBreaking_ = false;
    fw::SpritePtr vulnerableSide_;
    fw::SpritePtr topSprite_;
    fw::SpritePtr rightSprite_;
    fw::SpritePtr bottomSprite_;
    fw::SpritePtr leftSprite_;
    std::shared_ptr<fw::Action> tintSequence_;
};

}  // namespace zel
