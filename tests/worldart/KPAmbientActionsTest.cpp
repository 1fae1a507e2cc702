/*
 * Runs the ambient actions on a bare 20 by 20 node in a world scene and steps the virtual clock in
 * 1/60 s frames. At chosen frame counts it checks the node's position, rotation, scale or
 * visibility. The AmbientTest template adds the node and frame helpers to any world fixture, so
 * the same checks run for phone, retina phone and iPad device classes. plat::srandom seeds the
 * random draws where an action uses them. The blown-away toggle is set before use because it is
 * global state that every node shares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/Random.h"
#include "worldart/KPAmbientActions.h"

namespace zeltest {
namespace {

template <class Fixture>
class AmbientTest : public Fixture {
protected:
    // Adding the node to the scene lets the director run its actions as frames are stepped; this->
    // is needed because scene belongs to a dependent base class.
    std::shared_ptr<fw::Node> nodeAt(fw::Vec2 at) {
        auto node = fw::Node::create();
        node->setContentSize({20.0f, 20.0f});
        node->setPosition(at);
        this->scene->addChild(node);
        return node;
    }
    // Frames of 1/60 s on the virtual clock.
    void frames(int count) { this->harness->step(count); }
};

class PhoneAmbientTest : public AmbientTest<WorldFixture> {};
class RetinaFixture : public WorldFixture {
protected:
    RetinaFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};
class RetinaAmbientTest : public AmbientTest<RetinaFixture> {};
class IPadAmbientTest : public AmbientTest<IPadWorldFixture> {};

TEST_F(PhoneAmbientTest, GetRandStaysWithinItsBoundsAndZeroGivesZero) {
    plat::srandom(7);
    EXPECT_FLOAT_EQ(zel::getRand(0.0f), 0.0f);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float value = zel::getRand(15.0f);
        ASSERT_GE(value, -15.0f);
        ASSERT_LE(value, 15.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Over 2000 seeded draws, both ends of the range must be nearly reached, so a one-sided or
    // narrowed range fails.
    EXPECT_LT(lowest, -14.0f);
    EXPECT_GT(highest, 14.0f);
}

TEST_F(PhoneAmbientTest, RandomRotationTurnsWithinHalfTheSpreadAndEndsEveryLoopWhereItBegan) {
    plat::srandom(3);
    const auto node = nodeAt({0, 0});
    node->setRotation(30.0f);
    zel::runActionRandomRotation(*node, 10.0f);
    std::vector<float> seen;
    // 375 frames at 60 per second make 6.25 s, one whole loop, recorded frame by frame for the
    // bound check below.
    for (int i = 0; i < 375; ++i) {
        frames(1);
        seen.push_back(node->rotation());
    }
    EXPECT_NEAR(node->rotation(), 30.0f, 0.05f) << "6.25 s: one whole loop";
    frames(375);
    EXPECT_NEAR(node->rotation(), 30.0f, 0.05f);
    // Elastic turns overshoot a little, never by a whole spread.
    for (float r : seen) EXPECT_LT(std::abs(r - 30.0f), 4 * 5.0f * 1.5f);
}

TEST_F(PhoneAmbientTest, BlownAwayAndJumpBackAlternateAcrossAllNodes) {
    // The toggle is global, so the three calls alternate blow-away, jump-back, blow-away: the
    // first and third nodes end 30 right at 130, and the second ends 30 left at 70.
    zel::setBlownAwayComesNext(true);
    const auto first = nodeAt({100, 100});
    const auto second = nodeAt({100, 100});
    const auto third = nodeAt({100, 100});
    zel::runActionBlownAwayAndJumpBack(*first, 30.0f, false);
    zel::runActionBlownAwayAndJumpBack(*second, 30.0f, false);
    zel::runActionBlownAwayAndJumpBack(*third, 30.0f, false);
    EXPECT_FALSE(zel::blownAwayComesNext()) << "a fourth call would jump back";
    frames(120);
    EXPECT_NEAR(first->positionX(), 130.0f, 1e-3f);
    EXPECT_NEAR(second->positionX(), 70.0f, 1e-3f);
    EXPECT_NEAR(second->positionY(), 100.0f, 1e-3f) << "the hops add up to nothing";
    EXPECT_NEAR(third->positionX(), 130.0f, 1e-3f);
}

TEST_F(PhoneAmbientTest, UpAndDownSwingsAroundThePositionAtTheCall) {
    // Starting at y 100 with distance 10, the node rises to 110, and after whole swings it sits at
    // the low end, 90.
    const auto node = nodeAt({50, 100});
    zel::runActionUpAndDown(*node, 10.0f, true);
    frames(47);  // 0.7833 s: the rise is over
    EXPECT_NEAR(node->positionY(), 110.0f, 0.05f);
    frames(375 - 47);  // four whole swings
    EXPECT_NEAR(node->positionY(), 90.0f, 0.05f);
    frames(375);
    EXPECT_NEAR(node->positionY(), 90.0f, 0.05f) << "MoveTo targets do not drift";
}

TEST_F(PhoneAmbientTest, CuriousLadderVisitsItsFourRungsAndGlidesBack) {
    struct Case {
        bool direction;
        float sign;
    };
    for (const Case c : {Case{true, 1.0f}, Case{false, -1.0f}}) {
        SCOPED_TRACE(c.direction);
        const auto node = nodeAt({200, 0});
        zel::runActionAsCuriousLadder(*node, c.direction);
        // For direction true, the rungs are at 60, 130, 200, 270 and back to 60 after 6, 8, 10, 12
        // and 18 s; false mirrors them about 200, giving 340, 270, 200, 130 and 340.
        const float expected[] = {200 - 140 * c.sign, 200 - 70 * c.sign, 200, 200 + 70 * c.sign, 200 - 140 * c.sign};
        const int at[] = {360, 120, 120, 120, 360};
        for (int i = 0; i < 5; ++i) {
            frames(at[i]);
            EXPECT_NEAR(node->positionX(), expected[i], 0.05f) << "rung " << i;
        }
        // Taken off the scene, so the second case reads only its own fresh node.
        node->removeFromParent();
    }
}

TEST_F(PhoneAmbientTest, BlinkingLightRepeatsEverySixSecondsAtPauseOne) {
    const auto node = nodeAt({0, 0});
    zel::runActionAsBlinkingLight(*node, 1.0f);
    std::vector<bool> first, second;
    // Two consecutive 6 s windows of 360 frames each must match frame for frame, contain at least
    // one hidden frame, and end visible.
    for (int i = 0; i < 360; ++i) {
        frames(1);
        first.push_back(node->isVisible());
    }
    for (int i = 0; i < 360; ++i) {
        frames(1);
        second.push_back(node->isVisible());
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
    EXPECT_TRUE(first.back()) << "the pauses show the light";
}

TEST_F(RetinaAmbientTest, ARetinaBeatEndsAtTheRetinaRestingScale) {
    const auto node = nodeAt({0, 0});
    zel::runActionBoomBoomWithRepeat(*node, false);
    frames(60);
    EXPECT_FLOAT_EQ(node->scale(), 0.8333333f);
}

TEST_F(IPadAmbientTest, AnIPadBeatEndsAtOneAndWavesGoTwoPointFourTimesFarther) {
    const auto beat = nodeAt({0, 0});
    zel::runActionBoomBoomWithRepeat(*beat, false);
    const auto wave = nodeAt({100, 0});
    wave->setScaleX(0.5f);
    zel::runActionWavy(*wave, true);
    frames(30);  // 0.5 s of the 0.78125 s roll
    // With scaleX at 0.5, the node has rolled 95.4 × 0.5 / 0.78125 ≈ 61.06 to the left, to x ≈
    // 38.94, and its scaleX already reads 1.
    EXPECT_NEAR(wave->positionX(), 100.0f - 95.4f * 0.5f / 0.78125f, 0.05f);
    EXPECT_FLOAT_EQ(wave->scaleX(), 1.0f);
    frames(30);
    EXPECT_FLOAT_EQ(beat->scale(), 1.0f);
}

}  // namespace
}  // namespace zeltest
