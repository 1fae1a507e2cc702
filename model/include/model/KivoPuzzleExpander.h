#pragma once
// Clears every dot of the colour the player taps; sold as "powerUpExpander".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleExpander : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleExpander> powerUp() { return defined<KivoPuzzleExpander>(kPowerUpExpander); }
};

}  // namespace zel
