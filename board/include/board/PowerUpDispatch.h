#pragma once
// What the board does when it is given a power-up, by type code: whether it holds the power-up,
// whether it lights up the zezu for a tap, and which effect runs how many seconds later. One table,
// read by KivoGameBoardPowerUps::getPowerUp.
#include <optional>

namespace zel {

enum class PowerUpEffect {
    WaitForTap,             // bomb placer, expander, moves and bomb: the player taps a dot
    RemoveAllFire,          // moves and fire extinguisher
    CrackAllIce,            // moves and ice pick, ice pick
    FreezeFire,             // fire freeze: held until the scene gives the board none
    BreakBlocks,            // sledge hammer
    PlaceRandomDynamite,    // dynamite
    Waterfall,              // waterfall
    PlaceRandomShuffleDot,  // shuffle dot
    Pyramid,                // pyramid
    AnchorSmash,            // anchor grab
    SureShot,               // sure shot
    RandomBombs,            // bomb drop
    Squares,                // force flood
    UnfreezeFire,           // anything else, or none: nothing held, zezu unlit, fire unfrozen
};

struct PowerUpDispatch {
    bool holds = false;       // the board keeps the power-up until the next one (or a reset)
    bool highlights = false;  // every dot lights up, waiting for the tap
    double delay = 0.0;       // seconds before the effect starts
    PowerUpEffect effect = PowerUpEffect::UnfreezeFire;
};

// Most effects start this long after the board is given the power-up.
inline constexpr double kPowerUpEffectDelay = 0.5;

PowerUpDispatch dispatchForPowerUpType(std::optional<int> powerUpType);

}  // namespace zel
