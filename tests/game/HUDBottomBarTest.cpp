// The bottom star bar: score text, stars lit in order and once, and its slides.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameViewTestSupport.h"
#include "fw/Label.h"
#include "game/HUDBottomBar.h"
#include "ui/KPColor.h"
#include "ui/KPIconStar.h"
#include "ui/KPRect.h"
#include "ui/ProgressBar.h"

namespace zel {
namespace {

// Each test gets a fresh puzzle: type 0, limiter 20, one red goal, and makePuzzle's default
// thresholds of 100, 200 and 300.
class HUDBottomBarTest : public zeltest::UiFixture {
protected:
    std::shared_ptr<KivoPuzzle> puzzle = zeltest::makePuzzle(0, 20, {{kGoalRed, 0, 10}});

    // Reads the puzzle member at call time, so a test that replaces puzzle gets a bar bound to the
    // new one.
    std::shared_ptr<HUDBottomBar> addBar() {
        auto bar = HUDBottomBar::HUDwithBottomStarBarWithPuzzle(puzzle);
        scene->addChild(bar);
        return bar;
    }
    static std::vector<std::shared_ptr<KPIconStar>> stars(const HUDBottomBar& bar) {
        const auto& p = *bar.progressBar();
        return {p.starIcon1(), p.starIcon2(), p.starIcon3()};
    }
    // The lit colour comes from the default theme, not the current one.
    static fw::Color3B yellow() {
        return toColor3B(themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->dotYellowColor));
    }
};

// A score set before the bar is built shows in its label with a space on each side. The active
// position is half the 320 by 28 size. The inactive position is 60 points lower, at y -46.
TEST_F(HUDBottomBarTest, AFreshBarShowsTheScoreWithBlanks) {
    puzzle->stars()->setCurrentScore(42);
    auto bar = addBar();
    EXPECT_EQ(bar->scoreLabel()->string(), " 42 ");
    EXPECT_EQ(bar->scoreLabel()->fontName(), "Gotham-XLight");
    EXPECT_EQ(bar->scoreLabel()->fontSize(), 20.0f);
    EXPECT_EQ(bar->scoreLabel()->position(), fw::Vec2(0, 24));
    EXPECT_EQ(bar->contentSize(), fw::Size(320, 28));
    EXPECT_EQ(bar->activePosition(), fw::Vec2(160, 14));
    EXPECT_EQ(bar->inactivePosition(), fw::Vec2(160, -46));
}

// updateStarScore adds points, and a star counts as newly lit when its sprite gains running
// actions during a refresh. For example, 120 then 200 makes 320, passing both 200 and 300 in one
// refresh, so stars 2 and 3 light together. The later 50 lights nothing, because a star never
// lights twice.
TEST_F(HUDBottomBarTest, StarsLightInOrderAndOnlyOnce) {
    struct Case {
        const char* name;
        std::vector<int> events;                // points of each scoring event, each followed by a refresh
        std::vector<std::set<int>> newlyLit;  // stars that start lighting at each refresh
    };
    const Case cases[] = {
        {"below the first threshold", {99}, {{}}},
        {"one event past two thresholds", {250}, {{1, 2}}},
        {"one event past all three", {400}, {{1, 2, 3}}},
        {"exactly on each threshold", {100, 100, 100}, {{1}, {2}, {3}}},
        {"refreshes without a score change", {150, 0, 0}, {{1}, {}, {}}},
        {"past one, then past two more", {120, 200, 50}, {{1}, {2, 3}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        puzzle = zeltest::makePuzzle(0, 20, {{kGoalRed, 0, 10}});
        auto bar = addBar();
        for (std::size_t k = 0; k < c.events.size(); ++k) {
            SCOPED_TRACE("event " + std::to_string(k));
            puzzle->stars()->updateStarScore(c.events[k]);
            std::vector<std::size_t> before;
            const auto icons = stars(*bar);
            for (const auto& star : icons) before.push_back(star->iconSprite()->numberOfRunningActions());
            bar->updateStarProgress();
            std::set<int> lit;
            for (int s = 0; s < 3; ++s) {
                const auto& star = icons[static_cast<std::size_t>(s)];
                if (star->iconSprite()->numberOfRunningActions() > before[static_cast<std::size_t>(s)]) lit.insert(s + 1);
            }
            EXPECT_EQ(lit, c.newlyLit[k]);
            EXPECT_EQ(bar->scoreLabel()->string(), " " + std::to_string(puzzle->stars()->currentScore()) + " ");
            // Stepping 0.3 s leaves earlier stars mid-bounce, so the next refresh must not restart
            // a star whose animation is still running.
            harness->advance(0.3);  // part of the way through a star's bounce
        }
        const bool flags[] = {bar->progressBar()->starAchieved1(), bar->progressBar()->starAchieved2(),
                              bar->progressBar()->starAchieved3()};
        const bool reached[] = {puzzle->stars()->starAchieved1(), puzzle->stars()->starAchieved2(),
                                puzzle->stars()->starAchieved3()};
        const auto icons = stars(*bar);
        // At the end, the bar's flags must match the score model, and a star is yellow exactly
        // when it was reached.
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(flags[s], reached[s]);
            EXPECT_EQ(icons[static_cast<std::size_t>(s)]->iconSprite()->color() == yellow(), reached[s]);
        }
        bar->removeFromParent();
    }
}

// 250 points against thresholds of 100, 200 and 300 fill the first two segments. The third is half
// full (50 of the 100 between 200 and 300), and the last is empty.
TEST_F(HUDBottomBarTest, SegmentsFollowTheScore) {
    auto bar = addBar();
    puzzle->stars()->updateStarScore(250);
    bar->updateStarProgress();
    std::vector<float> fills;
    for (const auto& front : bar->progressBar()->barsList()) fills.push_back(front->scaleX());
    EXPECT_EQ(fills, (std::vector<float>{1.0f, 1.0f, 0.5f, 0.0f}));
}

// The bar reaches its active position by 1.55 s even with a 2-second argument, so sliding in is
// not held back. Sliding out does wait: the bar is still active at 0.95 s and inactive by 2.55 s.
TEST_F(HUDBottomBarTest, SlidesInAtOnceAndOutAfterItsDelay) {
    auto bar = addBar();
    EXPECT_EQ(bar->position(), bar->inactivePosition());
    bar->transitionOnScreenWithDelay(2.0f);
    harness->advance(1.55);
    EXPECT_EQ(bar->position(), bar->activePosition());
    bar->transitionOffScreenWithDelay(1.0f);
    harness->advance(0.95);
    EXPECT_EQ(bar->position(), bar->activePosition());
    harness->advance(1.6);
    EXPECT_EQ(bar->position(), bar->inactivePosition());
}

class ScoreCircleTest : public zeltest::UiFixture {
protected:
    // The device class is forwarded to UiFixture so the pad subclass can reuse the same check.
    explicit ScoreCircleTest(plat::DeviceClass device = plat::DeviceClass::Phone) : UiFixture(device) {}
    // Before any slide-in, every child's top edge in world space must lie below y 0, so nothing of
    // the bar shows. Starting at -1e9 lets the first child set the maximum.
    void expectCircleHiddenWhileWaiting() {
        auto bar = HUDBottomBar::HUDwithBottomStarBarWithPuzzle(zeltest::makePuzzle(0, 20, {{kGoalRed, 0, 10}}));
        scene->addChild(bar);
        float top = -1e9f;
        for (const auto& child : bar->children()) {
            const fw::Rect box = child->boundingBox();
            top = std::max(top, bar->convertToWorldSpace({0, box.origin.y + box.size.height}).y);
        }
        EXPECT_LT(top, 0.0f);
    }
};
class IPadScoreCircleTest : public ScoreCircleTest {
protected:
    IPadScoreCircleTest() : ScoreCircleTest(plat::DeviceClass::Pad) {}
};

// The same hidden-bar check runs on both phone and pad sizes.
TEST_F(ScoreCircleTest, NothingOfTheBarShowsWhileItWaits) { expectCircleHiddenWhileWaiting(); }
TEST_F(IPadScoreCircleTest, NothingOfTheBarShowsWhileItWaits) { expectCircleHiddenWhileWaiting(); }

}  // namespace
}  // namespace zel
