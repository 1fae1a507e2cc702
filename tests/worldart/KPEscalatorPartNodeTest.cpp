// The escalator's stairs: where they start, how far they glide in half a second, which way, and
// that the low-end code runs nothing; on a phone, a retina phone and an iPad.
#include <gtest/gtest.h>

#include <memory>

#include "WorldTestSupport.h"
#include "fw/ClippingNode.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "worldart/KPEscalatorPartNode.h"

namespace zeltest {
namespace {

using zel::KPEscalatorPartNode;

template <plat::DeviceClass Device>
class EscalatorTest : public WorldFixture {
protected:
    EscalatorTest() : WorldFixture(Device) {}
    void SetUp() override {
        WorldFixture::SetUp();
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile("world_beyond_two.plist");
    }
    void TearDown() override {
        fw::SpriteFrameCache::shared().removeSpriteFramesFromFile("world_beyond_two.plist");
        WorldFixture::TearDown();
    }

public:
    // Places a fresh part at (100, 200) on the fixture's scene. The motion tables read the stairs'
    // position in their own parent's frame, so this placement leaves their start values unchanged;
    // only the world-space checks below see it.
    std::shared_ptr<KPEscalatorPartNode> onStage(int direction) {
        auto part = KPEscalatorPartNode::initWithDirection(direction);
        part->setPosition(100.0f, 200.0f);
        scene->addChild(part);
        return part;
    }
};

using PhoneEscalatorTest = EscalatorTest<plat::DeviceClass::Phone>;
using RetinaEscalatorTest = EscalatorTest<plat::DeviceClass::RetinaPhone>;
using IPadEscalatorTest = EscalatorTest<plat::DeviceClass::Pad>;

// One row of a motion table: the direction code given to the part, the stairs' Y right after
// placing, and the signed distance they cover in one half-second step.
struct Motion {
    int direction;
    float start;   // the part's own frame
    float travel;  // per half second
};

// At the start, a quarter second in (half the travel), and a quarter second into the next step
// (back at the start, then half the travel again).
void expectMotion(KPEscalatorPartNode& part, fw::TestHarness& harness, const Motion& m) {
    const auto& stairs = *part.stairs();
    EXPECT_FLOAT_EQ(stairs.positionX(), 0.0f);
    EXPECT_NEAR(stairs.positionY(), m.start, 1e-4f);
    EXPECT_EQ(stairs.numberOfRunningActions(), 1u);
    // A quarter second in, they are half a travel past the start. For the phone's down row that is
    // 12.5 - 11 = 1.5.
    harness.advance(0.25);
    EXPECT_NEAR(stairs.positionY(), m.start + m.travel / 2.0f, 0.01f);
    // At 0.75 s, the same half-travel position is expected again. This holds only if the stairs
    // jumped back to the start at 0.5 s instead of gliding on to 12.5 - 33.
    harness.advance(0.5);
    EXPECT_NEAR(stairs.positionY(), m.start + m.travel / 2.0f, 0.01f) << "jumped back after the step";
    EXPECT_FLOAT_EQ(stairs.positionX(), 0.0f);
}

template <class Test>
void runMotionTable(Test& test, fw::TestHarness& harness, std::initializer_list<Motion> table) {
    // Each row gets its own part, removed at the end of the row, so no part or running action from
    // one row carries into the next. The trace labels failures with the direction code.
    for (const Motion& m : table) {
        SCOPED_TRACE(m.direction);
        const auto part = test.onStage(m.direction);
        expectMotion(*part, harness, m);
        part->removeFromParent(true);
    }
}

TEST_F(PhoneEscalatorTest, CodesZeroAndOneGlideTwentyTwoPointsEveryHalfSecondAndOthersMoveAsZero) {
    // Codes 5 and -1 are expected to behave exactly like the down code. Up mirrors down: it starts
    // at -12.5 and rises by 22.
    runMotionTable(*this, *harness,
                   {{KPEscalatorPartNode::kDirectionDown, 12.5f, -22.0f},
                    {KPEscalatorPartNode::kDirectionUp, -12.5f, 22.0f},
                    {5, 12.5f, -22.0f},
                    {-1, 12.5f, -22.0f}});
}

TEST_F(IPadEscalatorTest, OnIPadTheStartAndTravelGrowByTwoPointFourInTheSameTime) {
    // Both values are the phone's times 2.4: 12.5 * 2.4 = 30 and 22 * 2.4 = 52.8. The half-second
    // step is unchanged.
    runMotionTable(*this, *harness,
                   {{KPEscalatorPartNode::kDirectionDown, 30.0f, -52.8f}, {KPEscalatorPartNode::kDirectionUp, -30.0f, 52.8f}});
}

TEST_F(RetinaEscalatorTest, OnARetinaPhoneThePartShrinksAndTheStairsTravelFartherInside) {
    // Inside the part, the retina start and travel are 1.2 times the phone's (15 and 26.4). The
    // part's 0.8333333 scale brings that back to 26.4 * 0.8333333 = 22 points on screen.
    runMotionTable(*this, *harness,
                   {{KPEscalatorPartNode::kDirectionDown, 15.0f, -26.4f}, {KPEscalatorPartNode::kDirectionUp, -15.0f, 26.4f}});
    const auto part = onStage(KPEscalatorPartNode::kDirectionUp);
    EXPECT_FLOAT_EQ(part->scaleX(), 0.8333333f);
    EXPECT_FLOAT_EQ(part->scaleY(), 0.8333333f);
    // On screen: 22 points per step.
    const float before = part->convertToWorldSpace(part->stairs()->position()).y;
    harness->advance(0.25);
    // Taking the world-space difference drops the part's own position, leaving half of the
    // on-screen 22 points.
    EXPECT_NEAR(part->convertToWorldSpace(part->stairs()->position()).y - before, 11.0f, 0.01f);
}

TEST_F(PhoneEscalatorTest, CodeTwoStandsStillAtTheMiddleAndRunsNothing) {
    // The still code leaves the stairs at the clipping node's origin with no action at all. A full
    // second later they have not moved.
    const auto part = onStage(KPEscalatorPartNode::kDirectionStill);
    EXPECT_EQ(part->stairs()->position(), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(part->stairs()->numberOfRunningActions(), 0u);
    harness->advance(1.0);
    EXPECT_EQ(part->stairs()->position(), fw::Vec2(0.0f, 0.0f));
}

TEST_F(PhoneEscalatorTest, TheStairsShowThroughTheMaskAboveAHundredthOfItsAlpha) {
    const auto part = onStage(KPEscalatorPartNode::kDirectionUp);
    const auto& clipping = *part->clipping();
    EXPECT_FLOAT_EQ(clipping.alphaThreshold(), 0.01f);
    ASSERT_TRUE(clipping.stencil());
    EXPECT_EQ(clipping.stencil()->position(), fw::Vec2(0.0f, 0.0f));
    EXPECT_EQ(clipping.stencil()->anchorPoint(), fw::Vec2(0.5f, 0.5f));
    // The stairs hang under the clipping node, so only the parts of them that pass the 0.01 alpha
    // test of the centred stencil are drawn.
    EXPECT_EQ(part->stairs()->parent(), &clipping);
    EXPECT_GT(part->stairs()->contentSize().height, clipping.stencil()->contentSize().height)
        << "the stairs cover the mask wherever they glide";
}

// Down starts at 12.5 and moves by -22. Negating the Y scale turns that into -12.5 and +22, which
// is the up row. With the same 35-degree rotation, both parts should then trace the same on-screen
// path.
TEST_F(PhoneEscalatorTest, AFlippedDownwardPartRunsOnScreenAsAnUnflippedUpwardOne) {
    const auto flipped = onStage(KPEscalatorPartNode::kDirectionDown);
    flipped->setScaleY(-flipped->scaleY());
    flipped->setRotation(35.0f);
    const auto upward = onStage(KPEscalatorPartNode::kDirectionUp);
    upward->setRotation(35.0f);
    // Subtracting each part's position compares only the stairs' offsets. Four samples 0.1 s apart
    // cover most of one half-second step.
    const auto onScreen = [](const KPEscalatorPartNode& part) {
        return part.convertToWorldSpace(part.stairs()->position()) - part.position();
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(onScreen(*flipped).x, onScreen(*upward).x, 1e-3f);
        EXPECT_NEAR(onScreen(*flipped).y, onScreen(*upward).y, 1e-3f);
        harness->advance(0.1);
    }
}

}  // namespace
}  // namespace zeltest
