// The beyond-two band on stage: its decoration table, what goes on stage on a full and on a
// low-end device, the iPad's sizes, and that each visit builds everything anew and leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/ActionManager.h"
#include "fw/Director.h"
#include "fw/LayerGradient.h"
#include "fw/ParticleSystem.h"
#include "fw/TextureCache.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPEscalatorPartNode.h"
#include "worldart/KPPenroseNode.h"
#include "worldart/KPWorldBeyondTwoNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;
using zel::KPWorldBeyondTwoNode;
using zel::KPWorldSprite;
using zel::KPWorldSpriteItem;

// Stands in for the map: a node that is also a KPWorldParent, so a world can hang under it. It
// ignores which world is on screen.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

// Looks at direct children only, in the parent's child order. dynamic_pointer_cast lets subclasses
// of Node match as well.
template <class Node>
std::vector<std::shared_ptr<Node>> childrenOfKind(const fw::Node& parent) {
    std::vector<std::shared_ptr<Node>> found;
    for (const auto& child : parent.children()) {
        if (auto node = std::dynamic_pointer_cast<Node>(child)) found.push_back(node);
    }
    return found;
}

// Counts the node itself and every descendant the predicate accepts. With an always-true
// predicate, a node with one child that holds two children gives 4.
std::size_t countInTree(const fw::Node& node, const std::function<bool(const fw::Node&)>& counts) {
    std::size_t n = counts(node) ? 1 : 0;
    for (const auto& child : node.children()) n += countInTree(*child, counts);
    return n;
}

template <class Fixture>
class BeyondTwoTest : public Fixture {
protected:
    // world_ stays null when onStage was never called, so such tests tear down without a status
    // switch. The low-end flag is reset so the next test starts without it.
    void TearDown() override {
        // Off stage: the sheet's frames leave the process-wide frame cache for the next test.
        if (world_) world_->switchToStatus(KPWorldBaseNode::kStatusOffStage);
        plat::setLowEndForced(false);
        Fixture::TearDown();
    }
    // Order matters: the world is in the scene under a KPWorldParent before it switches on stage.
    // Each call makes a new map and world, and earlier ones stay in the scene.
    std::shared_ptr<KPWorldBeyondTwoNode> onStage() {
        content = std::make_shared<MapContent>();
        this->scene->addChild(content);
        world_ = KPWorldBeyondTwoNode::create();
        content->addChild(world_);
        world_->switchToStatus(KPWorldBaseNode::kStatusOnStage);
        return world_;
    }
    // Returns null when no node has the uid or when the node found is not a KPWorldSprite.
    static std::shared_ptr<KPWorldSprite> sprite(const KPWorldBeyondTwoNode& world, const std::string& uid) {
        return std::dynamic_pointer_cast<KPWorldSprite>(world.getSpriteByName(uid));
    }
    std::shared_ptr<MapContent> content;

private:
    std::shared_ptr<KPWorldBeyondTwoNode> world_;
};

// The standard-resolution phone is a low-end model itself: the full band shows on a retina phone.
class RetinaWorldFixture : public WorldFixture {
protected:
    RetinaWorldFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};
// The same BeyondTwoTest steps run on a retina phone fixture and on an iPad fixture.
class BeyondTwoPhoneTest : public BeyondTwoTest<RetinaWorldFixture> {};
class BeyondTwoIPadTest : public BeyondTwoTest<IPadWorldFixture> {};

