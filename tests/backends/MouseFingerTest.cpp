// The mouse as one finger: touch phases from button and motion events.
#include <gtest/gtest.h>

#include <vector>

#include "sdl/MouseFinger.h"

namespace {

// One callback from the finger as it was made; the defaulted equality lets a test compare the
// whole recorded list against the expected one.
struct Event {
    sdl::TouchPhase phase;
    int id;
    fw::Vec2 location;
    bool operator==(const Event&) const = default;
};

class MouseFingerTest : public ::testing::Test {
protected:
    std::vector<Event> events;
    // The view covers 0..320 by 0..480; every phase the finger reports is appended to `events` in
    // order.
    sdl::MouseFinger finger{fw::Rect(0, 0, 320, 480),
                            [this](sdl::TouchPhase phase, int id, fw::Vec2 at) { events.push_back({phase, id, at}); }};
};

using P = sdl::TouchPhase;

TEST_F(MouseFingerTest, PressDragReleaseIsOneTouch) {
    finger.motion({5, 5});  // hovering is no touch
    finger.buttonDown({10, 20});
    finger.motion({12, 22});
    finger.motion({12, 22});  // no movement, no event
    finger.buttonUp({15, 25});
    // The touch keeps id 1 from press to release, and the release reports where the button went
    // up.
    const std::vector<Event> want{{P::Began, 1, {10, 20}}, {P::Moved, 1, {12, 22}}, {P::Ended, 1, {15, 25}}};
    EXPECT_EQ(events, want);
    EXPECT_FALSE(finger.isTouching());
}

// Only the press has to be inside the view: later motion and the release are reported at any
// point.
TEST_F(MouseFingerTest, ADragThatLeavesTheViewGoesOnAndAReleaseOutsideEndsIt) {
    finger.buttonDown({10, 20});
    finger.motion({400, 20});
    finger.motion({-3, 500});
    finger.buttonUp({-1, 20});
    const std::vector<Event> want{
        {P::Began, 1, {10, 20}}, {P::Moved, 1, {400, 20}}, {P::Moved, 1, {-3, 500}}, {P::Ended, 1, {-1, 20}}};
    EXPECT_EQ(events, want);
    EXPECT_FALSE(finger.isTouching());
}

TEST_F(MouseFingerTest, LosingTheFocusWhileDownCancelsOnceAndIgnoresTheRestOfThePress) {
    finger.buttonDown({10, 20});
    finger.motion({30, 40});
    finger.lostFocus();
    finger.lostFocus();
    finger.motion({50, 60});
    finger.buttonUp({50, 60});
    // The cancel carries the last point seen before focus went, not the later motion's.
    const std::vector<Event> want{{P::Began, 1, {10, 20}}, {P::Moved, 1, {30, 40}}, {P::Cancelled, 1, {30, 40}}};
    EXPECT_EQ(events, want);
}

TEST_F(MouseFingerTest, EachPressIsANewTouchAndPressesOutsideTheViewAreIgnored) {
    finger.buttonDown({-5, 10});
    finger.buttonUp({-5, 10});
    EXPECT_TRUE(events.empty());
    finger.buttonDown({1, 1});
    finger.buttonUp({1, 1});
    finger.buttonDown({2, 2});
    finger.buttonDown({3, 3});  // a second down without an up (lost event) ends the first touch
    // Began 1, Ended 1, Began 2, Cancelled 2, Began 3: the press outside used no id.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_EQ(events[2].id, 2);
    // The cancelled touch ends at its own last point, not at the new press's.
    EXPECT_EQ(events[3], (Event{P::Cancelled, 2, {2, 2}}));
    EXPECT_EQ(events[4], (Event{P::Began, 3, {3, 3}}));
}

}  // namespace
