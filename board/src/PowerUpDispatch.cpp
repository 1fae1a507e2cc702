/*
 * Maps a power-up type to what the board should do with it: two flags, a start delay and the
 * effect to run. Unknown types and a missing type fall to a default with both flags false.
 */
#include "board/PowerUpDispatch.h"

#include "model/PowerUpType.h"

namespace zel {

PowerUpDispatch dispatchForPowerUpType(std::optional<int> powerUpType) {
    using E = PowerUpEffect;
    constexpr double later = kPowerUpEffectDelay;
    // A missing type becomes -1 and lands in the default case.
    switch (powerUpType.value_or(-1)) {
        case kPowerUpBombPlacer:
        case kPowerUpExpander:
        // These three share the only entry whose second flag is true. They start at once and wait
        // for a tap.
        case kPowerUpMovesAndBomb: return {true, true, 0.0, E::WaitForTap};
        // Entries using later start after kPowerUpEffectDelay, while those with 0.0 start at once.
        case kPowerUpMovesAndFireExtinguisher: return {true, false, later, E::RemoveAllFire};
        case kPowerUpMovesAndIceCracker: return {true, false, later, E::CrackAllIce};
        case kPowerUpFireFreeze: return {true, false, 0.0, E::FreezeFire};
        case kPowerUpIceCracker: return {true, false, 0.0, E::CrackAllIce};
        case kPowerUpBlockBreaker: return {true, false, 0.0, E::BreakBlocks};
        case kPowerUpDynamite: return {true, false, later, E::PlaceRandomDynamite};
        case kPowerUpWaterfall: return {true, false, later, E::Waterfall};
        case kPowerUpShuffleDot: return {true, false, later, E::PlaceRandomShuffleDot};
        case kPowerUpPyramid: return {true, false, later, E::Pyramid};
        case kPowerUpAnchorSmash: return {true, false, later, E::AnchorSmash};
        case kPowerUpSureShot: return {true, false, later, E::SureShot};
        case kPowerUpRandomBombs: return {true, false, later, E::RandomBombs};
        case kPowerUpSquaresMaker: return {true, false, later, E::Squares};
        default: return {false, false, 0.0, E::UnfreezeFire};
    }
}

}  // namespace zel
