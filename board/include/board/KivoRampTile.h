#pragma once
// The ramp (tile codes 15 to 18): moves a falling dot one column sideways (down to the right; 16
// and 18 mirrored to lead left), or, turned upside down (17 and 18), stops a dot falling onto it.
#include "board/KivoBoardTile.h"

namespace zel {

class KivoRampTile : public KivoBoardTile {
public:
    static constexpr double kFadeDuration = 0.25;

    static std::shared_ptr<KivoRampTile> tileWithRamp(int tileCode);
    TileKind kind() const override { return TileKind::Ramp; }

    // Waits, fades out in 0.25 s and removes itself.
    void shrinkAndRemoveWithDelay(double delay) override;
    // Outer and inner ramp colours of the theme in force.
    void resetParameters() override;

    const fw::SpritePtr& innerTile() const { return innerTile_; }
    void setInnerTile(fw::SpritePtr s) { innerTile_ = std::move(s); }
    bool checked() const { return checked_; }
    void setChecked(bool v) { checked_ = v; }
    bool isLeft() const { return isLeft_; }
    void setIsLeft(bool v) { isLeft_ = v; }
    bool isUp() const { return isUp_; }
    void setIsUp(bool v) { isUp_ = v; }

private:
    fw::SpritePtr innerTile_;
    bool checked_ = false;
    bool isLeft_ = false;
    bool isUp_ = false;
};

}  // namespace zel
