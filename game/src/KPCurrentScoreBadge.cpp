/*
 * Shows the end-of-game score badge: a ringed circle holding the star progress bar and a score
 * that counts up from zero, plus a medal when the player is connected. It reads the final score,
 * resets the puzzle's end-of-game score to zero, and then counts up frame by frame while on stage.
 * Each new count is written back to the star score, and stars on the bar unlock as the count
 * passes their values. A database-sync notification can add or change the medal later by re-laying
 * out the same nodes.
 */
#include "game/KPCurrentScoreBadge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "DeviceSized.h"
#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoStarScore.h"
#include "model/PlayerServices.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "ui/KPColor.h"
#include "ui/KPIconStar.h"
#include "ui/KPMedal.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/ProgressBar.h"

namespace zel {
namespace {

using detail::deviceSized;

// Phone values.
constexpr float kBadgeSize = 145.0f;
constexpr float kCircleStroke = 3.0f;
constexpr float kScoreFontSize = 50.0f;
constexpr float kBarToScoreGap = 18.0f;
constexpr float kBarToScoreGapIpad = 46.0f;
constexpr char kCountUpKey[] = "countUp";

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

}  // namespace

std::shared_ptr<KPCurrentScoreBadge> KPCurrentScoreBadge::initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle,
                                                                          int medal) {
    auto badge = std::make_shared<KPCurrentScoreBadge>();
    badge->init();
    badge->puzzle_ = std::move(puzzle);
    badge->build(medal);
    return badge;
}

// The spaces on both sides pad the label; updatePuzzleScore relies on atoi skipping the leading
// one.
std::string KPCurrentScoreBadge::scoreText(int score) { return " " + std::to_string(score) + " "; }

// Maps elapsed time to a whole count that rises evenly over kCountUpSeconds. For example, a score
// of 100 at 0.65 s gives floor(50 + 1e-9) = 50. The tiny addition keeps rounding from dropping an
// exact step to the one before. Zero or negative scores always show 0.
int KPCurrentScoreBadge::countAtTime(double elapsed, int score) {
    if (score <= 0) return 0;
    if (elapsed >= kCountUpSeconds) return score;
    // Step i is due at i x 1.3 / score seconds: the count is the last step due by now.
    const double due = std::floor(elapsed * score / kCountUpSeconds + 1e-9);
    return std::clamp(static_cast<int>(due), 0, score);
}

void KPCurrentScoreBadge::build(int medal) {
    const float side = deviceSized(kBadgeSize);
    setContentSize({side, side});
    setAnchorPoint({0.0f, 0.0f});
    auto circle = fw::Sprite::createWithTexture(
        KPPolyTexture::makeCircleOfSize({side, side}, deviceSized(kCircleStroke), themeColorOrWhite(theme().hudDarkGrey)));
    tintNode(*circle, theme().hudLightGrey);
    addChild(circle);

    const auto& stars = puzzle_->stars();
    progressBar_ = ProgressBar::progressBarWithStarScoreForEOG(stars);
    puzzleScoreLabel_ = fw::Label::create(scoreText(0), kScoreFont, deviceSized(kScoreFontSize));
    tintNode(*puzzleScoreLabel_, theme().labelDarkGrey);
    fw::audioEngine().playEffect(kCountUpSound);

    // The final score is read before the next line sets the end-of-game score to zero, so the bar
    // starts empty and the count has a target.
    finalScore_ = stars ? stars->currentScore() : 0;
    countedTo_ = 0;
    if (stars) stars->setCurrentScoreForEOG(0);

    // A medal is shown only for a connected player with a real medal; otherwise the bar and label
    // simply stack in a column.
    if (playerServices()->isConnected() && medal != kMedalNone) {
        layOutWithMedal(medal);
    } else {
        layOutPlain();
    }
    // Only a weak pointer goes into the observer, so the notification center does not keep the
    // badge alive.
    std::weak_ptr<KPCurrentScoreBadge> weak = std::static_pointer_cast<KPCurrentScoreBadge>(shared_from_this());
    syncObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationDBDataProcessed, [weak](const plat::Notification&) {
            if (auto badge = weak.lock()) badge->checkForMedal();
        });
}

