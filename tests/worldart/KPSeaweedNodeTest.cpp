// The swaying plant: a sine wave running up a stack of leaves from a foot that never moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WorldTestSupport.h"
#include "fw/SpriteFrame.h"
#include "fw/SpriteFrameCache.h"
#include "worldart/KPSeaweedNode.h"
#include "worldart/KPWorldRandom.h"

namespace zeltest {
namespace {

using zel::KPSeaweedNode;
using zel::KPWorldRandom;

constexpr int kTop = 2147483647;  // the largest draw: r rounds up to exactly 1
constexpr float kRetinaRate = 0.8333333f;

class RetinaWorldFixture : public WorldFixture {
protected:
    RetinaWorldFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};

using SeaweedTest = WorldFixture;
using IPadSeaweedTest = IPadWorldFixture;
using RetinaSeaweedTest = RetinaWorldFixture;

TEST_F(SeaweedTest, TheFootNeverMovesAndTheTipComesInLineAfterTheFirstStep) {
    // Eleven leaves, ten points apart. Before the first update the tip sits at 110, one spacing
    // above where each update puts it.
    auto plant = KPSeaweedNode::createWithTriangles({255, 219, 102});
    scene->addChild(plant);
    ASSERT_EQ(plant->leaves().size(), 11u);
    EXPECT_FLOAT_EQ(plant->leaves().back()->positionY(), 110.0f);
    for (int frame = 0; frame < 240; ++frame) {
        harness->step();
        SCOPED_TRACE(frame);
        ASSERT_FLOAT_EQ(plant->leaves().front()->positionX(), 0.0f);
        ASSERT_FLOAT_EQ(plant->leaves().front()->positionY(), 0.0f);
        ASSERT_FLOAT_EQ(plant->leaves().back()->positionY(), 100.0f);
    }
    // The starting phase is at most 0.05, as the range test shows, so passing that value proves
    // updates ran.
    EXPECT_GT(plant->phase(), 0.05f) << "the scheduler steps the plant while it is on the scene";
    EXPECT_EQ(plant->leaves()[3]->color(), (fw::Color3B{255, 219, 102}));
    EXPECT_FLOAT_EQ(plant->leaves().back()->contentSize().width, 0.0f) << "the tip is an empty sprite";
}

TEST_F(SeaweedTest, EveryLeafFollowsTheFootsWaveWithItsPhaseLeadAndPointsAtTheNext) {
    auto plant = KPSeaweedNode::createWithTriangles({52, 172, 126});
    plant->update(1.0 / 60.0);
    const float r = plant->radius();
    const float inc = plant->phase();
    const auto& leaves = plant->leaves();
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        SCOPED_TRACE(i);
        // The foot's own term r·sin(phase) is subtracted from each leaf, which pins leaf 0 at X =
        // 0 while the rest follow the wave shifted by i leads.
        const float expectedX = r * std::sin(static_cast<float>(i) * plant->phaseLeadPerLeaf() + inc) - r * std::sin(inc);
        EXPECT_NEAR(leaves[i]->positionX(), expectedX, 1e-4f);
        EXPECT_FLOAT_EQ(leaves[i]->positionY(), 10.0f * static_cast<float>(i));
        if (i + 1 < leaves.size()) {
            const float dx = leaves[i + 1]->positionX() - leaves[i]->positionX();
            // This is the lean toward the next leaf in degrees, measured against the ten-point
            // rise between leaves. The factor is 180/pi.
            const float lean = std::atan2(dx, 10.0f) * 57.29578f;
            EXPECT_NEAR(leaves[i]->rotation(), lean, 1e-3f) << "leans toward the leaf above";
        }
    }
    EXPECT_FLOAT_EQ(leaves.back()->rotation(), 0.0f) << "the tip is never turned";
}

TEST_F(SeaweedTest, RandomPhaseAmplitudeAndStepSpanTheirRanges) {
    struct Case {
        const char* name;
        int draw;
        float phase, radius, step;
    };
    // Draws of 0 and kTop give the two ends of the ranges. Between them the phase runs over 0 to
    // 0.05, the radius over 5 to 15 and the step over 0.005 to 0.015.
    const Case cases[] = {
        {"lowest draws", 0, 0.0f, 5.0f, 0.005f},
        {"highest draws", kTop, 0.05f, 15.0f, 0.015f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KPWorldRandom::Scope draws([&c] { return c.draw; });
        const auto triangles = KPSeaweedNode::createWithTriangles({255, 255, 255});
        const auto pictures = KPSeaweedNode::createAsRealistic(0);
        // Both constructors are expected to draw these three values the same way.
        for (const auto* plant : {triangles.get(), pictures.get()}) {
            EXPECT_FLOAT_EQ(plant->phase(), c.phase);
            EXPECT_FLOAT_EQ(plant->radius(), c.radius);
            EXPECT_FLOAT_EQ(plant->phaseStep(), c.step);
        }
        // The phase lead between leaves is pi/4 for triangles and 2pi/5 for pictures.
        EXPECT_FLOAT_EQ(triangles->phaseLeadPerLeaf(), 0.7853982f);
        EXPECT_FLOAT_EQ(pictures->phaseLeadPerLeaf(), 1.2566371f);
    }
}

TEST_F(SeaweedTest, RealisticTypesPickTheirPicturesAndOthersTakeTheE) {
    struct Case {
        int type;
        char letter;
    };
    // Types 0 to 4 pick letters a to e, and any other type, here 7 or -1, falls back to e.
    const Case cases[] = {{0, 'a'}, {1, 'b'}, {2, 'c'}, {3, 'd'}, {4, 'e'}, {7, 'e'}, {-1, 'e'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto plant = KPSeaweedNode::createAsRealistic(c.type);
        // A plant built from pictures has three pictured leaves plus an empty tip. Before any
        // update that tip sits at 40.
        ASSERT_EQ(plant->leaves().size(), 4u);
        for (int leaf = 1; leaf <= 3; ++leaf) {
            const std::string expected = std::string("sw_red_seaweed_") + c.letter + std::to_string(leaf) + ".png";
            EXPECT_EQ(KPSeaweedNode::realisticLeafName(c.type, leaf), expected);
            const auto frame = plant->leaves()[leaf - 1]->displayFrame();
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame, fw::SpriteFrameCache::shared().spriteFrameByName(expected));
            // Leaves 1, 2 and 3 get z orders 9, 8 and 7, so each lower leaf is drawn over the one
            // above it.
            EXPECT_EQ(plant->leaves()[leaf - 1]->zOrder(), 10 - leaf) << "each leaf over the one above it";
        }
        EXPECT_FLOAT_EQ(plant->leaves().back()->positionY(), 40.0f);
    }
}

TEST_F(SeaweedTest, PicturesStackWithAFivePointOverlap) {
    auto plant = KPSeaweedNode::createAsRealistic(2);
    plant->update(1.0 / 60.0);
    const auto& leaves = plant->leaves();
    EXPECT_FLOAT_EQ(leaves[0]->positionY(), 0.0f);
    for (std::size_t i = 1; i < leaves.size(); ++i) {
        SCOPED_TRACE(i);
        // Each leaf starts five points below the top edge of the one under it.
        EXPECT_FLOAT_EQ(leaves[i]->positionY(), leaves[i - 1]->positionY() + leaves[i - 1]->contentSize().height - 5.0f);
    }
}

TEST_F(SeaweedTest, TheSwayKeepsItsSpeedInTimeAtAnyFrameRate) {
    // A draw of 1 << 30 gives a phase of about 0.025 and a step of 0.01 per sixtieth of a second.
    KPWorldRandom::Scope draws([] { return 1 << 30; });
    const auto at60 = KPSeaweedNode::createWithTriangles({255, 255, 255});
    const auto at30 = KPSeaweedNode::createWithTriangles({255, 255, 255});
    const auto at120 = KPSeaweedNode::createWithTriangles({255, 255, 255});
    // Each of the three runs covers 1/15 s, so each should add 4 * 0.01 to the starting 0.025.
    for (int i = 0; i < 4; ++i) at60->update(1.0 / 60.0);
    for (int i = 0; i < 2; ++i) at30->update(1.0 / 30.0);
    for (int i = 0; i < 8; ++i) at120->update(1.0 / 120.0);
    EXPECT_NEAR(at30->phase(), at60->phase(), 1e-6f);
    EXPECT_NEAR(at120->phase(), at60->phase(), 1e-6f);
    EXPECT_NEAR(at60->phase(), 0.025f + 4 * 0.01f, 1e-6f);
}

TEST_F(SeaweedTest, ThePhaseStartsAgainAtZeroOncePastATurn) {
    // Starting from 0.05, the phase passes 2 pi after about 416 frames, well inside the 600-frame
    // cap.
    KPWorldRandom::Scope draws([] { return kTop; });  // the largest step: 0.015 a frame
    auto plant = KPSeaweedNode::createWithTriangles({255, 255, 255});
    float previous = plant->phase();
    bool wrapped = false;
    for (int frame = 0; frame < 600 && !wrapped; ++frame) {
        plant->update(1.0 / 60.0);
        // The loop ends at the first frame whose phase is lower than the one before. At that frame
        // the phase must be exactly 0, and the previous value plus one step must exceed 2 pi.
        wrapped = plant->phase() < previous;
        if (wrapped) {
            EXPECT_FLOAT_EQ(plant->phase(), 0.0f);
            EXPECT_GT(previous + 0.015f, 6.2831853f);
        }
        previous = plant->phase();
    }
    EXPECT_TRUE(wrapped);
}

// Where the plant can be drawn, found before it sways, holds what it draws over whole cycles:
// a plant held still while that place is out of view hides nothing.
TEST_F(SeaweedTest, TheReachHoldsEveryPoseOfTheSway) {
    KPWorldRandom::Scope largest([] { return kTop; });  // the widest swing and the quickest step
    for (const bool triangles : {true, false}) {
        SCOPED_TRACE(triangles ? "triangles" : "pictures");
        auto plant = triangles ? KPSeaweedNode::createWithTriangles({255, 219, 102}) : KPSeaweedNode::createAsRealistic(2);
        plant->setPosition(100, 50);
        scene->addChild(plant);
        // The reach is read once, before any frame runs. Every later drawn extent must stay within
        // it, allowing 0.01 for float rounding.
        const fw::DrawExtent reach = plant->reachExtent();
        ASSERT_FALSE(reach.isNothing());
        // At the largest step, a turn takes about 419 frames, so 900 frames cover more than two
        // full cycles.
        for (int frame = 0; frame < 900; ++frame) {
            harness->step();
            const fw::Rect drawn = plant->subtreeExtent().rect();
            const fw::Rect& r = reach.rect();
            constexpr float kRounding = 0.01f;
            ASSERT_TRUE(drawn.minX() >= r.minX() - kRounding && drawn.maxX() <= r.maxX() + kRounding &&
                        drawn.minY() >= r.minY() - kRounding && drawn.maxY() <= r.maxY() + kRounding)
                << "frame " << frame;
        }
    }
}

TEST_F(IPadSeaweedTest, IPadLeavesSpreadTwoPointFourTimesAsFar) {
    KPWorldRandom::Scope draws([] { return 0; });
    auto plant = KPSeaweedNode::createWithTriangles({255, 255, 255});
    // With a draw of 0 the radius is 5 * 2.4. The spacing is 10 * 2.4 = 24, and the tip moves from
    // 110 * 2.4 to 100 * 2.4 once the plant updates.
    EXPECT_FLOAT_EQ(plant->radius(), 12.0f);
    EXPECT_FLOAT_EQ(plant->leaves()[1]->positionY(), 24.0f);
    EXPECT_FLOAT_EQ(plant->leaves().back()->positionY(), 264.0f);
    plant->update(1.0 / 60.0);
    EXPECT_FLOAT_EQ(plant->leaves().back()->positionY(), 240.0f);
    auto pictures = KPSeaweedNode::createAsRealistic(1);
    pictures->update(1.0 / 60.0);
    const auto& leaves = pictures->leaves();
    // The five-point overlap between pictures grows to 12 on iPad.
    EXPECT_FLOAT_EQ(leaves[1]->positionY(), leaves[0]->contentSize().height - 12.0f);
}

TEST_F(RetinaSeaweedTest, RetinaTrianglesShrinkButKeepTheirSpacingAndPicturesKeepTheirSize) {
    auto plant = KPSeaweedNode::createWithTriangles({255, 255, 255});
    plant->update(1.0 / 60.0);
    // On a retina phone, triangle leaves take the 0.8333333 scale while their ten-point spacing
    // stays. The empty tip and the pictured leaves keep a scale of 1.
    EXPECT_FLOAT_EQ(plant->leaves()[0]->scaleX(), kRetinaRate);
    EXPECT_FLOAT_EQ(plant->leaves()[0]->scaleY(), kRetinaRate);
    EXPECT_FLOAT_EQ(plant->leaves()[2]->positionY(), 20.0f);
    EXPECT_FLOAT_EQ(plant->leaves().back()->scaleX(), 1.0f) << "the tip is not a triangle";
    auto pictures = KPSeaweedNode::createAsRealistic(0);
    EXPECT_FLOAT_EQ(pictures->leaves()[0]->scaleX(), 1.0f);
}

}  // namespace
}  // namespace zeltest
