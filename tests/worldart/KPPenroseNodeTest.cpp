// The penrose figure: its three beams, the conveyor's place and cycle per side id, the extra
// shapes' swings and jumps, and the device sizes.
#include <gtest/gtest.h>

#include <memory>

#include "WorldTestSupport.h"
#include "fw/ClippingNode.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "worldart/KPPenroseBeamNode.h"
#include "worldart/KPPenroseNode.h"
#include "worldart/KPPenroseSingleSideCompositeNode.h"

namespace zeltest {
namespace {

using zel::KPPenroseBeamNode;
using zel::KPPenroseNode;

// One template gives the phone, retina and iPad fixtures; each fixes its device class through the
// WorldFixture constructor.
template <plat::DeviceClass Device>
class PenroseTest : public WorldFixture {
protected:
    PenroseTest() : WorldFixture(Device) {}
    void SetUp() override {
        WorldFixture::SetUp();
        // The frame file is loaded after the base setup and dropped before the base teardown, so
        // the pictures exist for exactly the span of each test.
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile("world_beyond_two.plist");
    }
    void TearDown() override {
        fw::SpriteFrameCache::shared().removeSpriteFramesFromFile("world_beyond_two.plist");
        WorldFixture::TearDown();
    }
    std::shared_ptr<KPPenroseBeamNode> beamOnStage(int sideId) {
        auto beam = KPPenroseBeamNode::initPenroseBeamNodeWithStartingSideNid(sideId);
        scene->addChild(beam);
        return beam;
    }
    // The conveyor's position after a given number of steps: home plus that many step offsets.
    // Fractional counts serve the half-way check.
    static fw::Vec2 stepsOn(float steps) {
        return {KPPenroseBeamNode::kHome.x + KPPenroseBeamNode::kStep.x * steps,
                KPPenroseBeamNode::kHome.y + KPPenroseBeamNode::kStep.y * steps};
    }
    // The rotation of segment k's extra shape, which is the swing the timing tests follow.
    static float extraAngle(const KPPenroseBeamNode& beam, int k) { return beam.composite(k)->extraShape()->rotation(); }
};

using PhonePenroseTest = PenroseTest<plat::DeviceClass::Phone>;
using RetinaPenroseTest = PenroseTest<plat::DeviceClass::RetinaPhone>;
using IPadPenroseTest = PenroseTest<plat::DeviceClass::Pad>;

void expectAt(const fw::Node& node, fw::Vec2 at, float tolerance = 1e-3f) {
    EXPECT_NEAR(node.positionX(), at.x, tolerance);
    EXPECT_NEAR(node.positionY(), at.y, tolerance);
}

TEST_F(PhonePenroseTest, AFigureHasThreeBeamsTurnedAThirdApartAroundItsMiddle) {
    const auto figure = KPPenroseNode::initPenroseNode();
    ASSERT_EQ(figure->childrenCount(), 3u);
    const struct {
        int side;
        float rotation;
        fw::Vec2 at;
    } beams[] = {{1, 0.0f, {-12.862525f, 90.73548f}}, {2, 120.0f, {59.7821f, 11.76895f}}, {3, -120.0f, {-44.857407f, -11.8731f}}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(beams[i].side);
        const auto beam = figure->beam(beams[i].side);
        ASSERT_TRUE(beam);
        EXPECT_EQ(figure->children()[i], beam) << "added in side order";
        EXPECT_FLOAT_EQ(beam->rotation(), beams[i].rotation);
        expectAt(*beam, beams[i].at);
    }
    // A side one step on: the second beam's conveyor starts at H + S.
    expectAt(*figure->beam(2)->sidesContainerNode(), stepsOn(1));
}

TEST_F(PhonePenroseTest, FourSegmentsStandOneStepApartBehindEachOtherThroughTheBaseShape) {
    const auto beam = beamOnStage(1);
    // The fourth colour repeats the first. At the reset, segment 1 replaces segment 4 at home at
    // the same -30 angle, so the piece at home looks unchanged.
    const fw::Color3B colours[] = {{0x7F, 0x80, 0x70}, {0xB4, 0xB4, 0x9D}, {0xCF, 0xD3, 0xB4}, {0x7F, 0x80, 0x70}};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const auto& segment = *beam->composite(k);
        EXPECT_EQ(segment.parent(), beam->sidesContainerNode().get());
        // Segment k stands at -(k-1) step offsets from the conveyor's origin. The iPad test below
        // implies the step offset is (13.5395, -23.3296). After s steps, segment s + 1 therefore
        // sits exactly at the conveyor's home point.
        expectAt(segment, {-13.5395f * static_cast<float>(k - 1), 23.3296f * static_cast<float>(k - 1)});
        EXPECT_EQ(segment.baseShape()->color(), colours[k - 1]);
        EXPECT_EQ(segment.extraShape()->color(), colours[k - 1]);
        // The base shape is flipped top to bottom and drawn over the extra shape, since its z
        // order is 1 against 0. The extra shape hangs from its corner at a fixed offset.
        EXPECT_FLOAT_EQ(segment.baseShape()->scaleY(), -1.0f) << "mirrored top to bottom";
        EXPECT_EQ(segment.baseShape()->zOrder(), 1);
        EXPECT_EQ(segment.extraShape()->zOrder(), 0);
        EXPECT_EQ(segment.extraShape()->anchorPoint(), fw::Vec2(0.0f, 0.0f));
        expectAt(*segment.extraShape(), {-111.54465f, -11.6648f});
    }
    EXPECT_EQ(beam->sidesContainerNode()->parent(), beam->clipping().get());
    EXPECT_FLOAT_EQ(beam->clipping()->alphaThreshold(), 0.01f);
    expectAt(*beam->clipping()->stencil(), {0.0f, 0.0f});
}

// Side id -> steps already taken when the cycle is entered.
struct Phase {
    int side;
    int stepsTaken;
};
// Sides 0 and 7 take the same phase as side 3, so any id other than 1 or 2 is expected to behave
// like 3.
const Phase kPhases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 2}, {7, 2}};

