// The top bar and its side buttons: the limiter and its flash, the goal row, goal counting, the
// flip to the bomb counter, the lives bar and the slides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/PopUpTestSupport.h"
#include "GameViewTestSupport.h"
#include "board/Dot.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "game/HUDTopBar.h"
#include "game/KivoHUDGameGoal.h"
#include "game/SideButtonForHUD.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "ui/KPColor.h"

namespace zel {
namespace {

using zeltest::makePuzzle;

// The flash and a highlighted limiter number are compared against this colour. It reads the
// default theme, while darkGrey below reads the current theme.
fw::Color3B red() { return toColor3B(themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->dotRedColor)); }
fw::Color3B darkGrey() {
    return toColor3B(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->labelDarkGrey));
}

// Comes from UiFixture, which provides the scene, the harness that steps time and taps, and the
// audio recorder used by these tests.
class HUDTopBarTest : public zeltest::UiFixture {
protected:
    // Builds the goal-bar form and puts it on stage at z-order 50 so its actions run. Loops remove
    // each bar before building the next, so bars do not pile up in the scene.
    std::shared_ptr<HUDTopBar> addGoalBar(const std::shared_ptr<KivoPuzzle>& puzzle) {
        auto bar = HUDTopBar::HUDwithTopGoalBarWithPuzzle(puzzle);
        scene->addChild(bar, 50);
        return bar;
    }
    // Both helpers read the text the limiter shows. The tests check the number's spaces and the
    // word's casing exactly.
    static std::string number(const HUDTopBar& bar) { return bar.gameLimiter()->limiterNumberLabel()->string(); }
    static std::string word(const HUDTopBar& bar) { return bar.gameLimiter()->limiterTypeLabel()->string(); }
    // Distance between the centres of neighbouring goal views, less their width: the row's gap.
    static float goalGap(const HUDTopBar& bar) {
        const auto& goals = bar.goalsList();
        // Needs at least two goal views, because it indexes goals[1]; callers check the goal count
        // first. An empty point converted to world space gives each view's origin in world
        // coordinates.
        const float a = goals[0]->convertToWorldSpace({}).x;
        const float b = goals[1]->convertToWorldSpace({}).x;
        return b - a - goals[0]->boundingBox().size.width;
    }
};

// The bar is 320 by 50 and rests with its centre at y 455. Its waiting position is 50 points
// higher, one bar height (505 - 455 = 50), so it starts just above the top edge. The side buttons
// sit 135 points either side of the centre, and the menu button's background is mirrored by scaleX
// -1.
TEST_F(HUDTopBarTest, RestsOnTheTopEdgeAndWaitsAboveIt) {
    auto bar = addGoalBar(makePuzzle(kMoves, 20, {{kGoalRed, 0, 10}}));
    EXPECT_EQ(bar->contentSize(), fw::Size(320, 50));
    EXPECT_EQ(bar->activePosition(), fw::Vec2(160, 455));
    EXPECT_EQ(bar->inactivePosition(), fw::Vec2(160, 505));
    EXPECT_EQ(bar->position(), bar->inactivePosition());
    EXPECT_EQ(bar->menuButton()->position(), fw::Vec2(135, 0));
    EXPECT_EQ(bar->menuButton()->zOrder(), 100);
    EXPECT_EQ(bar->menuButton()->bgButton()->scaleX(), -1.0f);
    EXPECT_EQ(bar->topLeftButtonHolder()->position(), fw::Vec2(-135, 0));
    EXPECT_EQ(bar->gameLimiter()->contentSize(), fw::Size(50, 50));

    bar->transitionOnScreenWithDelay(2.0f);  // the delay is not used
    // By 1.55 s the slide has settled exactly on the active position.
    harness->advance(1.55);
    EXPECT_EQ(bar->position(), bar->activePosition());
}

