/*
 * Tests ProgressBar's three forms: the small and big lives bars, the in-game star bar, and the
 * end-of-level stars. A lives bar shows five hearts, each after a fill segment, under a countdown
 * label. Only the small bar observes the lives countdown notification. Each test's KivoPuzzleLives
 * drives the lives bars: the harness clock moves lives time, and harness advance runs ticks and
 * animations. The helpers read which hearts show red and each segment's fill.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "fw/Label.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoStarScore.h"
#include "platform/NotificationCenter.h"
#include "ui/KPColor.h"
#include "ui/KPIconHeart.h"
#include "ui/KPIconStar.h"
#include "ui/KPRect.h"
#include "ui/ProgressBar.h"

namespace zel {
namespace {

class ProgressBarTest : public zeltest::UiFixture {
protected:
    // Red comes from the default theme and grey from the current one, matching what the bar
    // paints.
    fw::Color3B red() const { return toColor3B(*KPThemeManager::sharedManager().defaultTheme()->dotRedColor); }
    fw::Color3B grey() const {
        return toColor3B(*KPThemeManager::sharedManager().currentTheme()->labelMediumGrey);
    }
    // The hearts shown red, by index.
    std::vector<int> redHearts(const ProgressBar& bar) const {
        std::vector<int> reds;
        for (std::size_t k = 0; k < bar.heartsList().size(); ++k) {
            const auto& heart = *bar.heartsList()[k];
            // A heart counts only when its sprite is red and not fully transparent.
            if (heart.iconSprite()->color() == red() && heart.iconSprite()->opacity() > 0.0f) {
                reds.push_back(static_cast<int>(k));
            }
        }
        return reds;
    }
    std::vector<float> fills(const ProgressBar& bar) const {
        std::vector<float> values;
        // A segment's fill is its scaleX: 0 is empty, 1 is full.
        for (const auto& front : bar.barsList()) values.push_back(front->scaleX());
        return values;
    }

    // Loses `count` lives now.
    void lose(int count) {
        for (int i = 0; i < count; ++i) lives->decreaseLife();
    }

    // A fresh lives object for each test; the tests show it starts full at five.
    std::shared_ptr<KivoPuzzleLives> lives = KivoPuzzleLives::create();
};

TEST_F(ProgressBarTest, SmallHeartsBarFollowsTheLivesCountdown) {
    // false builds the small bar, which follows the countdown.
    auto bar = ProgressBar::progressBarWithPlayerLives(lives, false);
    scene->addChild(bar);
    EXPECT_EQ(bar->contentSize(), fw::Size(220, 50));
    ASSERT_EQ(bar->heartsList().size(), 5u);
    EXPECT_EQ(redHearts(*bar), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(fills(*bar), (std::vector<float>{1, 1, 1, 1, 1}));
    EXPECT_EQ(bar->countDownLabel()->string(), "FULL OF LIFE");
    EXPECT_EQ(bar->countDownLabel()->fontName(), "GothamMedium");

    lose(2);
    harness->clock().advance(599.5);  // the next life is due in 600.5 s, the one after 1,200 s later
    harness->advance(1.0);            // a countdown tick
    // After two losses only the heart being refilled shows progress: heart 3 is grey and about
    // half full, and heart 4 is empty.
    EXPECT_EQ(redHearts(*bar), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bar->heartsList()[3]->iconSprite()->color(), grey());
    const auto filled = fills(*bar);
    EXPECT_NEAR(filled[3], 0.5f, 0.01f);
    EXPECT_EQ(filled[4], 0.0f);
    EXPECT_EQ(bar->countDownLabel()->string(), lives->countDown() + " UNTIL YOUR NEXT LIFE");
    // The countdown to the next life is under ten minutes.
    EXPECT_EQ(lives->countDown().substr(0, 3), "09:");
}

TEST_F(ProgressBarTest, AHeartTurnsRedOnlyWhenExactlyFull) {
    auto bar = ProgressBar::progressBarWithPlayerLives(lives, false);
    scene->addChild(bar);
    lose(1);
    harness->clock().advance(1199.0);  // one second left: 1,199 / 1,200 full
    // Updates the hearts directly, without waiting for a countdown tick.
    bar->updateHeartProgress();
    EXPECT_GT(fills(*bar)[4], 0.999f);
    // A segment just short of full leaves its heart grey; it turns red only once the life is
    // counted.
    EXPECT_EQ(redHearts(*bar), (std::vector<int>{0, 1, 2, 3}));
    harness->clock().advance(2.0);
    harness->advance(1.0);
    EXPECT_EQ(lives->currentNumberOfLives(), 5);
    EXPECT_EQ(redHearts(*bar), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(bar->countDownLabel()->string(), "FULL OF LIFE");
}

// Left to right, each segment starts before its heart and after the previous heart, and the label
// sits above the row.
TEST_F(ProgressBarTest, SegmentsPrecedeTheirHeartsAcrossTheBar) {
    auto bar = ProgressBar::progressBarWithPlayerLives(lives, false);
    float lastX = -1000.0f;
    for (std::size_t k = 0; k < 5; ++k) {
        const float segmentX = bar->barsList()[k]->convertToWorldSpace({0, 0}).x;
        const float heartX = bar->heartsList()[k]->convertToWorldSpaceAR({0, 0}).x;
        EXPECT_GT(segmentX, lastX);
        EXPECT_GT(heartX, segmentX);
        lastX = heartX;
    }
    EXPECT_GT(bar->countDownLabel()->convertToWorldSpaceAR({0, 0}).y,
              bar->heartsList()[0]->convertToWorldSpaceAR({0, 0}).y);
}

// For both sizes, the span from the first segment's left edge to the last heart's right edge fits
// within the bar's width.
TEST_F(ProgressBarTest, EveryHeartsRowFitsItsBar) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big" : "small");
        auto bar = ProgressBar::progressBarWithPlayerLives(lives, big);
        const float left = bar->barsList().front()->convertToWorldSpace({0, 0}).x;
        const auto& last = *bar->heartsList().back();
        const float right = last.convertToWorldSpace({last.contentSize().width, 0}).x;
        EXPECT_LE(right - left, bar->contentSize().width);
    }
}

// A bar destroyed before the lives stop ticking must stop observing with its destruction.
TEST_F(ProgressBarTest, ADestroyedBarNoLongerObservesTheCountdown) {
    auto& centre = plat::NotificationCenter::defaultCenter();
    const auto before = centre.observerCount(plat::kNotificationPlayerLivesCountDownUpdated);
    auto bar = ProgressBar::progressBarWithPlayerLives(lives, false);
    // Making the small bar adds exactly one observer.
    EXPECT_EQ(centre.observerCount(plat::kNotificationPlayerLivesCountDownUpdated), before + 1);
    EXPECT_EQ(centre.observerCount(plat::kNotificationPlayerLivesCountDownUpdated), before + 1);
    bar.reset();
    EXPECT_EQ(centre.observerCount(plat::kNotificationPlayerLivesCountDownUpdated), before);
    // This post must reach no destroyed bar.
    centre.post(plat::kNotificationPlayerLivesCountDownUpdated);

    auto big = ProgressBar::progressBarWithPlayerLives(lives, true);
    // The big bar adds no observer and shows a fixed message about the loss.
    EXPECT_EQ(centre.observerCount(plat::kNotificationPlayerLivesCountDownUpdated), before) << "only the small bar";
    EXPECT_EQ(big->countDownLabel()->string(), "Ack! You lost a life!");
}

TEST_F(ProgressBarTest, ALostHeartBreaksAndTheRightNumberStaysRed) {
    struct Case {
        int livesAfter;
        std::vector<int> redBefore;
        std::vector<int> redAfter;
    };
    // Each case refills, then loses lives until livesAfter remain, so the heart at index
    // livesAfter is the one just lost. It is still red before the animation (livesAfter + 1 red)
    // and grey after it (livesAfter red).
    for (const Case& c : {Case{2, {0, 1, 2}, {0, 1}}, Case{0, {0}, {}}, Case{4, {0, 1, 2, 3, 4}, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.livesAfter);
        lives->refillLivesToMaximum();
        lose(5 - c.livesAfter);
        auto bar = ProgressBar::progressBarWithPlayerLives(lives, true);
        scene->addChild(bar);
        bar->animateHeartProgressForLifeLoss();
        EXPECT_EQ(redHearts(*bar), c.redBefore);
        const auto& lost = bar->heartsList()[static_cast<std::size_t>(c.livesAfter)];
        fw::Node* row = lost->parent();
        const std::size_t rowChildren = row->childrenCount();
        // Ten parts (five segments and five hearts) plus the broken heart the animation adds.
        EXPECT_EQ(rowChildren, 11u) << "ten parts and the broken heart";
        const auto& broken = row->children().back();
        harness->advance(0.58);
        // The broken heart is hidden at 0.58 s and has popped in fully by 0.93 s.
        EXPECT_EQ(broken->scale(), 0.0f);
        harness->advance(0.35);
        EXPECT_NEAR(broken->scale(), 1.0f, 0.01f) << "popped in by 0.9 s";
        // The lost heart's segment stays full while the broken heart pops in.
        EXPECT_EQ(bar->barsList()[static_cast<std::size_t>(c.livesAfter)]->scaleX(), 1.0f);
        harness->advance(0.6 + 1.5);
        EXPECT_EQ(redHearts(*bar), c.redAfter);
        EXPECT_EQ(lost->iconSprite()->color(), grey());
        EXPECT_EQ(lost->iconSprite()->opacity(), 1.0f) << "the grey heart is back";
        EXPECT_EQ(lost->scale(), 1.0f);
        EXPECT_EQ(bar->barsList()[static_cast<std::size_t>(c.livesAfter)]->scaleX(), 0.0f) << "drained";
        // Once the animation ends, the broken heart has been removed and only the ten parts
        // remain.
        EXPECT_EQ(row->childrenCount(), 10u) << "the broken heart is gone";
        bar->removeFromParent();
    }
}

TEST_F(ProgressBarTest, InGameStarBarSegmentsAddUpToTheScreen) {
    auto score = KivoStarScore::starsWithValue1(100, 200, 300);
    auto bar = ProgressBar::progressBarWithStarScore(score);
    // The star bar spans the full 320 width, and its seven entries alternate segment, star,
    // segment and so on.
    EXPECT_EQ(bar->contentSize().width, 320.0f);
    ASSERT_EQ(bar->starList().size(), 7u);
    std::vector<float> widths;
    for (std::size_t i = 0; i < 7; i += 2) widths.push_back(bar->starList()[i]->contentSize().width);
    // The four segments' widths, 68 + 74 + 74 + 68 = 284.
    EXPECT_EQ(widths, (std::vector<float>{68, 74, 74, 68}));
    EXPECT_EQ(bar->starList()[1], bar->starIcon1());
    // Stars are drawn at z 10, above the segments at z 1.
    EXPECT_EQ(bar->starIcon1()->zOrder(), 10);
    EXPECT_EQ(bar->starList()[0]->zOrder(), 1);
    EXPECT_EQ(fills(*bar), (std::vector<float>{0, 0, 0, 0}));

    score->setCurrentScore(150);
    bar->updateStarProgress();
    const auto filled = fills(*bar);
    // Segment fills equal the star score's own progress values. At 150, between the first and
    // second thresholds, the second segment is partly filled.
    EXPECT_EQ(filled[0], score->getProgressForStar1(150));
    EXPECT_EQ(filled[1], score->getProgressForStar2(150));
    EXPECT_GT(filled[1], 0.0f);
}

TEST_F(ProgressBarTest, EndOfLevelStarsFanOutAsTheyAreEarned) {
    auto bar = ProgressBar::progressBarWithStarScoreForEOG(KivoStarScore::starsWithValue1(1, 2, 3));
    scene->addChild(bar);
    // The end-of-level form has no segments; its three stars start stacked at (0, 9) as children
    // of the bar.
    EXPECT_TRUE(bar->barsList().empty());
    for (const auto& star : {bar->starIcon1(), bar->starIcon2(), bar->starIcon3()}) {
        EXPECT_EQ(star->position(), fw::Vec2(0, 9));
        EXPECT_EQ(star->parent(), bar.get());
    }
    // Each unlock gets 0.7 s to finish its animation before the next one.
    bar->unlockStarForEOGPopup(*bar->starIcon1());
    harness->advance(0.7);
    bar->unlockStarForEOGPopup(*bar->starIcon2());
    harness->advance(0.7);
    bar->unlockStarForEOGPopup(*bar->starIcon3());
    harness->advance(0.7);

    const auto& one = *bar->starIcon1();
    const auto& two = *bar->starIcon2();
    const auto& three = *bar->starIcon3();
    // Stars 1 and 2 fan out to ±28 at y 0, tilted ∓35° and scaled to 0.8. Star 3 stays centred at
    // full size and turns the default theme's yellow.
    EXPECT_NEAR(one.positionX(), -28.0f, 1e-3f);
    EXPECT_NEAR(one.positionY(), 0.0f, 1e-3f);
    EXPECT_NEAR(one.rotation(), -35.0f, 1e-3f);
    EXPECT_NEAR(one.scale(), 0.8f, 1e-4f);
    EXPECT_NEAR(two.positionX(), 28.0f, 1e-3f);
    EXPECT_NEAR(two.positionY(), 0.0f, 1e-3f);
    EXPECT_NEAR(two.rotation(), 35.0f, 1e-3f);
    EXPECT_NEAR(two.scale(), 0.8f, 1e-4f);
    EXPECT_EQ(three.position(), fw::Vec2(0, 9));
    EXPECT_EQ(three.scale(), 1.0f);
    EXPECT_FLOAT_EQ(three.iconSprite()->scale(), 1.0f);
    const fw::Color3B yellow = toColor3B(*KPThemeManager::sharedManager().defaultTheme()->dotYellowColor);
    EXPECT_EQ(three.iconSprite()->color(), yellow);
}

TEST_F(ProgressBarTest, FannedOutEndOfLevelStarsStandApart) {
    auto bar = ProgressBar::progressBarWithStarScoreForEOG(KivoStarScore::starsWithValue1(1, 2, 3));
    scene->addChild(bar);
    for (const auto& star : {bar->starIcon1(), bar->starIcon2(), bar->starIcon3()}) {
        bar->unlockStarForEOGPopup(*star);
        harness->advance(0.7);
    }
    const auto halfWidth = [](const KPIconStar& star) { return star.contentSize().width * star.scale() / 2.0f; };
    const auto& middle = *bar->starIcon3();
    for (const auto& side : {bar->starIcon1(), bar->starIcon2()}) {
        // Each side star's centre is at least the sum of the two scaled half-widths from the
        // middle star's centre, so the stars do not overlap across.
        EXPECT_GE(std::fabs(side->positionX() - middle.positionX()), halfWidth(*side) + halfWidth(middle));
    }
}

TEST_F(ProgressBarTest, TheSecondStarFirstStillFansTheFirstOut) {
    auto bar = ProgressBar::progressBarWithStarScoreForEOG(KivoStarScore::starsWithValue1(1, 2, 3));
    scene->addChild(bar);
    bar->unlockStarForEOGPopup(*bar->starIcon2());
    harness->advance(0.7);
    // Unlocking star 2 first moves star 1 out to -13 and star 2 to 13, but star 1's sprite stays
    // at scale 0. Only its position changes, not its earned look.
    EXPECT_NEAR(bar->starIcon1()->positionX(), -13.0f, 1e-3f);
    EXPECT_EQ(bar->starIcon2()->positionX(), 13.0f);
    EXPECT_FLOAT_EQ(bar->starIcon2()->iconSprite()->scale(), 1.0f);
    EXPECT_EQ(bar->starIcon1()->iconSprite()->scale(), 0.0f) << "the first star is not earned by this";
}

}  // namespace
}  // namespace zel
