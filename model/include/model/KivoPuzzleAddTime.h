#pragma once
// Ten more seconds when a timed level runs out; sold as "PowerUpTime".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleAddTime : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleAddTime> powerUp() { return defined<KivoPuzzleAddTime>(kPowerUpAddTime); }
};

}  // namespace zel
