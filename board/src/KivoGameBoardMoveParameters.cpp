/*
 * Returns the board's per-move state to rest: every effect flag false, each delay and the
 * special-zezu row 0, and the teleporter sound marker -1.
 */
#include "board/KivoGameBoardMoveParameters.h"

namespace zel {

void KivoGameBoardMoveParameters::resetParamsAfterMove() {
    isIceHit_ = false;
    isIceShattered_ = false;
    isBlockSmashed_ = false;
    isFireSpreading_ = false;
    isShuffleDotCleared_ = false;
    isAnimatingAfterMove_ = false;
    portalsAnimationDelay_ = 0.0f;
    extraDelayAfterMove_ = 0.0f;
    lastRowForSpecialZezu_ = 0.0f;
    teleporterSoundPlayed_ = -1.0f;
}

}  // namespace zel
