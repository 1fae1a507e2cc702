#pragma once
// Supply crate "Ice Pick": every ice tile takes a hit.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleIceCracker : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleIceCracker> powerUp() { return defined<KivoPuzzleIceCracker>(kPowerUpIceCracker); }
};

}  // namespace zel