TEST_F(PhonePenroseTest, TheSideIdPicksWhereTheConveyorStartsAndWhichStepComesFirst) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.side);
        const auto beam = beamOnStage(phase.side);
        const auto& container = *beam->sidesContainerNode();
        expectAt(container, stepsOn(static_cast<float>(phase.stepsTaken)));
        // The first step's swing: the segment arriving home swings, the one at home is jumped.
        const int arriving = phase.stepsTaken + 2;
        harness->step();
        EXPECT_NEAR(extraAngle(*beam, arriving), 30.0f, 0.1f);
        EXPECT_FLOAT_EQ(extraAngle(*beam, arriving - 1), -30.0f);
        harness->advance(1.0 - 1.0 / 60.0);  // the eased move is half way at 1 s of 2
        // The tolerance is wide because the move is eased and is sampled on frame boundaries.
        expectAt(container, stepsOn(static_cast<float>(phase.stepsTaken) + 0.5f), 0.2f);
        harness->advance(1.5);  // moved, waiting
        // At 2.5 s the 2-second move has ended and the 3-second step is still waiting. The
        // arriving segment has swung all the way from 30 to -30 by then.
        expectAt(container, stepsOn(static_cast<float>(phase.stepsTaken) + 1.0f), 1e-3f);
        EXPECT_FLOAT_EQ(extraAngle(*beam, arriving), -30.0f);
        beam->removeFromParent(true);
    }
}

TEST_F(PhonePenroseTest, BeforeItsFirstSwingASegmentsExtraShapeRestsAtZero) {
    const auto beam = beamOnStage(1);
    // Side 1 swings only segment 2 in its first step. Segments 3 and 4 stay at 0 until their own
    // steps start at 3 s and 6 s.
    EXPECT_FLOAT_EQ(extraAngle(*beam, 3), 0.0f);
    EXPECT_FLOAT_EQ(extraAngle(*beam, 4), 0.0f);
    harness->advance(2.9);
    EXPECT_FLOAT_EQ(extraAngle(*beam, 3), 0.0f) << "step 2 has not begun";
    harness->advance(0.2);
    EXPECT_GT(extraAngle(*beam, 3), 29.0f) << "swinging from 30";
    EXPECT_FLOAT_EQ(extraAngle(*beam, 4), 0.0f) << "until step 3";
}

