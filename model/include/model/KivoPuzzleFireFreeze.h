#pragma once
// Supply crate "Frost Bite": fire is frozen for five moves.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleFireFreeze : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleFireFreeze> powerUp() { return defined<KivoPuzzleFireFreeze>(kPowerUpFireFreeze); }
};

}  // namespace zel
