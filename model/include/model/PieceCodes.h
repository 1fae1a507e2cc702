#pragma once
// The codes of the board's pieces as level layouts, spawn lists, saved boards and the board itself
// use them: one table, read by every layer that meets a code (the level data checks, the board's
// piece factories and rules, the tools).
//
// Dot codes name a dot's kind and colour; tile codes name a tile's kind and its variant (hits
// taken, open side, portal pair). A colour index (what a chain matches on) is a different set: a
// dot of code 20 to 24 (big) or 30 to 34 (dynamite) has the colour index of its code modulo 10.

namespace zel::piececodes {

// ---- dot codes --------------------------------------------------------------------------------
inline constexpr int kEmptyCell = -1;  // no dot (a white swatch where a dot is made anyway)
inline constexpr int kPurple = 0;
inline constexpr int kYellow = 4;  // 0 to 4: purple, blue, red, green, yellow
inline constexpr int kBlank = 6;
inline constexpr int kAnchor = 7;
inline constexpr int kRandom = 8;  // a random dot from the spawn list (grey when made as a piece)
inline constexpr int kFire = 9;
inline constexpr int kMagnetUp = 10;    // rotation 0
inline constexpr int kMagnetRight = 11;  // rotation 90
inline constexpr int kMagnetDown = 12;   // rotation 180
inline constexpr int kMagnetLeft = 13;   // rotation 270
inline constexpr int kShuffle = 16;
inline constexpr int kBomb = 17;
inline constexpr int kBigFirst = 20;  // 20 to 24: big dot of colour code - 20
inline constexpr int kBigLast = 24;
inline constexpr int kDynamiteFirst = 30;  // 30 to 34: dynamite of colour code - 30
inline constexpr int kDynamiteLast = 34;

constexpr bool isColourDot(int code) { return code >= kPurple && code <= kYellow; }
constexpr bool isMagnet(int code) { return code >= kMagnetUp && code <= kMagnetLeft; }
constexpr bool isBigDot(int code) { return code >= kBigFirst && code <= kBigLast; }
constexpr bool isDynamite(int code) { return code >= kDynamiteFirst && code <= kDynamiteLast; }
// A magnet's rotation in degrees, clockwise: 0, 90, 180, 270 for codes 10 to 13.
constexpr int magnetRotation(int code) { return (code - kMagnetUp) * 90; }

constexpr bool isKnownDotCode(int code) {
    return code == kEmptyCell || isColourDot(code) || code == kBlank || code == kAnchor || code == kRandom ||
           code == kFire || isMagnet(code) || code == kShuffle || code == kBomb || isBigDot(code) || isDynamite(code);
}

// ---- what a chain sees of a dot made from a code ------------------------------------------------
inline constexpr int kBlankColourIndex = 6;     // joins any colour, either way
inline constexpr int kShuffleColourIndex = 16;  // may follow any colour

// A finger may take the dot: the colours, blank and shuffle zezu, big zezu and dynamite; not
// anchors, magnets, fire or bombs (nor the random code, which is whatever it draws).
constexpr bool isTouchableDotCode(int code) {
    return isColourDot(code) || code == kBlank || code == kShuffle || isBigDot(code) || isDynamite(code);
}
// The colour index a chain matches a touchable dot on.
constexpr int chainColourOfDotCode(int code) {
    if (isBigDot(code)) return code - kBigFirst;
    if (isDynamite(code)) return code - kDynamiteFirst;
    if (code == kBlank) return kBlankColourIndex;
    if (code == kShuffle) return kShuffleColourIndex;
    return code;
}
// The colour rule of a chain: may a dot of colour index `next` follow one of `first`.
constexpr bool mayFollowInChain(int first, int next) {
    return next == first || next == kBlankColourIndex || first == kBlankColourIndex || next == kShuffleColourIndex;
}
// Pieces that act by themselves when the board comes to rest (an anchor on its bottom row sinks,
// facing magnets meet, bombs go off), so the zezu around them may fall into new places.
constexpr bool actsWhenBoardSettles(int code) { return code == kAnchor || isMagnet(code) || code == kBomb; }

// ---- tile codes -------------------------------------------------------------------------------
inline constexpr int kIceFirst = 1;  // 1 to 3: ice with 0 to 2 hits taken
inline constexpr int kIceLast = 3;
inline constexpr int kGap = 7;
inline constexpr int kPlainTile = 8;  // any code not named here is a plain tile too
inline constexpr int kBlockTile = 9;
inline constexpr int kColorChangerFirst = 10;  // 10 to 14: gives colour code - 10
inline constexpr int kColorChangerLast = 14;
inline constexpr int kRampFirst = 15;  // 15 to 18
inline constexpr int kRampLast = 18;
inline constexpr int kSidedBlockOpenTop = 25;
inline constexpr int kSidedBlockOpenBottom = 26;
inline constexpr int kSidedBlockOpenRight = 27;
inline constexpr int kSidedBlockOpenLeft = 28;
inline constexpr int kPortalEntranceFirst = 30;  // 30 to 39; the exit of entrance n is n + 10
inline constexpr int kPortalEntranceLast = 39;
inline constexpr int kPortalExitFirst = 40;
inline constexpr int kPortalExitLast = 49;
inline constexpr int kPortalPairDistance = 10;

constexpr bool isIceTile(int code) { return code >= kIceFirst && code <= kIceLast; }
constexpr bool isGapTile(int code) { return code == kGap; }
constexpr bool isSidedBlockTile(int code) { return code >= kSidedBlockOpenTop && code <= kSidedBlockOpenLeft; }
constexpr bool isBlockTile(int code) { return code == kBlockTile || isSidedBlockTile(code); }
constexpr bool isColourChangerTile(int code) { return code >= kColorChangerFirst && code <= kColorChangerLast; }
constexpr bool isRampTile(int code) { return code >= kRampFirst && code <= kRampLast; }
constexpr bool isPortalEntrance(int code) { return code >= kPortalEntranceFirst && code <= kPortalEntranceLast; }
constexpr bool isPortalExit(int code) { return code >= kPortalExitFirst && code <= kPortalExitLast; }
// 8 is the plain tile; one level also uses 4, which the board treats as plain like any unnamed code.
constexpr bool isPlainTile(int code) { return code == kPlainTile || code == 4; }

// No dot is laid on the cell: a gap or a colour changer lets zezu pass through, a block fills it.
constexpr bool isTileWithoutDot(int code) { return isGapTile(code) || isColourChangerTile(code) || isBlockTile(code); }

constexpr bool isKnownTileCode(int code) {
    return isPlainTile(code) || isIceTile(code) || isGapTile(code) || isBlockTile(code) || isColourChangerTile(code) ||
           isRampTile(code) || isPortalEntrance(code) || isPortalExit(code);
}

}  // namespace zel::piececodes
