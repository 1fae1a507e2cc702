#pragma once
// The mode icon of a level limited by moves.
#include <memory>

#include "fw/Sprite.h"
#include "ui/KPIcon.h"

namespace zel {

class KPIconMovesMode : public KPIcon {
public:
    // A plain sprite of "movesModeIcon.png".
    static std::shared_ptr<fw::Sprite> iconWithMovesMode() { return fw::Sprite::create("movesModeIcon.png"); }
};

}  // namespace zel