// Reads the table straight from a fresh node, without going on stage. The keys map counts items
// whose optional fields are set at all, so a set zero still counts. The parent check works because
// seen holds only uids listed earlier.
TEST_F(BeyondTwoPhoneTest, TheTableHoldsEightyFourPicturesWithTheirKeysAndParentsBeforeChildren) {
    const auto items = KPWorldBeyondTwoNode::create()->getSpriteItems();
    ASSERT_EQ(items.size(), 84u);
    std::map<std::string, int> keys;
    std::set<std::string> seen;
    for (const KPWorldSpriteItem& item : items) {
        SCOPED_TRACE(item.uid);
        EXPECT_EQ(item.type, KPWorldSpriteItem::kTypePicture);
        EXPECT_EQ(item.png.rfind("bw2_", 0), 0u);
        EXPECT_GE(item.xpos, -60.0f);
        EXPECT_LE(item.xpos, 360.0f);
        if (item.rotation) ++keys["rotation"];
        if (item.scale) ++keys["scale"];
        if (item.tintColor) ++keys["tint_color"];
        if (item.flipX) ++keys["flipX"];
        if (item.zOrder) ++keys["zOrder"];
        if (item.parent) {
            ++keys["parent"];
            EXPECT_TRUE(seen.count(*item.parent)) << "a parent comes earlier in the list";
        }
        seen.insert(item.uid);
    }
    EXPECT_EQ(keys, (std::map<std::string, int>{{"flipX", 5}, {"parent", 7}, {"rotation", 44}, {"scale", 35},
                                                 {"tint_color", 8}, {"zOrder", 3}}));
    // Rows the band's animation relies on, by their place in the list (from 1).
    struct Row {
        std::size_t row;
        const char* uid;
        float x, y;
    };
    // Rows are numbered from 1, hence at(row - 1). An x of -1 marks a row where only the uid is
    // checked.
    const Row rows[] = {{1, "bw2_blackHoleBackground_1", 237.0f, 710.7f}, {10, "bw2_partCircle_2", 68.0f, 1164.5f},
                        {11, "bw2_star_1", 238.5f, 1596.5f},                {38, "bw2_star_28", -1, -1},
                        {53, "bw2_lampPost_3", 24.0f, -108.0f},            {80, "bw2_penroseTriangle_1", 160.0f, 306.1f},
                        {84, "bw2_triangleSide_3", 93.0f, 294.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uid);
        const KPWorldSpriteItem& item = items.at(row.row - 1);
        EXPECT_EQ(item.uid, row.uid);
        if (row.x >= 0) {
            EXPECT_FLOAT_EQ(item.xpos, row.x);
            EXPECT_FLOAT_EQ(item.ypos, row.y);
        }
    }
    // items[52] is row 53, bw2_lampPost_3, and items[83] is row 84, bw2_triangleSide_3.
    EXPECT_EQ(items[52].parent, std::optional<std::string>("bw2_floatingRock_1"));
    EXPECT_EQ(items[83].rotation, std::optional<float>(-120.0f));
}

