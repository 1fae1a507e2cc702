/*
 * Checks the fire world when it is hosted directly under a minimal map parent: its sprite table
 * and the tree trunks hanging from their crowns, the sideways parallax of crowns and the branch,
 * the ladybug's timed circuit over its waypoints, and how the world stops and restarts when going
 * off and on stage. buildOnStage must run first in each stage test, because it creates the parent,
 * attaches the world and switches it on stage, which builds the sprites. holdWorldPointAt scrolls
 * the parent and then posts the map-scrolled notification many times, since the parallax is
 * checked only after those posts. SetUp and TearDown reset the shared device helper and the forced
 * low-end flag, so no device setting leaks between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/RepeatForever.h"
#include "model/KPDeviceHelper.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldFireNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {
namespace {

using zel::KPPositionHelper;
using zel::KPWorldBaseNode;
using zel::KPWorldFireNode;
using zel::KPWorldSprite;
using zel::KPWorldSpriteItem;

// This is the smallest parent a world accepts. It satisfies KPWorldParent with a callback that
// does nothing, so no map is needed.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

template <class Fixture>
class FireWorldTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The shared helper is replaced with a default one so that it reads this fixture's device
        // class, not one left over from an earlier test.
        zel::KPDeviceHelper::sharedHelper() = zel::KPDeviceHelper{};  // asks the device class again
        plat::setLowEndForced(false);
    }
    void TearDown() override {
        // The flag is also cleared here, because the low-end test forces it on, and that would
        // otherwise reach the next test.
        plat::setLowEndForced(false);
        Fixture::TearDown();
    }

    void buildOnStage() {
        content = std::make_shared<MapContent>();
        this->scene->addChild(content);
        world = KPWorldFireNode::create();
        content->addChild(world, 10);
        // Switching on stage is what builds the sprites and starts their actions.
        world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    }
    // Scrolls the map so that a point of the world sits at that screen height, step after step.
    void holdWorldPointAt(float worldY, float screenY, int steps = 80) {
        // With the content at screenY - worldY, a world point at worldY lands at screenY. For
        // example, worldY 500 and screenY 240 put the content at -260.
        content->setPositionY(screenY - worldY);
        // The default of 80 posts is the count the parallax checks rely on before reading
        // positions.
        for (int i = 0; i < steps; ++i) plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    }
    std::shared_ptr<KPWorldSprite> sprite(const std::string& uid) const {
        // The cast yields null for a sprite that is not a KPWorldSprite, which the callers assert
        // against.
        return std::dynamic_pointer_cast<KPWorldSprite>(world->getSpriteByName(uid));
    }
    std::shared_ptr<fw::Node> ladybug() const { return world->getSpriteByName(KPWorldFireNode::kLadybugUid); }
    std::vector<fw::Vec2> waypoints() const {
        // The waypoints are computed from the branch's content size, so they follow whatever
        // branch art was loaded.
        return KPWorldFireNode::ladybugWaypoints(world->getSpriteByName(KPWorldFireNode::kBranchUid)->contentSize());
    }

    std::shared_ptr<MapContent> content;
    std::shared_ptr<KPWorldFireNode> world;
};

// A retina phone (the plain phone class is a low-end device, whose decoration does not move).
class RetinaFixture : public WorldFixture {
protected:
    RetinaFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};
// One suite runs on a retina phone and the other on an iPad.
class KPWorldFireNodeTest : public FireWorldTest<RetinaFixture> {};
class KPWorldFireNodeIPadTest : public FireWorldTest<IPadWorldFixture> {};

// Each coordinate is compared on its own within the tolerance.
void expectNear(fw::Vec2 actual, fw::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(KPWorldFireNodeTest, TheTableHoldsItsItemsAndEveryTrunkHangsFromItsCrown) {
    // The table can be read straight from a freshly created world, without putting it on stage.
    const auto items = KPWorldFireNode::create()->getSpriteItems();
    ASSERT_EQ(items.size(), 89u);
    std::map<std::string, int> counts;
    std::map<std::string, const KPWorldSpriteItem*> byUid;
    for (const KPWorldSpriteItem& item : items) {
        SCOPED_TRACE(item.uid);
        EXPECT_EQ(item.type, KPWorldSpriteItem::kTypePicture);
        // byUid fills in table order, so the parent check below only passes when each parent
        // appears earlier in the table.
        EXPECT_TRUE(byUid.emplace(item.uid, &item).second) << "uids are unique";
        // The picture is the uid minus its final "_n" suffix. For example, "fw_tree_a_top_3" uses
        // "fw_tree_a_top.png".
        EXPECT_EQ(item.png, item.uid.substr(0, item.uid.rfind('_')) + ".png");
        if (item.parent) {
            ++counts["parent"];
            EXPECT_TRUE(byUid.count(*item.parent)) << "a parent comes before its children";
        }
        if (item.rotation) ++counts["rotation"];
        if (item.flipX) ++counts["flipX"];
        if (item.scale) ++counts["scale"];
        // None of these optional fields are set anywhere in the fire table.
        EXPECT_FALSE(item.tintColor || item.zOrder || item.scaleX || item.scaleY || item.flipY);
    }
    EXPECT_EQ(counts["parent"], 16);
    EXPECT_EQ(counts["rotation"], 31);
    EXPECT_EQ(counts["flipX"], 15);
    EXPECT_EQ(counts["scale"], 9);

    struct Kind {
        char kind;
        int trees;
        fw::Vec2 trunk;
        bool mirrored;
    };
    // Every tree of a kind hangs its trunk at the same offset under its crown. Kind 'c' is
    // mirrored on both halves, and the four kinds hold 3 + 5 + 3 + 4 = 15 trees.
    const Kind kinds[] = {{'a', 3, {-4.0f, -335.2f}, false},
                          {'b', 5, {3.0f, -212.0f}, false},
                          {'c', 3, {-9.5f, -204.5f}, true},
                          {'d', 4, {3.5f, -321.5f}, false}};
    for (const Kind& k : kinds) {
        for (int n = 1; n <= k.trees; ++n) {
            // For example, kind 'b' and n = 2 give "fw_tree_b_top_2" and "fw_tree_b_bottom_2".
            const std::string crown = std::string("fw_tree_") + k.kind + "_top_" + std::to_string(n);
            const std::string trunk = std::string("fw_tree_") + k.kind + "_bottom_" + std::to_string(n);
            SCOPED_TRACE(trunk);
            ASSERT_TRUE(byUid.count(crown) && byUid.count(trunk));
            const KPWorldSpriteItem& item = *byUid[trunk];
            EXPECT_EQ(item.parent, crown);
            EXPECT_EQ(fw::Vec2(item.xpos, item.ypos), k.trunk);
            EXPECT_EQ(item.flipX, k.mirrored);
            EXPECT_EQ(byUid[crown]->flipX, k.mirrored);
        }
    }
}

TEST_F(KPWorldFireNodeTest, CrownsAndTheBranchSlideSidewaysAndTheirTrunksGoWithThem) {
    buildOnStage();
    // These 16 entries are the sprites that move with the scroll.
    ASSERT_EQ(KPWorldFireNode::parallaxSprites().size(), 16u);
    for (const auto& entry : KPWorldFireNode::parallaxSprites()) {
        SCOPED_TRACE(entry.uid);
        const auto built = sprite(entry.uid);
        ASSERT_TRUE(built);
        EXPECT_TRUE(built->isMovable());
        // Moving sprites belong to the container node, not to the world itself.
        EXPECT_EQ(built->parent(), world->containerNode().get());
    }
    const float height = KPPositionHelper::getScreenHeight();
    const auto crown = sprite("fw_tree_a_top_3");  // slides 10 points at the edges
    const auto trunk = sprite("fw_tree_a_bottom_3");
    const fw::Vec2 rest = crown->position();
    const fw::Vec2 trunkRest = trunk->position();

    holdWorldPointAt(rest.y, height / 2.0f);
    // The offset grows with the distance from the middle line. The 0.75 case lies halfway to the
    // top edge, so the crown moves half of its 10 points, which is 5.
    expectNear(crown->position(), rest);  // at mid-screen it keeps its table position
    holdWorldPointAt(rest.y, height * 0.75f);
    expectNear(crown->position(), {rest.x + 5.0f, rest.y}, 1e-2f);
    holdWorldPointAt(rest.y, height * 0.25f);
    // The offset depends only on the distance from the middle, so a quarter below shifts the crown
    // the same +5 as a quarter above.
    expectNear(crown->position(), {rest.x + 5.0f, rest.y}, 1e-2f);  // the same way below the middle
    // The trunk's own position stays fixed because it hangs from the crown and is carried along by
    // it.
    EXPECT_EQ(trunk->position(), trunkRest) << "the trunk moves only with its crown";
    EXPECT_FALSE(trunk->isMovable());
}

TEST_F(KPWorldFireNodeTest, TheLadybugsCircuitTakesThirtySecondsAndEndsOnItsStart) {
    buildOnStage();
    const auto bug = ladybug();
    ASSERT_TRUE(bug);
    // The circuit is a RepeatForever found by its tag, and one pass of its inner action is one
    // circuit.
    const auto circuit =
        std::dynamic_pointer_cast<fw::RepeatForever>(bug->getActionByTag(KPWorldFireNode::kLadybugCycleTag));
    ASSERT_TRUE(circuit);
    EXPECT_DOUBLE_EQ(circuit->innerAction()->duration(), KPWorldFireNode::kLadybugCycleSeconds);
    EXPECT_FLOAT_EQ(bug->rotation(), -145.8f);

    const auto stops = waypoints();
    // The first step is a 1.2 s wait, followed by a 2.1 s turn, so 1.2 + 1.05 s lands halfway
    // through the turn.
    harness->advance(1.2 + 2.1 / 2.0);  // halfway through the first turn
    // Half of the 164.2 degree turn gives -145.8 - 82.1 = -227.9 degrees.
    EXPECT_NEAR(bug->rotation(), -145.8f - 164.2f / 2.0f, 0.5f) << "the shorter way round";
    // Together the two advances make 30 s, which is one full circuit, ending at the third
    // waypoint.
    harness->advance(30.0 - 1.2 - 2.1 / 2.0);
    expectNear(bug->position(), stops[2], 0.05f);
    // fmod drops whole turns gathered over the circuit and keeps the sign, so the heading is
    // compared as -10.
    EXPECT_NEAR(std::fmod(bug->rotation(), 360.0f), -10.0f, 0.5f);
    // 1.1 s is shorter than the 1.2 s opening wait, so the bug has not moved yet.
    harness->advance(1.1);  // the next cycle begins with a wait
    expectNear(bug->position(), stops[2], 0.05f);
}

TEST_F(KPWorldFireNodeTest, OffStageStopsTheLadybugAtOnceAndOnStageStartsAgainFromStepOne) {
    buildOnStage();
    harness->advance(9.0);  // crawling to the first waypoint
    const auto old = ladybug();
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    const fw::Vec2 stoppedAt = old->position();
    // Off stage removes the bug's actions at once, and its position stays frozen however much time
    // passes.
    EXPECT_EQ(old->numberOfRunningActions(), 0u);
    harness->advance(1.0);
    EXPECT_EQ(old->position(), stoppedAt);

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    const auto bug = ladybug();
    // On stage builds a new bug whose single action starts again from the first step.
    ASSERT_NE(bug, old);
    EXPECT_EQ(bug->numberOfRunningActions(), 1u);
    const fw::Vec2 start = bug->position();
    // 1.1 s is still inside that wait, so position and heading are unchanged.
    harness->advance(1.1);  // step 1: a wait of 1.2 s
    EXPECT_EQ(bug->position(), start);
    EXPECT_FLOAT_EQ(bug->rotation(), -145.8f);
    // The 16 items with a parent hang from other sprites, so the container holds 89 - 16 = 73
    // after the rebuild.
    EXPECT_EQ(world->containerNode()->childrenCount(), 89u - 16u) << "one of every top-level sprite";
}

TEST_F(KPWorldFireNodeTest, OnARetinaPhoneTheLadybugStartsFromItsScaledOffsetThenKeepsToTheWaypoints) {
    buildOnStage();
    const auto bug = ladybug();
    const auto branch = world->getSpriteByName(KPWorldFireNode::kBranchUid);
    const fw::Vec2 centre{branch->contentSize().width / 2.0f, branch->contentSize().height / 2.0f};
    const fw::Vec2 third = waypoints()[2];
    // On a retina phone the bug starts at 1.2 times the third waypoint's offset from the branch
    // centre. For example, a centre of (50, 20) and a waypoint at (80, 20) start it at (86, 20).
    expectNear(bug->position(), centre + (third - centre) * 1.2f, 1e-2f);
    harness->advance(KPWorldFireNode::kLadybugCycleSeconds);
    // After one full circuit it sits exactly on the third waypoint.
    expectNear(bug->position(), third, 0.05f);
}

TEST_F(KPWorldFireNodeTest, ALowEndDeviceKeepsTheTreesStillButTheLadybugCrawls) {
    // The flag must be forced before the build, because the choice to make crowns movable is made
    // then.
    plat::setLowEndForced(true);
    buildOnStage();
    const auto crown = sprite("fw_tree_d_top_3");
    const fw::Vec2 rest = crown->position();
    holdWorldPointAt(rest.y, KPPositionHelper::getScreenHeight() * 0.9f);
    // Even at 0.9 of the screen height the crown stays put, while the ladybug still runs its
    // circuit.
    EXPECT_EQ(crown->position(), rest);
    EXPECT_EQ(ladybug()->numberOfRunningActions(), 1u);
}

TEST_F(KPWorldFireNodeIPadTest, IPadOffsetsAndWaypointsAreTwoPointFourTimesLarger) {
    // On an iPad the world is 3624 high and sits -552 from the previous world.
    EXPECT_FLOAT_EQ(KPWorldFireNode::create()->getIdealContentHeight(), 3624.0f);
    EXPECT_FLOAT_EQ(KPWorldFireNode::create()->offsetFromPreviousWorld(), -552.0f);
    // With a zero-size branch the centre is the origin, so the waypoints come out as bare offsets
    // scaled by 2.4. For example, 25.4 × 2.4 = 60.96.
    const auto points = KPWorldFireNode::ladybugWaypoints({0.0f, 0.0f});
    const fw::Vec2 expected[] = {{60.96f, 67.44f}, {-18.0f, -225.6f}, {12.24f, 239.28f}};
    for (int i = 0; i < 3; ++i) expectNear(points[i], expected[i]);

    buildOnStage();
    const auto branch = sprite(KPWorldFireNode::kBranchUid);
    const fw::Vec2 rest = branch->position();
    holdWorldPointAt(rest.y, KPPositionHelper::getScreenHeight());  // t = 1 at the top edge
    // At the top edge the branch slides its full 16 points, which on an iPad become 16 × 2.4 =
    // 38.4 to the left.
    expectNear(branch->position(), {rest.x - 38.4f, rest.y}, 1e-2f);
}

}  // namespace
}  // namespace zeltest
