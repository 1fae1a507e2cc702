#include "board/DotSuperShuffle.h"

#include "PieceArt.h"

namespace zel {

std::shared_ptr<DotSuperShuffle> DotSuperShuffle::dot() {
    auto d = std::make_shared<DotSuperShuffle>();
    d->init();
    d->setIsReadyToBeCleared(true);
    d->setIsMulticolored(true);
    d->setIsTouchable(true);
    d->setScoreValue(1);
    d->setColorIndex(kDotColorShuffle);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalAnyZezu)});
    // The emblem becomes the body; the plain body stays beneath it, uncoloured.
    auto body = art::sprite("shuffleDot.png");
    const float c = art::points(18.0f);
    body->setPosition(c, c);
    body->setScale(1.0f);
    d->addChild(body);
    d->setCircle(body);
    return d;
}

}  // namespace zel
