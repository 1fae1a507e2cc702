/*
 * Tests the top "more" band: its 31-sprite table, which sprites wander, and how far they go and
 * how they come back. It also covers the larger iPad range, stillness on low-end devices and an
 * off/on cycle. The random source is scripted to alternate between its two ends, so every walk
 * duration and wander reaches its bound. MoreWorldTest follows the walkers frame by frame through
 * the WorldStage harness, treating each second as 60 steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WorldStage.h"
#include "worldart/KPWorldMoreNode.h"
#include "worldart/KPWorldRandom.h"

namespace zeltest {
namespace {

using zel::KPWorldMoreNode;

// The walkers: rock 1 up to kRockCount, plus five big and land pieces. The background rock and the
// sign are left out.
std::vector<std::string> walkerUids() {
    std::vector<std::string> uids;
    for (int n = 1; n <= KPWorldMoreNode::kRockCount; ++n) uids.push_back("more_rock" + std::to_string(n) + "_1");
    for (const char* piece : {"more_bigPiece2_1", "more_bigPiece1_1", "more_landPiece3_1", "more_landPiece2_1",
                              "more_landPiece1_1"}) {
        uids.emplace_back(piece);
    }
    return uids;
}

// Draws alternate between the two ends, so every duration is 1 or 4 s and every wander reaches
// the edge of its range.
std::function<int()> alternatingEnds() {
    // flip starts false, so the first draw is the top end and the second is 0. The state lives in
    // each returned lambda through the mutable capture.
    return [flip = false]() mutable {
        flip = !flip;
        return flip ? 0x7FFFFFFF : 0;
    };
}

template <class Fixture>
class MoreWorldTest : public WorldStage<Fixture> {
protected:
    // Follows every walker frame by frame for `seconds`, checking it stays within `reach` points
    // and 15 degrees of its place, and returns the longest distance seen.
    void expectWalkersStayNear(const KPWorldMoreNode& world, double seconds, float reach) {
        struct Rest {
            std::shared_ptr<fw::Node> node;
            fw::Vec2 place;
        };
        std::vector<Rest> rests;
        for (const auto& uid : walkerUids()) {
            const auto node = world.getSpriteByName(uid);
            ASSERT_NE(node, nullptr) << uid;
            rests.push_back({node, node->position()});
        }
        // 20 seconds gives 1200 steps.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int f = 0; f < frames; ++f) {
            this->harness->step();
            for (const Rest& rest : rests) {
                const fw::Vec2 at = rest.node->position();
                // Each axis is checked on its own against the reach, with a small float tolerance.
                ASSERT_LE(std::fabs(at.x - rest.place.x), reach + 1e-3f) << rest.node->name();
                ASSERT_LE(std::fabs(at.y - rest.place.y), reach + 1e-3f) << rest.node->name();
                ASSERT_LE(std::fabs(rest.node->rotation()), 15.0f + 1e-3f) << rest.node->name();
            }
        }
        // The check length covers whole loops, so every walker must end exactly at its rest place
        // with no rotation.
        for (const Rest& rest : rests) {
            EXPECT_NEAR(rest.node->positionX(), rest.place.x, 1e-3f) << rest.node->name();
            EXPECT_NEAR(rest.node->positionY(), rest.place.y, 1e-3f) << rest.node->name();
            EXPECT_NEAR(rest.node->rotation(), 0.0f, 1e-3f) << rest.node->name();
        }
    }
};

class KPWorldMoreNodeTest : public MoreWorldTest<RetinaFixture> {};
class KPWorldMoreIPadTest : public MoreWorldTest<IPadWorldFixture> {};

TEST_F(KPWorldMoreNodeTest, TheTableBuildsFromTheTopSheet) {
    const auto world = onStage<KPWorldMoreNode>();
    expectTableBuildsFromItsSheet(*world, 31);
    for (const auto& item : world->getSpriteItems()) {
        // The image name is the uid without its last two characters: "more_rock1_1" gives
        // "more_rock1.png".
        EXPECT_EQ(item.png, item.uid.substr(0, item.uid.size() - 2) + ".png");
    }
}

TEST_F(KPWorldMoreNodeTest, TwentyNineWalkersWanderWhileTheBackgroundAndTheSignStayStill) {
    const auto world = onStage<KPWorldMoreNode>();
    // Each walker runs a single repeating action. The background rock and the sign run none.
    for (const auto& uid : walkerUids()) EXPECT_EQ(world->getSpriteByName(uid)->numberOfRunningActions(), 1u) << uid;
    EXPECT_EQ(world->getSpriteByName("more_backgroundRock_1")->numberOfRunningActions(), 0u);
    EXPECT_EQ(world->getSpriteByName("more_type_1")->numberOfRunningActions(), 0u);
}

TEST_F(KPWorldMoreNodeTest, WalkersStayWithinFivePointsAndComeBackExactlyEachLoop) {
    zel::KPWorldRandom::Scope ends(alternatingEnds());
    const auto world = onStage<KPWorldMoreNode>();
    // Durations alternate 4, 1, 4, 1 s within each walker: a 10-second loop, run twice.
    expectWalkersStayNear(*world, 20.0, 5.0f);
}

TEST_F(KPWorldMoreIPadTest, OnIPadWalkersReachTwelvePoints) {
    zel::KPWorldRandom::Scope ends(alternatingEnds());
    const auto world = onStage<KPWorldMoreNode>();
    // 10 seconds is one full loop. On iPad the wander grows to 12 points.
    expectWalkersStayNear(*world, 10.0, 12.0f);
}

TEST_F(KPWorldMoreNodeTest, ALowEndDeviceShowsEverySpriteStill) {
    setLowEnd(true);
    const auto world = onStage<KPWorldMoreNode>();
    for (const auto& item : world->getSpriteItems()) {
        const auto node = world->getSpriteByName(item.uid);
        ASSERT_NE(node, nullptr) << item.uid;
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << item.uid;
    }
}

TEST_F(KPWorldMoreNodeTest, OnOffOnLeavesOneWalkOnEachSprite) {
    const auto world = onStage<KPWorldMoreNode>();
    world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
    world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
    // After the cycle, the world holds just its container, and the container holds all 31 sprites
    // again.
    EXPECT_EQ(world->childrenCount(), 1u) << "only the container";
    EXPECT_EQ(world->containerNode()->childrenCount(), 31u);
    for (const auto& uid : walkerUids()) EXPECT_EQ(world->getSpriteByName(uid)->numberOfRunningActions(), 1u) << uid;
}

}  // namespace
}  // namespace zeltest
