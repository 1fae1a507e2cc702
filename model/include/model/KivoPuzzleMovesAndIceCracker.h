#pragma once
// Five moves and every ice tile hit once; sold as "PowerUpMovesAndIceCracker".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleMovesAndIceCracker : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleMovesAndIceCracker> powerUp() { return defined<KivoPuzzleMovesAndIceCracker>(kPowerUpMovesAndIceCracker); }
};

}  // namespace zel
