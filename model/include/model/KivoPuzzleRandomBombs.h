#pragma once
// Supply crate "Bomb Drop": two or three bombs land and explode.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleRandomBombs : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleRandomBombs> powerUp() { return defined<KivoPuzzleRandomBombs>(kPowerUpRandomBombs); }
};

}  // namespace zel
