/*
 * Tests Button: how it sizes itself from its parts, how each state looks, the events and target
 * call of a touch, and how its hit area grows while held. It also covers touch priority and
 * swallowing against other handlers, locking, cancelling, and cases where the button or a target's
 * owner goes away. ButtonTest puts one 80x40 button in a running scene and logs every event it
 * sends into a shared log. Backdrop sits behind it, so a "backdrop:began" entry shows that a touch
 * reached it. ButtonTitleTest builds on AssetFixture, so labels and sprite frames have real pixel
 * sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "FrameworkTestSupport.h"
#include "fw/Button.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/Label.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "fw/TestHarness.h"
#include "fw/Texture.h"

namespace {

using fw::Button;
using Log = std::vector<std::string>;
using State = Button::State;

constexpr fw::Color4F kRed{1, 0, 0, 1};
constexpr fw::Color4F kGreen{0, 1, 0, 1};
constexpr fw::Color4F kBlue{0, 0, 1, 1};
constexpr fw::Color4F kGrey{0.5f, 0.5f, 0.5f, 0.5f};

// A bare node whose only property is its size, used as a title or background part.
std::shared_ptr<fw::Node> box(float width, float height) {
    auto node = fw::Node::create();
    node->setContentSize({width, height});
    return node;
}

// Turns an event into a short log entry; any value outside the listed ones gives "?".
const char* eventName(Button::Event event) {
    switch (event) {
        case Button::Event::TouchDown: return "down";
        case Button::Event::DragInside: return "dragInside";
        case Button::Event::DragOutside: return "dragOutside";
        case Button::Event::DragEnter: return "enter";
        case Button::Event::DragExit: return "exit";
        case Button::Event::TouchUpInside: return "upInside";
        case Button::Event::TouchUpOutside: return "upOutside";
        case Button::Event::TouchCancel: return "cancel";
    }
    return "?";
}

// A node below the buttons that claims every touch on the whole view and logs it.
class Backdrop : public fw::Node {
public:
    explicit Backdrop(std::shared_ptr<Log> log) : log_(std::move(log)) {
        setContentSize({320, 480});
        setUserInteractionEnabled(true);
        // A priority number above the buttons', so under the lower-number-wins rule the buttons
        // see a touch first.
        setTouchPriority(10);
    }
    // Returning true claims the touch, which is how it shows up in the log.
    bool touchBegan(const fw::Touch&) override {
        log_->push_back("backdrop:began");
        return true;
    }

private:
    std::shared_ptr<Log> log_;
};

// A button of 80 x 40 points centred on (100, 100): x 60..140, y 80..120. Every event is logged,
// and the main target logs "target".
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.runScene(scene);
        button = makeButton({100, 100});
        scene->addChild(button);
    }

    std::shared_ptr<Button> makeButton(fw::Vec2 at, const std::string& label = "") {
        // The title is 30x10 and the background 80x40, so the button starts at 80x40.
        auto made = Button::create(box(30, 10), box(80, 40));
        made->setPosition(at);
        // The label prefix tells two buttons apart in one log.
        made->setTarget([this, label](Button&) { log->push_back(label + "target"); });
        for (auto event : {Button::Event::TouchDown, Button::Event::DragInside, Button::Event::DragOutside,
                           Button::Event::DragEnter, Button::Event::DragExit, Button::Event::TouchUpInside,
                           Button::Event::TouchUpOutside, Button::Event::TouchCancel}) {
            made->addEventHandler(event, [this, label, event](Button&) { log->push_back(label + eventName(event)); });
        }
        return made;
    }

    int count(const std::string& entry) const { return static_cast<int>(std::count(log->begin(), log->end(), entry)); }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<Log> log = fwtest::makeLog();
    std::shared_ptr<Button> button;
};

TEST_F(ButtonTest, SizesItselfToItsLargestPartUntilASizeIsSet) {
    // This is the larger of the 30x10 title and the 80x40 background.
    EXPECT_EQ(button->contentSize(), (fw::Size{80, 40}));
    button->setTitleNode(box(120, 20));
    // Width and height are taken from the largest part separately: 120 from the title and 40 from
    // the background.
    EXPECT_EQ(button->contentSize(), (fw::Size{120, 40}));
    button->setContentSize({60, 30});
    button->setBackgroundNode(box(200, 200), State::Normal);
    // Once a size is set, a larger background no longer changes it.
    EXPECT_EQ(button->contentSize(), (fw::Size{60, 30}));
    // Parts stay centred in the button.
    EXPECT_EQ(button->titleNode()->convertToWorldSpaceAR({0, 0}), (fw::Vec2{100, 100}));
}

TEST_F(ButtonTest, ShowsTheBackgroundColourAndTitleOfItsState) {
    auto highlightedBackground = box(80, 40);
    auto disabledBackground = box(80, 40);
    auto normalBackground = button->backgroundNode(State::Normal);
    button->setBackgroundNode(highlightedBackground, State::Highlighted);
    button->setBackgroundNode(disabledBackground, State::Disabled);
    button->setBackgroundColor(kRed, State::Normal);
    button->setBackgroundColor(kGreen, State::Highlighted);
    button->setBackgroundOpacity(0.3f, State::Disabled);
    button->setTitleColor(kBlue, State::Selected);
    button->setTitleColor(kGrey, State::Disabled);

    struct Case {
        bool enabled, selected, highlighted;
        State shown;
        std::shared_ptr<fw::Node> background;
        fw::Color3B backgroundColour;
        float backgroundOpacity;
        fw::Color3B titleColour;
        float titleOpacity;
    };
    // kGrey's 0.5 channels come out as 128, and its 0.5 alpha becomes the title opacity.
    const fw::Color3B red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, grey{128, 128, 128};
    // Disabled wins over highlighted, and highlighted wins over selected. In the last row the
    // disabled background keeps the normal red, since no disabled colour was set, but takes the
    // disabled opacity 0.3.
    const std::vector<Case> cases = {
        {true, false, false, State::Normal, normalBackground, red, 1.0f, white, 1.0f},
        {true, false, true, State::Highlighted, highlightedBackground, green, 1.0f, white, 1.0f},
        // No selected background: the normal one, in the normal colour.
        {true, true, false, State::Selected, normalBackground, red, 1.0f, blue, 1.0f},
        {true, true, true, State::Highlighted, highlightedBackground, green, 1.0f, white, 1.0f},
        {false, true, true, State::Disabled, disabledBackground, red, 0.3f, grey, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->state(), c.shown);
        EXPECT_EQ(button->currentBackgroundNode(), c.background);
        for (auto node : {normalBackground, highlightedBackground, disabledBackground}) {
            // Only the background of the current state is visible.
            EXPECT_EQ(node->isVisible(), node == c.background);
        }
        EXPECT_EQ(c.background->color(), c.backgroundColour);
        EXPECT_FLOAT_EQ(c.background->opacity(), c.backgroundOpacity);
        EXPECT_EQ(button->titleNode()->color(), c.titleColour);
        EXPECT_FLOAT_EQ(button->titleNode()->opacity(), c.titleOpacity);
    }
}

TEST_F(ButtonTest, ItsColourIsTheNormalTitleColour) {
    button->setColor({10, 20, 30});
    // The button itself stays white; setColor passes the colour to the normal title colour.
    EXPECT_EQ(button->color(), (fw::Color3B{255, 255, 255}));
    EXPECT_EQ(button->titleNode()->color(), (fw::Color3B{10, 20, 30}));
    button->setTitleColor(kRed, State::Highlighted);
    button->setHighlighted(true);
    EXPECT_EQ(button->titleNode()->color(), (fw::Color3B{255, 0, 0}));
}

TEST_F(ButtonTest, ReleaseInsideRunsTheTargetOnceAndHighlightsOnlyWhileHeld) {
    harness.touchBegan({100, 100});
    EXPECT_TRUE(button->isHighlighted());
    harness.touchMoved({110, 105});
    harness.touchEnded({110, 105});
    EXPECT_FALSE(button->isHighlighted());
    // The target runs before the upInside handlers.
    EXPECT_EQ(*log, (Log{"down", "dragInside", "target", "upInside"}));
}

TEST_F(ButtonTest, ReleaseOutsideRunsNoTarget) {
    harness.touchBegan({100, 100});
    harness.touchMoved({300, 400});
    EXPECT_FALSE(button->isHighlighted());
    harness.touchEnded({300, 400});
    // Leaving logs exit before dragOutside and turns the highlight off.
    EXPECT_EQ(*log, (Log{"down", "exit", "dragOutside", "upOutside"}));
}

TEST_F(ButtonTest, ATouchThatLeavesAndComesBackStillRunsTheTarget) {
    harness.touchBegan({100, 100});
    harness.touchMoved({300, 400});
    harness.touchMoved({100, 100});
    EXPECT_TRUE(button->isHighlighted());
    harness.touchEnded({100, 100});
    // Coming back logs enter and then dragInside, and the release counts as inside.
    EXPECT_EQ(*log, (Log{"down", "exit", "dragOutside", "enter", "dragInside", "target", "upInside"}));
}

TEST_F(ButtonTest, WhileHeldTheTouchAreaGrowsBySeventyPointsAndShrinksAfterwards) {
    harness.touchBegan({100, 100});
    // The top edge is at y 120, so 185 is within the 70 added points and 195 is beyond them.
    harness.touchMoved({100, 185});  // 65 points above the top edge
    EXPECT_TRUE(button->isTouchInside());
    harness.touchMoved({100, 195});  // 75 points above
    EXPECT_FALSE(button->isTouchInside());
    harness.touchEnded({100, 185});
    EXPECT_EQ(count("target"), 1);
    // On release the added area goes back to zero, so a tap 10 points above misses.
    EXPECT_FLOAT_EQ(button->hitAreaExpansion(), 0.0f);
    harness.tap({100, 130});  // 10 points above, no touch held
    EXPECT_EQ(count("target"), 1);
}

TEST_F(ButtonTest, AnEnlargedHitAreaTakesTouchesBesideTheContent) {
    // y 150 is 30 above the top edge at 120 and misses with no expansion.
    harness.tap({100, 150});  // 30 points above the top edge
    EXPECT_EQ(count("target"), 0);
    button->setHitAreaExpansion(40);
    harness.tap({100, 150});
    // After the 40-point expansion, both this tap and the one at 150 land.
    harness.tap({175, 100});  // 35 points right of the right edge
    EXPECT_EQ(count("target"), 2);
    EXPECT_FLOAT_EQ(button->hitAreaExpansion(), 40.0f);
}

TEST_F(ButtonTest, ADisabledButtonRunsNothingButKeepsTheTouchFromWhatLiesBehind) {
    // z -1 puts the backdrop below the button.
    scene->addChild(std::make_shared<Backdrop>(log), -1);
    button->setEnabled(false);
    harness.touchBegan({100, 100});
    EXPECT_FALSE(button->isHighlighted());
    harness.touchMoved({300, 300});
    harness.touchMoved({100, 100});
    harness.touchEnded({100, 100});
    // Neither the button nor the backdrop logged anything, so the disabled button still claimed
    // the touch.
    EXPECT_TRUE(log->empty()) << log->front();
}

TEST_F(ButtonTest, ASwallowingButtonStopsAHandlerWithALaterPriority) {
    scene->addChild(std::make_shared<Backdrop>(log), -1);
    harness.tap({100, 100});
    // The button swallows by default, so the backdrop never sees the touch begin.
    EXPECT_EQ(*log, (Log{"down", "target", "upInside"}));

    log->clear();
    button->setSwallowsTouches(false);
    harness.tap({100, 100});
    // Without swallowing, the backdrop also begins, right after the button's down.
    EXPECT_EQ(*log, (Log{"down", "backdrop:began", "target", "upInside"}));
}

TEST_F(ButtonTest, ALowerPriorityNumberWinsOverTheButtonDrawnOnTop) {
    auto top = makeButton({100, 100}, "top:");
    // At the same priority the button drawn on top, at z 5, takes the touch.
    scene->addChild(top, 5);
    harness.tap({100, 100});
    EXPECT_EQ(*log, (Log{"top:down", "top:target", "top:upInside"}));

    log->clear();
    // A priority number of -5 beats the top button's, so the lower button wins even though it is
    // drawn underneath.
    button->setTouchPriority(-5);
    harness.tap({100, 100});
    EXPECT_EQ(*log, (Log{"down", "target", "upInside"}));
}

TEST_F(ButtonTest, ALockedButtonLetsNewTouchesPassButFinishesTheTouchInProgress) {
    harness.touchBegan({100, 100});
    // The lock comes after the touch began, so that touch still ends with the target.
    button->setTouchLocked(true);
    harness.touchEnded({100, 100});
    EXPECT_EQ(count("target"), 1);
    harness.tap({100, 100});
    EXPECT_EQ(count("target"), 1);
    button->setTouchLocked(false);
    harness.tap({100, 100});
    EXPECT_EQ(count("target"), 2);
}

TEST_F(ButtonTest, SwitchingInteractionOffOrLeavingTheSceneCancelsTheTouch) {
    harness.touchBegan({100, 100});
    // Switching off interaction while a touch is held cancels the touch and clears the highlight;
    // the later end is ignored.
    button->setUserInteractionEnabled(false);
    EXPECT_FALSE(button->isHighlighted());
    harness.touchEnded({100, 100});
    button->setUserInteractionEnabled(true);
    harness.touchBegan({100, 100});
    button->removeFromParent();
    harness.touchEnded({100, 100});
    // No upInside and no target: both touches end in cancel.
    EXPECT_EQ(*log, (Log{"down", "cancel", "down", "cancel"}));
}

TEST_F(ButtonTest, TouchesOnAHiddenButtonPassBy) {
    scene->addChild(std::make_shared<Backdrop>(log), -1);
    button->setVisible(false);
    harness.tap({100, 100});
    // A hidden button does not take the touch, so only the backdrop logs it.
    EXPECT_EQ(*log, (Log{"backdrop:began"}));
}

TEST_F(ButtonTest, ATargetMayRemoveTheButton) {
    // The target replaces the logging one, so "target" is absent from the log below.
    button->setTarget([](Button& self) { self.removeFromParent(); });
    std::weak_ptr<Button> weak = button;
    button.reset();
    harness.tap({100, 100});
    EXPECT_TRUE(weak.expired());
    // The upInside handler still ran after the target removed the button, and the button was gone
    // only once the tap had finished.
    EXPECT_EQ(*log, (Log{"down", "upInside"}));
}

TEST_F(ButtonTest, AMemberTargetOfAnObjectThatIsGoneRunsNothing) {
    struct Owner {
        int taps = 0;
        void tapped(Button&) { ++taps; }
    };
    auto owner = std::make_shared<Owner>();
    // After owner is reset, taps still log their events, but tapped is not called.
    button->setTarget(owner, &Owner::tapped);
    harness.tap({100, 100});
    EXPECT_EQ(owner->taps, 1);
    owner.reset();
    harness.tap({100, 100});
    EXPECT_EQ(*log, (Log{"down", "upInside", "down", "upInside"}));
}

TEST_F(ButtonTest, ZoomsWhilePressedWhenAskedTo) {
    // The a entry of the world transform is the x scale.
    auto worldScale = [&] { return button->backgroundNode(State::Normal)->nodeToWorldTransform().a; };
    harness.touchBegan({100, 100});
    harness.advance(0.2);
    // Without zoom, holding for 0.2 s leaves the scale at 1.
    EXPECT_FLOAT_EQ(worldScale(), 1.0f);
    harness.touchEnded({100, 100});

    button->setZoomOnTouchDown(true);
    harness.touchBegan({100, 100});
    harness.advance(Button::kZoomDuration);
    EXPECT_FLOAT_EQ(worldScale(), Button::kZoomScale);
    // The zoom is drawn only: the touch area stays the content's.
    EXPECT_EQ(button->contentSize(), (fw::Size{80, 40}));
    harness.touchEnded({100, 100});
    harness.advance(Button::kZoomDuration);
    EXPECT_FLOAT_EQ(worldScale(), 1.0f);
}

// A derived button that decides for itself what entering means, as the game's buttons do.
class QuietButton : public Button {
public:
    // These overrides replace the base handlers, so no highlight or area growth comes from them.
    int entered = 0;
    int exited = 0;
    void touchEntered(const fw::Touch&) override { ++entered; }
    void touchExited(const fw::Touch&) override { ++exited; }
};

TEST_F(ButtonTest, SubclassesHearEnteringAndLeavingAlsoWhenDisabled) {
    auto quiet = std::make_shared<QuietButton>();
    quiet->setBackgroundNode(box(80, 40), State::Normal);
    quiet->setPosition(250, 300);
    quiet->setEnabled(false);
    scene->addChild(quiet);
    harness.touchBegan({250, 300});
    harness.touchMoved({250, 370});  // no 70-point growth without the base version: outside
    harness.touchMoved({250, 300});
    harness.touchEnded({250, 300});
    // The touch starting inside counts as one entry and the return as a second; leaving counts
    // once.
    EXPECT_EQ(quiet->entered, 2);
    EXPECT_EQ(quiet->exited, 1);
    EXPECT_FALSE(quiet->isHighlighted());
}

// Text titles and sprite-frame backgrounds, with the renderer installed so labels have a size.
class ButtonTitleTest : public fwtest::AssetFixture {
protected:
    static std::shared_ptr<fw::SpriteFrame> frame(int width, int height) {
        // The frame covers a whole solid white texture of the given size.
        return fw::SpriteFrame::create(fw::Texture::create(fwtest::solidPixels(width, height, fwtest::kWhite)));
    }
};

TEST_F(ButtonTitleTest, AFrameButtonShowsItsTitleOverTheFrameOfEachState) {
    auto normal = frame(120, 40);
    auto highlighted = frame(120, 40);
    // A null disabled frame leaves that state with no background.
    auto button = Button::buttonWithTitle("Play", normal, highlighted, nullptr);
    EXPECT_EQ(button->title(), "Play");
    ASSERT_NE(button->titleLabel(), nullptr);
    EXPECT_EQ(button->titleLabel()->fontName(), Button::kDefaultTitleFont);
    // The size comes from the 120x40 frame.
    EXPECT_EQ(button->contentSize(), (fw::Size{120, 40}));
    EXPECT_EQ(button->backgroundSpriteFrame(State::Normal), normal);
    EXPECT_EQ(button->backgroundSpriteFrame(State::Highlighted), highlighted);
    EXPECT_EQ(button->backgroundSpriteFrame(State::Disabled), nullptr);

    // A new frame for a state is shown by the same sprite.
    const auto sprite = button->backgroundNode(State::Normal);
    auto other = frame(120, 40);
    button->setBackgroundSpriteFrame(other, State::Normal);
    EXPECT_EQ(button->backgroundNode(State::Normal), sprite);
    EXPECT_EQ(button->backgroundSpriteFrame(State::Normal), other);
    // A null frame removes that state's background node.
    button->setBackgroundSpriteFrame(nullptr, State::Highlighted);
    EXPECT_EQ(button->backgroundNode(State::Highlighted), nullptr);
}

TEST_F(ButtonTitleTest, ATitleOnlyButtonGrowsWithItsTitle) {
    // A button with only a title is sized by its label, so longer text or a larger font widens it.
    auto button = Button::buttonWithTitle("Go", "GothamMedium", 20);
    ASSERT_NE(button->titleLabel(), nullptr);
    EXPECT_EQ(button->titleLabel()->fontName(), "GothamMedium");
    const float shortWidth = button->contentSize().width;
    EXPECT_GT(shortWidth, 0.0f);
    button->setTitle("Go on, then");
    EXPECT_EQ(button->title(), "Go on, then");
    EXPECT_GT(button->contentSize().width, shortWidth);
    const float longWidth = button->contentSize().width;
    button->setTitleFont("GothamMedium", 40);
    EXPECT_GT(button->contentSize().width, longWidth);
}

TEST_F(ButtonTitleTest, SettingATitleOnAButtonWithoutTextMakesALabel) {
    // The title part is a plain node, not a label, so title() is empty until setTitle makes a
    // label.
    auto button = Button::create(box(30, 10), nullptr);
    EXPECT_EQ(button->title(), "");
    button->setTitle("Hi");
    ASSERT_NE(button->titleLabel(), nullptr);
    EXPECT_EQ(button->title(), "Hi");
}

}  // namespace

TEST_F(ButtonTest, AButtonInsideARectangleClipTakesNoTouchOnItsHiddenPart) {
    // The clip shows x 0..100 of the view; the button spans x 60..140, so its right part is hidden.
    auto clip = fw::ClippingRectangleNode::create(fw::Rect(0, 0, 100, 480));
    scene->addChild(clip);
    button->removeFromParent();
    clip->addChild(button);

    // x 130 falls in the hidden part, so the tap misses; x 80 is visible and hits.
    harness.tap({130, 100});
    EXPECT_EQ(count("target"), 0);
    harness.tap({80, 100});
    EXPECT_EQ(count("target"), 1);

    clip->setClippingEnabled(false);
    // With clipping off, the whole button takes touches again.
    harness.tap({130, 100});
    EXPECT_EQ(count("target"), 2);
}
