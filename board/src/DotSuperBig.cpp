/*
 * Builds the big dot, 45 points across instead of 36, counted for the big-dot goal and worth 10.
 * It starts not ready to clear, so shrinkAndRemove only shrinks it to kHalfSizeScale. Once the
 * flag is set, the same call shrinks it away and removes it.
 */
#include "board/DotSuperBig.h"

#include "PieceArt.h"
#include "fw/Actions.h"

namespace zel {

namespace {
constexpr float kBigSide = 45.0f;  // points, doubled on an iPad
}

std::shared_ptr<DotSuperBig> DotSuperBig::dot() {
    auto d = std::make_shared<DotSuperBig>();
    d->init();
    d->setIsReadyToBeCleared(false);
    d->setIsMulticolored(true);
    d->setIsTouchable(true);
    d->setScoreValue(10);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalBigZezu)});
    return d;
}

void DotSuperBig::init() {
    // The base sprites are built first. The larger ones added here take over as circle, radius and
    // highlight for colouring and animation.
    Dot::init();
    const float side = art::points(kBigSide);
    setContentSize({side, side});
    const fw::Vec2 centre{side / 2, side / 2};

    auto body = art::sprite("dotBig.png");
    body->setPosition(centre);
    body->setScale(1.0f);
    addChild(body);
    setCircle(body);

    auto ring = art::sprite("dotRadius.png");
    ring->setVisible(false);
    ring->setPosition(centre);
    addChild(ring);
    setRadius(ring);

    auto glow = art::sprite("dotHighlight.png");
    glow->setVisible(false);
    glow->setScale(0.5f);
    glow->setOpacity(0.5f);
    glow->setPosition(centre);
    addChild(glow);
    setHighlighted(glow);
}

void DotSuperBig::shrinkAndRemove() {
    if (isReadyToBeCleared()) {
        shrinkAndRemoveWithDelay(0.0);
    } else {
        shrinkToHalfSizeWithDelay(0.0);
    }
}

void DotSuperBig::shrinkAndRemoveWithDelay(double delay) {
    // Unlike the base version, running actions are not stopped first.
    runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::ScaleTo::create(kShrinkDuration, 0.0f),
                                   fw::RemoveSelf::create()));
}

void DotSuperBig::shrinkToHalfSizeWithDelay(double delay) {
    runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::ScaleTo::create(kShrinkDuration, kHalfSizeScale)));
}

}  // namespace zel
