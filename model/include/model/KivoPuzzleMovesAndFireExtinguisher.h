#pragma once
// Five moves and every fire put out; sold as "PowerUpMovesAndFireExtinguisher".
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzleMovesAndFireExtinguisher : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzleMovesAndFireExtinguisher> powerUp() { return defined<KivoPuzzleMovesAndFireExtinguisher>(kPowerUpMovesAndFireExtinguisher); }
};

}  // namespace zel
