#pragma once
// Power-up type codes, as levels, offers, the player's crates and the board use them. Codes 0 to 7
// are sold in the store (each carries a store item); 8 to 18 come from supply crates, except that
// 13 and 14 are defined but never offered.
namespace zel {

enum PowerUpType : int {
    kPowerUpLivesRefill = 0,
    kPowerUpAddMoves = 1,
    kPowerUpAddTime = 2,
    kPowerUpBombPlacer = 3,
    kPowerUpExpander = 4,
    kPowerUpMovesAndBomb = 5,
    kPowerUpMovesAndFireExtinguisher = 6,
    kPowerUpMovesAndIceCracker = 7,
    kPowerUpFireFreeze = 8,
    kPowerUpIceCracker = 9,
    kPowerUpBlockBreaker = 10,
    kPowerUpDynamite = 11,
    kPowerUpWaterfall = 12,
    kPowerUpShuffleDot = 13,
    kPowerUpPyramid = 14,
    kPowerUpAnchorSmash = 15,
    kPowerUpSureShot = 16,
    kPowerUpRandomBombs = 17,
    kPowerUpSquaresMaker = 18,
};

inline constexpr int kPowerUpTypeCount = 19;

inline constexpr bool isPowerUpType(int code) { return code >= 0 && code < kPowerUpTypeCount; }
// The kinds with a store item behind them.
inline constexpr bool isSoldPowerUpType(int code) { return code >= kPowerUpLivesRefill && code <= kPowerUpMovesAndIceCracker; }
// The kinds a level sells when its round is lost (every sold kind but the lives refill).
inline constexpr bool isEndOfLevelPowerUpType(int code) {
    return isSoldPowerUpType(code) && code != kPowerUpLivesRefill;
}
// The kinds that wait on the board for the player's tap on a dot (bomb placer, expander, and the
// bomb of moves and bomb).
inline constexpr bool isTapOnBoardPowerUpType(int code) {
    return code == kPowerUpBombPlacer || code == kPowerUpExpander || code == kPowerUpMovesAndBomb;
}
// The nine kinds a supply crate can hold (the shuffle dot and the pyramid are never in one).
inline constexpr bool isSupplyCrateType(int code) {
    return code >= kPowerUpFireFreeze && code <= kPowerUpSquaresMaker && code != kPowerUpShuffleDot &&
           code != kPowerUpPyramid;
}
// The kinds whose board part a saved round keeps until it has acted: those that wait for a tap,
// the bundles whose extinguisher or ice pick acts a moment after they are given, and a crate's
// prize (still to go onto the board, its effect still to come, or a fire freeze still holding).
inline constexpr bool isBoardPartKeptPowerUpType(int code) {
    return isTapOnBoardPowerUpType(code) || code == kPowerUpMovesAndFireExtinguisher ||
           code == kPowerUpMovesAndIceCracker || isSupplyCrateType(code);
}
// The kinds the player spends on a round, whose round the record holds until it ends: a power-up
// bought at the out-of-moves offer, or a supply crate's prize.
inline constexpr bool isSpentInRoundPowerUpType(int code) {
    return isEndOfLevelPowerUpType(code) || isSupplyCrateType(code);
}

}  // namespace zel
