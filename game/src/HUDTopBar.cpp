/*
 * Builds the top bar of the HUD in one of two forms. The lives bar shows the local player's lives
 * counter, a lives progress bar and the menu button, and rewrites the counter on each lives
 * countdown notification. The goal bar lays the level's goals in a row between the limiter on the
 * left and the menu button on the right; updateGoalAmounts and updateLimiterAmount refresh them
 * from the puzzle. The limiter flashes red while five or fewer remain, and
 * flipTransitionTopLeftButton turns the left slot over to a bomb counter and back.
 */
#include "game/HUDTopBar.h"

#include <cstdio>
#include <string>

#include "DeviceSized.h"
#include "fw/Actions.h"
#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "game/KivoHUDGameGoal.h"
#include "game/SideButtonForHUD.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"
#include "ui/ProgressBar.h"

namespace zel {
namespace {

using detail::deviceSized;

// Keeps side buttons above the strip, the goal row and the limiter backing, which are added at z
// 0.
constexpr int kSideButtonZ = 100;
constexpr float kCrowdedGoalScale = 0.75f;

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }
float side() { return deviceSized(50); }

// Blank on each side of a number in a side button.
std::string paddedNumber(long value) { return " " + std::to_string(value) + " "; }

// Gap between goal views: wide for up to three goals, narrow from four on (iPad values apart).
int goalRowPadding(std::size_t goals) {
    if (goals <= 3) return static_cast<int>(deviceSized(10, 20));
    return static_cast<int>(deviceSized(2, 24));
}

std::string flashFrameName(int index) {
    char name[32];
    // Frame indices are zero-based; index 3 gives "LimiterFlasher_03.png".
    std::snprintf(name, sizeof name, "LimiterFlasher_%02d.png", index);
    return name;
}

}  // namespace

std::shared_ptr<HUDTopBar> HUDTopBar::HUDwithTopLivesBar() {
    auto bar = std::make_shared<HUDTopBar>();
    bar->initWithType(kLivesBar, nullptr);
    return bar;
}

std::shared_ptr<HUDTopBar> HUDTopBar::HUDwithTopGoalBarWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto bar = std::make_shared<HUDTopBar>();
    bar->initWithType(kGoalBar, std::move(puzzle));
    return bar;
}

void HUDTopBar::initWithType(int type, std::shared_ptr<KivoPuzzle> puzzle) {
    HUD::init();
    puzzle_ = std::move(puzzle);
    const float width = KPPositionHelper::getScreenWidth();
    setContentSize({width, side()});
    setAnchorPoint({0, 0});
    // The background is one side button narrower than the bar.
    addBackgroundOfWidth(width - side(), side(), themeColorOrWhite(theme().hudLightGrey));
    addTopStrip();
    // A goal bar without a puzzle, or any other type, gets only the background and the strip.
    if (type == kGoalBar && puzzle_) {
        addGoalsToGoalListFromArray(puzzle_->goalsList());
        addGoalRow();
        addMenuButton();
        addGameLimiter();
    } else if (type == kLivesBar) {
        addLifeLimiter();
        addLifeProgressBar();
        addMenuButton();
        // The token is kept in livesObserver_; each countdown tick rewrites the lives counter.
        livesObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
            plat::kNotificationPlayerLivesCountDownUpdated, [this](const plat::Notification&) { updateLivesAmount(); });
    }
    setActivePosition(KPPositionHelper::getActivePosition(kScreenSideTop, *this));
    setInactivePosition(KPPositionHelper::getInactivePosition(kScreenSideAboveTop, *this));
}

void HUDTopBar::addTopStrip() {
    auto strip = KPRect::kpRect({contentSize().width, side()}, 0.0f);
    strip->setAnchorPoint({0.5f, 0.5f});
    tintNode(*strip->rectSprite(), theme().hudLightGrey);
    // Raised one side button's height above the bar's origin.
    strip->setPosition(0, side());
    addChild(strip, 0);
}

void HUDTopBar::addGoalsToGoalListFromArray(const GoalList& goals) {
    goalsList_.clear();
    for (const auto& goal : goals) {
        auto view = KivoHUDGameGoal::goalWithGoal(goal);
        // Only five or more goals shrink to 0.75; four keep full size but already get the narrow
        // padding.
        if (goals.size() > 4) view->setScale(kCrowdedGoalScale);
        goalsList_.push_back(view);
    }
}

