#pragma once

namespace zel::levelcodes {

// The codes a level's layouts, spawn list, goals and crate exclusions may hold, as the level content
// uses them. The board turns the layout codes into zezu and tiles; these tests only guard the data.

inline bool isColourDot(int code) { return code >= 0 && code <= 4; }

inline bool isKnownDotCode(int code) {
    return code == -1 || isColourDot(code) || (code >= 6 && code <= 13) || code == 16 || code == 17 ||
           (code >= 20 && code <= 24) || (code >= 30 && code <= 34);
}

// Codes the spawn list may hold: the five colours, blank (6) and anchor (7, which only switches on the
// anchor refill rule).
inline bool isSpawnCode(int code) { return isColourDot(code) || code == 6 || code == 7; }

inline bool isIceTile(int code) { return code >= 1 && code <= 3; }
inline bool isGapTile(int code) { return code == 7; }
inline bool isBlockTile(int code) { return code == 9 || (code >= 25 && code <= 28); }
inline bool isColourChangerTile(int code) { return code >= 10 && code <= 14; }
inline bool isRampTile(int code) { return code >= 15 && code <= 18; }
inline bool isPortalEntrance(int code) { return code >= 30 && code <= 39; }
inline bool isPortalExit(int code) { return code >= 40 && code <= 49; }
// 8 is the plain tile; one level also uses 4, which the board treats as plain like any unnamed code.
inline bool isPlainTile(int code) { return code == 8 || code == 4; }

inline bool isKnownTileCode(int code) {
    return isPlainTile(code) || isIceTile(code) || isGapTile(code) || isBlockTile(code) ||
           isColourChangerTile(code) || isRampTile(code) || isPortalEntrance(code) || isPortalExit(code);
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

}  // namespace zel::levelcodes
