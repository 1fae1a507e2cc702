/*
 * Tests the node tree: defaults, draw order by z, the enter, exit and cleanup life cycle, lookup
 * by tag and name, coordinate conversions, bounding boxes, the transform passed to drawing,
 * snapping to whole pixels, and cascading opacity and colour. A TestHarness sets up the shared
 * director for each test. LoggingNode instances write their draw and life-cycle calls into a
 * shared log, so the tests can compare the order of events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Actions.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"

namespace {

using fw::Vec2;
using fwtest::LoggingNode;

// Compares each axis separately within the tolerance, which defaults to 1e-3.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(NodeDefaults, PlainNodeAndScene) {
    // The harness sets a 320x568 window at scale 2. A scene takes that window size in points as
    // its content size.
    fw::TestHarness harness({320, 568}, 2.0f);
    auto node = fw::Node::create();
    EXPECT_EQ(node->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(node->contentSize(), fw::Size(0, 0));
    EXPECT_EQ(node->tag(), fw::Node::kInvalidTag);
    EXPECT_FLOAT_EQ(node->opacity(), 1.0f);
    EXPECT_TRUE(node->isVisible());
    auto scene = fw::Scene::create();
    EXPECT_EQ(scene->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(scene->contentSize(), fw::Size(320, 568));
}

class NodeTreeTest : public ::testing::Test {
protected:
    // The scene runs before each test, so anything added to it enters at once.
    void SetUp() override { harness.runScene(scene); }
    std::vector<std::string> drawOrder(const std::shared_ptr<fw::Node>& root) {
        // Clearing first leaves only the entries from this one visit in the log.
        log->clear();
        fwtest::RecordingCanvas canvas;
        root->visit(canvas, fw::AffineTransform::identity());
        return *log;
    }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<std::vector<std::string>> log = fwtest::makeLog();
};

TEST_F(NodeTreeTest, ChildrenDrawByZWithEqualZInOrderOfArrivalAndNegativeZBehindTheParent) {
    auto parent = LoggingNode::create("P", log);
    parent->addChild(LoggingNode::create("a", log), 0);
    parent->addChild(LoggingNode::create("b", log), -1);
    parent->addChild(LoggingNode::create("c", log), 0);
    parent->addChild(LoggingNode::create("d", log), 1);
    parent->addChild(LoggingNode::create("e", log), -1);
    parent->addChild(LoggingNode::create("f", log), 0);
    // Children with negative z draw before the parent and the rest after it, and equal z keeps the
    // order of adding: b and e (z -1), then P, then a, c and f (z 0), then d (z 1).
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"b", "e", "P", "a", "c", "f", "d"}));
}

TEST_F(NodeTreeTest, ReorderingMovesAChildBehindItsNewEqualsAndHidingSkipsASubtree) {
    auto parent = LoggingNode::create("P", log);
    auto a = LoggingNode::create("a", log);
    auto b = LoggingNode::create("b", log);
    auto c = LoggingNode::create("c", log);
    parent->addChild(a, 2);
    parent->addChild(b, 1);
    parent->addChild(c, 1);
    a->addChild(LoggingNode::create("a1", log));
    // Moving b to z 2 places it after a, which already had z 2. The result is c (z 1), then a with
    // its child a1, then b.
    b->setZOrder(2);
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"P", "c", "a", "a1", "b"}));
    a->setVisible(false);
    // Hiding a skips both a and its child a1.
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"P", "c", "b"}));
}

TEST_F(NodeTreeTest, LifeCycleFollowsTheRunningTree) {
    auto parent = LoggingNode::create("P", log);
    auto child = LoggingNode::create("c", log);
    parent->addChild(child);
    EXPECT_FALSE(parent->isRunning());
    // Adding to the running scene makes the whole subtree enter, the parent before the child.
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    // Removal with the default cleanup runs exit on parent then child, and only then cleanup on
    // each.
    EXPECT_EQ(*log, (std::vector<std::string>{"P:enter", "c:enter", "P:exit", "c:exit", "P:cleanup", "c:cleanup"}));
    EXPECT_EQ(parent->parent(), nullptr);
    // Only the removed node loses its parent; its own children stay attached to it.
    EXPECT_EQ(child->parent(), parent.get());
}

// A node that runs a step of its own when it enters, before passing the entry on.
class EnterHookNode : public LoggingNode {
public:
    using LoggingNode::LoggingNode;
    void onEnter() override {
        // The hook runs before the base onEnter logs, so anything it removes goes before "a:enter"
        // appears.
        if (hook) hook();
        LoggingNode::onEnter();
    }
    std::function<void()> hook;
};

TEST_F(NodeTreeTest, ASiblingRemovedWhileTheTreeEntersNeverEnters) {
    auto parent = LoggingNode::create("P", log);
    auto first = std::make_shared<EnterHookNode>("a", log);
    auto second = LoggingNode::create("b", log);
    parent->addChild(first);
    parent->addChild(second);
    first->hook = [&] { second->removeFromParent(); };
    scene->addChild(parent);
    EXPECT_FALSE(second->isRunning());
    // b is removed during a's hook and logs cleanup but never enter. The log holds no exit for b.
    EXPECT_EQ(*log, (std::vector<std::string>{"P:enter", "b:cleanup", "a:enter"}));
    scene->addChild(second);  // it can still enter elsewhere later
    EXPECT_TRUE(second->isRunning());
}

TEST_F(NodeTreeTest, RemovingWithoutCleanupKeepsActionsForLater) {
    auto node = fw::Node::create();
    scene->addChild(node);
    // MoveBy covers 60 points in 1 second, so after 0.5 seconds x is 30.
    node->runAction(fw::MoveBy::create(1.0, {60, 0}));
    harness.advance(0.5);
    // Without cleanup the action is kept, but it does not advance while the node is off stage: x
    // stays at 30 for the next second, then reaches 60 half a second after the node is added
    // again.
    node->removeFromParent(false);
    harness.advance(1.0);
    EXPECT_NEAR(node->positionX(), 30.0f, 1e-3);
    scene->addChild(node);
    harness.advance(0.5);
    EXPECT_NEAR(node->positionX(), 60.0f, 1e-3);

    node->runAction(fw::MoveBy::create(1.0, {60, 0}));
    node->removeFromParent();  // with cleanup
    // Removal with cleanup stops the new action, leaving no running actions.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(NodeTreeTest, ChildrenByTagAndName) {
    auto a = fw::Node::create();
    auto b = fw::Node::create();
    // The integer third argument sets the tag, and the string overload on the next line sets the
    // name.
    scene->addChild(a, 0, 5);
    scene->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(scene->getChildByTag(5), a);
    EXPECT_EQ(scene->getChildByName("bee"), b);
    EXPECT_EQ(scene->getChildByTag(6), nullptr);
    // The harness looks the name up from its running scene.
    EXPECT_EQ(harness.findNode("bee"), b);
    scene->removeChildByTag(5);
    EXPECT_EQ(scene->getChildByTag(5), nullptr);
    scene->removeAllChildren();
    EXPECT_EQ(scene->childrenCount(), 0u);
    // Children removed by removeAllChildren leave the running tree.
    EXPECT_FALSE(b->isRunning());
}

// The map finds its level buttons, and a button its stars, by name anywhere below them.
TEST_F(NodeTreeTest, RecursiveLookupByNameSearchesEachChildsSubtreeBeforeTheNextChild) {
    auto first = fw::Node::create();
    auto deepInFirst = fw::Node::create();
    auto deeper = fw::Node::create();
    auto second = fw::Node::create();
    first->addChild(deepInFirst, 0, std::string("middle"));
    deepInFirst->addChild(deeper, 0, std::string("leaf"));
    scene->addChild(first, 0, std::string("top"));
    scene->addChild(second, 0, std::string("middle"));

    struct Case {
        const char* name;
        bool recursively;
        std::shared_ptr<fw::Node> expected;
    };
    const std::vector<Case> cases = {
        {"top", false, first},
        {"middle", false, second},        // direct children only
        {"middle", true, deepInFirst},    // the first child's subtree comes before the second child
        {"leaf", false, nullptr},
        {"leaf", true, deeper},
        {"nowhere", true, nullptr},
    };
    // The recursive search goes depth first, so "middle" matches deepInFirst, inside the first
    // child's subtree, before it reaches second.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.recursively ? " recursively" : " among children"));
        EXPECT_EQ(scene->getChildByName(c.name, c.recursively), c.expected);
    }
    EXPECT_EQ(deeper->getChildByName("leaf", true), nullptr);  // a node is not its own descendant
}

TEST_F(NodeTreeTest, AddingAChildTwiceOrAnAncestorIsRefused) {
    auto parent = fw::Node::create();
    auto child = fw::Node::create();
    parent->addChild(child);
    // The child already has a parent. Adding an ancestor would make a cycle, and a node cannot be
    // its own child.
    EXPECT_THROW(scene->addChild(child), std::logic_error);
    EXPECT_THROW(child->addChild(parent), std::logic_error);
    EXPECT_THROW(parent->addChild(parent), std::logic_error);
}

TEST_F(NodeTreeTest, ParentPointerIsClearedWhenTheParentDies) {
    auto child = fw::Node::create();
    {
        auto parent = fw::Node::create();
        parent->addChild(child);
    }
    // The parent is destroyed at the end of the block while the child lives on. The child's parent
    // pointer is then null, so it does not keep its parent alive.
    EXPECT_EQ(child->parent(), nullptr);
}

// A parent at (100,100), anchor in the middle of its 50x50 content, scale 2, turned 90 degrees clockwise.
std::shared_ptr<fw::Node> turnedParent() {
    auto parent = fw::Node::create();
    parent->setContentSize({50, 50});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    parent->setRotation(90.0f);
    return parent;
}

struct ConversionCase {
    const char* name;
    Vec2 nodePoint;
    Vec2 worldPoint;
};

TEST(NodeConversions, UnderScaleRotationAndAnchor) {
    fw::TestHarness harness;
    auto parent = turnedParent();
    // (x, y) from the anchor becomes (2y, -2x) from (100,100): clockwise quarter turn, doubled.
    const std::vector<ConversionCase> cases = {
        {"anchor", {25, 25}, {100, 100}},
        {"right of the anchor", {50, 25}, {100, 50}},
        {"above the anchor", {25, 50}, {150, 100}},
        {"origin", {0, 0}, {50, 150}},
    };
    // Each case is checked in both directions. The AR variants measure node points from the
    // anchor, which is (25,25), half of 50x50. For example, "right of the anchor" is (50,25),
    // which is (25,0) from the anchor and maps to (0,-50) from (100,100), giving (100,50).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(parent->convertToWorldSpace(c.nodePoint), c.worldPoint);
        expectNear(parent->convertToNodeSpace(c.worldPoint), c.nodePoint);
        expectNear(parent->convertToNodeSpaceAR(c.worldPoint), c.nodePoint - Vec2(25, 25));
        expectNear(parent->convertToWorldSpaceAR(c.nodePoint - Vec2(25, 25)), c.worldPoint);
    }
}

TEST(NodeConversions, NestedNodesComposeTheirTransforms) {
    fw::TestHarness harness;
    auto parent = turnedParent();
    auto child = fw::Node::create();
    child->setPosition(50, 25);  // the parent's "right of the anchor" point
    child->setScaleX(3.0f);
    parent->addChild(child);
    // The child's origin is the parent point (50,25), which maps to world (100,50).
    expectNear(child->convertToWorldSpace({0, 0}), {100, 50});
    // One point right in the child is 3 parent points right, i.e. 6 world points down.
    expectNear(child->convertToWorldSpace({1, 0}), {100, 44});
    // Converting back recovers the child point (1,0).
    expectNear(child->convertToNodeSpace({100, 44}), {1, 0});
}

TEST(NodeConversions, IgnoringTheAnchorForPositionPutsTheBottomLeftAtThePosition) {
    fw::TestHarness harness;
    auto node = fw::Node::create();
    node->setContentSize({20, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10, 10);
    // The anchor (10,10) of the 20x20 content is placed at the position (10,10), so the content's
    // origin lands at (0,0).
    expectNear(node->convertToWorldSpace({0, 0}), {0, 0});
    node->setIgnoreAnchorPointForPosition(true);
    // Ignoring the anchor for position puts the origin itself at (10,10).
    expectNear(node->convertToWorldSpace({0, 0}), {10, 10});
    node->setScale(2.0f);  // still scales about the anchor
    // The anchor is now at (10,10) plus (10,10), which is (20,20). Scaling by 2 about it sends the
    // origin to (20,20) minus 2 times (10,10), which is (0,0).
    expectNear(node->convertToWorldSpace({10, 10}), {20, 20});
    expectNear(node->convertToWorldSpace({0, 0}), {0, 0});
}

TEST(NodeConversions, TouchLocationsConvertLikePoints) {
    fw::TestHarness harness;
    auto parent = turnedParent();
    // Touch 0 at (100,50) is the world point of "right of the anchor", so it maps to (50,25), or
    // (25,0) from the anchor.
    const fw::Touch touch(0, {100, 50});
    expectNear(parent->convertTouchToNodeSpace(touch), {50, 25});
    expectNear(parent->convertTouchToNodeSpaceAR(touch), {25, 0});
}

TEST(NodeBoundingBox, CoversTheTransformedContent) {
    fw::TestHarness harness;
    auto node = fw::Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setScale(2.0f);
    const fw::Rect box = node->boundingBox();
    // The 40x20 content scaled by 2 is 80x40 centred on (100,100), so its minimum corner is
    // (60,80). After a quarter turn it is 40x80 with its minimum corner at (80,60).
    EXPECT_NEAR(box.minX(), 60, 1e-3);
    EXPECT_NEAR(box.minY(), 80, 1e-3);
    EXPECT_NEAR(box.size.width, 80, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    node->setRotation(90.0f);
    const fw::Rect turned = node->boundingBox();
    EXPECT_NEAR(turned.minX(), 80, 1e-3);
    EXPECT_NEAR(turned.minY(), 60, 1e-3);
    EXPECT_NEAR(turned.size.width, 40, 1e-3);
    EXPECT_NEAR(turned.size.height, 80, 1e-3);
}

TEST(NodeDrawing, DrawGetsTheWorldTransformOfTheNode) {
    fw::TestHarness harness;
    auto log = fwtest::makeLog();
    auto parent = fw::Node::create();
    parent->setPosition(10, 0);
    auto child = LoggingNode::create("c", log);
    child->setPosition(0, 5);
    child->setScale(2.0f);
    parent->addChild(child);
    fwtest::RecordingCanvas canvas;
    // The visit starts from a (1,1) translation. The child point (1,1) scales to (2,2), moves by
    // the child's (0,5) to (2,7), by the parent's (10,0) to (12,7), and by the root's (1,1) to
    // (13,8).
    parent->visit(canvas, fw::AffineTransform::translation(1, 1));
    expectNear(child->lastWorld.apply({1, 1}), {13, 8});
    // The canvas ends with the transform of the last node drawn, which is the child.
    expectNear(canvas.transform.apply({1, 1}), {13, 8});
}

// A node drawn on whole pixels that glides by parts of a pixel under a turned parent: its origin
// lands on a whole pixel less than half a pixel from where it lies, and its subtree keeps its
// place relative to it (the turn and the children's offsets are untouched).
TEST(NodeDrawing, ANodeOnWholePixelsLandsOnTheNearestPixelAndItsSubtreeFollowsIt) {
    fw::TestHarness harness;
    fw::Director& director = fw::Director::shared();
    // The shared director's scale is saved here and restored at the end, so later tests are
    // unaffected.
    const float scaleBefore = director.contentScaleFactor();
    auto log = fwtest::makeLog();
    auto turned = fw::Node::create();
    turned->setPosition(100.3f, 200.7f);
    turned->setRotation(-35.0f);
    auto glider = LoggingNode::create("glider", log);
    glider->setDrawnOnWholePixels(true);
    auto child = LoggingNode::create("child", log);
    child->setPosition(7.25f, -3.5f);
    glider->addChild(child);
    turned->addChild(glider);
    for (const float scale : {1.0f, 2.0f, 2.4f}) {
        director.setContentScaleFactor(scale);
        for (const float y : {0.0f, 0.13f, 5.5f, 11.37f, -22.01f}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", glided to " + std::to_string(y));
            glider->setPosition(0.0f, y);
            fwtest::RecordingCanvas canvas;
            turned->visit(canvas, fw::AffineTransform{});
            // This is the exact transform without snapping; the visit starts from the identity, so
            // it is also the world transform.
            const fw::AffineTransform lies = turned->nodeToParentTransform().after(glider->nodeToParentTransform());
            const fw::AffineTransform& drawn = glider->lastWorld;
            for (const auto& [at, exact] : {std::pair{drawn.tx, lies.tx}, std::pair{drawn.ty, lies.ty}}) {
                // Points times scale gives pixels, which must be whole and no more than half a
                // pixel from the exact value. For example, at scale 2.4 a translation of 100.3
                // points is 240.72 pixels and lands on 241.
                const double pixels = static_cast<double>(at) * scale;
                EXPECT_NEAR(pixels, std::round(pixels), 1e-3);
                EXPECT_LE(std::abs(at - exact) * scale, 0.5f + 1e-3f);
            }
            // Only the translation is snapped; the rotation and scale parts match the exact
            // transform.
            EXPECT_FLOAT_EQ(drawn.a, lies.a);
            EXPECT_FLOAT_EQ(drawn.b, lies.b);
            EXPECT_FLOAT_EQ(drawn.c, lies.c);
            EXPECT_FLOAT_EQ(drawn.d, lies.d);
            // The child is placed relative to the snapped transform, not the exact one, so it
            // moves together with its snapped parent.
            const fw::AffineTransform childDrawn = drawn.after(child->nodeToParentTransform());
            expectNear(child->lastWorld.apply({0, 0}), childDrawn.apply({0, 0}), 1e-4f);
        }
    }
    // Off, the node is drawn where it lies.
    director.setContentScaleFactor(2.0f);
    glider->setDrawnOnWholePixels(false);
    glider->setPosition(0.0f, 0.13f);
    fwtest::RecordingCanvas canvas;
    turned->visit(canvas, fw::AffineTransform{});
    const fw::AffineTransform lies = turned->nodeToParentTransform().after(glider->nodeToParentTransform());
    // With snapping off, the translation equals the exact one.
    EXPECT_FLOAT_EQ(glider->lastWorld.tx, lies.tx);
    EXPECT_FLOAT_EQ(glider->lastWorld.ty, lies.ty);
    director.setContentScaleFactor(scaleBefore);
}

TEST(NodeColour, OpacityAndColourCascadeToChildren) {
    fw::TestHarness harness;
    auto root = fw::Node::create();
    auto middle = fw::Node::create();
    auto leaf = fw::Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setOpacity(0.5f);
    middle->setOpacity(0.5f);
    leaf->setOpacity(0.8f);
    // The displayed opacities multiply down the tree: 0.5 × 0.5 × 0.8 = 0.2.
    EXPECT_FLOAT_EQ(leaf->displayedOpacity(), 0.2f);
    middle->setCascadeOpacityEnabled(false);
    // With middle no longer cascading, leaf shows only its own 0.8, while middle still takes
    // root's share: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(leaf->displayedOpacity(), 0.8f);
    EXPECT_FLOAT_EQ(middle->displayedOpacity(), 0.25f);

    root->setColor({255, 128, 0});
    leaf->setColor({128, 255, 255});
    // Channels multiply as value/255: red is 255×128/255 = 128, green is 128×255/255 = 128, and
    // blue is 0.
    EXPECT_EQ(leaf->displayedColor(), (fw::Color3B{128, 128, 0}));
    middle->setCascadeColorEnabled(false);
    EXPECT_EQ(leaf->displayedColor(), (fw::Color3B{128, 255, 255}));

    // Opacity above 1 is clamped to 1.
    leaf->setOpacity(3.0f);
    EXPECT_FLOAT_EQ(leaf->opacity(), 1.0f);
}

TEST(NodeColour, FadingAParentFadesWhatItsChildrenShow) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    auto panel = fw::Node::create();
    auto label = fw::Node::create();
    panel->addChild(label);
    scene->addChild(panel);
    harness.runScene(scene);
    panel->runAction(fw::FadeOut::create(1.0));
    harness.advance(0.75);
    // At 0.75 seconds into a 1-second fade, the panel's opacity is 0.25. The label shows that
    // value while its own opacity stays at 1.
    EXPECT_NEAR(label->displayedOpacity(), 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(label->opacity(), 1.0f);
}

}  // namespace
