/*
 * Checks KPPositionHelper's placement math on the phone screen of 320 by 480 points unless a case
 * switches device. Tests cover the visible band with its margins, active and inactive positions
 * for each screen side, and nodes lined up in a column or row inside a parent. Further tests cover
 * corner alignment, anchor-edge changes that keep a node in place, and the centre of a scaled
 * node. box() gives centre-anchored nodes, so each expected position is a node's middle.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "fw/Label.h"
#include "fw/Node.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

using KPPositionHelperTest = zeltest::UiFixture;

std::shared_ptr<fw::Node> box(float width, float height) {
    auto node = fw::Node::create();
    node->setContentSize({width, height});
    node->setAnchorPoint({0.5f, 0.5f});
    return node;
}

// The band is the screen height plus a margin above, and the same margin below zero: 150 on phones
// and 300 on the pad.
TEST_F(KPPositionHelperTest, TheVisibleBandFollowsTheDeviceInForce) {
    struct Case {
        plat::DeviceClass device;
        float top;
        float bottom;
    };
    for (const Case c : {Case{plat::DeviceClass::RetinaPhone, 568 + 150, -150}, Case{plat::DeviceClass::Pad, 1024 + 300, -300},
                         Case{plat::DeviceClass::Phone, 480 + 150, -150}}) {
        SCOPED_TRACE(static_cast<int>(c.device));
        // The fixture's scene and old harness are dropped before a new harness switches to the
        // case's device.
        scene.reset();
        harness.reset();
        harness = std::make_unique<fw::TestHarness>(c.device);
        EXPECT_EQ(KPPositionHelper::getScreenTopWithThreshold(), c.top);
        EXPECT_EQ(KPPositionHelper::getScreenBottomWithThreshold(), c.bottom);
    }
}

// For a 100 by 40 node, active positions touch the inner edge: top at 480 - 20 = 460, bottom at
// 20, left at 50, right at 320 - 50 = 270. Inactive positions sit just beyond the edge: above the
// top at 500, beyond the right at 370. Code 0, or a code of the wrong kind, gives the screen
// centre.
TEST_F(KPPositionHelperTest, SidesRestInsideAndWaitBeyondTheEdges) {
    const auto node = box(100, 40);
    struct Case {
        const char* name;
        fw::Vec2 actual;
        fw::Vec2 expected;
    };
    const Case cases[] = {
        {"top", KPPositionHelper::getActivePosition(kScreenSideTop, *node), {160, 460}},
        {"left", KPPositionHelper::getActivePosition(kScreenSideLeft, *node), {50, 240}},
        {"bottom", KPPositionHelper::getActivePosition(kScreenSideBottom, *node), {160, 20}},
        {"right", KPPositionHelper::getActivePosition(kScreenSideRight, *node), {270, 240}},
        {"active code 0 is the centre", KPPositionHelper::getActivePosition(0, *node), {160, 240}},
        {"active with an inactive code", KPPositionHelper::getActivePosition(5, *node), {160, 240}},
        {"above the top", KPPositionHelper::getInactivePosition(kScreenSideAboveTop, *node), {160, 500}},
        {"beyond the left", KPPositionHelper::getInactivePosition(kScreenSideBeyondLeft, *node), {-50, 240}},
        {"below the bottom", KPPositionHelper::getInactivePosition(kScreenSideBelowBottom, *node), {160, -20}},
        {"beyond the right", KPPositionHelper::getInactivePosition(kScreenSideBeyondRight, *node), {370, 240}},
        {"inactive with an active code", KPPositionHelper::getInactivePosition(kScreenSideTop, *node), {160, 240}},
        {"inactive code 0", KPPositionHelper::getInactivePosition(0, *node), {160, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    const auto parent = box(200, 300);
    // With a parent, positions are relative to its centre: in a 200 by 300 parent the top is 150 -
    // 20 = 130 and the left is -(100 - 50) = -50. An unknown code gives (0,0).
    EXPECT_EQ(KPPositionHelper::getActivePosition(kScreenSideTop, *node, *parent), fw::Vec2(0, 130));
    EXPECT_EQ(KPPositionHelper::getActivePosition(kScreenSideLeft, *node, *parent), fw::Vec2(-50, 0));
    EXPECT_EQ(KPPositionHelper::getActivePosition(kScreenSideBottom, *node, *parent), fw::Vec2(0, -130));
    EXPECT_EQ(KPPositionHelper::getActivePosition(kScreenSideRight, *node, *parent), fw::Vec2(50, 0));
    EXPECT_EQ(KPPositionHelper::getActivePosition(9, *node, *parent), fw::Vec2(0, 0));
}

TEST_F(KPPositionHelperTest, ColumnRaisesLabelsAndSizesAnEmptyParent) {
    auto label = fw::Label::create("Title", "GothamBook", 20);
    label->setContentSize({60, 20});
    const auto button = box(90, 40);
    const auto parent = fw::Node::create();
    // Column with spacing 10 from a 20-high label and a 40-high button. The button's centre is at
    // -(20 + 10 + 20) = -50. The label lands at -9 instead of its centre of -10, so labels are
    // lifted by 1.
    KPPositionHelper::verticallyAlignSpritesFromArray({label, button}, 10, *parent);

    EXPECT_FLOAT_EQ(label->positionY(), -9.0f);
    EXPECT_FLOAT_EQ(button->positionY(), -50.0f);
    EXPECT_EQ(label->positionX(), 0.0f);
    // The parent had no size, so it takes the widest width, 90, and the total height, 70, with its
    // anchor at the origin. Both nodes share one holder node placed at half that height, 35.
    EXPECT_EQ(parent->contentSize(), fw::Size(90, 70));
    EXPECT_EQ(parent->anchorPoint(), fw::Vec2(0, 0));
    ASSERT_NE(label->parent(), nullptr);
    EXPECT_EQ(label->parent(), button->parent());
    EXPECT_EQ(label->parent()->position(), fw::Vec2(0, 35));
}

TEST_F(KPPositionHelperTest, RowIsCentredAndKeepsEachY) {
    const auto a = box(30, 10), b = box(30, 20), c = box(30, 15);
    b->setPositionY(7);
    const auto parent = fw::Node::create();
    // Three 30-wide nodes with spacing 5 get centres 15, 50 and 85, a total width of 100 and the
    // tallest height, 20. The holder sits at -50 to centre the row. Each node keeps its y, b
    // staying at 7, and the last list sets z orders, b getting 10.
    KPPositionHelper::horizontallyAlignSpritesFromArray({a, b, c}, 5, *parent, {1, 10, 1});
    EXPECT_EQ(a->positionX(), 15.0f);
    EXPECT_EQ(b->positionX(), 50.0f);
    EXPECT_EQ(c->positionX(), 85.0f);
    EXPECT_EQ(b->positionY(), 7.0f);
    EXPECT_EQ(b->zOrder(), 10);
    EXPECT_EQ(a->parent()->position(), fw::Vec2(-50, 0));
    EXPECT_EQ(parent->contentSize(), fw::Size(100, 20));
}

TEST_F(KPPositionHelperTest, ParentWithASizeKeepsIt) {
    // A parent that already has a size keeps that size and its centre anchor through both
    // alignments.
    const auto parent = box(40, 40);
    KPPositionHelper::horizontallyAlignSpritesFromArray({box(30, 90), box(30, 90)}, 5, *parent);
    KPPositionHelper::verticallyAlignSpritesFromArray({box(80, 30), box(30, 90)}, 5, *parent);
    EXPECT_EQ(parent->contentSize(), fw::Size(40, 40));
    EXPECT_EQ(parent->anchorPoint(), fw::Vec2(0.5f, 0.5f));
}

TEST_F(KPPositionHelperTest, CornerAlignmentAndAnchorEdgesKeepNodesInPlace) {
    const auto parent = box(200, 100);
    const auto topRight = box(10, 10);
    KPPositionHelper::alignSpriteToTopAndRight(topRight, 5, 8, *parent);
    EXPECT_EQ(topRight->position(), fw::Vec2(92, 45));
    const auto topLeft = box(10, 10);
    KPPositionHelper::alignSpriteToTopAndLeft(topLeft, 5, 8, *parent);
    EXPECT_EQ(topLeft->position(), fw::Vec2(8, 95));

    struct Case {
        int edge;
        fw::Vec2 anchor;
        fw::Vec2 position;
    };
    const Case cases[] = {{kAnchorEdgeBottom, {0.5f, 0}, {100, 80}}, {kAnchorEdgeTop, {0.5f, 1}, {100, 120}},
                          {kAnchorEdgeLeft, {0, 0.5f}, {70, 100}},   {kAnchorEdgeRight, {1, 0.5f}, {130, 100}},
                          {7, {0.5f, 0.5f}, {100, 100}}};
    // Moving the anchor to an edge shifts the position by the same amount, so the node's corner
    // stays put in world space. A 60 by 40 node at (100,100) anchored at the bottom goes to y =
    // 100 - 20 = 80, and anchored at the left to x = 100 - 30 = 70. Code 7 names no edge and
    // changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        const auto node = box(60, 40);
        node->setPosition(100, 100);
        const fw::Vec2 corner = node->convertToWorldSpace({0, 0});
        KPPositionHelper::adjustAnchorAndPosition(c.edge, *node);
        EXPECT_EQ(node->anchorPoint(), c.anchor);
        EXPECT_EQ(node->position(), c.position);
        EXPECT_EQ(node->convertToWorldSpace({0, 0}), corner);
    }
}

TEST_F(KPPositionHelperTest, ScaledNodeCentre) {
    const auto node = box(100, 50);
    node->setScale(2.0f);
    // Bounding box 200 by 100: x = 160 + 50 - 200, y = 240 + 25 - 100.
    EXPECT_EQ(KPPositionHelper::getCenterPointWithObject(*node), fw::Vec2(10, 165));
}

}  // namespace
}  // namespace zel
