// The level goal view and the quest goal view: their look, the bump, the switch to the check mark
// and the quest tick-up, on the virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameViewTestSupport.h"
#include "board/Dot.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "game/KivoHUDGameGoal.h"
#include "game/KivoHUDQuestGoal.h"
#include "model/KivoPuzzleGoal.h"
#include "ui/KPColor.h"

namespace zel {
namespace {

// Builds the goal with its target first and then sets the current amount directly, so a goal can
// start already past its target (for example 12 of 10) without any game logic running.
std::shared_ptr<KivoPuzzleGoal> goalOf(int type, int current, int target) {
    auto goal = KivoPuzzleGoal::goalWithType(type, target);
    goal->setCurrentAmount(current);
    return goal;
}

// Adds the node's running actions to those of every descendant, recursively. A total of zero shows
// that an animation has finished or never started, and a rise after a call shows that one has
// begun.
std::size_t runningActionsIn(const fw::Node& node) {
    std::size_t count = node.numberOfRunningActions();
    for (const auto& child : node.children()) count += runningActionsIn(*child);
    return count;
}

// Theme colours go through themeColorOrWhite before conversion, matching how the views resolve
// them. theme() dereferences the current theme without checking it, so the fixture must have
// installed a theme.
fw::Color3B color3B(const ThemeColor& color) { return toColor3B(themeColorOrWhite(color)); }
const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

// The pad fixture makes the views build at double their phone sizes.
class GameGoalTest : public zeltest::UiFixture {};
class IPadGameGoalTest : public zeltest::IPadUiFixture {};

// Phone layout: a 50 by 50 box anchored at its lower-left corner and raised 3 points, with the
// count padded by one space at each end. The check icon starts at scale 0, tinted in the goal's
// colour, and its check mark is centred by placing it at half its own width and height.
TEST_F(GameGoalTest, ShowsTheIconOverTheCountRaisedAboveTheRow) {
    auto view = KivoHUDGameGoal::goalWithGoal(goalOf(kGoalRed, 3, 10));
    scene->addChild(view);
    EXPECT_EQ(view->contentSize(), fw::Size(50, 50));
    EXPECT_EQ(view->anchorPoint(), fw::Vec2(0, 0));
    EXPECT_EQ(view->positionY(), 3.0f);
    EXPECT_EQ(view->currentAmount(), 3);
    EXPECT_FALSE(view->goalCompleted());
    EXPECT_EQ(view->amountLabel()->string(), " 3 / 10 ");
    EXPECT_EQ(view->amountLabel()->fontSize(), 9.0f);
    EXPECT_EQ(view->amountLabel()->color(), color3B(theme().labelDarkGrey));
    ASSERT_NE(view->goalIcon(), nullptr);
    // Comparing world-space origins shows that the icon sits above the count.
    EXPECT_GT(view->goalIcon()->convertToWorldSpace({}).y, view->amountLabel()->convertToWorldSpace({}).y);
    EXPECT_EQ(view->goalIcon()->scale(), 1.0f);
    EXPECT_EQ(view->goalCompleteIcon()->scale(), 0.0f);
    EXPECT_EQ(view->goalCompleteIcon()->position(), fw::Vec2(0, 3));
    EXPECT_EQ(view->goalCompleteIcon()->color(), toColor3B(KivoPuzzleGoal::getGoalColorFromGoalType(kGoalRed)));
    const fw::Size check = view->goalCompleteIconCheck()->contentSize();
    EXPECT_EQ(view->goalCompleteIconCheck()->position(), fw::Vec2(check.width / 2, check.height / 2));
}

// The view is never added to the scene, because its sizes are fixed at construction. The phone
// values 50, 3, 9 and 3 become 100, 6, 18 and 6 here.
TEST_F(IPadGameGoalTest, DoublesItsSizesOnAnIPad) {
    auto view = KivoHUDGameGoal::goalWithGoal(goalOf(kGoalAnchors, 0, 4));
    EXPECT_EQ(view->contentSize(), fw::Size(100, 100));
    EXPECT_EQ(view->positionY(), 6.0f);
    EXPECT_EQ(view->amountLabel()->fontSize(), 18.0f);
    EXPECT_EQ(view->goalCompleteIcon()->position(), fw::Vec2(0, 6));
}

// A goal that is at or past its target when built (10 and 12 of 10) jumps straight to the finished
// state. Icon and count sit at scale 0, the check is at full scale, and no actions run.
TEST_F(GameGoalTest, AGoalReachedWhenBuiltShowsTheCheckAtOnceAndSilently) {
    for (const int current : {10, 12}) {
        SCOPED_TRACE(current);
        auto view = KivoHUDGameGoal::goalWithGoal(goalOf(kGoalBlue, current, 10));
        scene->addChild(view);
        EXPECT_TRUE(view->goalCompleted());
        EXPECT_EQ(view->goalIcon()->scale(), 0.0f);
        EXPECT_EQ(view->amountLabel()->scale(), 0.0f);
        EXPECT_EQ(view->goalCompleteIcon()->scale(), 1.0f);
        EXPECT_EQ(runningActionsIn(*view), 0u);
    }
    // A full second on the clock after both builds shows that no delayed action plays the
    // achievement sound.
    harness->advance(1.0);
    EXPECT_EQ(effectsPlayed(KivoHUDGameGoal::kGoalAchievedSound), 0);
}

// bumpIcon starts a ripple only for the kinds marked true. The other kinds, including a type with
// no icon at all, leave the action count unchanged. goalIcon() may be null, which is why the
// counts fall back to 0.
TEST_F(GameGoalTest, OnlyPlainAnchorAndBlankDotsRipple) {
    struct Case {
        const char* name;
        int goalType;
        bool ripples;
    };
    const Case cases[] = {
        {"plain colour dot", kGoalGreen, true},   {"anchor", kGoalAnchors, true},
        {"blank dot", kGoalBlankZezu, true},      {"score goal (blank dot)", kGoalAnyZezu, true},
        {"fire", kGoalFire, false},               {"bomb", kGoalBombs, false},
        {"big dot", kGoalBigZezu, false},         {"ice", kGoalIce, false},
        {"block", kGoalBlocks, false},            {"squares picture", kGoalSquares, false},
        {"type without an icon", kGoalMagnets, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = KivoHUDGameGoal::goalWithGoal(goalOf(c.goalType, 0, 5));
        scene->addChild(view);
        // One step lets any start-up actions begin before the baseline is counted, so that only
        // the bump's own actions can raise the count.
        harness->step();
        const std::size_t before = view->goalIcon() ? runningActionsIn(*view->goalIcon()) : 0;
        view->bumpIcon();
        const std::size_t after = view->goalIcon() ? runningActionsIn(*view->goalIcon()) : 0;
        EXPECT_EQ(after > before, c.ripples);
        // The icon of a rippling kind is cast to Dot. Its roll-over flag must already be clear
        // right after the bump, so that another bump can start at once.
        if (c.ripples) {
            // Ready for the next ripple at once.
            EXPECT_FALSE(std::static_pointer_cast<Dot>(view->goalIcon())->isAnimatingRollOver());
        }
        // Removing each view keeps its actions and children out of the next case.
        view->removeFromParent();
    }
}

// The goal is marked completed before the switch. The sound plays once at call time, and the final
// count shows that the later shrinking and bouncing add no second play.
TEST_F(GameGoalTest, TheSwitchShrinksIconAndCountThenBouncesTheCheckIn) {
    auto view = KivoHUDGameGoal::goalWithGoal(goalOf(kGoalPurple, 4, 5));
    scene->addChild(view);
    view->setGoalCompleted(true);
    view->goalCompleteSwitchIcon();
    EXPECT_EQ(effectsPlayed(KivoHUDGameGoal::kGoalAchievedSound), 1);

    struct Moment {
        double at;  // seconds after the call
        float icon, label, check;
    };
    // Between the marks the parts are on their way; at them they rest.
    const Moment moments[] = {
        {0.2, 1, 1, 0},
        {0.3, -1, 1, 0},      // -1: moving; the label waits 0.1 s longer than the icon
        {0.5, -1, -1, 0},
        {0.8, 0, -1, -1},
        {0.9, 0, 0, -1},
        {1.25, 0, 0, 1},
    };
    // The clock advances by differences (0.3 − 0.2 = 0.1 s, and so on), so each check lands at its
    // absolute time after the call.
    double now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        harness->advance(m.at - now);
        now = m.at;
        // An expected value of -1 accepts any scale above 0 other than exactly 1, which allows
        // overshoot during a bounce. Any other expected value must match within 1e-4.
        const auto expectScale = [](float expected, float actual) {
            if (expected < 0) {
                EXPECT_GT(actual, 0.0f);
                EXPECT_NE(actual, 1.0f);
            } else {
                EXPECT_NEAR(actual, expected, 1e-4);
            }
        };
        expectScale(m.icon, view->goalIcon()->scale());
        expectScale(m.label, view->amountLabel()->scale());
        // The check's in-motion moments are skipped, since a bounce may pass through any scale.
        if (m.check >= 0) {
            EXPECT_NEAR(view->goalCompleteIcon()->scale(), m.check, 1e-4);
        }
    }
    EXPECT_EQ(effectsPlayed(KivoHUDGameGoal::kGoalAchievedSound), 1);
}

class QuestGoalTest : public zeltest::UiFixture {};

// The previous text shows the raw previous amount even above the target (11 / 8), while the
// current text caps at the target (13 of 8 shows 8 / 8). Built with false, the label shows the
// current text; built with true, it shows the previous text, ready for a tick-up.
TEST_F(QuestGoalTest, ProgressTextsCapOnlyTheCurrentAmount) {
    struct Case {
        int previous, current, target;
        const char* previousText;
        const char* currentText;
    };
    const Case cases[] = {
        {0, 0, 8, "0 / 8", "0 / 8"},
        {2, 5, 8, "2 / 8", "5 / 8"},
        {3, 8, 8, "3 / 8", "8 / 8"},
        {6, 13, 8, "6 / 8", "8 / 8"},
        {11, 13, 8, "11 / 8", "8 / 8"},
    };
    for (const Case& c : cases) {
        auto goal = goalOf(kGoalAnchors, c.current, c.target);
        goal->setPreviousAmount(c.previous);
        auto view = KivoHUDQuestGoal::goalWithGoal(goal, 0, false);
        EXPECT_EQ(view->getPreviousProgressString(), c.previousText);
        EXPECT_EQ(view->getCurrentProgressString(), c.currentText);
        EXPECT_EQ(view->progressLabel()->string(), c.currentText);
        EXPECT_EQ(KivoHUDQuestGoal::goalWithGoal(goal, 1, true)->progressLabel()->string(), c.previousText);
    }
}

// hudType 0 gives a 66 by 22 row with the icon left of the count, the icon at two-thirds scale and
// 9-point text. hudType 1 gives a 50 by 50 column raised 6 points, with a full-scale icon above
// 14-point text. The two layouts also take different theme colours.
TEST_F(QuestGoalTest, RowAndColumnLayouts) {
    auto goal = goalOf(kGoalAnyZezu, 3, 40);
    auto row = KivoHUDQuestGoal::goalWithGoal(goal, 0, false);
    EXPECT_EQ(row->contentSize(), fw::Size(66, 22));
    EXPECT_EQ(row->positionY(), 0.0f);
    EXPECT_NEAR(row->goalIcon()->scale(), 0.6667f, 1e-6);
    EXPECT_EQ(row->progressLabel()->fontSize(), 9.0f);
    EXPECT_EQ(row->progressLabel()->color(), color3B(theme().labelOverBackground));
    EXPECT_LT(row->goalIcon()->convertToWorldSpace({}).x, row->progressLabel()->convertToWorldSpace({}).x);

    auto column = KivoHUDQuestGoal::goalWithGoal(goal, 1, false);
    EXPECT_EQ(column->contentSize(), fw::Size(50, 50));
    EXPECT_EQ(column->positionY(), 6.0f);
    EXPECT_EQ(column->goalIcon()->scale(), 1.0f);
    EXPECT_EQ(column->progressLabel()->fontSize(), 14.0f);
    EXPECT_EQ(column->progressLabel()->color(), color3B(theme().labelDarkGrey));
    EXPECT_GT(column->goalIcon()->convertToWorldSpace({}).y, column->progressLabel()->convertToWorldSpace({}).y);
}

// The tint depends on both the goal type and the layout. In a row, blank dots and blocks take
// theme colours. In a column, blank dots turn black while blocks stay white. Squares keep a fixed
// grey and anchors stay white.
TEST_F(QuestGoalTest, IconTintsByGoalAndLayout) {
    const fw::Color3B white{255, 255, 255};
    struct Case {
        const char* name;
        int goalType;
        int hudType;
        fw::Color3B tint;
    };
    const Case cases[] = {
        {"blank dots in a row: dark", kGoalBlankZezu, 0, color3B(theme().bombColor)},
        {"blank dots in a column: black", kGoalBlankZezu, 1, {0, 0, 0}},
        {"blocks in a row", kGoalBlocks, 0, color3B(theme().blockTileColor)},
        {"blocks in a column keep their colour", kGoalBlocks, 1, white},
        {"squares keep their grey", kGoalSquares, 0, {0x8A, 0x91, 0x9B}},
        {"anchors keep their colour", kGoalAnchors, 0, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = KivoHUDQuestGoal::goalWithGoal(goalOf(c.goalType, 0, 5), c.hudType, false);
        EXPECT_EQ(view->goalIcon()->color(), c.tint);
    }
}

// With previous 4 and current 12 of 10, the label starts at "4 / 10" and settles at the capped "10
// / 10". After a 0.5 s delay, at 0.58 s the label has grown past 1.1 and changed colour but keeps
// the old text. By 0.65 s the text has switched and the label is shrinking. By 0.9 s the scale and
// colour are restored and no action remains.
TEST_F(QuestGoalTest, TickUpPulsesGreenOnceAndSettlesAtTheCurrentText) {
    auto goal = goalOf(kGoalFire, 12, 10);
    goal->setPreviousAmount(4);
    auto view = KivoHUDQuestGoal::goalWithGoal(goal, 0, true);
    scene->addChild(view);
    const auto label = view->progressLabel();
    const fw::Color3B before = label->color();
    EXPECT_EQ(label->string(), "4 / 10");

    view->animateAmountUpdateWithDelay(0.5f);
    harness->advance(0.45);
    EXPECT_EQ(label->string(), "4 / 10");
    EXPECT_EQ(label->scale(), 1.0f);
    harness->advance(0.13);  // 0.58 s: pulsing out, the old text still
    EXPECT_GT(label->scale(), 1.1f);
    EXPECT_NE(label->color(), before);
    EXPECT_EQ(label->string(), "4 / 10");
    harness->advance(0.07);  // 0.65 s: the new text, on the way back
    EXPECT_EQ(label->string(), "10 / 10");
    EXPECT_LT(label->scale(), KivoHUDQuestGoal::kPulseScale);
    harness->advance(0.25);
    EXPECT_EQ(label->string(), "10 / 10");
    EXPECT_EQ(label->scale(), 1.0f);
    EXPECT_EQ(label->color(), before);
    EXPECT_EQ(runningActionsIn(*view), 0u);
}

// When the previous amount equals the current one there is nothing new to show, so no action is
// scheduled, even with zero delay.
TEST_F(QuestGoalTest, TickUpWithNothingNewLeavesTheLabelAlone) {
    auto goal = goalOf(kGoalFire, 4, 10);
    goal->setPreviousAmount(4);
    auto view = KivoHUDQuestGoal::goalWithGoal(goal, 0, true);
    scene->addChild(view);
    view->animateAmountUpdateWithDelay(0.0f);
    EXPECT_EQ(runningActionsIn(*view), 0u);
    harness->advance(0.5);
    EXPECT_EQ(view->progressLabel()->scale(), 1.0f);
}

// The previous amount is left unset, and the label reads "0 / 20". The test holds its own
// reference to the label. Releasing the view midway must stop the second half from writing "9 /
// 20" into that label.
TEST_F(QuestGoalTest, TickUpOfAGoneViewDoesNothing) {
    auto goal = goalOf(kGoalAnyZezu, 9, 20);
    auto view = KivoHUDQuestGoal::goalWithGoal(goal, 0, true);
    scene->addChild(view);
    const auto label = view->progressLabel();
    view->animateAmountUpdateWithDelay(0.2f);
    harness->advance(0.25);  // the first half ran; the text changes at its end
    view->removeFromParent();
    view.reset();
    harness->advance(0.5);
    EXPECT_EQ(label->string(), "0 / 20");
}

}  // namespace
}  // namespace zel