void HUDTopBar::addGoalRow() {
    goalRow_ = fw::Node::create();
    addChild(goalRow_, 0);
    // Copied as plain nodes for the helper, which lays them side by side inside goalRow_.
    const std::vector<std::shared_ptr<fw::Node>> views(goalsList_.begin(), goalsList_.end());
    KPPositionHelper::horizontallyAlignSpritesFromArray(views, goalRowPadding(goalsList_.size()), *goalRow_);
}

void HUDTopBar::addMenuButton() {
    menuButton_ = SideButtonForHUD::sideButtonWithMenuButton();
    // Children are placed around the bar's centre, so on a 320 point wide phone the menu button's
    // centre lands at x 135, its edge at the bar's right end.
    menuButton_->setPosition(contentSize().width / 2 - side() / 2, 0);
    addChild(menuButton_, kSideButtonZ);
}

void HUDTopBar::addGameLimiter() {
    auto backing = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(SideButtonForHUD::kShapeName));
    tintNode(*backing, theme().labelMediumGrey);
    backing->setPosition(-contentSize().width / 2 + backing->contentSize().width / 2, 0);
    addChild(backing, 0);

    topLeftButtonHolder_ = fw::Sprite::create();
    topLeftButtonHolder_->setContentSize({side(), side()});
    topLeftButtonHolder_->setAnchorPoint({0, 0});
    // Mirrors the menu button at the left end (x -135 on a 320 point phone); the limiter and later
    // the bomb counter live in this holder, so a flip turns both.
    topLeftButtonHolder_->setPosition(side() / 2 - contentSize().width / 2, 0);
    addChild(topLeftButtonHolder_, 0);

    gameLimiter_ = SideButtonForHUD::sideButtonWithGameLimiterWithPuzzle(puzzle_);
    gameLimiter_->setPosition(0, 0);
    topLeftButtonHolder_->addChild(gameLimiter_, kSideButtonZ);
}

void HUDTopBar::addLifeLimiter() {
    gameLimiter_ = SideButtonForHUD::sideButtonWithLifeLimiter();
    gameLimiter_->setPosition(side() / 2 - contentSize().width / 2, 0);
    addChild(gameLimiter_, kSideButtonZ);
}

void HUDTopBar::addLifeProgressBar() {
    progressBar_ =
        ProgressBar::progressBarWithPlayerLives(KivoPuzzlePlayerManager::sharedManager().playerMe()->lives(), false);
    progressBar_->setPosition(0, 0);
    addChild(progressBar_, 0);
}

void HUDTopBar::updateLimiterAmount() {
    // A fixed board keeps its "∞"; a negative amount shows as 0.
    if (!puzzle_ || !gameLimiter_ || puzzle_->puzzleType() == kFixed) return;
    const int amount = puzzle_->limiterAmount();
    gameLimiter_->limiterNumberLabel()->setString(paddedNumber(amount < 0 ? 0 : amount));
    // From 5 down to 1 the flash is started (a repeated start does nothing); at 0 it stops.
    if (amount < 1) {
        stopLimiterFlash();
    } else if (amount <= 5) {
        startLimiterFlash();
    }
}

void HUDTopBar::updateGoalAmounts() {
    for (const auto& view : goalsList_) {
        const KivoPuzzleGoal& goal = *view->goal();
        // The view keeps its own copy of the amount, so the icon bumps and the label, such as "3 /
        // 10 ", is rewritten only when the goal's amount changed.
        if (goal.currentAmount() != view->currentAmount()) {
            view->setCurrentAmount(goal.currentAmount());
            view->bumpIcon();
            view->amountLabel()->setString(std::to_string(goal.currentAmount()) + " / " +
                                           std::to_string(goal.targetAmount()) + " ");
        }
        // The completed flag makes the icon switch happen once, even while the amount keeps
        // growing.
        if (!view->goalCompleted() && goal.currentAmount() >= goal.targetAmount()) {
            view->setGoalCompleted(true);
            view->goalCompleteSwitchIcon();
        }
    }
}

