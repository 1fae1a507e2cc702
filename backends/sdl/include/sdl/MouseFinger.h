#pragma once
// The mouse standing in for one finger. Button down, moves while down and button up become a
// touch's began, moved and ended. The window holds the mouse while the button is down, so a drag
// that leaves the view goes on like a finger sliding off the screen's edge: its moves arrive with
// points outside the view and a release outside ends the touch as a release. Only losing the
// window's focus (another program took the mouse) cancels the touch; the rest of that press is
// then ignored until the button comes up. Every began gets exactly one ended or cancelled. Points
// are the framework's world points (y up).
#include <functional>

#include "fw/Geometry.h"

namespace sdl {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class MouseFinger {
public:
    using Sink = std::function<void(TouchPhase phase, int touchId, fw::Vec2 location)>;

    // `view` is the view's rectangle in world points; presses outside it are not touches.
    MouseFinger(fw::Rect view, Sink sink);

    void buttonDown(fw::Vec2 location);
    void motion(fw::Vec2 location);
    void buttonUp(fw::Vec2 location);
    // The window lost the focus (or closes): a touch under way is cancelled.
    void lostFocus();

    bool isTouching() const { return touching_; }
    void setView(fw::Rect view) { view_ = view; }

private:
    void cancel();

    fw::Rect view_;
    Sink sink_;
    bool touching_ = false;
    int touchId_ = 0;
    fw::Vec2 last_;
};

}  // namespace sdl
