/*
 * Checks the small icon nodes that come from factory calls. Plain icons take the size of their
 * sprite. Stars keep their sprite at scale 0 until unlocked. Medals are built from file names
 * chosen by a type number. The four-dot loading indicator is checked for its timing, and the pad
 * fixture for doubled sizes and distances. Each test adds animated nodes to the fixture's scene
 * and moves time forward with harness->advance, so scheduled actions run before the checks.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "fw/SpriteFrameCache.h"
#include "ui/KPIconHeart.h"
#include "ui/KPIconMovesMode.h"
#include "ui/KPIconStar.h"
#include "ui/KPMedal.h"
#include "ui/KPProgressBarNode.h"
#include "ui/KivoPuzzleIconIce.h"

namespace zel {
namespace {

using KPIconTest = zeltest::UiFixture;
using IPadIconTest = zeltest::IPadUiFixture;

// The icon node takes its sprite's content size, and the sprite sits at the node's centre, so a
// sprite of w by h is at (w/2, h/2). setColorToRGBA takes components from 0 to 1 and tints only
// the sprite: {1,0,0,1} becomes Color3B {255,0,0} while the node keeps white.
TEST_F(KPIconTest, PlainIconsFillTheirNode) {
    auto heart = KPIconHeart::iconWithBigHeart();
    const fw::Size size = heart->iconSprite()->contentSize();
    EXPECT_GT(size.width, 0.0f);
    EXPECT_EQ(heart->contentSize(), size);
    EXPECT_EQ(heart->iconSprite()->position(), fw::Vec2(size.width / 2, size.height / 2));
    heart->setColorToRGBA({1, 0, 0, 1});
    EXPECT_EQ(heart->iconSprite()->color(), (fw::Color3B{255, 0, 0}));
    EXPECT_EQ(heart->color(), (fw::Color3B{255, 255, 255}));
    EXPECT_NE(KPIconMovesMode::iconWithMovesMode(), nullptr);
}

TEST_F(KPIconTest, OnlySizeOneIsASmallStarAndLockedStarsWaitForTheirUnlock) {
    // Every size but 1 falls back to the big star, including zero, negative and out-of-range
    // values.
    for (int size : {0, 2, -1, 7}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(KPIconStar::iconWithStarSize(size)->size(), KPIconStar::kBigStar);
    }
    EXPECT_EQ(KPIconStar::iconWithStarSize(1)->size(), KPIconStar::kSmallStar);

    auto big = KPIconStar::iconWithBigStar();
    auto ball = KPIconStar::iconWithStarBall();
    scene->addChild(big);
    scene->addChild(ball);
    // Both stars start with their sprite at scale 0, and a full second of time leaves the big one
    // there, so nothing grows before an unlock.
    EXPECT_EQ(big->iconSprite()->scale(), 0.0f);
    EXPECT_EQ(ball->iconSprite()->scale(), 0.0f);
    EXPECT_EQ(ball->contentSize(), fw::Size(12, 12));
    // The star ball is 12 by 12 on the phone and carries a separate locked icon while it waits.
    ASSERT_NE(ball->lockedIcon(), nullptr);
    harness->advance(1.0);
    EXPECT_EQ(big->iconSprite()->scale(), 0.0f);

    // The big star is unlocked a second time 0.3 s into its first grow, yet 1.0 s after the first
    // call both sprites stand at full scale.
    big->unlockStarIcon();
    ball->unlockStarIcon();
    harness->advance(0.3);
    big->unlockStarIcon();
    harness->advance(0.7);
    EXPECT_FLOAT_EQ(big->iconSprite()->scale(), 1.0f);
    EXPECT_FLOAT_EQ(ball->iconSprite()->scale(), 1.0f);
}

TEST_F(KPIconTest, MedalsByType) {
    // Types 0, 1 and 2 map to the gold, silver and bronze files, and anything outside that range,
    // such as 3 or -1, gives nullopt rather than a name.
    EXPECT_EQ(KPMedal::getBigMedalFileName(0), std::optional<std::string>("medalGoldBig.png"));
    EXPECT_EQ(KPMedal::getLargeMedalFileName(1), std::optional<std::string>("medalSilverLarge.png"));
    EXPECT_EQ(KPMedal::getSmallMedalFileName(2), std::optional<std::string>("mapitem_medal_bronze.png"));
    EXPECT_EQ(KPMedal::getSmallMedalFileName(3), std::nullopt);
    EXPECT_EQ(KPMedal::getBigMedalFileName(-1), std::nullopt);

    auto big = KPMedal::bigMedalWithType(0);
    // A big medal is 157 by 38 points, anchored at its lower left, with two children, the second
    // raised by 5 points.
    EXPECT_EQ(big->contentSize(), fw::Size(157, 38));
    EXPECT_EQ(big->anchorPoint(), fw::Vec2(0, 0));
    ASSERT_EQ(big->childrenCount(), 2u);
    EXPECT_EQ(big->children()[1]->position(), fw::Vec2(0, 5));

    // Emptying the sprite-frame cache first is what lets the check show that building a small
    // medal loads the map sheet by itself.
    fw::SpriteFrameCache::shared().removeSpriteFrames();
    auto small = KPMedal::smallMedalWithType(1);
    EXPECT_TRUE(fw::SpriteFrameCache::shared().isSheetLoaded("map.plist")) << "the atlas is loaded on demand";
    EXPECT_EQ(small->batchNode()->childrenCount(), 2u);
    EXPECT_EQ(small->batchNode()->children()[0]->position(), fw::Vec2(0, -1.5f));
    // A type with no medal file still builds a node, with one child fewer than a known type's two.
    EXPECT_EQ(KPMedal::smallMedalWithType(3)->batchNode()->childrenCount(), 1u) << "the ribbon alone";
}

// Under the pad fixture each size and offset is twice the phone value: the ball goes from 12 to
// 24, the big medal from 157 by 38 to 314 by 76 and the child offset from 5 to 10.
TEST_F(IPadIconTest, IPadSizesDouble) {
    EXPECT_EQ(KPIconStar::iconWithStarBall()->contentSize(), fw::Size(24, 24));
    EXPECT_EQ(KivoPuzzleIconIce::iconWithIceIcon()->contentSize(), fw::Size(72, 72));
    auto big = KPMedal::bigMedalWithType(2);
    EXPECT_EQ(big->contentSize(), fw::Size(314, 76));
    EXPECT_EQ(big->children()[1]->position(), fw::Vec2(0, 10));
}

// Visible dots, left to right, as x positions.
std::vector<float> visibleDots(const fw::Node& indicator) {
    std::vector<float> xs;
    for (const auto& dot : indicator.children()) {
        // A dot counts as visible only above scale 0.05, so dots still at or near zero are left
        // out.
        if (dot->scale() > 0.05f) xs.push_back(dot->positionX());
    }
    // Sorting makes the result independent of child order.
    std::sort(xs.begin(), xs.end());
    return xs;
}

// The four dots run the same loop staggered in time. Nothing is visible before 0.7 s, and just
// after that the first dot appears near x = -24.
TEST_F(KPIconTest, LoadingIndicatorDotsRunAQuarterCycleApart) {
    auto indicator = KPProgressBarNode::initWithProgressBarNode();
    scene->addChild(indicator);
    ASSERT_EQ(indicator->childrenCount(), 4u);
    harness->advance(0.68);
    EXPECT_TRUE(visibleDots(*indicator).empty()) << "nothing for the first 0.7 s";
    const auto& first = indicator->children()[0];
    harness->advance(0.05);
    EXPECT_NEAR(first->positionX(), -24.0f, 4.0f);

    // 0.73 s have passed so far, and adding 2.37 s lands at 3.1 s.
    harness->advance(2.8 - 0.73 + 0.3);  // 3.1 s: the fourth dot is growing in, the first shrinking out
    EXPECT_GT(indicator->children()[3]->scale(), 0.1f);
    EXPECT_GT(first->positionX(), 12.0f);
    harness->advance(0.42);  // 3.52 s: the first dot has begun its second cycle
    EXPECT_LT(first->positionX(), -18.0f);
    EXPECT_EQ(visibleDots(*indicator).size(), 4u);

    // A weak pointer to a dot shows that nothing keeps the dots alive once the indicator is
    // removed and released and time moves on.
    std::weak_ptr<fw::Node> weak = first;
    indicator->removeFromParent();
    indicator.reset();
    harness->advance(1.0);
    EXPECT_TRUE(weak.expired());
}

// On the pad the first dot starts near x = -48, twice the phone's -24. It is back there one 2.8 s
// loop later, while each dot stays 16 by 16.
TEST_F(IPadIconTest, LoadingIndicatorDoublesItsDistancesOnly) {
    auto indicator = KPProgressBarNode::initWithProgressBarNode();
    scene->addChild(indicator);
    harness->advance(0.72);
    EXPECT_NEAR(indicator->children()[0]->positionX(), -48.0f, 6.0f);
    harness->advance(2.8);
    EXPECT_NEAR(indicator->children()[0]->positionX(), -48.0f, 6.0f) << "same timing";
    EXPECT_EQ(indicator->children()[0]->contentSize(), fw::Size(16, 16));
}

}  // namespace
}  // namespace zel
