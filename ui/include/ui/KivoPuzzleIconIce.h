#pragma once
// The icon of the ice-breaking goal: "glassTileIcon.png" in the middle of a 36-point square (72 on
// iPad).
#include <memory>

#include "fw/Sprite.h"

namespace zel {

class KivoPuzzleIconIce : public fw::Sprite {
public:
    static std::shared_ptr<KivoPuzzleIconIce> iconWithIceIcon();
};

}  // namespace zel
