#pragma once
// The one test of whether a level can be played. The start asks it of every level it reads from
// the editor's pack file, the level editor before it saves, and the gameplay scene before it
// builds a level's scene or lays its board, so a level that fails it is never laid. A level passes
// when the game can lay its board now and after every reset, and run its round to an end:
//   - current and initial dot layouts: present, rectangular, from 1 x 1 to 8 x 8, of one shape,
//     every cell a dot code the dot factory makes (a damaged text cell is no code);
//   - tile layouts: none or empty (no tiles), or of the shape of the dot layout they go with,
//     every cell well formed (a code no tile is named after is a plain tile);
//   - the board every round starts from (the initial layouts) holds at least one zezu, and on a
//     fixed board two neighbouring zezu that a chain may join (random cells may draw any code of
//     the spawn list), or a piece that acts once the board is at rest (an anchor, a magnet, a
//     bomb), whose falls may open a move; the game ends a round that is left without one. The
//     current layouts are not asked: a saved fixed board may stand cleared or stuck, and its round
//     then ends at its first settle;
//   - spawn list: empty (the board's five colours), or codes that make a dot, one of them a
//     colour 0 to 4 (a random draw ends on a colour); on a fixed board, whose goals are one per
//     distinct spawn code, at most five codes;
//   - goals: at most five, the row the top bar holds;
//   - star score: present; its thresholds may stand in any order and below zero (the level editor
//     allows both, and the bars and the win test take them as they are);
//   - mode 0 to 2, and a limiter (and the amount a reset restores) from 0 to 9999: the end-of-level
//     bonus runs one step for every move left;
//   - thresholds and the running score within plus or minus KivoStarScore::kMostScore, goal
//     targets and amounts within plus or minus KivoPuzzleGoal::kMostAmount: bounds at which no
//     sum the game makes of them in play overflows (the reasons stand with the bounds).
// Each answer is one clause saying why, for a log line or the editor's message; none when it passes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/LayoutCell.h"

namespace zel {

class KivoPuzzle;
class KivoPuzzlePack;

class KivoPuzzleCheck {
public:
    static constexpr int kMaxRows = 8;
    static constexpr int kMaxColumns = 8;
    static constexpr int kMostGoals = 5;
    static constexpr int kMostLimiterAmount = 9999;

    static std::optional<std::string> problemWithPuzzle(const KivoPuzzle& puzzle);
    // The part of it that laying the board now needs: the current layouts and the spawn list.
    static std::optional<std::string> problemWithBoard(const KivoPuzzle& puzzle);
    // Why a pair of layouts cannot be laid (empty, ragged, too large, tile layout of another
    // shape); cell codes are not looked at.
    static std::optional<std::string> problemWithLayouts(const Layout& dotLayout, const Layout* tileLayout);
    // Why a spawn list cannot go with a level of that mode (puzzle type).
    static std::optional<std::string> problemWithSpawnList(const std::vector<int>& spawn, int puzzleType);
    // The first level of the packs that fails, as "level N of "pack": why".
    static std::optional<std::string> problemWithPacks(const std::vector<std::shared_ptr<KivoPuzzlePack>>& packs);
    // The tile layout a board is laid with: none for none or an empty one (a level without tiles).
    static LayoutRef tilesToLay(const LayoutRef& tileLayout);
};

}  // namespace zel
