#pragma once
// The random source of the power-up effects: the non-repeating one, unless a test installed its own
// (KivoGameBoardPowerUps::setUniformDraw). Internal to the board library.
#include "board/PowerUpPlanner.h"

namespace zel {

UniformDraw powerUpDraw();

}  // namespace zel
