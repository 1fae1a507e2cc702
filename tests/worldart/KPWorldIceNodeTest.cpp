/*
 * Tests the ice world band: its sprite table, floe names, how far clouds travel and when they
 * part, the snow switch, landform shifts, what a low-end device loses, and a full on/off/on cycle.
 * IceWorldTest wraps a device fixture and resets the shared device helper and the low-end flag
 * around each test. buildOnStage puts a MapContent holder under the scene, adds the world into it
 * and then switches the world on stage. scrollWorldPointTo moves the holder and posts the
 * map-scrolled notification that the world reacts to. KPWorldRandom::Scope scripts the random
 * draws wherever a test needs exact travel or offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/ParticleSystem.h"
#include "model/KPDeviceHelper.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldIceNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSprite.h"
#include "worldart/KPYetiNode.h"

namespace zeltest {
namespace {

using zel::KPPositionHelper;
using zel::KPWorldBaseNode;
using zel::KPWorldIceNode;
using zel::KPWorldRandom;
using zel::KPWorldSprite;
using zel::KPWorldSpriteItem;

constexpr int kTopDraw = 2147483647;  // the largest draw: r just below 1
constexpr int kHalfDraw = 1073741824;  // r = 0.5: the first draw that sends a cloud left

// A holder that is both a node and a KPWorldParent, so the world has a parent to report to. It
// ignores every report, because these tests only need the world to scroll.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

// Every particle system in a subtree.
void collectParticleSystems(const fw::Node& node, std::vector<const fw::ParticleSystem*>& found) {
    // Depth first: each child is checked and then its own subtree is searched, so systems nested
    // deeper (such as smoke under a sprite) are counted too.
    for (const auto& child : node.children()) {
        if (const auto* system = dynamic_cast<const fw::ParticleSystem*>(child.get())) found.push_back(system);
        collectParticleSystems(*child, found);
    }
}

// A template, so the same helpers run on both the retina phone fixture and the iPad fixture.
template <class Fixture>
class IceWorldTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        zel::KPDeviceHelper::sharedHelper() = zel::KPDeviceHelper{};  // asks the device class again
        // The forced low-end flag is global state. It is cleared here and again in TearDown, so a
        // test that forces it cannot leak into the next one.
        plat::setLowEndForced(false);
    }
    void TearDown() override {
        plat::setLowEndForced(false);
        Fixture::TearDown();
    }

    // The world is attached to the holder before it goes on stage, because its clouds are placed
    // on the world's parent: a test checks that a cloud's parent is the holder.
    std::shared_ptr<KPWorldIceNode> buildOnStage() {
        content = std::make_shared<MapContent>();
        this->scene->addChild(content);
        world = KPWorldIceNode::create();
        content->addChild(world, 10);
        world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
        return world;
    }
    // Scrolls the map so that a point of the world sits at that screen height, and tells everyone.
    void scrollWorldPointTo(float worldY, float screenY) {
        // The world sits at y 0 inside the holder, so the holder's y is screenY - worldY. For
        // example, worldY 1100 and screenY 300 put the holder at -800, and world point 1100 then
        // shows at screen height 300.
        content->setPositionY(screenY - worldY);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    }
    std::shared_ptr<KPWorldSprite> cloud(const std::string& uid) const {
        // Clouds are looked up on the holder, not on the world, since that is where the world
        // places them.
        return std::dynamic_pointer_cast<KPWorldSprite>(content->getChildByName(uid));
    }
    std::shared_ptr<KPWorldSprite> sprite(const std::string& uid) const {
        return std::dynamic_pointer_cast<KPWorldSprite>(world->getSpriteByName(uid));
    }
    // Counts every system under the holder, including those inside the world and inside its
    // sprites.
    std::size_t particleSystemsOnMap() const {
        std::vector<const fw::ParticleSystem*> found;
        collectParticleSystems(*content, found);
        return found.size();
    }

    std::shared_ptr<MapContent> content;
    std::shared_ptr<KPWorldIceNode> world;
};

// A retina phone (the plain phone class is a low-end device).
class RetinaFixture : public WorldFixture {
protected:
    RetinaFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};
// Runs on a retina phone, because the plain phone class counts as low end and would strip the
// effects.
class KPWorldIceNodeTest : public IceWorldTest<RetinaFixture> {};
class KPWorldIceNodeIPadTest : public IceWorldTest<IPadWorldFixture> {};

TEST_F(KPWorldIceNodeTest, TheTableHoldsItsItemsAndKeysInTheirCounts) {
    const auto items = KPWorldIceNode::create()->getSpriteItems();
    // 129 = 118 picture sprites + 11 shapes, the two type counts checked below.
    ASSERT_EQ(items.size(), 129u);
    std::map<std::string, int> counts;
    std::set<std::string> uids;
    for (const KPWorldSpriteItem& item : items) {
        SCOPED_TRACE(item.uid);
        EXPECT_TRUE(uids.insert(item.uid).second) << "uids are unique";
        ++counts[item.type];
        if (item.parent) {
            ++counts["parent"];
            // The uid set only holds items seen so far, so a parent must be the special
            // kAboveEverything marker or an earlier uid.
            EXPECT_TRUE(*item.parent == KPWorldSpriteItem::kAboveEverything || uids.count(*item.parent))
                << "a parent comes before its children";
        }
        if (item.rotation) ++counts["rotation"];
        if (item.tintColor) ++counts["tint_color"];
        if (item.scale) ++counts["scale"];
        // No item in this table sets its own z order, per-axis scale or flip.
        EXPECT_FALSE(item.zOrder || item.scaleX || item.scaleY || item.flipX || item.flipY);
        if (item.type == KPWorldSpriteItem::kTypePicture) {
            // For example, "iw_ice_01_1" loses "_1" after its last underscore and gives
            // "iw_ice_01.png". Shapes are skipped.
            EXPECT_EQ(item.png, item.uid.substr(0, item.uid.rfind('_')) + ".png") << "image = uid without its number";
        }
    }
    EXPECT_EQ(counts["png_sprite"], 118);
    EXPECT_EQ(counts["shape"], 11);
    EXPECT_EQ(counts["parent"], 45);
    EXPECT_EQ(counts["rotation"], 27);
    EXPECT_EQ(counts["tint_color"], 19);
    EXPECT_EQ(counts["scale"], 3);
    EXPECT_EQ(items.front().uid, "iw_ice_01_1");
    EXPECT_EQ(items.back().uid, "iw_cloud_a_19");
}

TEST_F(KPWorldIceNodeTest, FloesAreFoundByNamesWithAndWithoutTheLeadingZeroAndAllDrift) {
    const std::pair<int, const char*> names[] = {{1, "iw_ice_01_1"}, {9, "iw_ice_09_1"}, {10, "iw_ice_10_1"},
                                                 {26, "iw_ice_26_1"}};
    // floeName pads numbers below 10 with a zero: 9 gives "iw_ice_09_1" and 10 gives
    // "iw_ice_10_1".
    for (const auto& [number, name] : names) EXPECT_EQ(KPWorldIceNode::floeName(number), name);
    buildOnStage();
    // Every floe from 1 to kFloeCount must be found on stage and be movable.
    for (int i = 1; i <= KPWorldIceNode::kFloeCount; ++i) {
        SCOPED_TRACE(i);
        const auto floe = sprite(KPWorldIceNode::floeName(i));
        ASSERT_TRUE(floe);
        EXPECT_TRUE(floe->isMovable());
    }
}

TEST_F(KPWorldIceNodeTest, EveryCloudTravelsTwoToThreeScreenWidthsToEitherSide) {
    const double width = KPPositionHelper::getScreenWidth();
    struct Case {
        int side;
        int extra;
        double expected;  // in screen widths
    };
    // The first draw picks the side: below kHalfDraw goes right (positive), kHalfDraw and above go
    // left. The second draw adds up to just under one more width: {0, kTopDraw} gives just under
    // +3 widths.
    const Case bounds[] = {
        {0, 0, 2.0},                  // right, nearest
        {0, kTopDraw, 3.0},           // right, farthest: just below three widths
        {kHalfDraw - 1, 0, 2.0},      // the last draw that goes right
        {kHalfDraw, 0, -2.0},         // the first that goes left
        {kTopDraw, kTopDraw, -3.0},   // left, farthest
    };
    for (const Case& c : bounds) {
        SCOPED_TRACE(c.side);
        std::vector<int> draws{c.side, c.extra};
        std::size_t next = 0;
        // The draws are handed out in order, so each call to getRandYPos consumes exactly the two
        // scripted values.
        KPWorldRandom::Scope scripted([&] { return draws[next++]; });
        const double travel = KPWorldIceNode::getRandYPos();
        EXPECT_NEAR(travel / width, c.expected, 1e-6);
        EXPECT_LT(std::fabs(travel), 3.0 * width) << "never a full three widths";
        EXPECT_GE(std::fabs(travel), 2.0 * width);
    }
    int left = 0;
    constexpr int kDraws = 2000;
    // With the real random source, every one of 2000 travels must lie in [2, 3) widths, and the
    // left count must fall within 1000 ± 200.
    for (int i = 0; i < kDraws; ++i) {
        const double travel = KPWorldIceNode::getRandYPos();
        ASSERT_GE(std::fabs(travel), 2.0 * width);
        ASSERT_LT(std::fabs(travel), 3.0 * width);
        if (travel < 0) ++left;
    }
    EXPECT_NEAR(left, kDraws / 2, kDraws / 10) << "about half go left";
}

TEST_F(KPWorldIceNodeTest, CloudsStayAboveTheirLineAndPartSidewaysBelowIt) {
    // Every cloud goes right by exactly two screen widths; the floes draw zeros too.
    KPWorldRandom::Scope scripted([] { return 0; });
    buildOnStage();
    // Only the clouds count as sprites added to the parent, one per kCloudCount.
    ASSERT_EQ(world->spritesAddedToParent().size(), static_cast<std::size_t>(KPWorldIceNode::kCloudCount));
    const auto first = cloud("iw_cloud_a_1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), content.get());
    const float height = KPPositionHelper::getScreenHeight();
    const float width = KPPositionHelper::getScreenWidth();
    const fw::Vec2 rest = first->position();
    // Clouds start moving once the point crosses below 11/14 of the screen height.
    const float line = height * 11.0f / 14.0f;

    scrollWorldPointTo(1101.4f, line + 40.0f);  // above the line: it stays
    EXPECT_FLOAT_EQ(first->positionX(), rest.x);
    // Halfway between the line and the bottom, the cloud has moved half its two-width travel, one
    // screen width, with no easing over steps.
    scrollWorldPointTo(1101.4f, line / 2.0f);  // halfway down below it: half its travel, at once
    EXPECT_NEAR(first->positionX(), rest.x + width, 1e-3f);
    EXPECT_FLOAT_EQ(first->positionY(), rest.y) << "a cloud's height never changes";
}

TEST_F(KPWorldIceNodeTest, SnowSwitchesOnlyWhenItsEmitterCrossesTheTopQuarterLine) {
    buildOnStage();
    const auto snow = world->snowParticleSystem();
    ASSERT_TRUE(snow);
    const float line = KPPositionHelper::getScreenHeight() * 0.75f;
    const double fileRate = snow->definition().emissionRate;
    // If the two rates were equal, the test could not tell a resumed emitter from one that was
    // left untouched.
    ASSERT_NE(fileRate, KPWorldIceNode::kSnowRate) << "the definition file's rate differs from the resumed one";

    // The snow emitter sits at world y 1100 (see the next test), so this places it 10 points above
    // the line.
    scrollWorldPointTo(1100.0f, line + 10.0f);
    EXPECT_EQ(snow->definition().emissionRate, fileRate) << "above the line from the start: untouched";
    scrollWorldPointTo(1100.0f, line - 1.0f);
    EXPECT_EQ(snow->definition().emissionRate, 0.0);
    scrollWorldPointTo(1100.0f, 20.0f);
    EXPECT_EQ(snow->definition().emissionRate, 0.0);
    // The switch back fires on landing exactly on the line, and the rate becomes kSnowRate, not
    // the file's rate.
    scrollWorldPointTo(1100.0f, line);  // exactly on the line counts as above
    EXPECT_EQ(snow->definition().emissionRate, KPWorldIceNode::kSnowRate);
    // A rate set by hand survives a further step above the line, which shows the world only writes
    // the rate when the emitter crosses the line.
    snow->setEmissionRate(12.0);
    scrollWorldPointTo(1100.0f, line + 200.0f);
    EXPECT_EQ(snow->definition().emissionRate, 12.0) << "further steps on the same side change nothing";
}

TEST_F(KPWorldIceNodeTest, SnowFallsInTheWorldAndSmokeRisesBehindTheVolcanoTip) {
    buildOnStage();
    const auto snow = world->snowParticleSystem();
    const auto smoke = world->volcanoSmokeParticleSystem();
    ASSERT_TRUE(snow && smoke);
    EXPECT_EQ(snow->parent(), world.get());
    EXPECT_EQ(snow->position(), fw::Vec2(0.0f, 1100.0f));
    EXPECT_EQ(world->children().back(), snow) << "drawn over the decoration";
    const auto tip = world->getSpriteByName("iw_volcano_tip_1");
    ASSERT_TRUE(tip);
    EXPECT_EQ(smoke->parent(), tip.get());
    // z -1 draws the smoke behind the tip sprite it is attached to.
    EXPECT_EQ(smoke->zOrder(), -1);
    // Centred across the tip and 20 points below its top edge.
    EXPECT_EQ(smoke->position(), fw::Vec2(tip->contentSize().width / 2.0f, tip->contentSize().height - 20.0f));
    const auto yeti = std::dynamic_pointer_cast<zel::KPYetiNode>(world->getSpriteByName(zel::KPYetiNode::kBodyUid));
    ASSERT_TRUE(yeti);
    // With effects on, the yeti's animation loops. The low-end test below contrasts this.
    EXPECT_TRUE(yeti->isLooping());
}

TEST_F(KPWorldIceNodeTest, LandformsShiftWithTheScroll) {
    buildOnStage();
    const float height = KPPositionHelper::getScreenHeight();
    struct Case {
        const char* uid;
        float y;        // its rest height in the world
        fw::Vec2 move;  // its shift at the top edge of the screen
    };
    const Case cases[] = {
        {"iw_shape_right_mountain", 586.0f, {16.0f, 0.0f}},
        {"iw_shape_volcano", 894.4f, {-20.0f, 0.0f}},
        {"iw_left_mountain_1", 502.0f, {0.0f, -14.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        const auto landform = sprite(c.uid);
        ASSERT_TRUE(landform);
        const fw::Vec2 rest = landform->middlePosition();
        // Three quarters up the screen: t = 0.5; each step eases a fifth of the way.
        for (int i = 0; i < 80; ++i) scrollWorldPointTo(c.y, height * 0.75f);
        EXPECT_NEAR(landform->positionX() - rest.x, c.move.x * 0.5f, 1e-2f);
        EXPECT_NEAR(landform->positionY() - rest.y, c.move.y * 0.5f, 1e-2f);
    }
}

TEST_F(KPWorldIceNodeTest, ALowEndDeviceGetsNoParticlesNoCloudsNoMotionAndAStillYeti) {
    plat::setLowEndForced(true);
    buildOnStage();
    EXPECT_FALSE(world->snowParticleSystem());
    EXPECT_FALSE(world->volcanoSmokeParticleSystem());
    EXPECT_EQ(particleSystemsOnMap(), 0u);
    // The only child of the holder is the world itself.
    EXPECT_EQ(content->childrenCount(), 1u) << "no cloud on the map content";
    EXPECT_TRUE(world->spritesAddedToParent().empty());
    const auto yeti = std::dynamic_pointer_cast<zel::KPYetiNode>(world->getSpriteByName(zel::KPYetiNode::kBodyUid));
    ASSERT_TRUE(yeti);
    EXPECT_FALSE(yeti->isLooping());
    // With the loop off, the yeti holds a fixed pose with its left arm at -31.7 degrees.
    EXPECT_FLOAT_EQ(yeti->leftArmSprite()->rotation(), -31.7f);
    const auto floe = sprite("iw_ice_05_1");
    const fw::Vec2 rest = floe->position();
    // Five scrolls near the top of the screen would make a floe drift on a normal device. Here it
    // must not move at all.
    for (int i = 0; i < 5; ++i) scrollWorldPointTo(54.7f, KPPositionHelper::getScreenHeight() * 0.9f);
    EXPECT_EQ(floe->position(), rest);
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(content->childrenCount(), 1u);
}

TEST_F(KPWorldIceNodeTest, OnOffOnLeavesExactlyOneOfEverythingWithNewOffsets) {
    auto& center = plat::NotificationCenter::defaultCenter();
    buildOnStage();
    // The on-stage observer count is recorded so the second on-stage pass can be checked for
    // duplicate subscriptions.
    const std::size_t observersOn = center.observerCount(plat::kNotificationMapScrolled);
    const auto oldSnow = world->snowParticleSystem();
    const auto oldSmoke = world->volcanoSmokeParticleSystem();
    const std::size_t childrenOn = world->childrenCount();
    const fw::Vec2 firstFloe = sprite("iw_ice_01_1")->middlePosition();
    const float height = KPPositionHelper::getScreenHeight();
    // 40 steps let the drift build up so it can be compared after the restart.
    for (int i = 0; i < 40; ++i) scrollWorldPointTo(58.5f, height * 0.95f);
    const fw::Vec2 firstDrift = sprite("iw_ice_01_1")->position();

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    // Going off stage keeps the old system pointers but stops the systems and detaches them. It
    // also removes the clouds and every scroll observer.
    EXPECT_EQ(world->snowParticleSystem(), oldSnow) << "references kept";
    EXPECT_FALSE(oldSnow->isActive());
    EXPECT_EQ(oldSnow->parent(), nullptr);
    EXPECT_EQ(oldSmoke->parent(), nullptr);
    EXPECT_EQ(content->childrenCount(), 1u);
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), 0u);

    // Resets the scroll so the floe's rest position is read before any scroll moves it again.
    content->setPositionY(0.0f);
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    // Going on again builds new emitters and clouds. The world's child count and the observer
    // count match the first pass exactly, so nothing is doubled.
    EXPECT_NE(world->snowParticleSystem(), oldSnow);
    EXPECT_NE(world->volcanoSmokeParticleSystem(), oldSmoke);
    EXPECT_EQ(particleSystemsOnMap(), 2u);
    EXPECT_EQ(world->childrenCount(), childrenOn);
    EXPECT_EQ(content->childrenCount(), 1u + KPWorldIceNode::kCloudCount);
    EXPECT_EQ(world->spritesAddedToParent().size(), static_cast<std::size_t>(KPWorldIceNode::kCloudCount));
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), observersOn);
    EXPECT_EQ(sprite("iw_ice_01_1")->middlePosition(), firstFloe);
    for (int i = 0; i < 40; ++i) scrollWorldPointTo(58.5f, height * 0.95f);
    // The floes draw new random offsets on each build, so the same 40 scrolls end somewhere else.
    EXPECT_NE(sprite("iw_ice_01_1")->position(), firstDrift) << "new random offsets";
    const auto yeti = std::dynamic_pointer_cast<zel::KPYetiNode>(world->getSpriteByName(zel::KPYetiNode::kBodyUid));
    EXPECT_TRUE(yeti && yeti->isLooping());
}

TEST_F(KPWorldIceNodeTest, TheEndOfTheWorldOnlyClearsTheMarker) {
    me().setProgress(60);
    // Level 60 is the last antarctic level, so levelling up from it marks the ice pack as
    // completed in progress.
    me().levelUpFrom(60);  // the last antarctic level
    ASSERT_EQ(me().getCompletedPackNameInProgress(), "packNameAntarctic");
    buildOnStage();
    const std::size_t children = world->childrenCount();
    // For this world, the end animation only clears the completed-pack marker: it adds no children
    // and starts no actions.
    world->endOfWorldAnimation();
    EXPECT_EQ(me().getCompletedPackNameInProgress(), "");
    EXPECT_EQ(world->childrenCount(), children);
    EXPECT_EQ(world->numberOfRunningActions(), 0u);
}

TEST_F(KPWorldIceNodeIPadTest, IPadEmittersAndOffsetsGrowByTwoPointFour) {
    // Floes: r1 = r2 = r3 = 0.5, so the top offset is (-25, 250) and the bottom one (0, 42.5) phone.
    KPWorldRandom::Scope scripted([] { return kHalfDraw; });
    buildOnStage();
    // 3187.2 = 1328 phone points × 2.4.
    EXPECT_FLOAT_EQ(world->getIdealContentHeight(), 3187.2f);
    EXPECT_FLOAT_EQ(world->offsetFromPreviousWorld(), 0.0f);
    // The snow emitter's y 1100 scales to 2640, and the smoke's 20-point drop from the tip's top
    // scales to 48.
    EXPECT_EQ(world->snowParticleSystem()->position(), fw::Vec2(0.0f, 2640.0f));
    const auto tip = world->getSpriteByName("iw_volcano_tip_1");
    EXPECT_FLOAT_EQ(world->volcanoSmokeParticleSystem()->positionY(), tip->contentSize().height - 48.0f);
    const auto floe = sprite("iw_ice_01_1");
    const fw::Vec2 rest = floe->middlePosition();
    const float height = KPPositionHelper::getScreenHeight();
    for (int i = 0; i < 80; ++i) scrollWorldPointTo(rest.y, height * 0.75f);  // t = 0.5
    // At t = 0.5 the top offset (-25, 250) scales by 2.4 and halves: -30 in x and +300 in y.
    EXPECT_NEAR(floe->positionX() - rest.x, -25.0f * 2.4f * 0.5f, 1e-2f);
    EXPECT_NEAR(floe->positionY() - rest.y, 250.0f * 2.4f * 0.5f, 1e-2f);
}

}  // namespace
}  // namespace zeltest
