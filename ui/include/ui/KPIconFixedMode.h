#pragma once
// The mode icon of a level with a fixed board.
#include <memory>

#include "fw/Sprite.h"
#include "ui/KPIcon.h"

namespace zel {

class KPIconFixedMode : public KPIcon {
public:
    // A plain sprite of "fixedModeIcon.png".
    static std::shared_ptr<fw::Sprite> iconWithFixedMode() { return fw::Sprite::create("fixedModeIcon.png"); }
};

}  // namespace zel
