#pragma once
// A bomb the player places by tapping a dot; sold as "powerUpBomb".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleBombPlacer : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleBombPlacer> powerUp() { return defined<KivoPuzzleBombPlacer>(kPowerUpBombPlacer); }
};

}  // namespace zel
