/*
 * Builds the fire dot: untouchable, not multicoloured, tinted the theme red, with a looping flame,
 * class index 9 and the fire goal. Particle definitions for lighting and going out are loaded once
 * at creation and spawned into the parent: flame-on when the dot is rolled over, flame-off as it
 * is removed. setFrozen lays a tinted overlay over the flame.
 */
#include "board/DotSuperFire.h"

#include "PieceArt.h"
#include "ui/ColorFromHex.h"

namespace zel {

namespace {
constexpr std::uint32_t kFrozenTint = 0x4EACED;
constexpr float kFrozenOpacity = 0.5f;
}  // namespace

std::shared_ptr<DotSuperFire> DotSuperFire::dot() {
    auto d = std::make_shared<DotSuperFire>();
    d->init();
    d->setIsReadyToBeCleared(true);
    d->setIsMulticolored(false);
    d->setIsTouchable(false);
    d->setScoreValue(1);
    d->setClassIndex(9);
    d->setColorIndex(kDotColorFire);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalFire)});
    if (const auto& red = art::theme().dotRedColor) d->setColorToRGBA(*red);
    d->addFireAnimation();
    d->flameOnParticles_ = loadParticleDefinition(particleFileForDevice("FlameOn"));
    d->flameOffParticles_ = loadParticleDefinition(particleFileForDevice("FlameOff"));
    return d;
}

void DotSuperFire::addFireAnimation() {
    fire_ = art::sprite("FireDot_00.png");
    fire_->setPosition(ringPosition());
    fire_->setScale(1.0f);
    fire_->runAction(art::playFramesForever(art::frameNames("FireDot_%02d.png", 0, kFlameFrameCount - 1), kFrameDelay));
    addChild(fire_);
}

void DotSuperFire::revealFire() {
    spawnParticles(flameOnParticles_, parent(), position(), art::theme().fireSpawnParticleColor);
}

void DotSuperFire::setFrozen(bool frozen) {
    if (frozen) {
        // An existing overlay is removed first, so repeated freezing never stacks overlays.
        if (freeze_) freeze_->removeFromParent();
        freeze_ = art::sprite("frozen-fire.png");
        freeze_->setPosition(ringPosition());
        freeze_->setColor(colorFromHex(kFrozenTint).toColor3B());
        freeze_->setOpacity(kFrozenOpacity);
        addChild(freeze_);
    } else if (freeze_) {
        freeze_->removeFromParent();
        freeze_.reset();
    }
}

void DotSuperFire::shrinkAndRemoveWithDelay(double delay) {
    Dot::shrinkAndRemoveWithDelay(delay);
    // The flame-off particles start at once, not after the delay the shrink waits for.
    spawnParticles(flameOffParticles_, parent(), position());
}

void DotSuperFire::onOver() { revealFire(); }

// There is no roll-over state to clear, since onOver only spawns particles.
void DotSuperFire::onOut() {}

void DotSuperFire::blinkBlack() {
    Dot::blinkBlack();
    // The flame sprite is hidden for the blink too, and its own delayed callback shows it again.
    if (fire_) fire_->setOpacity(0.0f);
    afterDelay(kBlinkDuration, [](Dot& self) {
        auto& fire = static_cast<DotSuperFire&>(self);
        if (fire.fire_) fire.fire_->setOpacity(1.0f);
    });
}

}  // namespace zel
