#pragma once
// Supply crate "Force Flood": up to three two-by-two squares of one colour.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleSquaresMaker : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleSquaresMaker> powerUp() { return defined<KivoPuzzleSquaresMaker>(kPowerUpSquaresMaker); }
};

}  // namespace zel
