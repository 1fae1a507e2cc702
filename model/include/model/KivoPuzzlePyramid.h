#pragma once
// "Pyramid": a stepped pyramid of red zezu. Defined, never offered.
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzlePyramid : public KivoPuzzlePowerUp {
public:
    static std::shared_ptr<KivoPuzzlePyramid> powerUp() { return defined<KivoPuzzlePyramid>(kPowerUpPyramid); }
};

}  // namespace zel
