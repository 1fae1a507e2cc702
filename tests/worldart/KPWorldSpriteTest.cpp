/*
 * Tests how a KPWorldSprite reacts to the map-scrolled notification. spriteAt sizes, places and
 * parents each sprite, then subscribes it, and scroll posts the notification so the tests can
 * check visibility, position or rotation. The sprite's parent changes what happens: under world, a
 * plain node, it moves a fifth of the way to its target each step, while directly under content,
 * the KPWorldParent, it jumps there. The target depends on t, the distance from the middle line
 * divided by the line's height, so t is 0.5 at 426 on a 568-high screen. Setup and teardown both
 * turn off the forced low-end switch, so no test leaks it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WorldTestSupport.h"
#include "model/KPDeviceHelper.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {
namespace {

using zel::KPWorldSprite;

class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(zel::KPWorldBaseNode&) override {}
};

// A retina phone: 568 points high, so the middle line is at 284 and the thresholds at -150 and 718.
class KPWorldSpriteTest : public WorldFixture {
protected:
    KPWorldSpriteTest() : WorldFixture(plat::DeviceClass::RetinaPhone) {}

    void SetUp() override {
        WorldFixture::SetUp();
        zel::KPDeviceHelper::sharedHelper() = zel::KPDeviceHelper{};
        plat::setLowEndForced(false);
        world = fw::Node::create();
        content = std::make_shared<MapContent>();
        scene->addChild(world);
        scene->addChild(content);
    }
    void TearDown() override {
        plat::setLowEndForced(false);
        WorldFixture::TearDown();
    }

    // The width is always 10 and the height is 10 unless given; subscribing comes last, after the
    // sprite has its size, position and parent.
    std::shared_ptr<KPWorldSprite> spriteAt(fw::Node& parent, fw::Vec2 at, float height = 10.0f) {
        auto sprite = KPWorldSprite::create();
        sprite->setContentSize({10.0f, height});
        sprite->setPosition(at);
        parent.addChild(sprite);
        sprite->startReceivingNotifications();
        return sprite;
    }
    static void scroll() { plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled); }

    std::shared_ptr<fw::Node> world;
    std::shared_ptr<MapContent> content;
};

TEST_F(KPWorldSpriteTest, ASpriteHidesOnlyWhileItsBoxLiesWhollyBeyondAThreshold) {
    struct Case {
        float y;
        bool visible;
    };
    const Case cases[] = {
        {700.0f, true},    // bottom 650 under the top threshold 718
        {768.0f, true},    // bottom exactly on it
        {769.0f, false},   // bottom 719
        {-200.0f, true},   // top exactly on the bottom threshold -150
        {-201.0f, false},  // top -151
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const auto sprite = spriteAt(*world, {50.0f, c.y}, 100.0f);
        sprite->setShouldHideOnceOffScreen(true);
        // Made the same way but never told to hide off screen, so it stays visible at every y.
        const auto carrier = spriteAt(*world, {50.0f, c.y}, 100.0f);  // a shape's carrier: never hidden
        scroll();
        EXPECT_EQ(sprite->isVisible(), c.visible);
        EXPECT_TRUE(carrier->isVisible());
    }
}

// A sprite drawn above everything waits while its band is off screen and while it hides itself
// off screen; the band's word on the band does not let go of a sprite hidden for its own part.
TEST_F(KPWorldSpriteTest, AHiddenSpriteStaysHeldWhateverItsBandSays) {
    const auto sprite = spriteAt(*world, {50.0f, 769.0f}, 100.0f);
    sprite->setShouldHideOnceOffScreen(true);
    scroll();
    ASSERT_FALSE(sprite->isVisible());
    // Clearing the band flag alone does not release the sprite, because it is still hidden for its
    // own part.
    sprite->setBandOffScreen(false);  // the band shows, as every scroll step over it says
    EXPECT_TRUE(sprite->isHeldStill());
    sprite->setBandOffScreen(true);
    sprite->setPositionY(700.0f);
    scroll();
    // Brought back on screen, but still held, because its band flag is set again.
    ASSERT_TRUE(sprite->isVisible());
    EXPECT_TRUE(sprite->isHeldStill()) << "its band is still off screen";
    sprite->setBandOffScreen(false);
    EXPECT_FALSE(sprite->isHeldStill());
}

TEST_F(KPWorldSpriteTest, AMovableSpriteHeadsForItsTargetByTheDistanceFromTheMiddleLine) {
    struct Case {
        const char* name;
        fw::Vec2 rest;
        bool onMap;  // a direct child of the map content jumps, one inside a world eases
        fw::Vec2 after;
    };
    const Case cases[] = {
        {"on the middle line: the rest position", {100.0f, 284.0f}, false, {100.0f, 284.0f}},
        {"above, in a world: a fifth of the way", {100.0f, 426.0f}, false, {102.0f, 436.0f}},
        {"above, on the map: all the way", {100.0f, 426.0f}, true, {110.0f, 476.0f}},
        {"below: x by |t|, y by t", {100.0f, 142.0f}, true, {110.0f, 92.0f}},
        {"rest on the top threshold: not moved", {100.0f, 718.0f}, true, {100.0f, 718.0f}},
        {"rest on the bottom threshold: not moved", {100.0f, -150.0f}, true, {100.0f, -150.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sprite = spriteAt(c.onMap ? static_cast<fw::Node&>(*content) : *world, c.rest);
        sprite->setAsMovableTopOffset({20.0f, 100.0f}, {20.0f, 100.0f});
        scroll();
        EXPECT_NEAR(sprite->positionX(), c.after.x, 1e-3f);
        EXPECT_NEAR(sprite->positionY(), c.after.y, 1e-3f);
        sprite->removeFromParent();
    }
}

TEST_F(KPWorldSpriteTest, InAWorldTheSpriteCoversAFifthOfWhatRemainsPerScrollStep) {
    const auto sprite = spriteAt(*world, {0.0f, 426.0f});
    sprite->setAsMovableTopOffset({0.0f, 100.0f}, {0.0f, 0.0f});
    scroll();
    scroll();
    // Each step leaves 0.8 of the distance still to go, so after two steps the sprite has covered
    // 1−0.64 of the 50, which is 18.
    EXPECT_NEAR(sprite->positionY(), 426.0f + 50.0f * (1.0f - 0.8f * 0.8f), 1e-3f);
}

TEST_F(KPWorldSpriteTest, AShiftedMiddleLineMovesTheCentre) {
    const auto sprite = spriteAt(*content, {0.0f, 486.0f});
    // With the line shifted by 40 to 324, t is (486−324)/324 = 0.5, so the sprite moves by half of
    // 100.
    sprite->setAsMovableTopOffset({0.0f, 100.0f}, {0.0f, 100.0f}, 40.0f);  // line at 324
    scroll();
    EXPECT_NEAR(sprite->positionY(), 486.0f + 0.5f * 100.0f, 1e-3f);
}

TEST_F(KPWorldSpriteTest, RotationFollowsTheDistanceOnBothSides) {
    const auto above = spriteAt(*world, {0.0f, 426.0f});
    above->setAsRotatableTopOffset(20.0f, 30.0f);
    const auto below = spriteAt(*world, {0.0f, 142.0f});
    below->setAsRotatableTopOffset(20.0f, 30.0f);
    scroll();
    // Both have t of magnitude 0.5: above, the first value gives 0.5·20 = 10, and below, the
    // second gives 0.5·30 = 15.
    EXPECT_FLOAT_EQ(above->rotation(), 10.0f);
    EXPECT_FLOAT_EQ(below->rotation(), 15.0f);
}

TEST_F(KPWorldSpriteTest, ALowEndDeviceHoldsParallaxStillButStillHidesAndMovesShiftedSprites) {
    plat::setLowEndForced(true);
    const auto still = spriteAt(*content, {0.0f, 426.0f});
    still->setAsMovableTopOffset({0.0f, 100.0f}, {0.0f, 100.0f});
    const auto dial = spriteAt(*content, {0.0f, 426.0f});
    dial->setRotation(5.0f);
    dial->setAsRotatableTopOffset(20.0f, 20.0f);
    const auto shifted = spriteAt(*content, {0.0f, 426.0f});
    // Given a middle-line shift, even zero, the sprite still moves on a low-end device, t being
    // 0.5 with the line at 284.
    shifted->setAsMovableTopOffset({0.0f, 100.0f}, {0.0f, 100.0f}, 0.0f);
    const auto far = spriteAt(*content, {0.0f, 2000.0f});
    far->setShouldHideOnceOffScreen(true);
    far->setAsMovableTopOffset({0.0f, 100.0f}, {0.0f, 100.0f});
    scroll();
    EXPECT_FLOAT_EQ(still->positionY(), 426.0f);
    EXPECT_FLOAT_EQ(dial->rotation(), 5.0f);
    EXPECT_FLOAT_EQ(shifted->positionY(), 476.0f);
    EXPECT_FALSE(far->isVisible());

    plat::setLowEndForced(false);
    // Once the switch is off again, the next scroll moves the held sprite to its target of 476.
    scroll();
    EXPECT_FLOAT_EQ(still->positionY(), 476.0f);
}

TEST_F(KPWorldSpriteTest, AdjustingTheAnchorKeepsTheArtInPlace) {
    const auto sprite = spriteAt(*world, {100.0f, 100.0f}, 40.0f);
    sprite->adjustAnchorBy({0.0f, 10.0f});
    // With height 40 and the anchor at 0.5 by default, a 10-point shift adds 10/40 to the anchor
    // and 10 to y, so the art stays in place.
    EXPECT_FLOAT_EQ(sprite->anchorPoint().y, 0.75f);
    EXPECT_FLOAT_EQ(sprite->positionY(), 110.0f);
}

TEST_F(KPWorldSpriteTest, ARemovedSpriteStopsListening) {
    const auto sprite = spriteAt(*world, {0.0f, 0.0f});
    ASSERT_TRUE(sprite->isReceivingNotifications());
    // Removing with cleanup ends the subscription that spriteAt started.
    sprite->removeFromParent(true);
    EXPECT_FALSE(sprite->isReceivingNotifications());
}

}  // namespace
}  // namespace zeltest
