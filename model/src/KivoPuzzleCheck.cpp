#include "model/KivoPuzzleCheck.h"

#include <algorithm>

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePack.h"
#include "model/PieceCodes.h"

namespace zel {
namespace {

std::string layoutSize(std::size_t rows, std::size_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

std::string cellText(const LayoutCell& cell) {
    return cell.isNumber() ? std::to_string(cell.intValue()) : cell.textValue();
}

std::string at(std::size_t row, std::size_t column) {
    return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// `which` names the pair ("" for the current layouts, "initial " for the ones a reset restores).
std::optional<std::string> problemWithPair(const LayoutRef& dots, const LayoutRef& tileLayout, const std::string& which) {
    if (!dots) return "it has no " + which + "dot layout";
    const LayoutRef tiles = KivoPuzzleCheck::tilesToLay(tileLayout);
    if (auto problem = KivoPuzzleCheck::problemWithLayouts(*dots, tiles.get())) {
        return which.empty() ? *problem : "in the " + which + "layouts, " + *problem;
    }
    for (std::size_t r = 0; r < dots->size(); ++r) {
        for (std::size_t c = 0; c < (*dots)[r].size(); ++c) {
            const LayoutCell& cell = (*dots)[r][c];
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

bool sameShape(const Layout& a, const Layout& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size()) return false;
    }
    return true;
}

std::optional<std::string> problemWithLimiter(int amount, const std::string& what) {
    if (amount >= 0 && amount <= KivoPuzzleCheck::kMostLimiterAmount) return std::nullopt;
    return what + " is " + std::to_string(amount) + ", outside 0 to " + std::to_string(KivoPuzzleCheck::kMostLimiterAmount);
}

}  // namespace

LayoutRef KivoPuzzleCheck::tilesToLay(const LayoutRef& tileLayout) {
    return tileLayout && !tileLayout->empty() ? tileLayout : nullptr;
}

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

std::optional<std::string> KivoPuzzleCheck::problemWithSpawnList(const std::vector<int>& spawn) {
    for (const int code : spawn) {
        if (!piececodes::isKnownDotCode(code) || code == piececodes::kEmptyCell) {
            return "the spawn list holds " + std::to_string(code) + ", which makes no dot";
        }
    }
    if (!spawn.empty() && std::none_of(spawn.begin(), spawn.end(), [](int code) { return piececodes::isColourDot(code); })) {
        return "the spawn list holds no colour 0 to 4";
    }
    return std::nullopt;
}

std::optional<std::string> KivoPuzzleCheck::problemWithBoard(const KivoPuzzle& puzzle) {
    if (auto problem = problemWithPair(puzzle.dotLayout(), puzzle.tileLayout(), "")) return problem;
    return problemWithSpawnList(puzzle.dotIndexList());
}

std::optional<std::string> KivoPuzzleCheck::problemWithPuzzle(const KivoPuzzle& puzzle) {
    if (auto problem = problemWithBoard(puzzle)) return problem;
    if (auto problem = problemWithPair(puzzle.initialDotLayout(), puzzle.initialTileLayout(), "initial ")) return problem;
    if (!sameShape(*puzzle.dotLayout(), *puzzle.initialDotLayout())) {
        return "the initial dot layout is " +
               layoutSize(puzzle.initialDotLayout()->size(), puzzle.initialDotLayout()->front().size()) +
               ", the current one " + layoutSize(puzzle.dotLayout()->size(), puzzle.dotLayout()->front().size());
    }
    if (puzzle.goalsList().size() > static_cast<std::size_t>(kMostGoals)) {
        return "it has " + std::to_string(puzzle.goalsList().size()) + " goals, more than " + std::to_string(kMostGoals);
    }
    if (std::any_of(puzzle.goalsList().begin(), puzzle.goalsList().end(), [](const auto& goal) { return !goal; })) {
        return "a goal is missing";
    }
    if (!puzzle.stars()) return "it has no star thresholds";
    if (puzzle.puzzleType() < kMoves || puzzle.puzzleType() > kFixed) {
        return "its mode is " + std::to_string(puzzle.puzzleType()) + ", not 0 (moves), 1 (time) or 2 (fixed)";
    }
    if (auto problem = problemWithLimiter(puzzle.limiterAmount(), "the limiter")) return problem;
    return problemWithLimiter(puzzle.initialLimiterAmount(), "the limiter a reset restores");
}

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