TEST_F(BeyondTwoPhoneTest, OnStageTheBandComesToLife) {
    const auto world = onStage();
    const auto& container = *world->containerNode();
    // The gradient under the container, over the lowest 550 points.
    const auto gradients = childrenOfKind<fw::LayerGradient>(*world);
    ASSERT_EQ(gradients.size(), 1u);
    EXPECT_EQ(world->children().front(), gradients[0]) << "drawn under the decoration";
    EXPECT_EQ(gradients[0]->startColor(), (fw::Color3B{0x3A, 0x21, 0x41}));
    EXPECT_EQ(gradients[0]->endColor(), (fw::Color3B{0x83, 0x2D, 0x48}));
    // A 320 by 550 layer centred at (160, 275) spans y from 0 to 550.
    EXPECT_EQ(gradients[0]->contentSize(), (fw::Size{320.0f, 550.0f}));
    EXPECT_EQ(gradients[0]->position(), fw::Vec2(160.0f, 275.0f));
    EXPECT_EQ(gradients[0]->anchorPoint(), fw::Vec2(0.5f, 0.5f));

    // Five moving escalators, escalator 2 flipped; two figures in place of the triangle pictures.
    const auto escalators = childrenOfKind<zel::KPEscalatorPartNode>(container);
    ASSERT_EQ(escalators.size(), 5u);
    EXPECT_EQ(escalators[0]->position(), fw::Vec2(30.2f, 519.5f));
    EXPECT_FLOAT_EQ(escalators[0]->rotation(), 145.0f);
    // -0.8333333 is the retina rate with the flip's sign. Escalator 2 is escalators[1].
    EXPECT_FLOAT_EQ(escalators[1]->scaleY(), -0.8333333f) << "flipped over the retina art's scale";
    EXPECT_FLOAT_EQ(escalators[1]->rotation(), 35.0f);
    // One running action on each stairs node is what makes the escalators move.
    for (const auto& escalator : escalators) EXPECT_EQ(escalator->stairs()->numberOfRunningActions(), 1u);
    const auto figures = childrenOfKind<zel::KPPenroseNode>(container);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0]->position(), fw::Vec2(160.0f, 306.0f));
    EXPECT_FLOAT_EQ(figures[0]->scaleX(), 0.91f);
    EXPECT_EQ(figures[1]->position(), fw::Vec2(160.0f, 319.5f));
    EXPECT_FLOAT_EQ(figures[1]->scaleX(), 0.48f);
    // With the figures on stage, the triangle pictures they replace are not built.
    EXPECT_EQ(world->getSpriteByName("bw2_penroseTriangle_1"), nullptr);
    EXPECT_EQ(world->getSpriteByName("bw2_penroseTriangle_2"), nullptr);

    // Lines and triangle sides in front of the escalators and figures.
    for (const char* uid : {"bw2_lineA_9", "bw2_lineD_3", "bw2_triangleSide_3"}) {
        EXPECT_EQ(world->getSpriteByName(uid)->zOrder(), KPWorldBeyondTwoNode::kFrontLinesZ) << uid;
    }
    // Ripples in the middle of both black holes.
    for (const auto* ripple : {world->rippleParticleSystem1().get(), world->rippleParticleSystem2().get()}) {
        ASSERT_TRUE(ripple);
        ASSERT_TRUE(ripple->parent());
        // Half the black hole's own content size, so each ripple sits at its parent's centre in
        // local space.
        EXPECT_EQ(ripple->position(),
                  fw::Vec2(ripple->parent()->contentSize().width / 2, ripple->parent()->contentSize().height / 2));
    }
    EXPECT_EQ(world->rippleParticleSystem1()->parent(), world->getSpriteByName("bw2_blackHoleBackground_1").get());
    EXPECT_EQ(world->rippleParticleSystem2()->parent(), world->getSpriteByName("bw2_blackHoleBackground_2").get());

    // Stars blink and drift; ladders, lamps, circles and part-circles move; shapes drift.
    for (const char* uid : {"bw2_star_1", "bw2_star_28", "bw2_ladder_1", "bw2_ladder_2", "bw2_lampLight_3",
                            "bw2_lampBackLight_3", "bw2_circle_1", "bw2_circle_2", "bw2_partCircle_1",
                            "bw2_partCircle_2"}) {
        EXPECT_EQ(world->getSpriteByName(uid)->numberOfRunningActions(), 1u) << uid;
    }
    for (const char* uid : {"bw2_star_5", "bw2_floatingRock_1", "bw2_door_1", "bw2_square_2", "bw2_teardrop_1"}) {
        EXPECT_TRUE(sprite(*world, uid)->isMovable()) << uid;
    }
    // An anchor x of -2.1 puts the pivot outside the sprite, so rotating it swings the sprite
    // around a point to its left.
    EXPECT_EQ(sprite(*world, "bw2_partCircle_1")->anchorPoint(), fw::Vec2(-2.1f, 0.5f));
    EXPECT_EQ(sprite(*world, "bw2_partCircle_1")->position(), fw::Vec2(70.6f, 1164.5f)) << "the pivot stays put";
}

