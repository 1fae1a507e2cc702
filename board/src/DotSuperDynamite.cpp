/*
 * Builds the dynamite dot, a touchable colour dot whose circle is replaced by a looping dynamite
 * animation.
 */
#include "board/DotSuperDynamite.h"

#include "PieceArt.h"

namespace zel {

std::shared_ptr<DotSuperDynamite> DotSuperDynamite::dotWithIndex(int dotCode) {
    auto d = std::make_shared<DotSuperDynamite>();
    d->init();
    d->setIsReadyToBeCleared(true);
    d->setIsMulticolored(true);
    d->setIsTouchable(true);
    d->setScoreValue(1);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalAnyZezu)});
    d->addDynamiteAnimation();
    // Colouring comes after the animation so that the new body, now the circle, takes the colour.
    d->setToColor(dotCode - 30);
    return d;
}

void DotSuperDynamite::addDynamiteAnimation() {
    if (circle()) circle()->removeFromParent();
    auto body = fw::Sprite::create();
    art::show(*body, art::frameNames("Dynamite_%04d.png", 0, 0).front());
    body->setColor(color());
    body->setPosition(ringPosition());
    body->runAction(art::playFramesForever(art::frameNames("Dynamite_%04d.png", 0, kFrameCount - 1), kFrameDelay));
    addChild(body);
    setCircle(body);
}

}  // namespace zel
