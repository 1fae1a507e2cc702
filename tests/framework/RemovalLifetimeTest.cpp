// Removing work from the scheduler or the action manager can destroy the last owner of another node,
// whose destructor removes that node's work from the same lists. These cases prove the lists stay
// consistent and that only the removed work stops.
#include <gtest/gtest.h>

#include <memory>

#include "fw/Actions.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/Scheduler.h"
#include "fw/TestHarness.h"

namespace {

class RemovalLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { harness.runScene(scene); }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
};

TEST_F(RemovalLifetimeTest, OneShotTimerHoldingTheLastReferenceToANodeWithTimersIsSweptOnce) {
    // A pop-up kept alive only by the one-shot timer that will show it.
    int blinks = 0;
    auto popup = fw::Node::create();
    popup->schedule("blink", [&blinks](double) { ++blinks; }, 0.05);
    popup->scheduleUpdate();
    std::weak_ptr<fw::Node> watch = popup;
    int shown = 0;
    scene->scheduleOnce([popup, &shown] { shown += popup != nullptr ? 1 : 0; }, 0.1);
    popup.reset();

    harness.advance(0.5);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(blinks, 0);  // never on stage, so its timer never counted time
    EXPECT_FALSE(fw::Director::shared().scheduler().isScheduled(scene.get(), "blink"));
}

TEST_F(RemovalLifetimeTest, StoppingANodesActionsStopsOnlyThatNodesActions) {
    auto a = fw::Node::create();
    auto b = fw::Node::create();
    auto c = fw::Node::create();
    for (const auto& node : {a, b, c}) scene->addChild(node);
    // b lives only inside a's pending callback, and has an action of its own.
    a->runAction(fw::Sequence::create(fw::DelayTime::create(5.0), fw::CallFunc::create([b] { b->setVisible(false); })));
    a->runAction(fw::MoveBy::create(5.0, {10, 0}));
    b->runAction(fw::MoveBy::create(5.0, {10, 0}));
    b->removeFromParent(false);
    c->runAction(fw::MoveBy::create(1.0, {60, 0}));
    c->runAction(fw::RotateBy::create(1.0, 90.0f));
    std::weak_ptr<fw::Node> watchB = b;
    b.reset();
    harness.step();

    a->stopAllActions();
    EXPECT_TRUE(watchB.expired());
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    EXPECT_EQ(c->numberOfRunningActions(), 2u);
    harness.advance(1.0);
    EXPECT_NEAR(c->position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(c->rotation(), 90.0f, 1e-3f);
}

}  // namespace
