/*
 * Turns left-button mouse input into one touch at a time, each with an id one above the last,
 * reported to the sink as began, moved, ended or cancelled.
 */
#include "sdl/MouseFinger.h"

#include <utility>

namespace sdl {

MouseFinger::MouseFinger(fw::Rect view, Sink sink) : view_(view), sink_(std::move(sink)) {}

void MouseFinger::buttonDown(fw::Vec2 location) {
    // An open touch is cancelled before any new press, even one outside the view.
    if (touching_) cancel();
    if (!view_.containsPoint(location)) return;
    touching_ = true;
    ++touchId_;
    last_ = location;
    sink_(TouchPhase::Began, touchId_, location);
}

void MouseFinger::motion(fw::Vec2 location) {
    // A move to the same point sends nothing.
    if (!touching_ || location == last_) return;
    last_ = location;
    sink_(TouchPhase::Moved, touchId_, location);
}

void MouseFinger::buttonUp(fw::Vec2 location) {
    if (!touching_) return;
    touching_ = false;
    sink_(TouchPhase::Ended, touchId_, location);
}

void MouseFinger::lostFocus() {
    if (touching_) cancel();
}

void MouseFinger::cancel() {
    touching_ = false;
    sink_(TouchPhase::Cancelled, touchId_, last_);
}

}  // namespace sdl
