/*
 * Tests ScrollView through simulated touches and frames from fw::TestHarness. It covers clamped
 * scroll positions and the container offsets they imply with y flipped and unflipped, the drag
 * threshold, inertia and bounce, and the order of delegate callbacks. It also covers how touches
 * are shared among the view, buttons in its container, a modal layer and a nested view, along with
 * clipping, pixel-aligned drawing and whether the view keeps frames coming. RecordingDelegate and
 * the buttons write to one shared log, so their relative order can be checked. The flick,
 * framesToRest and addButtonInContainer helpers compose gestures and wait for the view to settle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/ScrollView.h"
#include "fw/ScrollViewDelegate.h"
#include "fw/TestHarness.h"

namespace {

using fw::ScrollView;
using fw::Vec2;
using Log = std::vector<std::string>;

// Logs drag and deceleration events by name, keeps every scrolled position, and records where
// deceleration ended.
class RecordingDelegate : public fw::ScrollViewDelegate {
public:
    explicit RecordingDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void scrollViewDidScroll(ScrollView& view) override { positions.push_back(view.scrollPosition()); }
    void scrollViewWillBeginDragging(ScrollView&) override { log_->push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
        // Whether a throw follows the lift is encoded in the logged name.
        log_->push_back(willDecelerate ? "didEndDragging:decelerate" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView& view) override {
        log_->push_back("didEndDecelerating");
        restPosition = view.scrollPosition();
    }

    std::vector<Vec2> positions;  // at each scrollViewDidScroll
    Vec2 restPosition;

private:
    std::shared_ptr<Log> log_;
};

// A 200 x 300 view at (20, 40) (world x 20..220, y 40..340) onto a 200 x 1000 container.
// Vertical scrolling runs 0..700; with y flipped (the default) scroll 0 shows the container's top.
class ScrollViewTest : public ::testing::Test {
protected:
    // 240 frames at 60 a second.
    static constexpr int kFrameBudget = 240;  // four seconds

    // The content is 1000 high and the view 300, so vertical scrolling runs 0..700; both are 200
    // wide, so there is no horizontal room.
    void SetUp() override {
        harness.runScene(scene);
        auto container = fw::Node::create();
        container->setContentSize({200, 1000});
        view = ScrollView::create({200, 300}, container);
        view->setPosition(20, 40);
        view->setDelegate(delegate);
        scene->addChild(view);
    }

    // The finger goes down at `from`, moves by `perFrame` each frame `frames` times, and lifts.
    void flick(Vec2 from, Vec2 perFrame, int frames) {
        // One frame passes after each move, so a per-frame step p is a speed of p × 60: 15 gives
        // 900 points a second.
        harness.touchBegan(from);
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += perFrame;
            harness.touchMoved(at);
            harness.step();
        }
        harness.touchEnded(at);
    }

    // Frames until the view neither decelerates nor animates (kFrameBudget + 1 when it never does).
    int framesToRest() {
        int frames = 0;
        // Stops after kFrameBudget + 1 frames, so a view that never settles can't hang the test.
        while ((view->isDecelerating() || view->isAnimating()) && frames <= kFrameBudget) {
            harness.step();
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<fw::Button> addButtonInContainer(Vec2 at) {
        auto background = fw::Node::create();
        background->setContentSize({80, 40});
        // The 80 × 40 background gives the button its touch size.
        auto button = fw::Button::create(nullptr, background);
        button->setPosition(at);
        // A completed tap logs "button:target" and a cancelled touch logs "button:cancel".
        button->setTarget([this](fw::Button&) { log->push_back("button:target"); });
        button->addEventHandler(fw::Button::Event::TouchCancel, [this](fw::Button&) { log->push_back("button:cancel"); });
        view->container()->addChild(button);
        return button;
    }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<Log> log = fwtest::makeLog();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(log);
    std::shared_ptr<ScrollView> view;
};

TEST_F(ScrollViewTest, PositionsAreClampedToTheLimitsAndPlaceTheContainer) {
    struct Case {
        bool flipY;
        Vec2 asked;
        Vec2 scroll;
        Vec2 containerAt;
    };
    // With y flipped, scroll s puts the container at s − 700: 250 gives −450. Unflipped, the
    // container sits at −s. Asked values outside 0..700 clamp, and x clamps to 0.
    const std::vector<Case> cases = {
        {true, {0, 0}, {0, 0}, {0, -700}},          // the top of the container at the top of the view
        {true, {0, 250}, {0, 250}, {0, -450}},
        {true, {0, 900}, {0, 700}, {0, 0}},         // clamped to the bottom
        {true, {-30, -5}, {0, 0}, {0, -700}},       // no horizontal room; nothing above the top
        {false, {0, 0}, {0, 0}, {0, 0}},            // the bottom of the container at the bottom
        {false, {0, 250}, {0, 250}, {0, -250}},
        {false, {0, 900}, {0, 700}, {0, -700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flip " << c.flipY << " asked " << c.asked.y);
        view->setFlipYCoordinates(c.flipY);
        view->setScrollPosition(c.asked);
        EXPECT_EQ(view->scrollPosition(), c.scroll);
        EXPECT_EQ(view->container()->position(), c.containerAt);
        EXPECT_EQ(view->contentOffset(), c.containerAt);
        // Setting the offset must lead back to the same scroll position.
        view->setContentOffset(c.containerAt);
        EXPECT_EQ(view->scrollPosition(), c.scroll);
    }
    view->setFlipYCoordinates(false);
    // The offset limits given in unflipped terms are the negated scroll range.
    EXPECT_EQ(view->minContentOffset(), (Vec2{0, -700}));
    EXPECT_EQ(view->maxContentOffset(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerWithTheFingerOnceItPassesTheThreshold) {
    // A move of 8 points is below the threshold and a move of 20 is above it. The drag measures
    // from where it started, at 120: reaching 170 gives 50, and 220 gives 100.
    harness.touchBegan({100, 100});
    harness.touchMoved({100, 108});  // within the threshold: nothing moves
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 0}));
    harness.touchMoved({100, 120});  // the drag starts here
    EXPECT_TRUE(view->isDragging());
    harness.touchMoved({100, 170});
    harness.touchMoved({130, 220});  // sideways movement is ignored: no horizontal room
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 100}));
    EXPECT_EQ(view->container()->position(), (Vec2{0, -600}));
    // No callback comes for the move that started the drag, only for the two after it.
    EXPECT_EQ(delegate->positions, (std::vector<Vec2>{{0, 50}, {0, 100}}));
    // After ten still frames there is no speed left to throw. The lift ends dragging without
    // deceleration, and didEndDecelerating follows at once.
    harness.step(10);  // held still: nothing to throw
    harness.touchEnded({130, 220});
    EXPECT_EQ(*log, (Log{"willBeginDragging", "didEndDragging", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerInTheViewsOwnScale) {
    // At scale 2 the threshold still counts finger points, but 100 finger points above the start
    // scroll only 50.
    view->setScale(2.0f);
    harness.touchBegan({100, 100});
    harness.touchMoved({100, 120});  // the threshold is in the finger's points
    EXPECT_TRUE(view->isDragging());
    harness.touchMoved({100, 220});
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 50}));
}

TEST_F(ScrollViewTest, InertiaCarriesAFlickOnAndDecaysToRestInABoundedNumberOfFrames) {
    // 15 points per frame × 60 = 900 points a second.
    flick({100, 60}, {0, 15}, 6);  // 900 points a second upward
    const float released = view->scrollPosition().y;
    ASSERT_TRUE(view->isDecelerating());
    EXPECT_GT(view->velocity().y, 500.0f);
    delegate->positions.clear();

    const int frames = framesToRest();
    // The view must stop within 150 frames, with zero velocity and over 200 points further on.
    EXPECT_LE(frames, 150);
    EXPECT_EQ(view->velocity(), (Vec2{0, 0}));
    EXPECT_GT(view->scrollPosition().y, released + 200.0f);
    EXPECT_LE(view->scrollPosition().y, 700.0f);
    // Each step moves on in the same direction by less than the one before.
    float previousStep = INFINITY;
    float previous = released;
    for (const Vec2& p : delegate->positions) {
        const float stepSize = p.y - previous;
        EXPECT_GT(stepSize, 0.0f);
        EXPECT_LE(stepSize, previousStep + 1e-3f);
        previousStep = stepSize;
        previous = p.y;
    }
    EXPECT_EQ(*log, (Log{"willBeginDragging", "didEndDragging:decelerate", "didEndDecelerating"}));
    EXPECT_EQ(delegate->restPosition, view->scrollPosition());
}

TEST_F(ScrollViewTest, AFingerThatStopsBeforeLiftingThrowsNothing) {
    // The finger stops for 20 frames before lifting, so the fast moves before the stop throw
    // nothing.
    harness.touchBegan({100, 60});
    for (float y : {90.0f, 120.0f, 150.0f}) {
        harness.touchMoved({100, y});
        harness.step();
    }
    harness.step(20);  // held still
    harness.touchEnded({100, 150});
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(log->back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, ACancelledDragThrowsNothing) {
    harness.touchBegan({100, 60});
    for (float y : {90.0f, 120.0f, 150.0f}) {  // a fast flick, cut short
        harness.touchMoved({100, y});
        harness.step();
    }
    const Vec2 where = view->scrollPosition();
    // A cancelled touch gives no inertia, however fast the finger moved just before.
    harness.touchCancelled({100, 150});
    EXPECT_FALSE(view->isDecelerating());
    harness.step(30);
    EXPECT_EQ(view->scrollPosition(), where);
    EXPECT_EQ(*log, (Log{"willBeginDragging", "didEndDragging", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, DraggedBeyondAnEdgeItResistsAndBouncesBackWithinTheLimits) {
    harness.touchBegan({100, 300});
    harness.touchMoved({100, 280});  // drag starts
    harness.touchMoved({100, 180});  // 100 points downward beyond the top edge
    // Dragging 100 points past the top edge moves the view only 100 × kDragResistance.
    EXPECT_FLOAT_EQ(view->scrollPosition().y, -100.0f * ScrollView::kDragResistance);
    harness.step();
    harness.touchEnded({100, 180});
    ASSERT_TRUE(view->isDecelerating());

    const int frames = framesToRest();
    // It must return within 90 frames to exactly 0, and every reported position stays at or below
    // 0.
    EXPECT_LE(frames, 90);
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 0}));
    for (const Vec2& p : delegate->positions) EXPECT_LE(p.y, 0.0f);  // never past the other way
    EXPECT_EQ(log->back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, AFlickIntoAnEdgeBouncesBackToIt) {
    // Starting at 650, a flick of 40 per frame (2400 a second) overshoots 700 by less than a view
    // height, then settles back on it.
    view->setScrollPosition({0, 650});
    flick({100, 60}, {0, 40}, 5);
    const int frames = framesToRest();
    EXPECT_LE(frames, 150);
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 700}));
    float furthest = 0.0f;
    for (const Vec2& p : delegate->positions) furthest = std::max(furthest, p.y);
    EXPECT_GT(furthest, 700.0f);  // it did overshoot
    EXPECT_LT(furthest, 700.0f + 300.0f);
}

TEST_F(ScrollViewTest, WithoutBouncingItStopsAtTheEdges) {
    // Without bounces, drags and throws stop at the limits themselves: 0 at the top and 700 at the
    // bottom.
    view->setBounces(false);
    harness.touchBegan({100, 300});
    harness.touchMoved({100, 280});
    harness.touchMoved({100, 180});
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 0}));
    harness.touchEnded({100, 180});
    view->setScrollPosition({0, 650});
    flick({100, 60}, {0, 40}, 5);
    framesToRest();
    for (const Vec2& p : delegate->positions) EXPECT_LE(p.y, 700.0f);
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 700}));
}

TEST_F(ScrollViewTest, TheScrollCallbackFiresOnEveryStepOfAnimationAndInertia) {
    // Counts the frames in which the container moved; each must have exactly one callback.
    auto stepCounting = [&](int& movedFrames) {
        const Vec2 before = view->container()->position();
        harness.step();
        if (view->container()->position() != before) ++movedFrames;
    };

    // An animated scroll moves nothing until the next frame. After that there is one callback per
    // frame that moved the container, and the positions rise strictly to end at 400.
    view->setScrollPosition({0, 400}, true);
    EXPECT_TRUE(delegate->positions.empty());  // nothing moves before the next frame
    int movedFrames = 0;
    while (view->isAnimating()) stepCounting(movedFrames);
    EXPECT_EQ(static_cast<int>(delegate->positions.size()), movedFrames);
    // Allows one frame fewer than the animation's duration × 60.
    EXPECT_GE(movedFrames, static_cast<int>(ScrollView::kAnimationDuration * 60) - 1);
    EXPECT_EQ(delegate->positions.back(), (Vec2{0, 400}));
    for (std::size_t i = 1; i < delegate->positions.size(); ++i) {
        EXPECT_GT(delegate->positions[i].y, delegate->positions[i - 1].y);
    }

    // Deceleration also gives exactly one callback per frame that moved the container.
    flick({100, 60}, {0, 25}, 4);
    delegate->positions.clear();
    movedFrames = 0;
    while (view->isDecelerating()) stepCounting(movedFrames);
    EXPECT_GT(movedFrames, 10);
    EXPECT_EQ(static_cast<int>(delegate->positions.size()), movedFrames);
}

TEST_F(ScrollViewTest, ATapReachesAButtonInsideTheView) {
    // At scroll 0 the flipped container sits at −700, so container (100, 900) lies at world (20 +
    // 100, 40 + 900 − 700) = (120, 240).
    addButtonInContainer({100, 900});  // world (120, 240) at scroll 0
    harness.tap({120, 240});
    EXPECT_EQ(*log, (Log{"button:target"}));
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonCancelsItAndScrolls) {
    view->setScrollPosition({0, 100});
    // At scroll 100 the container sits at −600: 40 + 800 − 600 = 240.
    auto button = addButtonInContainer({100, 800});  // world (120, 240) at scroll 100
    delegate->positions.clear();
    harness.touchBegan({120, 240});
    EXPECT_TRUE(button->isHighlighted());
    // A move of 5 points stays under the threshold. The move to 260 (20 points) cancels the button
    // and starts the drag.
    harness.touchMoved({120, 245});  // a small wobble keeps the button pressed
    EXPECT_TRUE(button->isHighlighted());
    harness.touchMoved({120, 260});
    EXPECT_FALSE(button->isHighlighted());
    harness.touchMoved({120, 240});  // back over the button: the view still has the touch
    harness.step(10);
    harness.touchEnded({120, 240});
    EXPECT_EQ(*log, (Log{"button:cancel", "willBeginDragging", "didEndDragging", "didEndDecelerating"}));
    // Ending at 240 is 20 points below the drag's start at 260: 100 − 20 = 80. This is reported in
    // a single callback.
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 80}));  // the drag began at 260 and ended at 240
    EXPECT_EQ(delegate->positions.size(), 1u);
}

// A full-screen layer that claims and swallows every touch, as a pop-up's modal backdrop does.
class ModalLayer : public fw::Node {
public:
    // Covers the whole 320 × 480 screen and takes part in touch handling.
    explicit ModalLayer(std::shared_ptr<Log> log) : log_(std::move(log)) {
        setContentSize({320, 480});
        setUserInteractionEnabled(true);
    }
    bool touchBegan(const fw::Touch&) override {
        log_->push_back("modal:began");
        // Claiming the touch keeps it from everything below the layer.
        return true;
    }
    void touchEnded(const fw::Touch&) override { log_->push_back("modal:ended"); }
    void touchCancelled(const fw::Touch&) override { log_->push_back("modal:cancelled"); }

private:
    std::shared_ptr<Log> log_;
};

TEST_F(ScrollViewTest, AModalLayerDrawnOverTheViewTakesItsTouchesAndItsDrags) {
    addButtonInContainer({100, 900});  // world (120, 240) at scroll 0
    // Added after the view, so it lies over it.
    scene->addChild(std::make_shared<ModalLayer>(log));
    harness.tap({120, 240});
    flick({120, 240}, {0, 20}, 5);
    harness.step(30);
    // The modal layer gets both gestures; the button doesn't fire and the view doesn't move.
    EXPECT_EQ(*log, (Log{"modal:began", "modal:ended", "modal:began", "modal:ended"}));
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, AnInnerScrollViewTakesTheDragAheadOfItsButtonsAndTheOuterView) {
    auto innerContent = fw::Node::create();
    innerContent->setContentSize({200, 400});
    auto inner = ScrollView::create({200, 100}, innerContent);
    // Container y 900 − 700 + 40 = 240 in the world, up to 340.
    inner->setPosition(0, 900);  // world y 240..340 at scroll 0
    view->container()->addChild(inner);
    auto background = fw::Node::create();
    background->setContentSize({80, 40});
    auto button = fw::Button::create(nullptr, background);
    // The inner container, 400 high in a 100-high view, sits at −300. So 350 − 300 + 240 = 290 in
    // the world.
    button->setPosition(100, 350);  // world (120, 290) at scroll 0
    button->addEventHandler(fw::Button::Event::TouchCancel, [this](fw::Button&) { log->push_back("button:cancel"); });
    inner->container()->addChild(button);

    // Five points per frame over six frames is enough to start a drag. The inner view takes it,
    // which cancels its button and leaves the outer view still.
    flick({120, 290}, {0, 5}, 6);
    harness.step(60);
    EXPECT_EQ(*log, (Log{"button:cancel"}));
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 0}));
    EXPECT_GT(inner->scrollPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, ButtonsScrolledOutOfTheViewTakeNoTouches) {
    // A button at world (120, 240) whose touch area reaches 200 points beyond it, below the view.
    auto reaching = addButtonInContainer({100, 900});
    // The hit area now reaches y 20, which is below the view's bottom edge at 40.
    reaching->setHitAreaExpansion(200);
    // While the view clips, a touch outside its bounds doesn't reach its content.
    harness.tap({120, 20});
    EXPECT_TRUE(log->empty());
    view->setClipsToBounds(false);
    harness.tap({120, 20});  // nothing clips now
    EXPECT_EQ(*log, (Log{"button:target"}));

    // Container y 100 is 560 points below the view at scroll 0 and inside it at scroll 700.
    addButtonInContainer({100, 100});
    // At scroll 700 the container sits at 0, so the second button lies at world y 100 + 40 = 140.
    view->setScrollPosition({0, 700});
    harness.tap({120, 140});
    // The earlier target plus this tap make two entries.
    EXPECT_EQ(log->size(), 2u);
}

TEST_F(ScrollViewTest, ContentThatFitsNeverScrollsAndLeavesDragsToTheButtons) {
    // The content is no taller than the view, so there is nothing to scroll. A 25-point move keeps
    // the button pressed, and lifting at 200 is still over it.
    view->container()->setContentSize({200, 300});
    view->setScrollPosition({0, 0});
    delegate->positions.clear();
    auto button = addButtonInContainer({100, 150});  // world (120, 190)
    harness.touchBegan({120, 190});
    harness.touchMoved({120, 215});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FALSE(view->isDragging());
    harness.touchEnded({120, 200});
    EXPECT_EQ(*log, (Log{"button:target"}));
    EXPECT_TRUE(delegate->positions.empty());
}

TEST_F(ScrollViewTest, HorizontalScrollingFollowsTheFingerWhenEnabled) {
    // 600 wide gives a horizontal range of 0..400.
    view->container()->setContentSize({600, 1000});
    view->setScrollPosition({0, 0});
    harness.touchBegan({200, 100});
    harness.touchMoved({180, 100});
    // The drag starts at 180. Moving to 100 scrolls right by 80, while going 10 down past the top
    // edge is resisted.
    harness.touchMoved({100, 90});  // left 80, and down 10 beyond the top edge
    EXPECT_EQ(view->scrollPosition(), (Vec2{80, -10 * ScrollView::kDragResistance}));
    harness.touchCancelled({100, 90});
    framesToRest();

    view->setScrollPosition({0, 300});
    // Vertical only from here: a sideways move of 50 can't start a drag.
    view->setHorizontalScrollEnabled(false);
    harness.touchBegan({200, 100});
    harness.touchMoved({150, 100});  // sideways only: no drag on a vertical-only view
    EXPECT_FALSE(view->isDragging());
    harness.touchMoved({150, 150});
    harness.touchMoved({100, 170});
    // The drag starts at 150, so reaching 170 scrolls 300 + 20 = 320.
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 320}));
    harness.touchEnded({100, 170});
}

TEST_F(ScrollViewTest, ATouchCatchesTheViewInItsInertia) {
    flick({100, 60}, {0, 30}, 6);
    harness.step(5);
    ASSERT_TRUE(view->isDecelerating());
    log->clear();
    // A touch during inertia stops it and reports its end. Holding still and then lifting throws
    // nothing further.
    harness.touchBegan({100, 100});
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_EQ(*log, (Log{"didEndDecelerating"}));
    const Vec2 caught = view->scrollPosition();
    harness.step(10);
    harness.touchEnded({100, 100});
    harness.step(10);
    EXPECT_EQ(view->scrollPosition(), caught);
}

TEST_F(ScrollViewTest, SwitchingInteractionOffEndsTheDragWhereItIs) {
    harness.touchBegan({100, 100});
    harness.touchMoved({100, 120});
    harness.touchMoved({100, 160});
    harness.step(10);
    log->clear();
    // Disabling interaction ends the drag where it is, reporting both ends; later finger moves are
    // ignored.
    view->setUserInteractionEnabled(false);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(*log, (Log{"didEndDragging", "didEndDecelerating"}));
    harness.touchMoved({100, 260});
    harness.touchEnded({100, 260});
    harness.step(10);
    // The drag started at 120 and had reached 160 when interaction was switched off.
    EXPECT_EQ(view->scrollPosition(), (Vec2{0, 40}));  // the later finger movement did not count
}

// Removes the view from the scene (its last owner) at the first scroll callback.
class RemovingDelegate : public fw::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView& view) override {
        ++calls;
        // The scene was the view's last owner, so this call releases it while its own inertia step
        // is running.
        view.removeFromParent();
    }
    int calls = 0;
};

TEST_F(ScrollViewTest, ADelegateMayRemoveTheViewDuringItsInertia) {
    flick({100, 60}, {0, 15}, 6);
    ASSERT_TRUE(view->isDecelerating());
    auto remover = std::make_shared<RemovingDelegate>();
    view->setDelegate(remover);
    std::weak_ptr<ScrollView> weak = view;
    // The scene is left as the view's only owner.
    view.reset();
    harness.step(5);
    EXPECT_TRUE(weak.expired());
    // One callback, and nothing after the view is gone.
    EXPECT_EQ(remover->calls, 1);
}

// The limits of a subclass rule dragging, bouncing and positions set in code alike.
class WindowedScrollView : public ScrollView {
public:
    // Built with only a view size; the container is given later through setContainer.
    WindowedScrollView() : ScrollView({200, 300}) {}
    // These limits apply whatever the content's height.
    float minScrollY() const override { return 200.0f; }
    float maxScrollY() const override { return 400.0f; }
};

TEST_F(ScrollViewTest, SubclassLimitsRuleEveryPosition) {
    auto windowed = std::make_shared<WindowedScrollView>();
    auto container = fw::Node::create();
    container->setContentSize({200, 1000});
    windowed->setFlipYCoordinates(false);
    windowed->setContainer(container);
    windowed->setPosition(20, 40);
    view->removeFromParent();
    scene->addChild(windowed);

    // A new view starts clamped to the lower limit, 200.
    EXPECT_EQ(windowed->scrollPosition(), (Vec2{0, 200}));
    windowed->setScrollPosition({0, 900});
    EXPECT_EQ(windowed->scrollPosition(), (Vec2{0, 400}));
    harness.touchBegan({100, 300});
    harness.touchMoved({100, 250});
    // The drag starts at 250; the further 100 down carries the position past 400, and it must
    // return there within kFrameBudget frames.
    harness.touchMoved({100, 150});  // unflipped: finger down scrolls up, beyond 400
    harness.step();
    harness.touchEnded({100, 150});
    EXPECT_GT(windowed->scrollPosition().y, 400.0f);
    harness.step(ScrollViewTest::kFrameBudget);
    EXPECT_EQ(windowed->scrollPosition(), (Vec2{0, 400}));
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheView) {
    // Records each clip rectangle together with the transform that was in force when it was set.
    struct ClipCanvas : fwtest::RecordingCanvas {
        void clipRect(const fw::Rect& rect) override {
            clips.push_back(rect);
            clipTransforms.push_back(transform);
        }
        std::vector<fw::Rect> clips;
        std::vector<fw::AffineTransform> clipTransforms;
    } canvas;
    harness.director().drawScene(canvas);
    ASSERT_EQ(canvas.clips.size(), 1u);
    // The clip is the view's own 200 × 300 rectangle; its origin maps to the view's position (20,
    // 40).
    EXPECT_EQ(canvas.clips[0], (fw::Rect{0, 0, 200, 300}));
    EXPECT_EQ(canvas.clipTransforms[0].apply({0, 0}), (Vec2{20, 40}));

    view->setClipsToBounds(false);
    canvas.clips.clear();
    harness.director().drawScene(canvas);
    EXPECT_TRUE(canvas.clips.empty());
}

// Scrolled by any amount, the content is drawn on whole pixels of the target (so a kept frame's
// pixels can be moved by whole rows), never as much as half a pixel from where it lies.
TEST_F(ScrollViewTest, TheContentIsDrawnOnWholePixelsNearWhereItLies) {
    auto content = fwtest::LoggingNode::create("content", std::make_shared<Log>());
    content->setContentSize({200, 1000});
    view->setContainer(content);
    fw::Director& director = fw::Director::shared();
    const float scaleBefore = director.contentScaleFactor();
    // At scale 2.4 whole pixels don't fall on whole points. At 10.2 the content's world y is 40 −
    // 700 + 10.2 = −649.8, which is −1559.52 pixels; it is drawn at −1560 pixels, 0.48 pixels
    // away.
    for (const float scale : {1.0f, 2.0f, 2.4f}) {
        director.setContentScaleFactor(scale);
        for (const float y : {0.0f, 0.3f, 10.2f, 101.7f, 333.33f, 517.06f, 699.9f}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", scrolled to " + std::to_string(y));
            view->setScrollPosition({0, y});
            fwtest::RecordingCanvas canvas;
            director.drawScene(canvas);
            const Vec2 lies = content->convertToWorldSpace({0, 0});
            const Vec2 drawn = content->lastWorld.apply({0, 0});
            // lastWorld is applied to the origin and compared with convertToWorldSpace: the drawn
            // position must lie on a whole pixel and within half a pixel of the exact one.
            for (const auto& [at, exact] : {std::pair{drawn.x, lies.x}, std::pair{drawn.y, lies.y}}) {
                const double pixels = static_cast<double>(at) * scale;
                EXPECT_NEAR(pixels, std::round(pixels), 1e-3);
                EXPECT_LE(std::abs(at - exact) * scale, 0.5f + 1e-3f);
            }
        }
    }
    // The director is shared beyond this test, so its scale is put back.
    director.setContentScaleFactor(scaleBefore);
}

}  // namespace

namespace {

// A view keeps frames coming only while something of it moves: a window over a resting view
// sleeps until input or a timer.
TEST_F(ScrollViewTest, ItKeepsFramesComingOnlyWhileSomethingMoves) {
    fw::Director& director = fw::Director::shared();
    const double never = std::numeric_limits<double>::infinity();
    // After one frame at rest nothing moves, and no frame is due.
    harness.step();
    EXPECT_EQ(director.secondsUntilDue(), never) << "at rest";

    harness.touchBegan({100, 60});
    // A finger on the view alone makes frames due.
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "a finger on the view";
    harness.touchMoved({100, 75});
    harness.touchMoved({100, 90});
    harness.step();
    harness.touchEnded({100, 90});
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "inertia";
    framesToRest();
    EXPECT_EQ(director.secondsUntilDue(), never) << "settled";

    view->setScrollPosition({0, 300}, true);
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "an animated scroll";
    framesToRest();
    EXPECT_EQ(director.secondsUntilDue(), never);

    // The container moved beyond an edge by other means: the view bounces it back.
    view->container()->setPosition(view->container()->position() + Vec2{0, 2000});
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "beyond an edge";
    // Steps until no frame is due, or until kFrameBudget frames have run.
    for (int frame = 0; frame < kFrameBudget && director.secondsUntilDue() == 0.0; ++frame) harness.step();
    EXPECT_EQ(director.secondsUntilDue(), never);
    EXPECT_LE(view->scrollPosition().y, 700.0f);
}

}  // namespace
