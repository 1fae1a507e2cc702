/*
 * Validates levels and packs, returning the first problem found as a readable sentence, or none.
 * problemWithPacks walks each pack and level and prefixes the level's place. problemWithPuzzle
 * checks, in order, the current board and spawn list, the initial board, matching shapes, the goal
 * count, the stars, the mode, whether a round can be played, the limiters and the bounds of every
 * stored number. Later checks rely on earlier ones: layouts are known to be rectangular, with
 * tiles shaped like the dots, before any cell is indexed, and stars are known to be present before
 * their numbers are read.
 */
#include "model/KivoPuzzleCheck.h"

#include <algorithm>
#include <set>

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePack.h"
#include "model/KivoStarScore.h"
#include "model/PieceCodes.h"

namespace zel {
namespace {

// Renders "rows x columns", as in "9 x 7".
std::string layoutSize(std::size_t rows, std::size_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

// A number prints as its value; anything else prints its text, so the message can quote a damaged
// cell.
std::string cellText(const LayoutCell& cell) {
    return cell.isNumber() ? std::to_string(cell.intValue()) : cell.textValue();
}

// Positions are zero-based, as the loops index them.
std::string at(std::size_t row, std::size_t column) {
    return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// `which` names the pair ("" for the current layouts, "initial " for the ones a reset restores).
std::optional<std::string> problemWithPair(const LayoutRef& dots, const LayoutRef& tileLayout, const std::string& which) {
    // A null dot layout is a problem; a null or empty tile layout just means no tiles.
    if (!dots) return "it has no " + which + "dot layout";
    const LayoutRef tiles = KivoPuzzleCheck::tilesToLay(tileLayout);
    // Shape is checked before the cell loop, so the loop may index tiles by the dot layout's row
    // and column. For the initial pair, the shape message gains the pair's name here.
    if (auto problem = KivoPuzzleCheck::problemWithLayouts(*dots, tiles.get())) {
        return which.empty() ? *problem : "in the " + which + "layouts, " + *problem;
    }
    for (std::size_t r = 0; r < dots->size(); ++r) {
        for (std::size_t c = 0; c < (*dots)[r].size(); ++c) {
            const LayoutCell& cell = (*dots)[r][c];
            // A cell must be well formed and a known dot code; at one position the dot is reported
            // before the tile.
            if (!cell.isWellFormed() || !piececodes::isKnownDotCode(cell.intValue())) {
                return "unknown " + which + "dot code \"" + cellText(cell) + "\"" + at(r, c);
            }
            if (tiles && !(*tiles)[r][c].isWellFormed()) {
                return "damaged " + which + "tile cell \"" + cellText((*tiles)[r][c]) + "\"" + at(r, c);
            }
        }
    }
    return std::nullopt;
}

// Same row count and each row of the same length; used for tiles against dots and for current
// against initial layouts.
bool sameShape(const Layout& a, const Layout& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size()) return false;
    }
    return true;
}

// The limiter must lie in 0 to kMostLimiterAmount inclusive, so negative values fail.
std::optional<std::string> problemWithLimiter(int amount, const std::string& what) {
    if (amount >= 0 && amount <= KivoPuzzleCheck::kMostLimiterAmount) return std::nullopt;
    return what + " is " + std::to_string(amount) + ", outside 0 to " + std::to_string(KivoPuzzleCheck::kMostLimiterAmount);
}

// A symmetric bound, -most to most inclusive, so a negative score or amount passes within it.
std::optional<std::string> problemWithBound(int value, int most, const std::string& what) {
    if (value >= -most && value <= most) return std::nullopt;
    return what + " is " + std::to_string(value) + ", outside -" + std::to_string(most) + " to " + std::to_string(most);
}

// Reads the stars without a null check; problemWithPuzzle calls this only after refusing a level
// with no stars. Thresholds and the running score come first, then each goal's target, reached and
// starting amounts, with goals numbered from 1.
std::optional<std::string> problemWithNumbers(const KivoPuzzle& puzzle) {
    const KivoStarScore& stars = *puzzle.stars();
    const int mostScore = KivoStarScore::kMostScore;
    if (auto problem = problemWithBound(stars.starValue1(), mostScore, "the first star threshold")) return problem;
    if (auto problem = problemWithBound(stars.starValue2(), mostScore, "the second star threshold")) return problem;
    if (auto problem = problemWithBound(stars.starValue3(), mostScore, "the third star threshold")) return problem;
    if (auto problem = problemWithBound(stars.currentScore(), mostScore, "the running score")) return problem;
    const int mostAmount = KivoPuzzleGoal::kMostAmount;
    for (std::size_t i = 0; i < puzzle.goalsList().size(); ++i) {
        const KivoPuzzleGoal& goal = *puzzle.goalsList()[i];
        const std::string which = "goal " + std::to_string(i + 1) + "'s ";
        if (auto problem = problemWithBound(goal.targetAmount(), mostAmount, which + "target")) return problem;
        if (auto problem = problemWithBound(goal.currentAmount(), mostAmount, which + "amount reached")) return problem;
        if (auto problem = problemWithBound(goal.previousAmount(), mostAmount, which + "amount at the start")) return problem;
    }
    return std::nullopt;
}

// ---- playing a round to its end -------------------------------------------------------------------

const std::vector<int>& fiveColours() {
    // The five chain colours a random cell stands for when the spawn list gives nothing narrower.
    static const std::vector<int> colours{0, 1, 2, 3, 4};
    return colours;
}

// What a cell of the starting board may be once laid: the chain colours of the touchable zezu it
// may be, and whether it may be a piece that acts by itself. An empty cell, or one whose tile
// takes no dot, is laid with nothing.
struct CellChances {
    // Set for any cell a dot is laid on, even one that can never join a chain.
    bool laid = false;
    // May hold repeats; only membership matters to mayJoin.
    std::vector<int> colours;
    // A piece that acts when the board settles could open a move by itself, so it ends the search
    // for a first move.
    bool mayAct = false;

