#pragma once
// Supply crate "Dynamite": up to three dynamite zezu of different colours.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleDynamite : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleDynamite> powerUp() { return defined<KivoPuzzleDynamite>(kPowerUpDynamite); }
};

}  // namespace zel
