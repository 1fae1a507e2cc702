#pragma once
// Supply crate "Sure Shot": one row and one column are cleared.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleSureShot : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleSureShot> powerUp() { return defined<KivoPuzzleSureShot>(kPowerUpSureShot); }
};

}  // namespace zel
