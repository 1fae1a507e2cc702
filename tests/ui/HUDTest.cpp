/*
 * Exercises the HUD panel's slide in and out, its stacking layout and its background helpers in a
 * test scene. panel() builds a 100x200 panel with a bottom-left anchor, shown at (160, 240) and
 * hidden at (160, -100). The tests add it to the fixture's scene and move the harness clock with
 * advance or step so the slides can finish. The layout tests place plain nodes with
 * positionElementToTopOfHUD and positionElementToTopRightOfHUD, then read back their positions and
 * the panel's used height.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "fw/Node.h"
#include "ui/HUD.h"
#include "ui/KPRect.h"

namespace zel {
namespace {

class HUDTest : public zeltest::UiFixture {
protected:
    std::shared_ptr<HUD> panel() {
        auto hud = HUD::create();
        hud->setContentSize({100, 200});
        hud->setAnchorPoint({0, 0});
        hud->setActivePosition({160, 240});
        hud->setInactivePosition({160, -100});
        return hud;
    }
};

TEST_F(HUDTest, EntersTheSceneHiddenWhateverItsPosition) {
    auto hud = panel();
    // This position is overridden on entering the scene: the panel starts at its inactive
    // position.
    hud->setPosition(10, 10);
    scene->addChild(hud);
    EXPECT_EQ(hud->position(), fw::Vec2(160, -100));
    EXPECT_FALSE(hud->isShowing());
}

TEST_F(HUDTest, SlideOutFlagChangesAtOnceAndTheMoveWaitsForItsDelay) {
    auto hud = panel();
    scene->addChild(hud);
    // isShowing changes at the call, and 1.5 s is enough for the slide to finish.
    hud->transitionOnScreenWithDelay(0.0f);
    EXPECT_TRUE(hud->isShowing());
    harness->advance(1.5);
    EXPECT_EQ(hud->position(), fw::Vec2(160, 240));

    hud->transitionOffScreenWithDelay(2.0f);
    EXPECT_FALSE(hud->isShowing());
    // With a 2 s delay the panel has not moved after 1.95 s. By 3.55 s in total it has reached the
    // inactive position.
    harness->advance(1.95);
    EXPECT_EQ(hud->position(), fw::Vec2(160, 240));
    harness->advance(1.6);
    EXPECT_EQ(hud->position(), fw::Vec2(160, -100));
}

TEST_F(HUDTest, SlideInDuringASlideOutTurnsBackFromWhereItIs) {
    auto hud = panel();
    scene->addChild(hud);
    hud->transitionOnScreenWithDelay(0.0f);
    harness->advance(1.5);
    hud->transitionOffScreenWithDelay(0.0f);
    harness->advance(0.1);
    // After 0.1 s of slide-out the panel is partway down, below 240.
    const float turnedAt = hud->positionY();
    EXPECT_LT(turnedAt, 240.0f);
    hud->transitionOnScreenWithDelay(0.0f);
    EXPECT_TRUE(hud->isShowing());
    float lowest = turnedAt;
    // Over 120 frames the lowest y is tracked. It must not fall more than one point below the
    // turning point, which shows the panel reversed instead of finishing the slide-out first.
    for (int frame = 0; frame < 120; ++frame) {
        harness->step();
        lowest = std::min(lowest, hud->positionY());
    }
    EXPECT_GT(lowest, turnedAt - 1.0f) << "never went on towards the inactive position";
    EXPECT_EQ(hud->position(), fw::Vec2(160, 240));
}

TEST_F(HUDTest, StacksElementsDownFromTheTopEdge) {
    auto hud = panel();
    float centres[3];
    const float heights[3] = {40, 20, 30};
    // Stacking starts at the top edge, half the height (100) above the origin. The 40-tall element
    // is centred at 80, the 20-tall one at 60 - 10 = 50, and the 30-tall one at 40 - 15 = 25. The
    // used height is 90.
    for (int i = 0; i < 3; ++i) {
        auto element = fw::Node::create();
        element->setContentSize({10, heights[i]});
        hud->positionElementToTopOfHUD(*element);
        centres[i] = element->positionY();
        EXPECT_EQ(element->positionX(), 0.0f);
    }
    EXPECT_EQ(centres[0], 80.0f);
    EXPECT_EQ(centres[1], 50.0f);
    EXPECT_EQ(centres[2], 25.0f);
    EXPECT_EQ(hud->currentActiveContentHeight(), 90.0f);
    // Positioning an element does not add it as a child of the panel.
    EXPECT_EQ(hud->childrenCount(), 0u);

    auto corner = fw::Node::create();
    corner->setContentSize({20, 10});
    // The right edge is at 50. 50 - 4 - 10 gives x = 36, and 100 - 4 - 5 gives y = 91. The
    // top-right placement leaves the used height unchanged.
    hud->positionElementToTopRightOfHUD(*corner, 4);
    EXPECT_EQ(corner->position(), fw::Vec2(36, 91));
    EXPECT_EQ(hud->currentActiveContentHeight(), 90.0f);
}

TEST_F(HUDTest, PanelWithoutASizeStacksFromItsOrigin) {
    auto hud = HUD::create();
    auto element = fw::Node::create();
    element->setContentSize({10, 30});
    hud->positionElementToTopOfHUD(*element);
    // With zero height the top edge is at 0, so a 30-tall element is centred at -15.
    EXPECT_EQ(element->positionY(), -15.0f);
}

TEST_F(HUDTest, BackgroundsAreCentredOnTheOrigin) {
    auto hud = panel();
    // The background is parented to the panel, centred on its origin, and takes the colour as
    // Color3B, so red 1.0 becomes 255.
    hud->addRoundedBackgroundOfSize({100, 200}, 15, 3, {1, 0, 0, 1});
    ASSERT_NE(hud->background(), nullptr);
    EXPECT_EQ(hud->background()->parent(), hud.get());
    EXPECT_EQ(hud->background()->position(), fw::Vec2(0, 0));
    EXPECT_EQ(hud->background()->anchorPoint(), fw::Vec2(0.5f, 0.5f));
    EXPECT_EQ(hud->background()->color(), (fw::Color3B{255, 0, 0}));

    // The static helper returns an unparented node of the given 30x20 size.
    const auto plain = HUD::getBackgroundOfWidth(30, 20, 10, 20, 30);
    EXPECT_EQ(plain->contentSize(), fw::Size(30, 20));
    EXPECT_EQ(plain->parent(), nullptr);
}

}  // namespace
}  // namespace zel
