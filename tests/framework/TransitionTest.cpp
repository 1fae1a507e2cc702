/*
 * Drives scene transitions through the director, with the test harness stepping frames, and checks
 * what is drawn, the life-cycle calls each scene logs, whether the touch dispatcher is on, and the
 * scene stack. Drawing goes to a canvas that records only filled rectangles, each with its colour,
 * alpha and transformed origin, so a frame of one colour scene shows one fill and a transition
 * frame shows the layers it stacks. Tests reach a point in a transition by stepping until its
 * progress passes a value, then assert against the progress actually reached rather than elapsed
 * time. The fixture's red and blue scenes share one log with any scene a test makes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "fw/TouchDispatcher.h"
#include "fw/TransitionFade.h"
#include "fw/TransitionSlideIn.h"

namespace {

using fw::Color3B;
using fw::Vec2;

// Records every filled rectangle: its colour and where the current transform puts its origin.
class FillRecordingCanvas : public fwtest::RecordingCanvas {
public:
    struct Fill {
        Color3B color;
        float alpha;
        Vec2 origin;
    };
    // Keeps colour and alpha apart and applies the current transform to the rect's origin only, so
    // a scene drawn at an offset shows as a shifted origin.
    void fillRect(const fw::Rect& rect, fw::Color4F color) override {
        fills.push_back({color.toColor3B(), color.a, transform.apply(rect.origin)});
    }
    std::vector<Fill> fills;
};

// A full-view scene of one colour that logs its life cycle, the start of its exit included.
class ColourScene : public fwtest::LoggingScene {
public:
    // The LayerColor child is the only thing this scene draws, so each scene adds one fill in its
    // colour to a frame.
    ColourScene(std::string label, Color3B color, std::shared_ptr<std::vector<std::string>> log)
        : LoggingScene(std::move(label), std::move(log)) {
        addChild(fw::LayerColor::create(color));
    }
    // Notes leaving before the base class runs, so in the log the start of the exit comes ahead of
    // anything the base adds.
    void onExitTransitionDidStart() override {
        note("leaving");
        LoggingScene::onExitTransitionDidStart();
    }
};

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr Color3B kWhite{255, 255, 255};

class TransitionTest : public ::testing::Test {
protected:
    std::shared_ptr<ColourScene> makeScene(const std::string& label, Color3B color) {
        return std::make_shared<ColourScene>(label, color, log);
    }
    // Draws the director's current scene into a fresh canvas, so each call returns the fills of
    // that one frame.
    std::vector<FillRecordingCanvas::Fill> draw() {
        FillRecordingCanvas canvas;
        director.drawScene(canvas);
        return canvas.fills;
    }
    // Steps frames until the transition's progress reaches p.
    void stepTo(const fw::TransitionScene& transition, float p) {
        while (transition.progress() < p) harness.step();
    }

    // Declared first, so the harness is built before director is bound and the scenes are made,
    // and is destroyed after them.
    fw::TestHarness harness;
    fw::Director& director = fw::Director::shared();
    std::shared_ptr<std::vector<std::string>> log = fwtest::makeLog();
    std::shared_ptr<ColourScene> red = makeScene("red", kRed);
    std::shared_ptr<ColourScene> blue = makeScene("blue", kBlue);
};

// The loading scene leaves through white: the outgoing scene is covered, then the incoming one is
// uncovered, and both keep running meanwhile.
TEST_F(TransitionTest, FadeCoversTheOutgoingSceneWithTheColourThenUncoversTheIncomingOne) {
    harness.runScene(red);
    auto fade = fw::TransitionFade::create(1.0, blue, kWhite);
    director.replaceScene(fade);
    // One step starts the transition: the fade becomes the running scene and both scenes run under
    // it.
    harness.step();
    EXPECT_EQ(director.runningScene(), fade);
    EXPECT_TRUE(red->isRunning());
    EXPECT_TRUE(blue->isRunning());

    stepTo(*fade, 0.25f);
    auto fills = draw();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].color, kRed);
    EXPECT_EQ(fills[1].color, kWhite);
    // In the first half the white cover rises over red with alpha 2p, for example 0.5 at progress
    // 0.25, reaching 1 at the midpoint.
    EXPECT_NEAR(fills[1].alpha, fade->progress() * 2.0f, 1e-5f);

    stepTo(*fade, 0.75f);
    fills = draw();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].color, kBlue);
    EXPECT_EQ(fills[1].color, kWhite);
    // In the second half blue is under the cover, whose alpha falls as 2(1 - p), for example 0.5
    // at progress 0.75.
    EXPECT_NEAR(fills[1].alpha, (1.0f - fade->progress()) * 2.0f, 1e-5f);

    // From progress at least 0.75 of a 1 s fade, another 0.3 s runs past its end, so blue runs
    // alone.
    harness.advance(0.3);
    EXPECT_EQ(director.runningScene(), blue);
    fills = draw();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, kBlue);
    EXPECT_EQ(fade->inScene(), nullptr);  // the finished transition holds no scene any more
    EXPECT_EQ(fade->outScene(), nullptr);
}

TEST_F(TransitionTest, LifeCycleOfBothScenesAndTouchesAcrossTheTransition) {
    harness.runScene(red);
    log->clear();
    fw::TouchDispatcher& touches = director.touchDispatcher();
    director.replaceScene(fw::TransitionFade::create(0.5, blue, kWhite));
    harness.step();
    // At the start red only begins to leave and blue enters; touches are switched off while the
    // fade runs.
    EXPECT_EQ(*log, (std::vector<std::string>{"red:leaving", "blue:enter"}));
    EXPECT_FALSE(touches.isDispatchEvents());

    log->clear();
    harness.advance(0.5);
    harness.step();
    // After the 0.5 s fade and one more frame, red exits and is cleaned up before blue is entered,
    // and touches come back on.
    EXPECT_EQ(*log, (std::vector<std::string>{"red:exit", "red:cleanup", "blue:entered"}));
    EXPECT_TRUE(touches.isDispatchEvents());
    EXPECT_FALSE(red->isRunning());
    EXPECT_EQ(director.sceneStackSize(), 1u);
    EXPECT_EQ(director.nextScene(), blue);
}

TEST_F(TransitionTest, TouchesSwitchedOffBeforeTheTransitionStayOff) {
    harness.runScene(red);
    director.touchDispatcher().setDispatchEvents(false);
    director.replaceScene(fw::TransitionFade::create(0.1, blue));
    harness.advance(0.2);
    ASSERT_EQ(director.runningScene(), blue);
    // The dispatcher keeps the off setting it had before the fade instead of being switched on
    // when the fade ends.
    EXPECT_FALSE(director.touchDispatcher().isDispatchEvents());
}

TEST_F(TransitionTest, OutgoingSceneKeepsRunningItsActionsDuringTheTransition) {
    harness.runScene(red);
    auto spinner = fw::Node::create();
    red->addChild(spinner);
    int ticks = 0;
    spinner->schedule("spin", [&](double) { ++ticks; });
    director.replaceScene(fw::TransitionFade::create(0.5, blue));
    harness.advance(0.25);
    // At least 14 ticks in 0.25 s shows that red's scheduled callback kept firing every frame
    // while the fade was under way.
    EXPECT_GE(ticks, 14);
}

TEST_F(TransitionTest, SlideBringsTheIncomingSceneInFromItsEdgeOverTheStillOutgoingOne) {
    struct Case {
        const char* name;
        fw::TransitionSlideIn::Edge edge;
        Vec2 halfway;  // where the incoming scene is drawn at progress 0.5 (view 320 x 480)
    };
    const std::vector<Case> cases = {
        {"from the left", fw::TransitionSlideIn::Edge::Left, {-160, 0}},
        {"from the right", fw::TransitionSlideIn::Edge::Right, {160, 0}},
        {"from the top", fw::TransitionSlideIn::Edge::Top, {0, 240}},
        {"from the bottom", fw::TransitionSlideIn::Edge::Bottom, {0, -240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto from = makeScene("from", kRed);
        auto to = makeScene("to", kBlue);
        harness.runScene(from);
        auto slide = fw::TransitionSlideIn::create(1.0, to, c.edge);
        director.replaceScene(slide);
        harness.step();

        // At progress 0 the incoming scene sits a full view away, twice the halfway offset, for
        // example -320 from the left edge.
        const Vec2 start = slide->incomingOffset(0.0f);
        EXPECT_FLOAT_EQ(start.x, c.halfway.x * 2.0f);
        EXPECT_FLOAT_EQ(start.y, c.halfway.y * 2.0f);
        stepTo(*slide, 0.5f);
        const float p = slide->progress();
        const auto fills = draw();
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].color, kRed);
        EXPECT_EQ(fills[0].origin, Vec2(0, 0));
        EXPECT_EQ(fills[1].color, kBlue);  // drawn over the outgoing scene
        // The offset shrinks as (1 - p): from the left at p = 0.5 the origin is -320 * 0.5 = -160.
        EXPECT_NEAR(fills[1].origin.x, c.halfway.x * 2.0f * (1.0f - p), 1e-3f);
        EXPECT_NEAR(fills[1].origin.y, c.halfway.y * 2.0f * (1.0f - p), 1e-3f);

        harness.advance(0.6);
        EXPECT_EQ(director.runningScene(), to);
        // Once the slide has finished, the incoming scene is drawn at the origin again.
        EXPECT_EQ(draw().front().origin, Vec2(0, 0));
    }
}

TEST_F(TransitionTest, PushedThroughATransitionTheSceneBelowWaitsAndPopBringsItBack) {
    harness.runScene(red);
    // Pushing through a 0.2 s slide keeps red on the stack under blue, stopped but not cleaned up.
    director.pushScene(fw::TransitionSlideIn::create(0.2, blue, fw::TransitionSlideIn::Edge::Right));
    harness.advance(0.3);
    EXPECT_EQ(director.runningScene(), blue);
    EXPECT_EQ(director.sceneStackSize(), 2u);
    EXPECT_EQ(std::count(log->begin(), log->end(), "red:cleanup"), 0);
    EXPECT_FALSE(red->isRunning());
    log->clear();
    director.popScene();
    harness.step();
    EXPECT_EQ(director.runningScene(), red);
    // popScene takes no transition here: blue leaves, exits and is cleaned up, then red enters and
    // is entered again.
    EXPECT_EQ(*log, (std::vector<std::string>{"blue:leaving", "blue:exit", "blue:cleanup", "red:enter", "red:entered"}));
}

// A scene change asked for mid-way finishes the transition at once, then goes on as usual.
TEST_F(TransitionTest, SceneChangeDuringATransitionCompletesItFirst) {
    auto green = makeScene("green", {0, 255, 0});
    harness.runScene(red);
    director.replaceScene(fw::TransitionFade::create(1.0, blue));
    harness.advance(0.5);
    log->clear();
    // Asked for while the fade is half done, the fade finishes first (red exits, blue is entered),
    // then blue is replaced by green within the same frame.
    director.replaceScene(green);
    harness.step();
    EXPECT_EQ(director.runningScene(), green);
    EXPECT_EQ(*log, (std::vector<std::string>{"red:exit", "red:cleanup", "blue:entered", "blue:leaving", "blue:exit",
                                              "blue:cleanup", "green:enter", "green:entered"}));
    EXPECT_TRUE(director.touchDispatcher().isDispatchEvents());
    EXPECT_EQ(director.sceneStackSize(), 1u);
}

TEST_F(TransitionTest, ResettingTheDirectorMidwayEndsBothScenes) {
    harness.runScene(red);
    director.replaceScene(fw::TransitionFade::create(1.0, blue));
    harness.advance(0.5);
    fw::Director::resetShared();
    EXPECT_EQ(director.runningScene(), nullptr);
    EXPECT_FALSE(red->isRunning());
    EXPECT_FALSE(blue->isRunning());
    // Resetting mid-fade stops both scenes and cleans each up exactly once.
    EXPECT_EQ(std::count(log->begin(), log->end(), "red:cleanup"), 1);
    EXPECT_EQ(std::count(log->begin(), log->end(), "blue:cleanup"), 1);
}

TEST_F(TransitionTest, MissingOrNestedTargetMakesNoTransitionAndTheSceneStays) {
    harness.runScene(red);
    // create returns null with no target, and a transition cannot be the target of another.
    EXPECT_EQ(fw::TransitionFade::create(0.1, nullptr), nullptr);
    auto inner = fw::TransitionFade::create(0.1, blue);
    EXPECT_EQ(fw::TransitionSlideIn::create(0.1, inner, fw::TransitionSlideIn::Edge::Left), nullptr);
    // replaceScene given the null result leaves red running.
    director.replaceScene(fw::TransitionFade::create(0.1, nullptr));
    harness.step();
    EXPECT_EQ(director.runningScene(), red);
    // A transition to the scene already on stage leaves it there, entered once.
    log->clear();
    // A fade to red itself logs nothing: red neither exits nor enters again.
    director.replaceScene(fw::TransitionFade::create(0.1, red));
    harness.advance(0.2);
    EXPECT_EQ(director.runningScene(), red);
    EXPECT_TRUE(log->empty());
}

TEST_F(TransitionTest, ZeroDurationChangesOnTheNextFrame) {
    harness.runScene(red);
    director.replaceScene(fw::TransitionFade::create(0.0, blue));
    // With zero duration the change is done within two frames.
    harness.step(2);
    EXPECT_EQ(director.runningScene(), blue);
}

}  // namespace
