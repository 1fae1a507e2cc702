// The beyond band's shape groups on the virtual clock: each kind's choreography at its key
// moments, on a phone and on an iPad, its colour pairs at the palette's edge, and the end of a
// group while its shapes still have removals pending.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDraws.h"
#include "WorldTestSupport.h"
#include "fw/ActionManager.h"
#include "fw/DelayTime.h"
#include "fw/Director.h"
#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "worldart/KPShapesGroup.h"

namespace zeltest {
namespace {

using zel::KPShapesGroup;
using GroupPtr = std::shared_ptr<KPShapesGroup>;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kNear = 0.05f;

fw::Color3B paletteColor(std::uint32_t hex) { return zel::colorFromHex(hex).toColor3B(); }

std::deque<int> repeated(int draw, int count) { return std::deque<int>(static_cast<std::size_t>(count), draw); }

std::deque<int> joined(std::initializer_list<std::deque<int>> parts) {
    std::deque<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One splash shape's draws: shape, distance, colour, scale, turn.
std::deque<int> splashDraws(int distanceDraw) { return joined({repeated(0, 1), {distanceDraw}, repeated(0, 3)}); }
std::deque<int> splashStarDraws(int distanceDraw) {
    std::deque<int> all;
    for (int k = 0; k < 7; ++k) {
        const auto one = splashDraws(distanceDraw);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

// Shows groups in the fixture's running scene and steps the virtual clock to moments measured
// from when they were shown.
class ShapesStage {
public:
    ShapesStage(fw::TestHarness& harness, fw::Scene& scene) : harness_(harness), scene_(scene) {}

    void show(const GroupPtr& group) { scene_.addChild(group); }

    void runUntil(double seconds) {
        while (static_cast<double>(frames_) * kFrame < seconds) {
            harness_.step();
            ++frames_;
        }
    }

private:
    fw::TestHarness& harness_;
    fw::Scene& scene_;
    long frames_ = 0;
};

fw::Node& shape(const GroupPtr& group, std::size_t index) { return *group->children().at(index); }

// ---- Colour pairs ------------------------------------------------------------------------------

struct PairKind {
    const char* name;
    std::function<GroupPtr()> make;
    int drawsBeforeTints;
    int drawsAfterTints;
};

std::vector<PairKind> pairKinds() {
    return {
        {"fighting pair", &KPShapesGroup::initAsFightingPairs, 4, 0},
        {"big and small", &KPShapesGroup::initAsBigAndSmall, 2, 4},
        {"collide and break", &KPShapesGroup::initAsCollideAndBreak, 3, 0},
    };
}

using ShapesGroupTest = WorldFixture;
using IPadShapesGroupTest = IPadWorldFixture;

TEST_F(ShapesGroupTest, TheTwoShapesOfAPairNeverShareAColour) {
    // A top draw answers an index past the palette that shares the last colour: the exclusion of
    // the first index alone would let the pair match.
    struct Case {
        const char* name;
        std::deque<int> tints;
        std::uint32_t first;
        std::uint32_t second;
    };
    const Case cases[] = {
        {"first at the top draw, second on the last colour", {kTopDraw, drawAt(0.75), 0}, 0x919F88, 0xFA715F},
        {"first on the last colour, second at the top draw", {drawAt(0.75), kTopDraw, drawAt(0.25)}, 0x919F88, 0xFEC459},
        {"second on the first one's colour", {drawAt(0.5), drawAt(0.5), drawAt(0.75)}, 0x458C8E, 0x919F88},
    };
    for (const PairKind& kind : pairKinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            ScriptedDraws draws(joined({repeated(0, kind.drawsBeforeTints), c.tints, repeated(0, kind.drawsAfterTints)}));
            const GroupPtr group = kind.make();
            EXPECT_EQ(shape(group, 0).color(), paletteColor(c.first));
            EXPECT_EQ(shape(group, 1).color(), paletteColor(c.second));
            EXPECT_EQ(draws.left(), 0u);
        }
        SCOPED_TRACE(kind.name);
        for (int round = 0; round < 200; ++round) {
            const GroupPtr group = kind.make();
            ASSERT_NE(shape(group, 0).color(), shape(group, 1).color());
        }
    }
}

// ---- Fighting pair -----------------------------------------------------------------------------

void checkFightingPair(fw::TestHarness& harness, fw::Scene& scene, float device) {
    // d1 = 50, d2 = 75; two circles.
    ScriptedDraws draws({0, drawAt(0.5), 0, 0, 0, drawAt(0.25)});
    const GroupPtr group = KPShapesGroup::initAsFightingPairs();
    EXPECT_EQ(draws.left(), 0u);
    ShapesStage stage(harness, scene);
    stage.show(group);
    const auto top = group->children().at(0);
    const auto bottom = group->children().at(1);
    EXPECT_NEAR(top->positionY(), 50.0f * device, kNear);
    EXPECT_FLOAT_EQ(bottom->rotation(), 180.0f);

    // The top one has landed on the bottom one's place, which has been knocked down by d2.
    stage.runUntil(1.25);
    EXPECT_NEAR(top->positionY(), 0.0f, kNear);
    EXPECT_NEAR(bottom->positionY(), -75.0f * device, kNear);
    EXPECT_NEAR(bottom->rotation(), 180.0f + 720.0f, kNear);
    // The bottom one is back and the top one knocked up again, spinning twice.
    stage.runUntil(2.75);
    EXPECT_NEAR(top->positionY(), 50.0f * device, kNear);
    EXPECT_NEAR(top->rotation(), 720.0f, kNear);
    EXPECT_NEAR(bottom->positionY(), 0.0f, kNear);
    EXPECT_FLOAT_EQ(top->scale(), 0.5f);

    // Four bouts of the top one, then 1.5 s of shrinking; the bottom one fights on to 15.0 s.
    stage.runUntil(12.0 + 0.75);
    EXPECT_NEAR(top->positionY(), 50.0f * device, kNear);
    EXPECT_LT(top->scale(), 0.5f);
    stage.runUntil(13.5 - 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 2u);
    stage.runUntil(13.5 + 2 * kFrame);
    ASSERT_EQ(group->childrenCount(), 1u);
    EXPECT_EQ(group->children().front(), bottom);
    stage.runUntil(16.5 - 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 1u);
    stage.runUntil(16.5 + 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 0u);
}

TEST_F(ShapesGroupTest, FightingPairTakesTurnsThenLeavesTopFirst) { checkFightingPair(*harness, *scene, 1.0f); }
TEST_F(IPadShapesGroupTest, FightingPairDistancesGrowOnIPad) { checkFightingPair(*harness, *scene, 2.4f); }

// ---- Big and small -----------------------------------------------------------------------------

TEST_F(ShapesGroupTest, BigAndSmallSwingsAgainstEachOtherForEver) {
    // Two circles; angles a1 = 180, a2 = 90, a3 = 90, a4 = 270 (the top draw).
    ScriptedDraws draws({0, 0, 0, drawAt(0.25), drawAt(0.5), 0, 0, kTopDraw});
    const GroupPtr group = KPShapesGroup::initAsBigAndSmall();
    EXPECT_EQ(draws.left(), 0u);
    ShapesStage stage(*harness, *scene);
    stage.show(group);
    const auto big = group->children().at(0);
    const auto small = group->children().at(1);
    EXPECT_FLOAT_EQ(big->scale(), 1.25f);
    EXPECT_FLOAT_EQ(small->scale(), 0.5f);
    EXPECT_EQ(big->position(), fw::Vec2{});

    // Mid-way through a cycle the big one has swung by +a1 and the small one by -a3.
    stage.runUntil(1.25);
    EXPECT_NEAR(big->rotation(), 180.0f, kNear);
    EXPECT_NEAR(small->rotation(), -90.0f, kNear);
    // Each cycle leaves the big one turned by a1 - a2 and the small one by a4 - a3, cycle after cycle.
    for (int cycle = 1; cycle <= 20; ++cycle) {
        SCOPED_TRACE(cycle);
        stage.runUntil(3.0 * cycle - 0.25);
        EXPECT_NEAR(big->rotation(), 90.0f * static_cast<float>(cycle), kNear);
        EXPECT_NEAR(small->rotation(), 180.0f * static_cast<float>(cycle), kNear);
    }
    EXPECT_EQ(group->childrenCount(), 2u);
}

// ---- Tear drops --------------------------------------------------------------------------------

void checkTearDrops(fw::TestHarness& harness, fw::Scene& scene, float device) {
    // The first drop at the middle of both ranges, the last at the top draw, the others at zero.
    std::deque<int> script{drawAt(0.5), drawAt(0.5), 0};
    for (int i = 1; i < 19; ++i) script.insert(script.end(), {0, 0, 0});
    script.insert(script.end(), {kTopDraw, kTopDraw, 0});
    ScriptedDraws draws(script);
    const GroupPtr group = KPShapesGroup::initTearDrops();
    EXPECT_EQ(draws.left(), 0u);
    ASSERT_EQ(group->childrenCount(), 20u);
    const auto first = group->children().front();
    const auto last = group->children().back();
    EXPECT_NEAR(first->positionX(), 5.0f * device, kNear);
    EXPECT_NEAR(first->positionY(), 0.0f, kNear);
    EXPECT_NEAR(group->children().at(1)->positionX(), 50.0f * device, kNear);
    EXPECT_NEAR(group->children().at(1)->positionY(), 30.0f * device, kNear);
    EXPECT_NEAR(last->positionX(), -40.0f * device, kNear);
    EXPECT_NEAR(last->positionY(), -30.0f * device, kNear);
    EXPECT_FLOAT_EQ(first->scale(), 0.01f);

    ShapesStage stage(harness, scene);
    stage.show(group);
    // Swollen and nearly one fall down after 2.0 s; the last waits its turn.
    stage.runUntil(2.0 - kFrame);
    EXPECT_FLOAT_EQ(first->scale(), 1.0f);
    EXPECT_NEAR(first->positionY(), -100.0f * device, 6.0f * device);
    EXPECT_FLOAT_EQ(last->scale(), 0.01f);
    // Two and a half falls down just before it goes, shrunk away.
    stage.runUntil(4.0 - kFrame);
    EXPECT_NEAR(first->positionY(), -250.0f * device, 1.0f * device);
    EXPECT_LT(first->scale(), 0.05f);
    stage.runUntil(4.0 + 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 19u);
    // The last started 3.8 s after the first and is gone 4.0 s later.
    stage.runUntil(7.8 - 2 * kFrame);
    ASSERT_EQ(group->childrenCount(), 1u);
    EXPECT_EQ(group->children().front(), last);
    stage.runUntil(7.8 + 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 0u);
}

TEST_F(ShapesGroupTest, TearDropsFallInTurnAndTheLastIsGoneAt7_8) { checkTearDrops(*harness, *scene, 1.0f); }
TEST_F(IPadShapesGroupTest, TearDropsUseTheIPadDistances) { checkTearDrops(*harness, *scene, 2.4f); }

// ---- Collide and break, splash -----------------------------------------------------------------

TEST_F(ShapesGroupTest, CollideAndBreakMeetsAtTheOriginAndBurstsIntoASplash) {
    // d = 75; two circles; then the splash at the nearest distance.
    ScriptedDraws draws(joined({{drawAt(0.5), 0, 0, 0, drawAt(0.25)}, splashStarDraws(0)}));
    const GroupPtr group = KPShapesGroup::initAsCollideAndBreak();
    EXPECT_EQ(draws.left(), 35u);
    ShapesStage stage(*harness, *scene);
    stage.show(group);
    const auto top = group->children().at(0);
    const auto bottom = group->children().at(1);
    EXPECT_FLOAT_EQ(top->scale(), 0.01f);

    stage.runUntil(2.5);
    EXPECT_FLOAT_EQ(top->scale(), 0.4f);
    EXPECT_FLOAT_EQ(bottom->scale(), 0.4f);
    EXPECT_NEAR(top->positionY(), 75.0f, kNear);
    EXPECT_NEAR(bottom->positionY(), -75.0f, kNear);
    EXPECT_FLOAT_EQ(bottom->rotation(), 180.0f);
    stage.runUntil(4.0 - 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 2u);
    EXPECT_EQ(draws.left(), 35u);

    stage.runUntil(4.0 + 2 * kFrame);
    EXPECT_EQ(draws.left(), 0u);
    ASSERT_EQ(group->childrenCount(), 7u);
    for (const auto& child : group->children()) EXPECT_NE(child, top);
    stage.runUntil(4.0 + 6.5 - 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 7u);
    stage.runUntil(4.0 + 6.5 + 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 0u);
}

void checkTwoSplashes(fw::TestHarness& harness, fw::Scene& scene, float device) {
    // The first star at the nearest distance (30), the second at the farthest (150).
    ScriptedDraws draws(joined({splashStarDraws(0), splashStarDraws(kTopDraw)}));
    const auto group = std::make_shared<KPShapesGroup>();
    group->spawnSplash();
    group->spawnSplash();
    EXPECT_EQ(draws.left(), 0u);
    ASSERT_EQ(group->childrenCount(), 14u);
    ShapesStage stage(harness, scene);
    stage.show(group);

    // An even star: shape k of each flies towards k · 2π/7, slowing to a stop at 6.0 s.
    stage.runUntil(6.0 - kFrame);
    for (std::size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const float distance = (i < 7 ? 30.0f : 150.0f) * device;
        const float angle = static_cast<float>(i % 7) * 0.8975979f;
        const fw::Node& splashShape = shape(group, i);
        EXPECT_NEAR(splashShape.positionX(), distance * std::cos(angle), 0.2f * device);
        EXPECT_NEAR(splashShape.positionY(), distance * std::sin(angle), 0.2f * device);
        EXPECT_NEAR(splashShape.scale(), 0.2f, 0.001f);
        EXPECT_NEAR(splashShape.rotation(), -360.0f, 2.5f);
    }
    stage.runUntil(6.5 - 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 14u);
    stage.runUntil(6.5 + 2 * kFrame);
    EXPECT_EQ(group->childrenCount(), 0u);
}

TEST_F(ShapesGroupTest, SpawnSplashTwiceGivesTwoStarsOfSeven) { checkTwoSplashes(*harness, *scene, 1.0f); }
TEST_F(IPadShapesGroupTest, SplashDistancesGrowOnIPad) { checkTwoSplashes(*harness, *scene, 2.4f); }

// ---- Stop --------------------------------------------------------------------------------------

TEST_F(ShapesGroupTest, StopSequenceWithRemovalsPendingLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<GroupPtr()> make;
        double stopAt;  // while removals (and the splash) are still to come
    };
    const Case cases[] = {
        {"fighting pair", &KPShapesGroup::initAsFightingPairs, 13.0},
        {"big and small", &KPShapesGroup::initAsBigAndSmall, 9.0},
        {"tear drops", &KPShapesGroup::initTearDrops, 3.0},
        {"collide and break, before the splash", &KPShapesGroup::initAsCollideAndBreak, 3.5},
        {"collide and break, during the splash", &KPShapesGroup::initAsCollideAndBreak, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupPtr group = c.make();
        group->runAction(fw::DelayTime::create(100.0));
        ShapesStage stage(*harness, *scene);
        stage.show(group);
        stage.runUntil(c.stopAt);
        std::vector<std::weak_ptr<fw::Node>> shapes(group->children().begin(), group->children().end());
        ASSERT_FALSE(shapes.empty());

        group->stopSequence();
        EXPECT_EQ(group->parent(), nullptr);
        EXPECT_EQ(group->numberOfRunningActions(), 0u);
        for (const auto& child : group->children()) EXPECT_EQ(child->numberOfRunningActions(), 0u);
        EXPECT_FALSE(fw::Director::shared().actionManager().hasRunningActions());
        const std::size_t left = group->childrenCount();
        {
            // A pending block that still acted would remove a shape or draw for a splash.
            ScriptedDraws none({});
            stage.runUntil(c.stopAt + 20.0);
        }
        EXPECT_EQ(group->childrenCount(), left);
        const std::weak_ptr<KPShapesGroup> gone = group;
        group.reset();
        EXPECT_TRUE(gone.expired());
        for (const auto& weak : shapes) EXPECT_TRUE(weak.expired());
    }
}

TEST_F(ShapesGroupTest, StopSequenceOnAGroupOffItsParentStopsItsShapesToo) {
    const GroupPtr group = KPShapesGroup::initAsFightingPairs();
    ShapesStage stage(*harness, *scene);
    stage.show(group);
    stage.runUntil(1.0);
    group->removeFromParent(false);
    group->stopSequence();
    for (const auto& child : group->children()) EXPECT_EQ(child->numberOfRunningActions(), 0u);
    // Shown again, nothing of it moves on.
    const fw::Vec2 before = group->children().front()->position();
    stage.show(group);
    stage.runUntil(3.0);
    EXPECT_EQ(group->children().front()->position(), before);
}

TEST_F(ShapesGroupTest, PendingRemovalsDoNotKeepTheShapesOfADroppedGroupAlive) {
    const std::function<GroupPtr()> kinds[] = {&KPShapesGroup::initAsFightingPairs, &KPShapesGroup::initTearDrops,
                                               &KPShapesGroup::initAsCollideAndBreak};
    for (const auto& make : kinds) {
        GroupPtr group = make();
        ShapesStage stage(*harness, *scene);
        stage.show(group);
        stage.runUntil(1.0);
        std::vector<std::weak_ptr<fw::Node>> shapes(group->children().begin(), group->children().end());
        // Taken off without clean-up: the shapes' actions, removal calls included, are still queued.
        group->removeFromParent(false);
        group.reset();
        for (const auto& weak : shapes) EXPECT_TRUE(weak.expired());
        stage.runUntil(20.0);
    }
}

}  // namespace
}  // namespace zeltest
