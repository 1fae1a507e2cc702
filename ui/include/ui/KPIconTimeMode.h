#pragma once
// The mode icon of a level limited by time.
#include <memory>

#include "fw/Sprite.h"
#include "ui/KPIcon.h"

namespace zel {

class KPIconTimeMode : public KPIcon {
public:
    // A plain sprite of "timedModeIcon.png".
    static std::shared_ptr<fw::Sprite> iconWithTimedMode() { return fw::Sprite::create("timedModeIcon.png"); }
};

}  // namespace zel
