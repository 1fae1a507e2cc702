#pragma once
// Five more moves when a level runs out of them; sold as "powerUpMoves".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleAddMoves : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleAddMoves> powerUp() { return defined<KivoPuzzleAddMoves>(kPowerUpAddMoves); }
};

}  // namespace zel
