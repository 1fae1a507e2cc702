/*
 * Builds the untouchable anchor dot, worth 10 and counted for the anchors goal. Because it is not
 * multicoloured, it ignores setToColor, so its emblem survives while the body sprites are painted
 * black.
 */
#include "board/DotSuperAnchor.h"

#include "PieceArt.h"

namespace zel {

std::shared_ptr<DotSuperAnchor> DotSuperAnchor::dot() {
    auto d = std::make_shared<DotSuperAnchor>();
    d->init();
    d->setIsReadyToBeCleared(false);
    d->setIsMulticolored(false);
    d->setIsTouchable(false);
    d->setScoreValue(10);
    d->setColorIndex(kDotColorAnchorOrMagnet);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalAnchors)});
    auto emblem = art::sprite("anchorIcon.png");
    emblem->setPosition(d->radius()->position());
    emblem->setScale(1.0f);
    d->addChild(emblem);
    d->setIcon(emblem);
    d->setToColorRed(0, 0, 0);
    return d;
}

}  // namespace zel