void KPCurrentScoreBadge::layOutPlain() {
    const float gap = deviceSized(kBarToScoreGap, kBarToScoreGapIpad);
    KPPositionHelper::verticallyAlignSpritesFromArray({progressBar_, puzzleScoreLabel_}, static_cast<int>(gap), *this);
}

// Moves the existing bar and label into a three-part layout with the medal at the bottom,
// replacing any earlier medal. If no medal node can be made, the current layout stays as it is.
// With a 145-point badge and a 50-point medal, the medal's y is -72.5 + 25 = -47.5.
void KPCurrentScoreBadge::layOutWithMedal(int medal) {
    auto made = KPMedal::bigMedalWithType(medal);
    if (!made) return;
    // The plain layout keeps bar and label in a column node of its own.
    for (const auto& node : std::initializer_list<std::shared_ptr<fw::Node>>{progressBar_, puzzleScoreLabel_, medal_}) {
        if (node && node->parent()) node->removeFromParent(false);
    }
    medal_ = std::move(made);
    medalType_ = medal;
    const float height = contentSize().height;
    medal_->setPosition(0.0f, -height / 2 + medal_->contentSize().height / 2);
    progressBar_->setPosition(0.0f, height / 2 - progressBar_->contentSize().height);
    puzzleScoreLabel_->setPosition(0.0f, 0.0f);
    addChild(progressBar_);
    addChild(puzzleScoreLabel_);
    addChild(medal_);
}

void KPCurrentScoreBadge::onEnter() {
    KPSprite::onEnter();
    // The count-up is scheduled only while isCountingUp() reports true. elapsed_ survives onExit,
    // so re-entering the stage resumes the count where it stopped.
    if (!isCountingUp()) return;
    schedule(kCountUpKey, [this](double dt) { countUpStep(dt); });
}

void KPCurrentScoreBadge::onExit() {
    // The same key used in onEnter is needed here to remove the scheduled step.
    unschedule(kCountUpKey);
    KPSprite::onExit();
}

void KPCurrentScoreBadge::countUpStep(double dt) {
    elapsed_ += dt;
    const int count = countAtTime(elapsed_, finalScore_);
    // The label changes only when the count moves, so frames between steps do no work.
    if (count != countedTo_) {
        countedTo_ = count;
        updatePuzzleScore(scoreText(count));
    }
    if (!isCountingUp()) unschedule(kCountUpKey);
}

void KPCurrentScoreBadge::updatePuzzleScore(const std::string& text) {
    puzzleScoreLabel_->setString(text);
    const auto& stars = puzzle_->stars();
    if (!stars) return;
    // atoi skips the leading space, so " 42 " stores 42.
    stars->setCurrentScoreForEOG(std::atoi(text.c_str()));
    updateStarProgress();
}

// Each star unlocks once: the puzzle must have earned it, the count must have reached its value,
// and the bar's own flag must still be clear. Setting that flag first keeps later steps from
// repeating the popup.
void KPCurrentScoreBadge::updateStarProgress() {
    const auto& stars = puzzle_->stars();
    if (!stars || !progressBar_) return;
    const int counted = stars->currentScoreForEOG();
    ProgressBar& bar = *progressBar_;
    if (stars->starAchieved1() && !bar.starAchieved1() && counted >= stars->starValue1() && bar.starIcon1()) {
        bar.setStarAchieved1(true);
        bar.unlockStarForEOGPopup(*bar.starIcon1());
    }
    if (stars->starAchieved2() && !bar.starAchieved2() && counted >= stars->starValue2() && bar.starIcon2()) {
        bar.setStarAchieved2(true);
        bar.unlockStarForEOGPopup(*bar.starIcon2());
    }
    if (stars->starAchieved3() && !bar.starAchieved3() && counted >= stars->starValue3() && bar.starIcon3()) {
        bar.setStarAchieved3(true);
        bar.unlockStarForEOGPopup(*bar.starIcon3());
    }
}

void KPCurrentScoreBadge::checkForMedal() {
    if (!playerServices()->isConnected()) return;
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    const int medal = me->getMedalInPuzzle(puzzle_->puzzleIndex());
    // An unchanged medal is skipped, so repeated sync notifications do not rebuild the layout.
    if (medal == kMedalNone || (medal_ && medal == medalType_)) return;
    layOutWithMedal(medal);
}

}  // namespace zel