void HUDTopBar::updateGoals() {
    // Rebuilds the row from the puzzle's current goal list; without a puzzle the row stays empty.
    for (const auto& view : goalsList_) view->removeFromParent(true);
    goalsList_.clear();
    if (goalRow_) goalRow_->removeFromParent(true);
    goalRow_.reset();
    if (!puzzle_) return;
    addGoalsToGoalListFromArray(puzzle_->goalsList());
    addGoalRow();
}

void HUDTopBar::startLimiterFlash() {
    // Only one flash at a time, and only on a bar with a limiter.
    if (isFlashingLimiter_ || !gameLimiter_) return;
    isFlashingLimiter_ = true;
    gameLimiter_->highlightNumber();
    auto& frames = fw::SpriteFrameCache::shared();
    // The sheet is normally loaded at start-up; a program that skipped that loads it here.
    if (!frames.hasSpriteFrame(flashFrameName(0))) frames.addSpriteFramesWithFile(kLimiterFlashSheet);
    limiterFlash_ = fw::Node::create();
    std::vector<std::string> names;
    for (int k = 0; k < kLimiterFlashFrames; ++k) names.push_back(flashFrameName(k));
    auto animation = fw::Animation::createWithFrameNames(names, kLimiterFlashFrameDelay);
    auto flash = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(flashFrameName(0)));
    tintNode(*flash, defaultTheme().dotRedColor);
    flash->setPosition(gameLimiter_->bgButton()->position());
    flash->setScale(1);
    // Each cycle plays the frames once, then rests for kLimiterFlashPause, repeating until
    // stopLimiterFlash removes the node.
    flash->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::Animate::create(animation), fw::DelayTime::create(kLimiterFlashPause))));
    limiterFlash_->addChild(flash);
    // Hung on the limiter, so it moves and flips with it.
    gameLimiter_->addChild(limiterFlash_);
}

void HUDTopBar::stopLimiterFlash() {
    if (limiterFlash_) {
        limiterFlash_->stopAllActions();
        limiterFlash_->removeFromParent(true);
        limiterFlash_.reset();
    }
    // Cleared even when no flash was running, so the next start builds a fresh one.
    isFlashingLimiter_ = false;
}

void HUDTopBar::addBombButton() {
    bombLimiter_ = SideButtonForHUD::sideButtonWithBomb();
    bombLimiter_->setPosition(0, 0);
    bombLimiter_->setVisible(false);
    topLeftButtonHolder_->addChild(bombLimiter_, kSideButtonZ);
}

void HUDTopBar::flipTransitionTopLeftButton() {
    // The lives bar has no holder, so only a goal bar flips.
    if (!topLeftButtonHolder_) return;
    if (!bombLimiter_) addBombButton();
    // Held weakly so the pending flip does not keep a removed bar alive; the swap is then skipped.
    std::weak_ptr<HUDTopBar> weakBar = std::static_pointer_cast<HUDTopBar>(shared_from_this());
    // The holder squeezes to zero width, the buttons swap at that edge-on moment, then it widens
    // back, so the swap itself is never seen.
    topLeftButtonHolder_->runAction(fw::Sequence::create(
        fw::EaseBackIn::create(fw::ScaleTo::create(kFlipHalfDuration, 0.0f, 1.0f)), fw::CallFunc::create([weakBar] {
            if (const auto bar = weakBar.lock()) bar->swapTopLeftButton();
        }),
        fw::EaseBackOut::create(fw::ScaleTo::create(kFlipHalfDuration, 1.0f, 1.0f))));
}

void HUDTopBar::swapTopLeftButton() {
    // The limiter always takes the opposite of the bomb counter, so each flip alternates the two,
    // starting from the limiter.
    bombLimiter_->setVisible(!bombLimiter_->isVisible());
    gameLimiter_->setVisible(!bombLimiter_->isVisible());
}

void HUDTopBar::updateLivesAmount() {
    // Guards a bar with no counter; the countdown observer is only registered on the lives bar.
    if (!gameLimiter_ || !gameLimiter_->limiterNumberLabel()) return;
    const auto& lives = KivoPuzzlePlayerManager::sharedManager().playerMe()->lives();
    gameLimiter_->limiterNumberLabel()->setString(paddedNumber(lives->currentNumberOfLives()));
}

// The delay is ignored; the bar slides in at once.
void HUDTopBar::transitionOnScreenWithDelay(float /*delay*/) { HUD::transitionOnScreenWithDelay(0.0f); }

}  // namespace zel
