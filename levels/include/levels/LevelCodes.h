#pragma once
#include "model/PieceCodes.h"

namespace zel::levelcodes {

// The codes a level's layouts, spawn list, goals and crate exclusions may hold, as the level content
// uses them (the piece codes themselves are the shared table). These tests only guard the data.

using piececodes::isBlockTile;
using piececodes::isColourChangerTile;
using piececodes::isColourDot;
using piececodes::isGapTile;
using piececodes::isIceTile;
using piececodes::isKnownDotCode;
using piececodes::isKnownTileCode;
using piececodes::isPlainTile;
using piececodes::isPortalEntrance;
using piececodes::isPortalExit;
using piececodes::isRampTile;

// Codes the spawn list may hold: the five colours, blank and anchor (which only switches on the
// anchor refill rule).
inline bool isSpawnCode(int code) {
    return isColourDot(code) || code == piececodes::kBlank || code == piececodes::kAnchor;
}

// Goal type codes 0 to 19.
inline bool isKnownGoalType(int type) { return type >= 0 && type <= 19; }

// Power-up type codes 0 to 18.
inline bool isPowerUpCode(int code) { return code >= 0 && code <= 18; }

// Power-ups a supply crate can hold, the only ones a level can exclude.
inline bool isSupplyCrateKind(int code) {
    return code >= 8 && code <= 18 && code != 13 && code != 14;  // the shuffle dot and pyramid never are
}

inline constexpr int kMinBoardSide = 3;
inline constexpr int kMaxBoardSide = 8;
inline constexpr int kMaxGoals = 5;
inline constexpr int kLevelsPerList = 5;
// Moves, goal targets and given thresholds lie within this (real levels stay in the hundreds), so
// working out thresholds (up to five goals of ten points an item, plus four points a move, plus
// one hundred) stays far inside an int.
inline constexpr int kMaxAmount = 1000000;

}  // namespace zel::levelcodes
