#pragma once

#include <string>
#include <vector>

#include "levels/LevelData.h"

namespace zel {

// Checks levels against the invariants that the board, the rules of a run and the registry rely on:
// rectangular layouts of 3 to 8 rows and columns, a tile layout of the dot layout's shape, known codes,
// the world's cell rules (its dot and tile codes, and which tiles start empty, with the exceptions the
// level lists) or else gap and block cells holding -1 or 8 and ramp cells -1, a usable spawn list, 1 to 5 goals, moves,
// goal targets and given thresholds within levelcodes::kMaxAmount (so no sum overflows), and
// thresholds in force equal to what the automatic rule (or the given thresholds, when the level keeps
// them) produces. Every problem is one message naming the level; an empty list means the level is sound.
class LevelChecker {
public:
    static std::vector<std::string> check(const LevelData& level);
    // The pack's own invariants (a name, levels in lists of five, consecutive labels, as many levels as
    // its stated numbers from the first of them; a set's levels numbered from 1) and every level.
    static std::vector<std::string> checkPack(const PackData& pack);
    // Registered packs in registry order: each states its numbers, and each begins where the packs before
    // it end, so a pack that gains or loses a level cannot shift the worlds after it unnoticed.
    static std::vector<std::string> checkSeries(const std::vector<PackData>& packs);
};

}  // namespace zel
