/*
 * Draws the bottom bar of a level: a light grey strip, a circle holding the current score, and a
 * star progress bar driven by the puzzle's star score. Building runs in a fixed order, because
 * updateStarProgress needs both the score label and the progress bar to exist. Each later call of
 * updateStarProgress refreshes the bar and the score, and lights each star the first time the
 * score record reaches it.
 */
#include "game/HUDBottomBar.h"

#include <string>

#include "DeviceSized.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzle.h"
#include "model/KivoStarScore.h"
#include "ui/KPColor.h"
#include "ui/KPIconStar.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/ProgressBar.h"

namespace zel {
namespace {

using detail::deviceSized;

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

// Lights the star once: when the score record has reached it and the bar has not shown it yet.
void unlockOnce(ProgressBar& bar, bool reached, bool (ProgressBar::*shown)() const,
                void (ProgressBar::*setShown)(bool), const std::shared_ptr<KPIconStar>& icon) {
    // The bar's own flag is set before the unlock, so later updates never replay a star; a missing
    // icon still marks it shown.
    if (!reached || (bar.*shown)()) return;
    (bar.*setShown)(true);
    if (icon) bar.unlockStar(*icon);
}

}  // namespace

std::shared_ptr<HUDBottomBar> HUDBottomBar::HUDwithBottomStarBarWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto bar = std::make_shared<HUDBottomBar>();
    bar->initWithPuzzle(std::move(puzzle));
    return bar;
}

void HUDBottomBar::initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    HUD::init();
    puzzle_ = std::move(puzzle);
    const float width = KPPositionHelper::getScreenWidth();
    const float height = deviceSized(28);
    setContentSize({width, height});
    setAnchorPoint({0, 0});
    addBackgroundOfWidth(width, height, themeColorOrWhite(theme().hudLightGrey));
    addCircleAndScore();
    addStarProgressBar();
    updateStarProgress();
    setActivePosition(KPPositionHelper::getActivePosition(kScreenSideBottom, *this));
    fw::Vec2 waiting = KPPositionHelper::getInactivePosition(kScreenSideBelowBottom, *this);
    // Parked a further bar height plus 4 points lower, which is 32 points on a phone.
    waiting.y -= height + 4;
    setInactivePosition(waiting);
}

void HUDBottomBar::addCircleAndScore() {
    const float half = contentSize().height / 2;
    const float diameter = deviceSized(70);
    auto circle = fw::Sprite::createWithTexture(KPPolyTexture::makeCircleOfSize({diameter, diameter}, 0));
    // On a phone the bar is 28 high, so the circle sits at y 8 and the score above it at y 24.
    circle->setPosition(0, half - deviceSized(6));
    tintNode(*circle, theme().hudLightGrey);
    addChild(circle);

    scoreLabel_ = fw::Label::create(std::to_string(puzzle_->stars()->currentScore()), kScoreFont, deviceSized(20));
    scoreLabel_->setPosition(0, half + deviceSized(10));
    tintNode(*scoreLabel_, theme().labelMediumGrey);
    addChild(scoreLabel_);
}

void HUDBottomBar::addStarProgressBar() {
    progressBar_ = ProgressBar::progressBarWithStarScore(puzzle_->stars());
    progressBar_->setPosition(0, 0);
    addChild(progressBar_);
}

void HUDBottomBar::updateStarProgress() {
    const KivoStarScore& stars = *puzzle_->stars();
    ProgressBar& bar = *progressBar_;
    bar.updateStarProgress();
    // Later scores get a blank on each side, unlike the first one set when the label is made.
    scoreLabel_->setString(" " + std::to_string(stars.currentScore()) + " ");
    unlockOnce(bar, stars.starAchieved1(), &ProgressBar::starAchieved1, &ProgressBar::setStarAchieved1,
               bar.starIcon1());
    unlockOnce(bar, stars.starAchieved2(), &ProgressBar::starAchieved2, &ProgressBar::setStarAchieved2,
               bar.starIcon2());
    unlockOnce(bar, stars.starAchieved3(), &ProgressBar::starAchieved3, &ProgressBar::setStarAchieved3,
               bar.starIcon3());
}

// Drops the caller's delay and slides in at once.
void HUDBottomBar::transitionOnScreenWithDelay(float /*delay*/) { HUD::transitionOnScreenWithDelay(0.0f); }

}  // namespace zel