TEST_F(PhonePenroseTest, AtTheResetTheFourthSegmentIsHomeAtMinusThirtyAndTheFirstTakesOver) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.side);
        const auto beam = beamOnStage(phase.side);
        // The reset comes after (3 - stepsTaken) steps of 3 s.
        const double reset = 3.0 * (3 - phase.stepsTaken);
        harness->advance(reset - 0.1);
        expectAt(*beam->sidesContainerNode(), stepsOn(3));
        EXPECT_FLOAT_EQ(extraAngle(*beam, 4), -30.0f);
        if (phase.stepsTaken > 0) {
            // With one or more steps taken at entry, segment 1 has never been at home, so it has
            // not been jumped yet.
            EXPECT_FLOAT_EQ(extraAngle(*beam, 1), 0.0f) << "not yet jumped";
        }
        harness->advance(0.1 + 1.0 / 60.0);
        expectAt(*beam->sidesContainerNode(), stepsOn(0), 0.01f);
        EXPECT_FLOAT_EQ(extraAngle(*beam, 1), -30.0f) << "step 1's call follows the reset at once";
        // Segment 2 has only just begun its next swing down from 30, one frame after the reset.
        EXPECT_LT(extraAngle(*beam, 2), 30.0f);
        EXPECT_GT(extraAngle(*beam, 2), 29.0f);
        beam->removeFromParent(true);
    }
}

TEST_F(PhonePenroseTest, ACycleLastsNineSecondsAndFiguresBeamsRunAStepApart) {
    const auto figure = KPPenroseNode::initPenroseNode();
    scene->addChild(figure);
    harness->advance(KPPenroseBeamNode::kCycleSeconds - 0.5);
    // Each beam half a second before the end of its wait, one step further on than the beam before.
    expectAt(*figure->beam(1)->sidesContainerNode(), stepsOn(3));
    // At 9 s beam 1 resets to home. Beams 2 and 3 entered their cycles one and two steps later, so
    // they now stand at one and two steps.
    harness->advance(0.5 + 1.0 / 60.0);  // a frame after 9 s
    expectAt(*figure->beam(1)->sidesContainerNode(), stepsOn(0), 0.05f);
    expectAt(*figure->beam(2)->sidesContainerNode(), stepsOn(1), 0.05f);
    expectAt(*figure->beam(3)->sidesContainerNode(), stepsOn(2), 0.05f);
}

// The beam is removed and its last strong pointer leaves the block. Ten seconds, longer than a
// cycle, must pass with nothing keeping the conveyor alive.
TEST_F(PhonePenroseTest, TheCycleHoldsItsNodesWeaklyAndOutlivesNone) {
    std::weak_ptr<fw::Node> container;
    {
        const auto beam = beamOnStage(1);
        container = beam->sidesContainerNode();
        beam->removeFromParent(true);
    }
    harness->advance(10.0);
    EXPECT_TRUE(container.expired());
}

TEST_F(IPadPenroseTest, OnIPadEveryLengthGrowsByTwoPointFourAndTheTimingsStay) {
    const auto figure = KPPenroseNode::initPenroseNode();
    scene->addChild(figure);
    expectAt(*figure->beam(1), {-12.862525f * 2.4f, 90.73548f * 2.4f});
    const auto& beam = *figure->beam(1);
    // Each length is the phone's times 2.4.
    expectAt(*beam.sidesContainerNode(), {13.5395f * 2.4f, 0.0f});
    expectAt(*beam.composite(2), {-13.5395f * 2.4f, 23.3296f * 2.4f});
    expectAt(*beam.composite(1)->extraShape(), {-111.54465f * 2.4f, -11.6648f * 2.4f});
    // After 2.5 s on iPad, the 2-second move is done and the conveyor is one step on, so the
    // timing matches the phone's.
    harness->advance(2.5);
    expectAt(*beam.sidesContainerNode(), {13.5395f * 2.4f * 2.0f, -23.3296f * 2.4f});
}

TEST_F(RetinaPenroseTest, OnARetinaPhoneOnlyTheThreePicturesShrink) {
    // The figure is not added to the scene; building it alone is expected to place every node.
    const auto figure = KPPenroseNode::initPenroseNode();
    const auto& beam = *figure->beam(2);
    expectAt(beam, {59.7821f, 11.76895f});
    expectAt(*beam.sidesContainerNode(), {13.5395f * 2.0f, -23.3296f});
    const auto& segment = *beam.composite(1);
    EXPECT_FLOAT_EQ(segment.baseShape()->scaleX(), 0.8333333f);
    // The retina scale keeps the base shape's top-to-bottom flip as a negative sign.
    EXPECT_FLOAT_EQ(segment.baseShape()->scaleY(), -0.8333333f);
    EXPECT_FLOAT_EQ(segment.extraShape()->scaleX(), 0.8333333f);
    EXPECT_FLOAT_EQ(beam.clipping()->stencil()->scaleX(), 0.8333333f);
    // The extra shape's offset stays at the phone value; only the pictures are scaled.
    expectAt(*segment.extraShape(), {-111.54465f, -11.6648f});
}

}  // namespace
}  // namespace zeltest