    // One code may add a colour, the acting mark, both or neither.
    void add(int code) {
        if (piececodes::isTouchableDotCode(code)) colours.push_back(piececodes::chainColourOfDotCode(code));
        if (piececodes::actsWhenBoardSettles(code)) mayAct = true;
    }
};

// A fixed code adds only itself. A random code draws from the spawn list, and a random entry there
// widens to all five colours: spawn {1, random} gives colours 1, 0, 1, 2, 3, 4.
CellChances chancesOf(int dotCode, const LayoutCell* tile, const std::vector<int>& spawn) {
    CellChances cell;
    // The tile test runs only when a tile layout is laid; an empty cell or a tile without a dot
    // yields an unlaid cell.
    if (dotCode == piececodes::kEmptyCell || (tile && piececodes::isTileWithoutDot(tile->intValue()))) return cell;
    cell.laid = true;
    if (dotCode != piececodes::kRandom) {
        cell.add(dotCode);
        return cell;
    }
    // A random cell draws from the spawn list (the five colours for an empty one); a random code
    // drawn from it may stand for any colour.
    for (const int code : spawn.empty() ? fiveColours() : spawn) {
        if (code != piececodes::kRandom) {
            cell.add(code);
            continue;
        }
        for (const int colour : fiveColours()) cell.add(colour);
    }
    return cell;
}

// Joinable when some pair of colours may follow in a chain in either direction; an empty colour
// list on either side never joins.
bool mayJoin(const CellChances& a, const CellChances& b) {
    for (const int x : a.colours) {
        for (const int y : b.colours) {
            if (piececodes::mayFollowInChain(x, y) || piececodes::mayFollowInChain(y, x)) return true;
        }
    }
    return false;
}

// Looks only at the next column and the next row; since the caller scans every cell, each
// neighbouring pair is still tested.
bool hasNeighbourToJoin(const std::vector<std::vector<CellChances>>& board, std::size_t r, std::size_t c) {
    const bool right = c + 1 < board[r].size() && mayJoin(board[r][c], board[r][c + 1]);
    const bool above = r + 1 < board.size() && mayJoin(board[r][c], board[r + 1][c]);
    return right || above;
}

// The board every round starts from (the initial layouts, after the layouts' own checks).
std::optional<std::string> problemWithPlayingToAnEnd(const KivoPuzzle& puzzle) {
    // Both layout pairs have passed, so the tiles can be indexed by the dot layout's positions.
    const Layout& dots = *puzzle.initialDotLayout();
    const LayoutRef tiles = KivoPuzzleCheck::tilesToLay(puzzle.initialTileLayout());
    std::vector<std::vector<CellChances>> board;
    bool anyZezu = false;
    bool anyActing = false;
    for (std::size_t r = 0; r < dots.size(); ++r) {
        auto& row = board.emplace_back();
        for (std::size_t c = 0; c < dots[r].size(); ++c) {
            const LayoutCell* tile = tiles ? &(*tiles)[r][c] : nullptr;
            // Random cells consult the spawn list, which is the same for every cell.
            row.push_back(chancesOf(dots[r][c].intValue(), tile, puzzle.dotIndexList()));
            anyZezu = anyZezu || row.back().laid;
            anyActing = anyActing || row.back().mayAct;
        }
    }
    if (!anyZezu) return "no zezu is laid on its board: every cell is empty or under a gap, block or colour changer";
    // Nothing spawns on a fixed board and it never shuffles: its first move must be there.
    if (puzzle.puzzleType() != kFixed || anyActing) return std::nullopt;
    for (std::size_t r = 0; r < board.size(); ++r) {
        for (std::size_t c = 0; c < board[r].size(); ++c) {
            // The first joinable pair ends the search.
            if (hasNeighbourToJoin(board, r, c)) return std::nullopt;
        }
    }
    return "its fixed board offers no first move: no two neighbouring zezu can be joined";
}

}  // namespace

// An empty tile layout counts as none, so callers skip tiles entirely.
LayoutRef KivoPuzzleCheck::tilesToLay(const LayoutRef& tileLayout) {
    return tileLayout && !tileLayout->empty() ? tileLayout : nullptr;
}

// Checks in order that the layout is not empty, is rectangular against row 0, fits kMaxRows by
// kMaxColumns, and has tiles of the same shape. Rows of 7, 7 and 6 cells fail as ragged at row 2
// before the size is looked at.
std::optional<std::string> KivoPuzzleCheck::problemWithLayouts(const Layout& dotLayout, const Layout* tileLayout) {
    if (dotLayout.empty() || dotLayout.front().empty()) return "the dot layout is empty";
    const std::size_t rows = dotLayout.size();
    const std::size_t columns = dotLayout.front().size();
    for (std::size_t r = 0; r < rows; ++r) {
        if (dotLayout[r].size() != columns) {
            return "the dot layout is ragged: row " + std::to_string(r) + " has " + std::to_string(dotLayout[r].size()) +
                   " cells, row 0 has " + std::to_string(columns);
        }
    }
    if (rows > static_cast<std::size_t>(kMaxRows) || columns > static_cast<std::size_t>(kMaxColumns)) {
        return "the dot layout is " + layoutSize(rows, columns) + ", larger than " + layoutSize(kMaxRows, kMaxColumns);
    }
    if (tileLayout && !sameShape(*tileLayout, dotLayout)) {
        return "the tile layout is not of the dot layout's shape " + layoutSize(rows, columns);
    }
    return std::nullopt;
}

std::optional<std::string> KivoPuzzleCheck::problemWithSpawnList(const std::vector<int>& spawn, int puzzleType) {
    for (const int code : spawn) {
        // Each entry must be a known code that makes a dot; the empty-cell code is known but
        // refused.
        if (!piececodes::isKnownDotCode(code) || code == piececodes::kEmptyCell) {
            return "the spawn list holds " + std::to_string(code) + ", which makes no dot";
        }
    }
    // An empty list passes, since random cells then draw the five colours; a non-empty one needs
    // at least one colour dot.
    if (!spawn.empty() && std::none_of(spawn.begin(), spawn.end(), [](int code) { return piececodes::isColourDot(code); })) {
        return "the spawn list holds no colour 0 to 4";
    }
    // Duplicates count once, as in addFixedBoardGoals, which builds one goal per distinct code:
    // {0, 0, 2} is two codes.
    const std::size_t codes = std::set<int>(spawn.begin(), spawn.end()).size();
    if (puzzleType == kFixed && codes > static_cast<std::size_t>(kMostGoals)) {
        return "a fixed board gets one goal per spawn code: " + std::to_string(codes) + " codes, more than " +
               std::to_string(kMostGoals);
    }
    return std::nullopt;
}

// Checks only the current board and the spawn list; problemWithPuzzle adds the rest.
std::optional<std::string> KivoPuzzleCheck::problemWithBoard(const KivoPuzzle& puzzle) {
    if (auto problem = problemWithPair(puzzle.dotLayout(), puzzle.tileLayout(), "")) return problem;
    return problemWithSpawnList(puzzle.dotIndexList(), puzzle.puzzleType());
}

std::optional<std::string> KivoPuzzleCheck::problemWithPuzzle(const KivoPuzzle& puzzle) {
    if (auto problem = problemWithBoard(puzzle)) return problem;
    if (auto problem = problemWithPair(puzzle.initialDotLayout(), puzzle.initialTileLayout(), "initial ")) return problem;
    // Both pairs have passed, so front() exists; equal shapes keep a reset from changing the
    // board's size.
    if (!sameShape(*puzzle.dotLayout(), *puzzle.initialDotLayout())) {
        return "the initial dot layout is " +
               layoutSize(puzzle.initialDotLayout()->size(), puzzle.initialDotLayout()->front().size()) +
               ", the current one " + layoutSize(puzzle.dotLayout()->size(), puzzle.dotLayout()->front().size());
    }
    if (puzzle.goalsList().size() > static_cast<std::size_t>(kMostGoals)) {
        return "it has " + std::to_string(puzzle.goalsList().size()) + " goals, more than " + std::to_string(kMostGoals);
    }
    // A null goal is refused here, before problemWithNumbers dereferences each goal.
    if (std::any_of(puzzle.goalsList().begin(), puzzle.goalsList().end(), [](const auto& goal) { return !goal; })) {
        return "a goal is missing";
    }
    if (!puzzle.stars()) return "it has no star thresholds";
    // The mode must lie in kMoves to kFixed, which the message names as 0, 1 and 2.
    if (puzzle.puzzleType() < kMoves || puzzle.puzzleType() > kFixed) {
        return "its mode is " + std::to_string(puzzle.puzzleType()) + ", not 0 (moves), 1 (time) or 2 (fixed)";
    }
    // Runs only after both layout pairs have passed, since it indexes the initial layouts without
    // checks.
    if (auto problem = problemWithPlayingToAnEnd(puzzle)) return problem;
    if (auto problem = problemWithLimiter(puzzle.limiterAmount(), "the limiter")) return problem;
    if (auto problem = problemWithLimiter(puzzle.initialLimiterAmount(), "the limiter a reset restores")) return problem;
    return problemWithNumbers(puzzle);
}

// Stops at the first problem, naming packs and levels from 1; a null pack or level is reported as
// empty.
std::optional<std::string> KivoPuzzleCheck::problemWithPacks(const std::vector<std::shared_ptr<KivoPuzzlePack>>& packs) {
    for (std::size_t p = 0; p < packs.size(); ++p) {
        const auto& pack = packs[p];
        if (!pack) return "pack " + std::to_string(p + 1) + " is empty";
        for (std::size_t l = 0; l < pack->puzzles().size(); ++l) {
            const auto& puzzle = pack->puzzles()[l];
            const std::string level = "level " + std::to_string(l + 1) + " of \"" + pack->packName() + "\"";
            if (!puzzle) return level + " is empty";
            if (const auto problem = problemWithPuzzle(*puzzle)) return level + ": " + *problem;
        }
    }
    return std::nullopt;
}

}  // namespace zel
