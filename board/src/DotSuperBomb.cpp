/*
 * Builds the bomb dot, untouchable and not multicoloured. It has a looping pulse in the theme's
 * bomb colour, drawn over the theme's bomb background when one is defined.
 */
#include "board/DotSuperBomb.h"

#include "PieceArt.h"

namespace zel {

std::shared_ptr<DotSuperBomb> DotSuperBomb::dot() {
    auto d = std::make_shared<DotSuperBomb>();
    d->init();
    d->setIsReadyToBeCleared(true);
    d->setIsMulticolored(false);
    d->setIsTouchable(false);
    d->setColorIndex(kDotColorBomb);
    d->setScoreValue(1);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalBombs)});
    if (const auto& c = art::theme().bombBackgroundColor) d->setColorToRGBA(*c);
    d->addBombPulseAnimation();
    return d;
}

void DotSuperBomb::addBombPulseAnimation() {
    bombPulse_ = art::sprite("bombPulse_00.png");
    art::tint(*bombPulse_, art::theme().bombColor);
    bombPulse_->setPosition(ringPosition());
    bombPulse_->setScale(1.0f);
    bombPulse_->runAction(art::playFramesForever(art::frameNames("bombPulse_%02d.png", 0, kPulseFrameCount - 1), kFrameDelay));
    addChild(bombPulse_);
}

void DotSuperBomb::setPreviousDotParameters(const Dot* replaced) {
    // Taking over a dot keeps that dot's class index, score and goals. A bomb replacing a dot
    // tagged any-dot and purple ends with the bombs, any-dot and purple goals. Null or another
    // bomb leaves it unchanged.
    if (replaced == nullptr || isExactly<DotSuperBomb>(replaced)) return;
    changeRuleField(previousIndex_, replaced->classIndex());
    GoalTags tags = dotTypes();
    for (const auto& g : replaced->dotTypes()) tags.push_back(KivoPuzzleGoal::goalWithType(g->goalType()));
    setDotTypes(std::move(tags));
    setScoreValue(replaced->scoreValue());
}

}  // namespace zel
