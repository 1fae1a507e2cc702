/*
 * Tests how touches reach nodes that have user interaction enabled. TouchNode logs each callback
 * into a shared log and claims every touch that begins on it. The harness sends whole taps, or
 * separate begin and end phases with a finger id, through the director's touch dispatcher. The
 * tests cover draw order, swallowing, hit areas, visibility, cancelling, multiple fingers,
 * priority and responders that are destroyed or remove themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "fw/TouchDispatcher.h"

namespace {

using Log = std::vector<std::string>;

// A 100x100 responder that logs and claims every touch that hits it.
class TouchNode : public fw::Node {
public:
    TouchNode(std::string label, std::shared_ptr<Log> log) : label_(std::move(label)), log_(std::move(log)) {
        // With the default anchor at (0,0), the node covers 100x100 points starting from its
        // position.
        setContentSize({100, 100});
        setUserInteractionEnabled(true);
    }
    static std::shared_ptr<TouchNode> create(std::string label, std::shared_ptr<Log> log) {
        return std::make_shared<TouchNode>(std::move(label), std::move(log));
    }
    bool touchBegan(const fw::Touch&) override {
        log_->push_back(label_ + ":began");
        // Returning true claims the touch, so the node then receives its moved, ended or cancelled
        // callbacks.
        return true;
    }
    void touchMoved(const fw::Touch&) override { log_->push_back(label_ + ":moved"); }
    void touchEnded(const fw::Touch&) override { log_->push_back(label_ + ":ended"); }
    void touchCancelled(const fw::Touch&) override { log_->push_back(label_ + ":cancelled"); }

private:
    std::string label_;
    std::shared_ptr<Log> log_;
};

class NodeTouchTest : public ::testing::Test {
protected:
    void SetUp() override { harness.runScene(scene); }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<Log> log = fwtest::makeLog();
};

TEST_F(NodeTouchTest, TheNodeDrawnOnTopHearsFirstAndSwallows) {
    auto below = TouchNode::create("below", log);
    auto above = TouchNode::create("above", log);
    scene->addChild(above, 1);
    scene->addChild(below, 0);  // added later but drawn underneath
    harness.tap({50, 50});
    // Above swallows the touch, so below never hears it.
    EXPECT_EQ(*log, (Log{"above:began", "above:ended"}));
}

TEST_F(NodeTouchTest, ANonSwallowingNodeLetsNodesBelowHearTheTouchToo) {
    auto below = TouchNode::create("below", log);
    auto above = TouchNode::create("above", log);
    above->setSwallowsTouches(false);
    scene->addChild(below);
    scene->addChild(above);
    harness.tap({50, 50});
    // Neither node swallows, so both claim the touch. Ended arrives in the same order as began,
    // top node first.
    EXPECT_EQ(*log, (Log{"above:began", "below:began", "above:ended", "below:ended"}));
}

TEST_F(NodeTouchTest, OnlyTouchesThatHitTheNodeOrItsExpandedAreaAreOffered) {
    auto node = TouchNode::create("n", log);
    node->setPosition(100, 100);
    scene->addChild(node);
    // The node spans x 100..200, so x = 90 is 10 outside it. An expansion of 20 brings that point
    // inside.
    harness.tap({90, 150});
    EXPECT_TRUE(log->empty());
    node->setHitAreaExpansion(20);
    harness.tap({90, 150});
    EXPECT_EQ(*log, (Log{"n:began", "n:ended"}));
}

TEST_F(NodeTouchTest, HiddenOrOffStageNodesHearNothing) {
    auto parent = fw::Node::create();
    auto node = TouchNode::create("n", log);
    parent->addChild(node);
    harness.tap({50, 50});  // not on stage yet
    scene->addChild(parent);
    parent->setVisible(false);
    harness.tap({50, 50});
    // A hidden parent keeps its subtree from hearing touches.
    EXPECT_TRUE(log->empty());
    parent->setVisible(true);
    harness.tap({50, 50});
    EXPECT_EQ(*log, (Log{"n:began", "n:ended"}));
}

TEST_F(NodeTouchTest, LeavingTheStageOrSwitchingOffCancelsHeldTouches) {
    auto node = TouchNode::create("n", log);
    scene->addChild(node);
    harness.touchBegan({50, 50});
    node->removeFromParent();
    // Removal cancels the held touch, so the node hears cancelled rather than ended. Disabling
    // interaction below does the same.
    harness.touchEnded({50, 50});
    scene->addChild(node);
    harness.touchBegan({50, 50});
    node->setUserInteractionEnabled(false);
    harness.touchEnded({50, 50});
    EXPECT_EQ(*log, (Log{"n:began", "n:cancelled", "n:began", "n:cancelled"}));
}

TEST_F(NodeTouchTest, ASecondFingerIsNotOfferedToANodeHoldingATouchUnlessItTakesSeveral) {
    auto node = TouchNode::create("n", log);
    scene->addChild(node);
    harness.touchBegan({10, 10}, 0);
    harness.touchBegan({20, 20}, 1);
    harness.touchEnded({20, 20}, 1);
    harness.touchEnded({10, 10}, 0);
    // While finger 0 is held, finger 1 is not offered to the node, so only one began and one ended
    // are logged.
    EXPECT_EQ(*log, (Log{"n:began", "n:ended"}));
    log->clear();
    node->setMultipleTouchEnabled(true);
    harness.touchBegan({10, 10}, 0);
    harness.touchBegan({20, 20}, 1);
    harness.touchEnded({20, 20}, 1);
    harness.touchEnded({10, 10}, 0);
    EXPECT_EQ(*log, (Log{"n:began", "n:began", "n:ended", "n:ended"}));
}

TEST_F(NodeTouchTest, PriorityComesBeforeDrawingOrderAndNodesBeforeUnboundHandlers) {
    auto top = TouchNode::create("top", log);
    auto bottom = TouchNode::create("bottom", log);
    // The lower priority value is heard first, even though bottom is drawn underneath.
    bottom->setTouchPriority(-1);
    scene->addChild(bottom);
    scene->addChild(top);
    for (auto* node : {top.get(), bottom.get()}) node->setSwallowsTouches(false);
    auto unbound = fwtest::LoggingHandler::create("unbound", log);
    fw::Director::shared().touchDispatcher().addTargetedHandler(unbound, 0, false);
    harness.touchBegan({50, 50});
    // The unbound handler, added with priority 0 and not swallowing, hears after both nodes.
    EXPECT_EQ(*log, (Log{"bottom:began", "top:began", "unbound:began"}));
}

TEST_F(NodeTouchTest, ADestroyedResponderLeavesNoHandlerBehind) {
    auto node = TouchNode::create("n", log);
    scene->addChild(node);
    node->removeFromParent();
    // After removal, the last owner lets go; no handler for the node may remain to receive the
    // tap.
    node.reset();
    harness.tap({50, 50});
    EXPECT_TRUE(log->empty());
}

}  // namespace

namespace {

// Removes itself from its parent when its touch ends (a pop-up's close button does this).
class SelfRemovingNode : public TouchNode {
public:
    using TouchNode::TouchNode;
    void touchEnded(const fw::Touch& touch) override {
        // The node removes itself first and logs afterwards, which tests that it survives past
        // removal.
        removeFromParent();
        TouchNode::touchEnded(touch);  // still alive: the dispatcher holds it during the call
    }
};

TEST_F(NodeTouchTest, AResponderMayDropItsLastOwnerWhileHandlingATouch) {
    auto node = std::make_shared<SelfRemovingNode>("n", log);
    scene->addChild(node);
    // The scene is now the only owner, so the removal in touchEnded drops the last reference while
    // the callback is still running.
    node.reset();
    harness.tap({50, 50});
    EXPECT_EQ(*log, (Log{"n:began", "n:ended"}));
    EXPECT_EQ(scene->childrenCount(), 0u);
}

}  // namespace
