/*
 * Builds the blank dot, whose circle is transparent and whose look is a separate ring sprite. The
 * ring is tinted in the theme's bomb colour whatever the colour index. A blink swaps the two,
 * showing the black circle and hiding the ring until kBlinkDuration passes.
 */
#include "board/DotSuperBlank.h"

#include "PieceArt.h"

namespace zel {

std::shared_ptr<DotSuperBlank> DotSuperBlank::dot() {
    auto d = std::make_shared<DotSuperBlank>();
    d->init();
    d->setIsReadyToBeCleared(true);
    d->setIsMulticolored(true);
    d->setIsTouchable(true);
    d->setScoreValue(1);
    d->circle()->setOpacity(0.0f);
    d->ring_ = art::sprite("blankDot.png");
    d->ring_->setPosition(d->ringPosition());
    d->ring_->setScale(1.0f);
    d->addChild(d->ring_);
    return d;
}

void DotSuperBlank::setToColor(int colorIndex) {
    Dot::setToColor(colorIndex);
    if (ring_) art::tint(*ring_, art::theme().bombColor);
}

void DotSuperBlank::blinkBlack() {
    Dot::blinkBlack();
    if (circle()) circle()->setOpacity(1.0f);
    if (ring_) ring_->setOpacity(0.0f);
    afterDelay(kBlinkDuration, [](Dot& self) {
        auto& blank = static_cast<DotSuperBlank&>(self);
        if (blank.circle()) blank.circle()->setOpacity(0.0f);
        if (blank.ring_) blank.ring_->setOpacity(1.0f);
    });
}

}  // namespace zel
