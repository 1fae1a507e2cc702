#pragma once
// Receives touches from the touch dispatcher (implemented by layers, buttons, the board...).
// touchBegan returns true to claim the touch: only claimants hear its moves and its end; a claimant
// hears exactly one touchEnded or touchCancelled per claimed touch.
#include "fw/Touch.h"

namespace fw {

class TouchHandler {
public:
    virtual ~TouchHandler() = default;

    virtual bool touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}
};

}  // namespace fw
