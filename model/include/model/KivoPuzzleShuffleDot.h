#pragma once
// "Shuffle Dot": one dot becomes a shuffle dot. Defined, never offered.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleShuffleDot : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleShuffleDot> powerUp() { return defined<KivoPuzzleShuffleDot>(kPowerUpShuffleDot); }
};

}  // namespace zel
