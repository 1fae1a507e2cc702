/*
 * Builds the untouchable magnet dot, worth 5 and counted for the magnets goal. It shows only its
 * emblem, since the body circle is made transparent.
 */
#include "board/DotSuperMagnet.h"

#include "PieceArt.h"

namespace zel {

std::shared_ptr<DotSuperMagnet> DotSuperMagnet::dot() {
    auto d = std::make_shared<DotSuperMagnet>();
    d->init();
    d->setIsReadyToBeCleared(false);
    d->setIsMulticolored(false);
    d->setIsTouchable(false);
    d->setScoreValue(5);
    d->setColorIndex(kDotColorAnchorOrMagnet);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalMagnets)});
    auto emblem = art::sprite("magnetDot.png");
    emblem->setPosition(d->radius()->position());
    emblem->setScale(1.0f);
    d->addChild(emblem);
    d->setIcon(emblem);
    d->setToColorRed(0, 0, 0);
    d->circle()->setOpacity(0.0f);
    return d;
}

float DotSuperMagnet::rotationForCode(int dotCode) {
    // Codes 11, 12 and 13 turn the whole node, emblem included, by 90, 180 and 270 degrees. Any
    // other code leaves it unrotated.
    switch (dotCode) {
        case 11: return 90.0f;
        case 12: return 180.0f;
        case 13: return 270.0f;
        default: return 0.0f;
    }
}

std::shared_ptr<DotSuperMagnet> DotSuperMagnet::dotWithIndex(int dotCode) {
    auto d = dot();
    d->setRotation(rotationForCode(dotCode));
    return d;
}

}  // namespace zel
