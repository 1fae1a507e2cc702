#pragma once
// Supply crate "Sledge Hammer": the blocks of the upper half break.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleBlockBreaker : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleBlockBreaker> powerUp() { return defined<KivoPuzzleBlockBreaker>(kPowerUpBlockBreaker); }
};

}  // namespace zel
