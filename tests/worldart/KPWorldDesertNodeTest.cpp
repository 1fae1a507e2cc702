/*
 * Checks the desert world once it is on stage: how its sprite table is built, the skull's
 * blow-away flight when tapped, the sand storm and sleep-mark emitters, the order of its layers,
 * the low-end path, the swaying cactus pads and the parallax shift, plus the iPad placements. Each
 * test builds the world through the stage fixture's onStage with the band lowered by 200. Time
 * moves only through harness step and advance, so the timings checked here are exact. Several
 * tests switch the world off stage and back on to check that it tears down and rebuilds without
 * leaking textures, observers or children.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "WorldStage.h"
#include "fw/Button.h"
#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"
#include "fw/ParticleSystem.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPWorldDesertNode.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;
using zel::KPWorldDesertNode;

// The fixture is a template so that the phone and iPad suites share one setup and one set of
// helpers.
template <class Fixture>
class DesertTest : public WorldStage<Fixture> {
protected:
    void SetUp() override {
        WorldStage<Fixture>::SetUp();
        // The blown-away flag is global, so a value left by an earlier test would carry over. The
        // skull test relies on it starting true and turning false on the first tap.
        zel::setBlownAwayComesNext(true);
    }
    // The band lowered so that the skull (y 383.5) is on screen.
    std::shared_ptr<KPWorldDesertNode> desert() { return this->template onStage<KPWorldDesertNode>(-200.0f); }
    // harness->tap takes screen coordinates, so the button's position inside the world is
    // converted to world space first.
    static fw::Vec2 skullOnScreen(const KPWorldDesertNode& world) {
        const auto button = world.getChildByName(KPWorldDesertNode::kSkullButtonName);
        return world.convertToWorldSpace(button->position());
    }
};

// One suite runs on a retina phone and the other on an iPad.
class KPWorldDesertNodeTest : public DesertTest<RetinaFixture> {};
class KPWorldDesertIPadTest : public DesertTest<IPadWorldFixture> {};

TEST_F(KPWorldDesertNodeTest, TheTableBuildsFromTheDesertSheet) {
    const auto world = desert();
    // The desert sheet yields 78 table items.
    expectTableBuildsFromItsSheet(*world, 78);
    // Each uid is its picture's name and the count of that picture's uses so far.
    std::map<std::string, int> uses;
    for (const auto& item : world->getSpriteItems()) {
        // The last four characters are dropped as the extension. For example, the second item
        // using "x.png" must have the uid "x_2".
        const std::string stem = item.png.substr(0, item.png.size() - 4);
        EXPECT_EQ(item.uid, stem + "_" + std::to_string(++uses[stem]));
    }
}

TEST_F(KPWorldDesertNodeTest, ASecondSkullTapDuringItsFlightChangesNothingAndATapAfterRestartsIt) {
    const auto world = desert();
    const auto skull = world->getSpriteByName(KPWorldDesertNode::kSkullUid);
    const fw::Vec2 rest = skull->position();
    // The step after the tap lets the tap be handled in a frame before the checks.
    harness->tap(skullOnScreen(*world));
    harness->step();
    ASSERT_EQ(skull->numberOfRunningActions(), 1u) << "the tap blows the skull away";
    EXPECT_FALSE(zel::blownAwayComesNext());

    // 0.3 s puts the skull partway through its flight.
    harness->advance(0.3);
    const fw::Vec2 midway = skull->position();
    harness->tap(skullOnScreen(*world));
    harness->step();
    // Had the second tap started a new flight, the flag would have been toggled again.
    EXPECT_FALSE(zel::blownAwayComesNext()) << "the second tap started nothing";
    // 0.3 + 0.6 = 0.9 s puts the flight past its end. The skull then rests 30 points left of where
    // it started, further left than at the midway point.
    harness->advance(0.6);
    EXPECT_EQ(skull->numberOfRunningActions(), 0u);
    EXPECT_NEAR(skull->positionX(), rest.x - 30.0f, 1e-3f);
    EXPECT_LT(skull->positionX(), midway.x);

    // Calling the handler directly skips the button, so only the world's own state decides whether
    // a new run starts.
    world->onSkullTapped();
    EXPECT_EQ(skull->numberOfRunningActions(), 1u) << "after its end a tap starts it again (jumping back)";
    // The return run takes at most 1.7 s and ends exactly on the rest position.
    harness->advance(1.7);
    EXPECT_NEAR(skull->positionX(), rest.x, 1e-3f);
}

TEST_F(KPWorldDesertNodeTest, EmittersStartWithTheWorldAndStopWithIt) {
    const auto world = desert();
    const auto storm = world->sandStormParticleSystem();
    const auto zzz = world->zzzParticleSystem();
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(zzz, nullptr);
    EXPECT_EQ(storm->parent(), world.get());
    // On a phone the storm sits at the right screen edge, 755 high. The sleep marks sit 20 points
    // above the fox head, while on an iPad they sit 48 above.
    EXPECT_EQ(storm->position(), fw::Vec2(zel::KPPositionHelper::getScreenWidth(), 755.0f));
    const fw::Vec2 head = world->getSpriteByName(KPWorldDesertNode::kFoxHeadUid)->position();
    EXPECT_EQ(zzz->position(), fw::Vec2(head.x, head.y + 20.0f));
    harness->advance(1.0);
    EXPECT_TRUE(storm->isActive());

    // Going off stage both stops the emitters and detaches them from the world.
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_FALSE(storm->isActive());
    EXPECT_FALSE(zzz->isActive());
    EXPECT_EQ(storm->parent(), nullptr);
    EXPECT_EQ(zzz->parent(), nullptr);
}

TEST_F(KPWorldDesertNodeTest, OnOffOnLeavesOneOfEachLayerButtonAndEmitter) {
    const auto world = desert();
    // One frame first, so that the textures and observers counted belong to a world fully on
    // stage.
    harness->step();
    // These two counts, taken before the off-on cycle, are compared after it to catch leaked
    // textures or notification observers.
    const std::size_t texturesOn = fw::TextureCache::shared().textureCount();
    const std::size_t observersOn = observerCount();
    const auto firstStorm = world->sandStormParticleSystem();
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(childrenOf<fw::LayerGradient>(*world).size(), 1u);
    EXPECT_EQ(childrenOf<fw::LayerColor>(*world).size(), 1u);
    EXPECT_EQ(childrenOf<fw::Button>(*world).size(), 1u);
    EXPECT_EQ(childrenOf<fw::ParticleSystem>(*world).size(), 2u);
    // The rebuild creates a new storm instead of reattaching the old one, and the old one stays
    // detached.
    EXPECT_NE(world->sandStormParticleSystem(), firstStorm);
    EXPECT_EQ(firstStorm->parent(), nullptr);
    EXPECT_EQ(world->childrenCount(), 6u) << "two layers, the container, two emitters, the button";
    harness->step();
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), texturesOn);
    EXPECT_EQ(observerCount(), observersOn);
}

TEST_F(KPWorldDesertNodeTest, TheLayersLieUnderTheDecoration) {
    const auto world = desert();
    const auto& children = world->children();
    ASSERT_GE(children.size(), 3u);
    // Index 0 is the bottom blend gradient, index 1 is the top strip and index 2 is the container.
    // The layers therefore come before the decoration in child order.
    EXPECT_EQ(children[0]->name(), KPWorldDesertNode::kBottomBlendName);
    EXPECT_EQ(children[1]->name(), KPWorldDesertNode::kTopStripName);
    EXPECT_EQ(children[2], world->containerNode());
    const auto blend = std::dynamic_pointer_cast<fw::LayerGradient>(children[0]);
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->startColor(), (fw::Color3B{0xC5, 0x3B, 0x48})) << "the fire band's colour at the bottom edge";
}

TEST_F(KPWorldDesertNodeTest, ALowEndDeviceMakesNoEmitterAndGoesOffStageCleanly) {
    // The low-end choice is made while the world is built, so it must be set before desert() is
    // called.
    setLowEnd(true);
    const auto world = desert();
    EXPECT_EQ(world->sandStormParticleSystem(), nullptr);
    EXPECT_EQ(world->zzzParticleSystem(), nullptr);
    EXPECT_TRUE(childrenOf<fw::ParticleSystem>(*world).empty());
    // On a low-end device the emitters are skipped but the fox's nod action still runs.
    EXPECT_EQ(world->getSpriteByName(KPWorldDesertNode::kFoxHeadUid)->numberOfRunningActions(), 1u)
        << "the fox still nods";
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
}

TEST_F(KPWorldDesertNodeTest, PadsLeanAtRestAndSwayAboutTheirFeet) {
    const auto world = desert();
    struct Case {
        const char* uid;
        float rotation;
    };
    // Each pad keeps its table rotation at rest and runs exactly one sway action.
    for (const Case c : {Case{"dw_prickly_pear_cactus_f_1", 0.0f}, Case{"dw_prickly_pear_cactus_e_1", 33.4f},
                         Case{"dw_prickly_pear_cactus_d_1", -25.4f}, Case{"dw_prickly_pear_cactus_c_1", 0.0f},
                         Case{"dw_prickly_pear_cactus_b_1", -23.5f}, Case{"dw_prickly_pear_cactus_a_1", 15.3f}}) {
        SCOPED_TRACE(c.uid);
        const auto pad = world->getSpriteByName(c.uid);
        EXPECT_FLOAT_EQ(pad->rotation(), c.rotation);
        EXPECT_EQ(pad->numberOfRunningActions(), 1u);
    }
}

TEST_F(KPWorldDesertNodeTest, MountainsAndCrackHalvesShiftOppositeWays) {
    const auto world = desert();
    for (const char* uid : {"dw_mountain_a_1", "dw_mountain_b_1", "dw_mountain_c_1", "dw_crack_upper_1",
                            "dw_crack_lower_1"}) {
        EXPECT_TRUE(sprite(*world, uid)->isMovable()) << uid;
    }
    // Both crack halves below the middle line: the upper one moves left, the lower right.
    world->setPositionY(-700.0f);
    const float upper = sprite(*world, "dw_crack_upper_1")->positionX();
    const float lower = sprite(*world, "dw_crack_lower_1")->positionX();
    // postScroll sends the scroll notification that makes movable sprites update their positions.
    postScroll();
    EXPECT_LT(sprite(*world, "dw_crack_upper_1")->positionX(), upper);
    EXPECT_GT(sprite(*world, "dw_crack_lower_1")->positionX(), lower);
}

TEST_F(KPWorldDesertIPadTest, OnIPadTheSleepMarksSitFortyEightPointsAboveTheHeadAndTheStormAt1812) {
    const auto world = desert();
    const fw::Vec2 head = world->getSpriteByName(KPWorldDesertNode::kFoxHeadUid)->position();
    // On an iPad the sleep marks sit 48 points above the head, against 20 on a phone. The storm
    // sits at 1812 high, still at the right screen edge.
    EXPECT_FLOAT_EQ(world->zzzParticleSystem()->positionY(), head.y + 48.0f);
    EXPECT_FLOAT_EQ(world->sandStormParticleSystem()->positionY(), 1812.0f);
    EXPECT_FLOAT_EQ(world->sandStormParticleSystem()->positionX(), zel::KPPositionHelper::getScreenWidth());
    const auto blend = world->getChildByName(KPWorldDesertNode::kBottomBlendName);
    // The bottom blend spans the iPad width of 768 and sits 206.4 high.
    EXPECT_FLOAT_EQ(blend->contentSize().width, 768.0f);
    EXPECT_FLOAT_EQ(blend->positionY(), 206.4f);
}

}  // namespace
}  // namespace zeltest
