// What a scroll view draws ahead (Director::drawAhead): the strip that moving on brings into view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/ScrollView.h"
#include "fw/TestHarness.h"
#include "render/FrameRecorder.h"

namespace {

using fw::ScrollView;
using Log = std::vector<std::string>;

// A 200 x 300 view at (20, 40) onto a 200 x 3000 container, y growing upward (not flipped): at
// scroll y the view shows the container's y from scroll to scroll + 300. Markers of 20 x 20 points
// stand just beyond the view's top and bottom edges (within the 50 points drawn ahead) and far
// beyond the top.
class ScrollViewAheadTest : public ::testing::Test {
protected:
    static constexpr float kAhead = 50.0f;
    static constexpr float kStart = 1000.0f;

    void SetUp() override { start(); }

    // A fresh scene with the view at kStart.
    void start() {
        scene = fw::Scene::create();
        markers.clear();
        harness.runScene(scene);
        auto container = fw::Node::create();
        container->setContentSize({200, 3000});
        view = ScrollView::create({200, 300}, container);
        view->setFlipYCoordinates(false);
        view->setPosition(20, 40);
        view->setDrawsAhead(kAhead);
        scene->addChild(view);
        for (const char* name : {"above", "below", "far"}) {
            auto marker = fwtest::LoggingNode::create(name, log);
            marker->setContentSize({20, 20});
            marker->setAnchorPoint({0, 0});
            view->container()->addChild(marker);
            markers.push_back(marker);
        }
        scrollTo(kStart);
    }

    // Scrolls to y, runs a frame and draws it, as the host does before it draws ahead.
    void scrollTo(float y) {
        view->setScrollPosition({0, y});
        frame();
    }
    void frame() {
        harness.step();
        render::FrameRecorder shown(320, 480, 1.0f);
        harness.director().drawScene(shown);
    }
    // Which markers the director draws ahead now (placed around the current scroll position).
    Log drawnAhead() {
        const float y = view->scrollPosition().y;
        markers[0]->setPosition(50, y + 300 + 10);
        markers[1]->setPosition(50, y - 30);
        markers[2]->setPosition(50, y + 300 + 200);
        log->clear();
        render::FrameRecorder ahead(320, 480, 1.0f);
        harness.director().drawAhead(ahead);
        return *log;
    }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<Log> log = fwtest::makeLog();
    std::shared_ptr<ScrollView> view;
    std::vector<std::shared_ptr<fwtest::LoggingNode>> markers;
};

TEST_F(ScrollViewAheadTest, TheStripAtTheEdgeTheMoveBringsInIsDrawnAhead) {
    struct Case {
        const char* name;
        std::vector<float> scrolls;  // positions after the start, a frame each
        Log drawn;
    };
    const std::vector<Case> cases = {
        {"never moved", {}, {}},
        {"scrolled up", {kStart + 40}, {"above"}},
        {"scrolled down", {kStart - 40}, {"below"}},
        {"up, then back down", {kStart + 40, kStart + 80, kStart + 60}, {"below"}},
        {"down, then back up", {kStart - 40, kStart - 20}, {"above"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (const float y : c.scrolls) scrollTo(y);
        EXPECT_EQ(drawnAhead(), c.drawn);
    }
}

TEST_F(ScrollViewAheadTest, AMoveThatStoppedIsDrawnAheadForASecond) {
    scrollTo(kStart + 40);
    for (int i = 0; i < ScrollView::kAheadFramesAtRest; ++i) frame();
    EXPECT_EQ(drawnAhead(), Log{"above"});
    frame();
    EXPECT_TRUE(drawnAhead().empty());
    // Moving again draws ahead again.
    scrollTo(kStart + 80);
    EXPECT_EQ(drawnAhead(), Log{"above"});
}

TEST_F(ScrollViewAheadTest, NothingIsDrawnAheadOffStageOrWhenNotAsked) {
    scrollTo(kStart + 40);
    view->setDrawsAhead(0.0f);
    EXPECT_TRUE(drawnAhead().empty());

    view->setDrawsAhead(kAhead);
    auto held = view;
    view->removeFromParent(false);
    EXPECT_TRUE(drawnAhead().empty());
    // Back on stage: it draws ahead once it moves again.
    scene->addChild(view);
    frame();
    EXPECT_TRUE(drawnAhead().empty());
    scrollTo(kStart + 80);
    EXPECT_EQ(drawnAhead(), Log{"above"});
}

TEST_F(ScrollViewAheadTest, DrawAheadHooksRunAfterTheViews) {
    int hooked = 0;
    const auto hook = harness.director().addDrawAheadHook([&](fw::Canvas&) {
        ++hooked;
        log->push_back("hook");
    });
    scrollTo(kStart + 40);
    EXPECT_EQ(drawnAhead(), (Log{"above", "hook"}));
    EXPECT_EQ(hooked, 1);
    harness.director().removeDrawAheadHook(hook);
    EXPECT_EQ(drawnAhead(), Log{"above"});
}

}  // namespace
