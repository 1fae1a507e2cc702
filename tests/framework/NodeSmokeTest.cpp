/*
 * Checks that a scene's child starts running only after the director's main loop runs once, and
 * stops when the shared director is reset.
 */
#include <gtest/gtest.h>

#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"

TEST(NodeSmoke, ChildEntersWithRunningScene) {
    // Resetting first clears director state left by earlier tests.
    fw::Director::resetShared();
    auto scene = fw::Scene::create();
    auto child = fw::Node::create();
    scene->addChild(child);
    fw::Director::shared().runWithScene(scene);
    EXPECT_FALSE(child->isRunning());
    fw::Director::shared().mainLoop(fw::Director::kFrameInterval);
    EXPECT_TRUE(child->isRunning());
    fw::Director::resetShared();
    EXPECT_FALSE(child->isRunning());
}