// The flag is forced before onStage builds the band and is cleared in TearDown. The figures are
// left out and the triangle pictures stay. The stairs sit at the origin without actions, and among
// the nodes checked only part-circle 2 and the ripples still animate.
TEST_F(BeyondTwoPhoneTest, OnALowEndDeviceTheTrianglePicturesStayAndOnlyRipplesAndPartCirclesMove) {
    plat::setLowEndForced(true);
    const auto world = onStage();
    const auto& container = *world->containerNode();
    EXPECT_TRUE(childrenOfKind<zel::KPPenroseNode>(container).empty());
    ASSERT_TRUE(world->getSpriteByName("bw2_penroseTriangle_1"));
    ASSERT_TRUE(world->getSpriteByName("bw2_penroseTriangle_2"));
    const auto escalators = childrenOfKind<zel::KPEscalatorPartNode>(container);
    ASSERT_EQ(escalators.size(), 5u);
    for (const auto& escalator : escalators) {
        EXPECT_EQ(escalator->stairs()->numberOfRunningActions(), 0u);
        EXPECT_EQ(escalator->stairs()->position(), fw::Vec2(0.0f, 0.0f));
    }
    for (const char* uid : {"bw2_star_1", "bw2_ladder_1", "bw2_lampLight_1", "bw2_circle_1"}) {
        EXPECT_EQ(world->getSpriteByName(uid)->numberOfRunningActions(), 0u) << uid;
    }
    EXPECT_FALSE(sprite(*world, "bw2_star_1")->isMovable());
    EXPECT_FALSE(sprite(*world, "bw2_door_1")->isMovable());
    EXPECT_EQ(world->getSpriteByName("bw2_partCircle_2")->numberOfRunningActions(), 1u);
    EXPECT_TRUE(world->rippleParticleSystem1()->parent());
    EXPECT_EQ(childrenOfKind<fw::LayerGradient>(*world).size(), 1u);
}

// What a world on stage holds that could be left behind.
struct Holdings {
    // Five counts are compared before and after a visit. operator== is defaulted, so every field
    // takes part.
    std::size_t textures, actions, observers, particleSystems, nodes;
    bool operator==(const Holdings&) const = default;
};

// Textures and observers come from process-wide singletons, and actions come from the director's
// manager. The two tree counts include the scene node itself.
Holdings holdings(const fw::Scene& scene) {
    return {fw::TextureCache::shared().textureCount(), fw::Director::shared().actionManager().numberOfRunningActions(),
            plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationMapScrolled),
            countInTree(scene, [](const fw::Node& n) { return dynamic_cast<const fw::ParticleSystem*>(&n) != nullptr; }),
            countInTree(scene, [](const fw::Node&) { return true; })};
}

// After three steps the counts are taken as a baseline. Going off stage must empty the world, stop
// every action in the director and drop the scroll observers. The next visit must return to the
// same counts, with a new ripple object and fresh star drifts.
TEST_F(BeyondTwoPhoneTest, OnOffOnBuildsEverythingAfreshWithNewRipplesAndStarDriftsAndLeavesNothing) {
    const auto world = onStage();
    harness->step(3);
    const Holdings first = holdings(*scene);
    const auto ripple1 = world->rippleParticleSystem1();
    const float drift = sprite(*world, "bw2_star_7")->topOffset().y;
    EXPECT_GT(first.actions, 50u);
    EXPECT_EQ(first.particleSystems, 2u);

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_EQ(fw::Director::shared().actionManager().numberOfRunningActions(), 0u);
    EXPECT_EQ(plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationMapScrolled), 0u);
    // The old ripple pointer is still returned after going off stage, but that system no longer
    // runs.
    EXPECT_EQ(world->rippleParticleSystem1(), ripple1) << "kept, removed, until the next visit";
    EXPECT_FALSE(ripple1->isRunning());

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    harness->step(3);
    EXPECT_EQ(holdings(*scene), first);
    EXPECT_NE(world->rippleParticleSystem1(), ripple1);
    EXPECT_NE(sprite(*world, "bw2_star_7")->topOffset().y, drift) << "a new draw for every star";
}