// Each case compares the text set at build time with the text after updateLimiterAmount. The
// updated text is padded with spaces, a negative amount shows as " 0 ", and a fixed board shows ∞
// both times. Only amounts from 5 down to 1 flash, so 6 and 0 do not.
TEST_F(HUDTopBarTest, LimiterShowsItsAmountAndFlashesFromFiveDownToOne) {
    struct Case {
        const char* name;
        int puzzleType;
        int limiter;
        const char* builtNumber;
        const char* word;
        const char* shownNumber;  // after updateLimiterAmount
        bool flashing;
    };
    const Case cases[] = {
        {"fixed board", kFixed, 3, "∞", "MOVES", "∞", false},
        {"moves", kMoves, 20, "20", "MOVES", " 20 ", false},
        {"seconds", kTimed, 30, "30", "TIME", " 30 ", false},
        {"six moves", kMoves, 6, "6", "MOVES", " 6 ", false},
        {"five moves", kMoves, 5, "5", "MOVES", " 5 ", true},
        {"one second", kTimed, 1, "1", "TIME", " 1 ", true},
        {"no moves", kMoves, 0, "0", "MOVES", " 0 ", false},
        {"negative limiter", kMoves, -3, "-3", "MOVES", " 0 ", false},
    };
    // Every case builds a fresh bar from its own puzzle and removes it at the end, so one case's
    // flash cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = addGoalBar(makePuzzle(c.puzzleType, c.limiter, {{kGoalRed, 0, 10}}));
        EXPECT_EQ(number(*bar), c.builtNumber);
        EXPECT_EQ(word(*bar), c.word);
        bar->updateLimiterAmount();
        EXPECT_EQ(number(*bar), c.shownNumber);
        EXPECT_EQ(bar->isFlashingLimiter(), c.flashing);
        EXPECT_EQ(bar->limiterFlash() != nullptr, c.flashing);
        // The number turns red exactly when the flash runs.
        EXPECT_EQ(bar->gameLimiter()->limiterNumberLabel()->color() == red(), c.flashing);
        bar->removeFromParent();
    }
}

// Drives the limiter through one sequence on one bar. Each step sets the amount and calls
// updateLimiterAmount, then lets 0.2 s pass so a running flash animates between steps.
TEST_F(HUDTopBarTest, TheFlashRunsFromFiveUntilZeroAndTheNumberStaysRed) {
    auto puzzle = makePuzzle(kTimed, 7, {{kGoalRed, 0, 10}});
    auto bar = addGoalBar(puzzle);
    struct Step {
        int limiter;
        bool flashing;
    };
    // Once started the flash goes on above 5; 0 and below stop it.
    const Step steps[] = {{7, false}, {6, false}, {5, true}, {3, true}, {8, true}, {2, true}, {0, false},
                          {-1, false}, {4, true}, {-2, false}};
    // Traced: 7 and 6 stay off, 5 starts the flash and 8 keeps it on. 0 stops it, -1 leaves it
    // off, 4 starts it again and -2 stops it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.limiter);
        puzzle->setLimiterAmount(s.limiter);
        bar->updateLimiterAmount();
        EXPECT_EQ(bar->isFlashingLimiter(), s.flashing);
        harness->advance(0.2);
    }
    // The sequence ends with the flash stopped, yet the number is still red. Only
    // unhighlightNumber puts it back to the theme's dark grey.
    EXPECT_EQ(bar->gameLimiter()->limiterNumberLabel()->color(), red());
    bar->gameLimiter()->unhighlightNumber();
    EXPECT_EQ(bar->gameLimiter()->limiterNumberLabel()->color(), darkGrey());
}

