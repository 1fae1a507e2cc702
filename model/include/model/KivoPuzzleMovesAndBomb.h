#pragma once
// Five moves and a bomb to place; sold as "PowerUpMovesAndBomb".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleMovesAndBomb : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleMovesAndBomb> powerUp() { return defined<KivoPuzzleMovesAndBomb>(kPowerUpMovesAndBomb); }
};

}  // namespace zel