// The lambda counts every draw: calls 3k and 3k+1 are star k's blink and call 3k+2 is its drift.
// Drift draws return 0x7FFFFFFF for star 0, 0 for star 1 and 1 << 30 for the rest, giving 50, 0
// and 25 points. Every other draw, lamps included, returns 0.
TEST_F(BeyondTwoPhoneTest, EachStarDriftsByItsOwnDrawOfUpToFiftyPoints) {
    // Per star: the blink's two draws, then the drift's; then one per lamp.
    int calls = 0;
    const zel::KPWorldRandom::Scope scripted([&calls] {
        // The upper bound keeps the three lamp draws that follow the stars out of the drift
        // pattern.
        const bool driftDraw = calls % 3 == 2 && calls < 3 * KPWorldBeyondTwoNode::kStarCount;
        const int star = calls / 3;
        ++calls;
        if (!driftDraw) return 0;
        return star == 0 ? 0x7FFFFFFF : star == 1 ? 0 : 1 << 30;
    });
    const auto world = onStage();
    EXPECT_FLOAT_EQ(sprite(*world, "bw2_star_1")->topOffset().y, 50.0f) << "the largest draw gives exactly 1";
    EXPECT_FLOAT_EQ(sprite(*world, "bw2_star_2")->topOffset().y, 0.0f);
    EXPECT_FLOAT_EQ(sprite(*world, "bw2_star_3")->topOffset().y, 25.0f);
    // Three draws per star and one per lamp; nothing else draws during onStage.
    EXPECT_EQ(calls, 3 * KPWorldBeyondTwoNode::kStarCount + 3) << "then one period per lamp";
}

// Every draw is the largest, so each random length is at its maximum. All expected values are the
// phone's values times 2.4: for example, 320 by 550 becomes 768 by 1320, and escalator 1's (30.2,
// 519.5) becomes (72.48, 1246.8).
TEST_F(BeyondTwoIPadTest, OnIPadEveryLengthTheWorldSetsGrowsByTwoPointFour) {
    const zel::KPWorldRandom::Scope largest([] { return 0x7FFFFFFF; });
    const auto world = onStage();
    const auto& container = *world->containerNode();
    const auto gradient = childrenOfKind<fw::LayerGradient>(*world).at(0);
    EXPECT_EQ(gradient->contentSize(), (fw::Size{768.0f, 1320.0f}));
    EXPECT_EQ(gradient->position(), fw::Vec2(384.0f, 660.0f));
    const auto escalators = childrenOfKind<zel::KPEscalatorPartNode>(container);
    const fw::Vec2 places[] = {{72.48f, 1246.8f}, {700.8f, 1248.0f}, {720.72f, 1830.48f}, {376.8f, 2321.52f}, {32.4f, 2813.04f}};
    ASSERT_EQ(escalators.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(escalators[i]->positionX(), places[i].x, 1e-3f);
        EXPECT_NEAR(escalators[i]->positionY(), places[i].y, 1e-3f);
    }
    const auto figures = childrenOfKind<zel::KPPenroseNode>(container);
    ASSERT_EQ(figures.size(), 2u);
    // These are 306 and 319.5 on the phone, times 2.4.
    EXPECT_NEAR(figures[0]->positionY(), 734.4f, 1e-3f);
    EXPECT_NEAR(figures[1]->positionY(), 766.8f, 1e-3f);
    // A full drift of 50 points, times 2.4.
    EXPECT_FLOAT_EQ(sprite(*world, "bw2_star_4")->topOffset().y, 120.0f);
    const struct {
        const char* uid;
        fw::Vec2 offset;
    } shapes[] = {{"bw2_floatingRock_1", {12.0f, 0.0f}}, {"bw2_square_1", {0.0f, 60.0f}}, {"bw2_square_2", {0.0f, 62.4f}},
                  {"bw2_teardrop_1", {0.0f, 36.0f}},     {"bw2_teardrop_2", {0.0f, 64.8f}}};
    // Each offset is the shape's full drift at the largest draw, already multiplied by 2.4: 12 is
    // 5 times 2.4, 60 is 25 and 64.8 is 27.
    for (const auto& shape : shapes) {
        EXPECT_NEAR(sprite(*world, shape.uid)->topOffset().x, shape.offset.x, 1e-3f) << shape.uid;
        EXPECT_NEAR(sprite(*world, shape.uid)->topOffset().y, shape.offset.y, 1e-3f) << shape.uid;
    }
    // 3772.8 is 1572 points times 2.4.
    EXPECT_FLOAT_EQ(world->getIdealContentHeight(), 3772.8f);
    EXPECT_FLOAT_EQ(world->offsetFromPreviousWorld(), 0.0f);
}

}  // namespace
}  // namespace zeltest