// The child count is taken before the first start and is the baseline. A second start keeps the
// same flash node, so the limiter gains exactly one child.
TEST_F(HUDTopBarTest, StartingTheFlashTwiceBuildsOneAndItAnimatesOverTheLimiter) {
    auto bar = addGoalBar(makePuzzle(kMoves, 4, {{kGoalRed, 0, 10}}));
    const std::size_t children = bar->gameLimiter()->childrenCount();
    bar->startLimiterFlash();
    const auto flash = bar->limiterFlash();
    bar->startLimiterFlash();
    EXPECT_EQ(bar->limiterFlash(), flash);
    EXPECT_EQ(bar->gameLimiter()->childrenCount(), children + 1);
    // The flash is a node holding one red sprite, placed on the limiter's background button.
    ASSERT_EQ(flash->childrenCount(), 1u);
    auto sprite = std::dynamic_pointer_cast<fw::Sprite>(flash->children()[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->color(), red());
    EXPECT_EQ(sprite->position(), bar->gameLimiter()->bgButton()->position());
    // After 0.3 s the sprite shows another frame, so the flash runs a frame animation.
    const auto first = sprite->displayFrame();
    harness->advance(0.3);
    EXPECT_FALSE(sprite->isFrameDisplayed(*first));
    // Stopping clears the bar's pointer and detaches the node, which returns the limiter to its
    // baseline child count.
    bar->stopLimiterFlash();
    EXPECT_EQ(bar->limiterFlash(), nullptr);
    EXPECT_EQ(flash->parent(), nullptr);
    EXPECT_EQ(bar->gameLimiter()->childrenCount(), children);
}

// Up to three goals keep full scale with a 10-point gap, which is 0 for a single goal because
// there is no neighbour. Four goals narrow the gap to 2, and five or more also scale to 0.75. Goal
// types cycle through five kinds from kGoalPurple with k % 5, so six goals repeat one kind.
TEST_F(HUDTopBarTest, GoalRowScaleAndGapByNumberOfGoals) {
    struct Case {
        int goals;
        float scale;
        float gap;
    };
    const Case cases[] = {{1, 1.0f, 0}, {2, 1.0f, 10}, {3, 1.0f, 10}, {4, 1.0f, 2}, {5, 0.75f, 2}, {6, 0.75f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goals);
        std::vector<zeltest::ViewGoal> goals;
        for (int k = 0; k < c.goals; ++k) goals.push_back({kGoalPurple + k % 5, 0, 10});
        auto bar = addGoalBar(makePuzzle(kMoves, 20, goals));
        ASSERT_EQ(bar->goalsList().size(), static_cast<std::size_t>(c.goals));
        for (const auto& view : bar->goalsList()) EXPECT_EQ(view->scale(), c.scale);
        // The gap only exists between two views.
        if (c.goals > 1) {
            EXPECT_NEAR(goalGap(*bar), c.gap, 1.0f);
        }
        // The row is centred on the bar.
        const float left = bar->goalsList().front()->convertToWorldSpace({}).x;
        const float right = bar->goalsList().back()->convertToWorldSpace({}).x;
        // The midpoint of the first and last view origins lands on the bar's world x within a
        // point.
        EXPECT_NEAR((left + right) / 2, bar->convertToWorldSpace({}).x, 1.0f);
        bar->removeFromParent();
    }
}

// The iPad fixture doubles the layout: the bar is 100 tall and the gaps grow to 20 and then 24
// points.
class IPadHUDTopBarTest : public zeltest::IPadUiFixture {};

TEST_F(IPadHUDTopBarTest, GoalRowGapsOnAnIPad) {
    const std::pair<int, float> cases[] = {{3, 20}, {4, 24}, {5, 24}};
    for (const auto& [count, gap] : cases) {
        SCOPED_TRACE(count);
        std::vector<zeltest::ViewGoal> goals;
        for (int k = 0; k < count; ++k) goals.push_back({kGoalPurple + k % 5, 0, 10});
        auto bar = HUDTopBar::HUDwithTopGoalBarWithPuzzle(makePuzzle(kMoves, 20, goals));
        scene->addChild(bar);
        const auto& views = bar->goalsList();
        const float between = views[1]->convertToWorldSpace({}).x - views[0]->convertToWorldSpace({}).x;
        EXPECT_NEAR(between - views[0]->boundingBox().size.width, gap, 1.0f);
        EXPECT_EQ(bar->contentSize().height, 100.0f);
        bar->removeFromParent();
    }
}

// Two goals start at 0 of 3 and 1 of 2. Each updateGoalAmounts copies the puzzle's counts into the
// views.
TEST_F(HUDTopBarTest, GoalsCountBumpAndSwitchToTheCheckOnce) {
    auto puzzle = makePuzzle(kMoves, 20, {{kGoalRed, 0, 3}, {kGoalFire, 1, 2}});
    auto bar = addGoalBar(puzzle);
    const auto& red = bar->goalsList()[0];
    const auto& fire = bar->goalsList()[1];
    EXPECT_EQ(red->amountLabel()->string(), " 0 / 3 ");

    // A changed count bumps the dot icon's radius with an action, and the label loses its leading
    // space ("2 / 3 ").
    puzzle->goalsList()[0]->setCurrentAmount(2);
    bar->updateGoalAmounts();
    EXPECT_EQ(red->currentAmount(), 2);
    EXPECT_EQ(red->amountLabel()->string(), "2 / 3 ");
    EXPECT_GT(std::static_pointer_cast<Dot>(red->goalIcon())->radius()->numberOfRunningActions(), 0u);  // bumped
    EXPECT_EQ(fire->amountLabel()->string(), " 1 / 2 ");  // unchanged goals keep their text

    // Both goals complete, and updateGoalAmounts runs twice. The achieved sound still plays once
    // per goal (2 in all), not once per call.
    puzzle->goalsList()[0]->setCurrentAmount(4);
    puzzle->goalsList()[1]->setCurrentAmount(2);
    bar->updateGoalAmounts();
    bar->updateGoalAmounts();
    EXPECT_TRUE(red->goalCompleted());
    EXPECT_TRUE(fire->goalCompleted());
    EXPECT_EQ(red->amountLabel()->string(), "4 / 3 ");
    EXPECT_EQ(effectsPlayed(KivoHUDGameGoal::kGoalAchievedSound), 2);
    // Counting past the target after completion plays no further sound. After 1.3 s the check icon
    // has grown to full scale.
    puzzle->goalsList()[0]->setCurrentAmount(5);
    bar->updateGoalAmounts();
    harness->advance(1.3);
    EXPECT_EQ(effectsPlayed(KivoHUDGameGoal::kGoalAchievedSound), 2);
    EXPECT_EQ(red->amountLabel()->string(), "5 / 3 ");  // hidden, still following
    EXPECT_EQ(red->goalCompleteIcon()->scale(), 1.0f);
}

// updateGoals throws the old views away and builds new ones from the puzzle.
TEST_F(HUDTopBarTest, RebuiltGoalsShowReachedOnesCheckedAndSilently) {
    auto puzzle = makePuzzle(kMoves, 20, {{kGoalRed, 3, 3}, {kGoalBlue, 1, 4}});
    auto bar = addGoalBar(puzzle);
    const auto old = bar->goalsList();
    puzzle->goalsList()[1]->setCurrentAmount(2);
    bar->updateGoals();
    ASSERT_EQ(bar->goalsList().size(), 2u);
    // Every old view is detached from the bar.
    for (const auto& view : old) EXPECT_EQ(view->parent(), nullptr);
    // The first goal was already 3 of 3 when rebuilt. It comes up completed with its check at full
    // scale at once, and no achieved sound plays.
    EXPECT_TRUE(bar->goalsList()[0]->goalCompleted());
    EXPECT_EQ(bar->goalsList()[0]->goalCompleteIcon()->scale(), 1.0f);
    EXPECT_EQ(bar->goalsList()[1]->amountLabel()->string(), " 2 / 4 ");
    // The new views are on stage and running, so their actions will run.
    EXPECT_TRUE(bar->goalsList()[0]->isRunning());
    EXPECT_EQ(effectsPlayed(KivoHUDGameGoal::kGoalAchievedSound), 0);
}

// The bomb counter is created on the first flip, with "1" and "BOMB", and stays hidden until the
// flip passes its midpoint.
TEST_F(HUDTopBarTest, TheLeftButtonFlipsToTheBombCounterAndBack) {
    auto bar = addGoalBar(makePuzzle(kMoves, 20, {{kGoalRed, 0, 10}}));
    EXPECT_EQ(bar->bombLimiter(), nullptr);
    bar->flipTransitionTopLeftButton();
    ASSERT_NE(bar->bombLimiter(), nullptr);
    EXPECT_FALSE(bar->bombLimiter()->isVisible());
    EXPECT_EQ(bar->bombLimiter()->limiterNumberLabel()->string(), "1");
    EXPECT_EQ(bar->bombLimiter()->limiterTypeLabel()->string(), "BOMB");
    // At 0.26 s the holder is narrowed to under half width, and the two limiters have swapped
    // visibility. By 0.56 s the holder's scale is back to 1.
    harness->advance(0.26);
    EXPECT_TRUE(bar->bombLimiter()->isVisible());
    EXPECT_FALSE(bar->gameLimiter()->isVisible());
    EXPECT_LT(bar->topLeftButtonHolder()->scaleX(), 0.5f);
    harness->advance(0.3);
    EXPECT_EQ(bar->topLeftButtonHolder()->scaleX(), 1.0f);
    const auto bomb = bar->bombLimiter();

    // The second flip reuses the same bomb counter, hides it and shows the game limiter again.
    bar->flipTransitionTopLeftButton();
    harness->advance(0.6);
    EXPECT_EQ(bar->bombLimiter(), bomb);
    EXPECT_FALSE(bomb->isVisible());
    EXPECT_TRUE(bar->gameLimiter()->isVisible());
}

// placeToActivePosition moves the bar on screen without the slide, so the tap at the menu button's
// world origin lands on it.
TEST_F(HUDTopBarTest, TheMenuButtonRunsTheTargetItsOwnerSets) {
    auto bar = addGoalBar(makePuzzle(kMoves, 20, {{kGoalRed, 0, 10}}));
    bar->placeToActivePosition();
    int taps = 0;
    bar->menuButton()->bgButton()->setTarget([&taps](fw::Button&) { ++taps; });
    harness->tap(bar->menuButton()->convertToWorldSpace({}));
    EXPECT_EQ(taps, 1);
}

// The lives bar reads the local player, as the cards do.
using LivesBarTest = zeltest::PopUpFixture;

// The lives form puts its limiter on the left at -135 and has no top-left holder. The count set at
// build is unpadded ("5"), and the notification rewrites it padded (" 5 ").
TEST_F(LivesBarTest, TheCounterFollowsTheLivesCountdownNotification) {
    auto bar = HUDTopBar::HUDwithTopLivesBar();
    scene->addChild(bar);
    ASSERT_NE(bar->progressBar(), nullptr);
    EXPECT_EQ(bar->gameLimiter()->position(), fw::Vec2(-135, 0));
    EXPECT_EQ(bar->gameLimiter()->limiterNumberLabel()->string(), "5");
    EXPECT_EQ(bar->gameLimiter()->limiterTypeLabel()->string(), "LIVES");
    EXPECT_EQ(bar->topLeftButtonHolder(), nullptr);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationPlayerLivesCountDownUpdated);
    EXPECT_EQ(bar->gameLimiter()->limiterNumberLabel()->string(), " 5 ");
    // Losing a life posts the notification (the record refreshes its countdown at once).
    KivoPuzzlePlayerManager::sharedManager().playerMe()->lives()->decreaseLife();
    // The label changes as soon as decreaseLife returns, with no time advanced.
    EXPECT_EQ(bar->gameLimiter()->limiterNumberLabel()->string(), " 4 ");
    // Limiter calls do nothing on the lives bar.
    bar->updateLimiterAmount();
    bar->flipTransitionTopLeftButton();
    // No bomb counter is created on the lives bar.
    EXPECT_EQ(bar->bombLimiter(), nullptr);
}

// Releases the only reference before posting the countdown notification. The test passes when the
// post completes without reaching the released bar.
TEST_F(LivesBarTest, AGoneBarNoLongerObservesTheCountdown) {
    auto bar = HUDTopBar::HUDwithTopLivesBar();
    bar.reset();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationPlayerLivesCountDownUpdated);
    SUCCEED();
}

}  // namespace
}  // namespace zel
