#pragma once
// A full set of lives; sold as "lives".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleLivesRefill : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleLivesRefill> powerUp() { return defined<KivoPuzzleLivesRefill>(kPowerUpLivesRefill); }
};

}  // namespace zel
