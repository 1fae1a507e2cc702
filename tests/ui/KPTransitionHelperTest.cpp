/*
 * Tests KPTransitionHelper's slides on a 40×80 node anchored at its centre and placed in the UI
 * fixture's scene. The expected positions imply a 320×480 screen. Covered are on-screen slides
 * from the left and top, exits past each edge, removal after an exit, and whether a new slide
 * stops one still running. Time moves only through the harness's advance and step.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "fw/Node.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

using KPTransitionHelperTest = zeltest::UiFixture;

class SlideTest : public zeltest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        node = fw::Node::create();
        node->setContentSize({40, 80});
        node->setAnchorPoint({0.5f, 0.5f});
        scene->addChild(node);
    }
    std::shared_ptr<fw::Node> node;
};

// Sliding in from the left jumps the node one width (40) left of x = 0, holds it there through the
// delay, then eases it to the target x.
TEST_F(SlideTest, FromTheLeftJumpsOnlyFromAPositiveX) {
    node->setPosition(0, 50);
    KPTransitionHelper::transitionOnScreenFromLeft(*node, 160, 0.5f);
    // A start x of 0 leaves the node where it is.
    EXPECT_EQ(node->position(), fw::Vec2(0, 50));

    node->setPosition(100, 50);
    KPTransitionHelper::transitionOnScreenFromLeft(*node, 160, 0.5f);
    EXPECT_EQ(node->position(), fw::Vec2(-40, 50));
    // 0.45 s is still inside the 0.5 s delay.
    harness->advance(0.45);
    EXPECT_EQ(node->position(), fw::Vec2(-40, 50)) << "waits off screen during the delay";
    harness->advance(1.6);
    EXPECT_EQ(node->position(), fw::Vec2(160, 50));
}

TEST_F(SlideTest, GentleSlideNeverOvershootsAndElasticDoes) {
    node->setPosition(100, 0);
    KPTransitionHelper::transitionOnScreenFromTop(*node, 200, 0.25f, true);
    // The start y is the screen height plus the node's height, fully above the top edge.
    EXPECT_EQ(node->positionY(), 480 + 80);
    float lowest = node->positionY();
    // Keeping the lowest y seen over 150 frames catches any dip below the target.
    for (int frame = 0; frame < 150; ++frame) {
        harness->step();
        lowest = std::min(lowest, node->positionY());
    }
    EXPECT_EQ(lowest, 200.0f);
    EXPECT_EQ(node->positionY(), 200.0f);

    // With the last argument false and no delay the slide is elastic: it dips more than 10 below
    // the target before settling within 90 frames.
    KPTransitionHelper::transitionOnScreenFromTop(*node, 200, 0.0f, false);
    lowest = node->positionY();
    for (int frame = 0; frame < 90; ++frame) {
        harness->step();
        lowest = std::min(lowest, node->positionY());
    }
    EXPECT_LT(lowest, 200.0f - 10.0f) << "overshoots on the way in";
    EXPECT_EQ(node->positionY(), 200.0f) << "settled within 1.5 s";
}

TEST_F(SlideTest, ExitsLandBeyondTheEdges) {
    node->setPosition(100, 240);
    KPTransitionHelper::transitionOffScreenBottom(*node, 0.0f);
    // 0.6 s is enough for an exit with no delay to finish.
    harness->advance(0.6);
    EXPECT_EQ(node->position(), fw::Vec2(100, -100));

    KPTransitionHelper::transitionOffScreenTop(*node);
    harness->advance(0.6);
    EXPECT_EQ(node->position(), fw::Vec2(100, 480 + 80));

    KPTransitionHelper::transitionOffScreenRight(*node);
    harness->advance(0.6);
    // The exits change only one axis: y keeps the 560 left by the exit through the top.
    EXPECT_EQ(node->position(), fw::Vec2(320 + 40, 560));

    node->setScale(2.0f);
    KPTransitionHelper::transitionOffScreenLeft(*node);
    harness->advance(0.6);
    // 40 · (2 - 1) / 2 - 80 · 2 - 2
    EXPECT_EQ(node->positionX(), -142.0f);
}

// With a 1 s delay and removal asked for, the node is still in the scene at 1.55 s and gone by
// 1.65 s. Removal therefore waits for the delay and the whole exit.
TEST_F(SlideTest, RemovalComesAfterTheDelayAndTheExit) {
    node->setPosition(100, 240);
    KPTransitionHelper::transitionOffScreenLeft(*node, 1.0f, true);
    harness->advance(1.55);
    EXPECT_EQ(node->parent(), scene.get());
    harness->advance(0.1);
    EXPECT_EQ(node->parent(), nullptr);
}

// The node leaves the scene and its last owner drops it before the scheduled removal. The pending
// removal must then do nothing, and the scene stays empty.
TEST_F(SlideTest, ANodeReleasedBeforeItsRemovalIsLeftAlone) {
    node->setPosition(100, 240);
    KPTransitionHelper::transitionOffScreenTop(*node, 0.2f, true);
    std::weak_ptr<fw::Node> weak = node;
    node->removeFromParent(false);
    node.reset();
    EXPECT_TRUE(weak.expired());
    harness->advance(1.0);
    EXPECT_EQ(scene->childrenCount(), 0u);
}

// A new slide passed false as its last argument lets a running slide on the other axis continue;
// the default stops it.
TEST_F(SlideTest, NewSlideCutsTheOldOneOffUnlessToldNotTo) {
    node->setPosition(0, 0);
    KPTransitionHelper::transitionNodeToYPosition(*node, 300);
    harness->advance(0.1);
    KPTransitionHelper::transitionNodeToXPosition(*node, 200, 0.0f, false);
    harness->advance(1.6);
    // Both moves are eased, so the ends are checked within a small tolerance.
    EXPECT_NEAR(node->positionX(), 200.0f, 0.01f);
    EXPECT_NEAR(node->positionY(), 300.0f, 0.01f) << "the y move ran alongside";

    KPTransitionHelper::transitionNodeToYPosition(*node, 0);
    harness->advance(0.1);
    // After 0.1 s the y move is partway. An x slide with default arguments freezes y at that
    // value.
    const float cutAt = node->positionY();
    KPTransitionHelper::transitionNodeToXPosition(*node, 10);
    harness->advance(1.6);
    EXPECT_EQ(node->position(), fw::Vec2(10, cutAt)) << "the y move was stopped";
}

}  // namespace
}  // namespace zel
