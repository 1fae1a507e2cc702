/*
 * Exercises the modal queue. Pop-ups enqueued with a delay are shown one at a time in front of a
 * fade overlay. A tap outside the front box, or anywhere with full-screen tap-off, dequeues it and
 * the next one shows at once. The delegate hears once when the first modal shows and once when the
 * queue empties. Further tests cover dequeueAll, swallowed touches while busy, removal of hidden
 * pop-ups after their slide-out, taps during a delay or just after a close, and the separate dark
 * overlay. Each test gets a container at z-order 100 over the fixture's scene, wired to a counting
 * delegate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "fw/LayerColor.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPDarkEmptyOverlay.h"
#include "ui/KPDarkEmptyOverlayDelegate.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPModalWindowContainerNodeDelegate.h"
#include "ui/KPPositionHelper.h"
#include "ui/PopUp.h"
#include "ui/PopUpMessagesWithButton.h"

namespace zel {
namespace {

// Counts each delegate callback so that tests can assert how often the container reported a first
// show and an empty queue.
struct CountingDelegate : KPModalWindowContainerNodeDelegate {
    void modalWindowContainerWillShowFirstModal(KPModalWindowContainerNode&) override { ++firstShown; }
    void modalWindowContainerAllDequeued(KPModalWindowContainerNode&) override { ++allDequeued; }
    int firstShown = 0;
    int allDequeued = 0;
};

// A small box resting at the centre, waiting above the top: 232 by 260, so (44..276, 110..370).
std::shared_ptr<PopUp> box() {
    auto popUp = PopUp::create();
    popUp->setPopUpSizeToSmall();
    popUp->setActivePosition(KPPositionHelper::getCenterPoint());
    popUp->setInactivePosition(KPPositionHelper::getInactivePosition(kScreenSideAboveTop, *popUp));
    return popUp;
}

class ModalQueueTest : public zeltest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        container = KPModalWindowContainerNode::create();
        container->setDelegate(delegate);
        scene->addChild(container, 100);
    }

    // kOutside (10,10) lies outside the small box's bounds of 44..276 by 110..370, and kInside
    // (60,130) lies just inside its lower-left corner.
    static constexpr fw::Vec2 kOutside{10, 10};
    static constexpr fw::Vec2 kInside{60, 130};
    std::shared_ptr<KPModalWindowContainerNode> container;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
};

TEST_F(ModalQueueTest, ThreeQueuedOneAtATimeWithTheDelegateToldOnceEach) {
    const auto a = box(), b = box(), c = box();
    // Only the first enqueue onto an empty queue shows anything: a becomes a child at once, while
    // b and c stay unparented until they reach the front.
    for (const auto& popUp : {a, b, c}) container->enqueue(popUp, 1.0f);
    EXPECT_TRUE(container->isPopUpShowing());
    EXPECT_EQ(delegate->firstShown, 1);
    EXPECT_EQ(a->parent(), container.get());
    EXPECT_EQ(b->parent(), nullptr);
    // At 0.95 s the 1.0 s delay has not run out, so a is still at its inactive position with its
    // overlay at 0. By 2.55 s its slide has ended at the active position and the overlay stands at
    // 0.5.
    harness->advance(0.95);
    EXPECT_EQ(a->position(), a->inactivePosition()) << "waits for its delay";
    EXPECT_EQ(a->fadeOverlay()->opacity(), 0.0f);
    harness->advance(1.6);
    EXPECT_EQ(a->position(), a->activePosition());
    EXPECT_EQ(a->fadeOverlay()->opacity(), 0.5f);

    // The tap closes a and starts b on the same step, which makes b the queue's front.
    harness->tap(kOutside);
    EXPECT_FALSE(a->isShowing());
    EXPECT_TRUE(b->isShowing()) << "the next one at once";
    EXPECT_EQ(container->queue().front(), b);
    harness->advance(1.6);
    EXPECT_EQ(b->position(), b->activePosition());

    // Three closes in total, but only the last one, of c, reports allDequeued, and firstShown
    // stays 1 for the whole run. Afterwards no pop-up class is current.
    harness->tap(kOutside);
    harness->advance(0.1);
    EXPECT_EQ(delegate->allDequeued, 0);
    harness->tap(kOutside);
    EXPECT_EQ(delegate->allDequeued, 1);
    EXPECT_EQ(delegate->firstShown, 1);
    EXPECT_FALSE(container->isPopUpShowing());
    EXPECT_FALSE(container->getCurrentPopUpClass());
}

// By default a tap inside the front box leaves the queue alone. Once full-screen tap-off is on for
// a, the same inside tap closes it.
TEST_F(ModalQueueTest, TapsInsideTheFrontBoxDismissNothingUnlessFullScreenTapOff) {
    const auto a = box(), b = box();
    container->enqueue(a, 0.0f);
    container->enqueue(b, 0.0f);
    // getCurrentPopUpClass reports the front pop-up's dynamic type as a type_index.
    EXPECT_EQ(container->getCurrentPopUpClass(), std::type_index(typeid(PopUp)));
    harness->advance(1.6);
    harness->tap(kInside);
    EXPECT_EQ(container->queue().front(), a);

    a->setFullScreenTapOffEnabled(true);
    harness->tap(kInside);
    EXPECT_EQ(container->queue().front(), b);
}

// Even with full-screen tap-off on, a tap on the pop-up's own button goes to the button. Its
// target runs once and the pop-up stays queued.
TEST_F(ModalQueueTest, AButtonInTheFrontPopUpTakesItsTap) {
    auto message = PopUpMessagesWithButton::popUpWithTopMessage("Top", "Bottom", "OK");
    message->setFullScreenTapOffEnabled(true);
    int taps = 0;
    message->activeButton()->setTarget([&taps](fw::Button&) { ++taps; });
    container->enqueue(message, 0.0f);
    harness->advance(1.6);
    harness->tap(message->activeButton()->convertToWorldSpaceAR({0, 0}));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(container->isPopUpShowing());
}

// b is enqueued with a 5 s delay while a shows. Once a is dequeued, b reaches its active position
// within 1.6 s, so the delay does not hold back a pop-up that reaches the front through a dequeue.
TEST_F(ModalQueueTest, ALaterPopUpIgnoresItsDelay) {
    const auto a = box(), b = box();
    container->enqueue(a, 0.0f);
    harness->advance(1.6);
    container->enqueue(b, 5.0f);
    container->dequeue();
    harness->advance(1.6);
    EXPECT_EQ(b->position(), b->activePosition());
}

// The front pop-up a stops showing, while b, c and d, never shown, stay unparented. The delegate
// is told once for the whole batch.
TEST_F(ModalQueueTest, DequeueAllDropsTheWaitingUnseen) {
    const auto a = box(), b = box(), c = box(), d = box();
    for (const auto& popUp : {a, b, c, d}) container->enqueue(popUp, 0.0f);
    harness->advance(0.5);
    container->dequeueAll();
    EXPECT_FALSE(a->isShowing());
    for (const auto& popUp : {b, c, d}) {
        EXPECT_EQ(popUp->parent(), nullptr);
        EXPECT_FALSE(popUp->isShowing());
    }
    EXPECT_EQ(delegate->allDequeued, 1);

    container->dequeueAll();
    EXPECT_EQ(delegate->allDequeued, 1) << "nothing on an empty queue";
    container->dequeue();
    EXPECT_EQ(delegate->allDequeued, 2) << "dequeue on an empty queue reports again";
}

// While nothing is queued, the container at z 100 lets a tap reach a button at z 1. With a pop-up
// queued, even 0.4 s into its slide, the same tap no longer reaches it.
TEST_F(ModalQueueTest, IdleContainerLetsTouchesThrough) {
    auto below = KPCallToActionButton::callToActionButtonWithTitle("Map");
    below->setPosition(160, 240);
    int taps = 0;
    below->setTarget([&taps](fw::Button&) { ++taps; });
    scene->addChild(below, 1);
    harness->tap({160, 240});
    EXPECT_EQ(taps, 1);

    container->enqueue(box(), 0.0f);
    harness->advance(0.4);
    harness->tap({160, 240});
    EXPECT_EQ(taps, 1) << "a run takes every touch";
}

// Hidden pop-ups used to stay children of the container for as long as its scene lived.
TEST_F(ModalQueueTest, HiddenPopUpsLeaveTheContainerOnceTheirSlideOutEnds) {
    // Ten quick enqueue and dequeue rounds, then 1.6 s for the last slide-out, must leave the
    // container with no children at all.
    for (int round = 0; round < 10; ++round) {
        container->enqueue(box(), 0.0f);
        harness->advance(0.2);
        container->dequeue();
    }
    harness->advance(1.6);
    EXPECT_EQ(container->childrenCount(), 0u);

    const auto a = box();
    container->enqueue(a, 0.0f);
    harness->advance(0.2);
    container->dequeue();
    // Still a child 1.0 s after the dequeue, but removed with its fade overlay by 1.6 s, so the
    // slide-out ends somewhere between the two.
    harness->advance(1.0);
    EXPECT_EQ(a->parent(), container.get()) << "still sliding out";
    harness->advance(0.6);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->fadeOverlay(), nullptr);
}

// Enqueuing a again 0.2 s into its slide-out cancels the removal that was pending: a stays a child
// and ends at its active position.
TEST_F(ModalQueueTest, APopUpQueuedAgainBeforeItsSlideOutEndedStays) {
    const auto a = box();
    container->enqueue(a, 0.0f);
    harness->advance(0.2);
    container->dequeue();
    harness->advance(0.2);
    container->enqueue(a, 0.0f);
    harness->advance(2.0);
    EXPECT_EQ(a->parent(), container.get());
    EXPECT_EQ(a->position(), a->activePosition());
}

// Taps used to close a pop-up still waiting out its delay, before the player had seen it.
TEST_F(ModalQueueTest, ATapBeforeTheFrontPopUpBeginsToShowClosesNothing) {
    // The same check runs twice, once with a tap outside under the default rule and once with a
    // tap inside under full-screen tap-off, each time on a pop-up with a 1.0 s delay.
    struct Case {
        const char* name;
        bool fullScreenTapOff;
        fw::Vec2 at;
    };
    const Case cases[] = {{"outside", false, kOutside}, {"anywhere, full-screen tap-off", true, kInside}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = box();
        a->setFullScreenTapOffEnabled(c.fullScreenTapOff);
        container->enqueue(a, 1.0f);
        // At 0.5 s the front pop-up is still waiting out its delay, so the tap leaves it queued
        // and showing. At 1.1 s it has begun to show, and the same tap empties the queue.
        harness->advance(0.5);
        EXPECT_TRUE(container->isFrontPopUpWaiting());
        harness->tap(c.at);
        EXPECT_EQ(container->queue(), std::vector<std::shared_ptr<PopUp>>{a}) << "still waiting, so not closed";
        EXPECT_TRUE(a->isShowing());
        harness->advance(0.6);
        EXPECT_FALSE(container->isFrontPopUpWaiting());
        harness->tap(c.at);
        EXPECT_TRUE(container->queue().empty()) << "once it has begun to show, the tap closes it";
        // Lets the slide-out end before the next case reuses the same container.
        harness->advance(1.6);
    }
}

// The second tap of a double tap used to press the button of the card that replaced the one
// the first tap closed, at the same place on the screen.
TEST_F(ModalQueueTest, ADoubleTapPressesNothingOnTheCardThatReplacesTheClosedOne) {
    // Both active and inactive positions are the centre, so each card shows in place and both
    // cards' buttons land on the same world point, as the ASSERT checks.
    auto card = [](int& presses, const std::function<void()>& onPress) {
        auto message = PopUpMessagesWithButton::popUpWithTopMessage("Top", "Bottom", "OK");
        message->setActivePosition(KPPositionHelper::getCenterPoint());
        message->setInactivePosition(KPPositionHelper::getCenterPoint());  // in place, no slide
        message->activeButton()->setTarget([&presses, onPress](fw::Button&) {
            ++presses;
            onPress();
        });
        return message;
    };
    int firstPresses = 0, secondPresses = 0;
    // Pressing the first card's button dequeues that card, which puts the second card at the front
    // right under the finger.
    const auto first = card(firstPresses, [this] { container->dequeue(); });
    const auto second = card(secondPresses, [] {});
    container->enqueue(first, 0.0f);
    container->enqueue(second, 0.0f);
    harness->advance(1.6);
    const fw::Vec2 button = first->activeButton()->convertToWorldSpaceAR({0, 0});
    ASSERT_EQ(second->activeButton()->convertToWorldSpaceAR({0, 0}), button);

    harness->tap(button);
    EXPECT_EQ(firstPresses, 1);
    ASSERT_EQ(container->queue(), std::vector<std::shared_ptr<PopUp>>{second});
    // The next taps come 0.1 s and 0.35 s after the closing tap. The first presses nothing and the
    // second presses the button, so the lock lasts more than 0.1 s and less than 0.35 s.
    harness->advance(0.1);
    harness->tap(button);
    EXPECT_EQ(secondPresses, 0) << "within the lock time of the tap that closed the first card";
    EXPECT_EQ(container->queue(), std::vector<std::shared_ptr<PopUp>>{second})
        << "inside its box, the queue's tap rule closes nothing";

    harness->advance(0.25);
    harness->tap(button);
    EXPECT_EQ(secondPresses, 1) << "past the lock time the card's button takes its tap";
}

// Counts darkOverlayTouched callbacks so that tests can assert how many touches the overlay
// reported.
struct TouchCounter : KPDarkEmptyOverlayDelegate {
    void darkOverlayTouched() override { ++touches; }
    int touches = 0;
};

TEST_F(ModalQueueTest, DarkOverlaySwallowsAndReportsTouchesOnlyWhileShown) {
    auto below = KPCallToActionButton::callToActionButtonWithTitle("Map");
    below->setPosition(160, 240);
    int taps = 0;
    below->setTarget([&taps](fw::Button&) { ++taps; });
    scene->addChild(below, 1);
    auto overlay = KPDarkEmptyOverlay::create();
    auto counter = std::make_shared<TouchCounter>();
    overlay->setDelegate(counter);
    scene->addChild(overlay, 50);
    EXPECT_FALSE(overlay->isShowing());

    // A second show during the fade is ignored: the opacity is above 0 midway and exactly 0.5 0.35
    // s after the first show.
    overlay->show();
    harness->advance(0.15);
    const float midway = overlay->fadeOverlay()->opacity();
    overlay->show();
    harness->advance(0.2);
    EXPECT_GT(midway, 0.0f);
    EXPECT_EQ(overlay->fadeOverlay()->opacity(), 0.5f) << "the second show ran no second fade";
    // While shown, the overlay reports the tap to its delegate and swallows it, so the button
    // below at z 1 gets nothing.
    harness->tap({160, 240});
    EXPECT_EQ(counter->touches, 1);
    EXPECT_EQ(taps, 0);

    // hide turns isShowing off at once, and the fade reaches 0 within 0.35 s. After a repeated
    // hide the next tap goes to the button, not to the delegate.
    overlay->hide();
    EXPECT_FALSE(overlay->isShowing());
    harness->advance(0.35);
    EXPECT_EQ(overlay->fadeOverlay()->opacity(), 0.0f);
    overlay->hide();
    harness->tap({160, 240});
    EXPECT_EQ(counter->touches, 1);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace zel
