#pragma once
// Supply crate "Anchor Grab": random anchors are pulled to the bottom.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleAnchorSmash : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleAnchorSmash> powerUp() { return defined<KivoPuzzleAnchorSmash>(kPowerUpAnchorSmash); }
};

}  // namespace zel
