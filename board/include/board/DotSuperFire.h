#pragma once
// The fire (code 9): a body in the theme's red under a 60-frame flame ("FireDot_%02d.png", 0.033 s
// a frame, forever). It spreads (the board's rule); touching it plays the flame-on particles every
// time; clearing it plays the flame-off particles. Clearable, not touchable, takes no colour;
// score 1, goal 15.
#include "board/Dot.h"
#include "board/PieceParticles.h"

namespace zel {

class DotSuperFire : public Dot {
public:
    static constexpr int kFlameFrameCount = 60;

    static std::shared_ptr<DotSuperFire> dot();
    DotKind kind() const override { return DotKind::Fire; }

    void addFireAnimation();
    // Flame-on particles at the fire's position, added to its parent, removing themselves when done.
    void revealFire();
    // Shows ("frozen-fire.png", colour 4EACED, opacity 0.5) or removes the frozen overlay.
    void setFrozen(bool frozen);

    void shrinkAndRemoveWithDelay(double delay) override;
    // revealFire, every time.
    void onOver() override;
    // Nothing: a fire has no pulse to re-arm.
    void onOut() override;
    void blinkBlack() override;

    const fw::SpritePtr& fire() const { return fire_; }
    void setFire(fw::SpritePtr s) { fire_ = std::move(s); }
    const fw::SpritePtr& freeze() const { return freeze_; }
    void setFreeze(fw::SpritePtr s) { freeze_ = std::move(s); }
    const ParticleDefinitionPtr& flameOnParticles() const { return flameOnParticles_; }
    void setFlameOnParticles(ParticleDefinitionPtr d) { flameOnParticles_ = std::move(d); }
    const ParticleDefinitionPtr& flameOffParticles() const { return flameOffParticles_; }
    void setFlameOffParticles(ParticleDefinitionPtr d) { flameOffParticles_ = std::move(d); }

private:
    fw::SpritePtr fire_;
    fw::SpritePtr freeze_;
    ParticleDefinitionPtr flameOnParticles_;
    ParticleDefinitionPtr flameOffParticles_;
};

}  // namespace zel
