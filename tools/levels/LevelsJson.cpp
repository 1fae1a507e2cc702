/*
 * Turns registered puzzles into ordered JSON: layoutJson flattens a layout's rows into nested
 * integer arrays, levelJson gathers one puzzle's fields, registryJson walks packs then their
 * puzzles in the factory's order, and registryJsonText prints that array. ordered_json keeps keys
 * in insertion order, so the output fields follow the assignments in levelJson.
 */
#include "LevelsJson.h"

namespace zel {
namespace {

nlohmann::ordered_json layoutJson(const LayoutRef& layout) {
    auto rows = nlohmann::ordered_json::array();
    // A null layout becomes an empty array rather than null.
    if (!layout) return rows;
    for (const auto& row : *layout) {
        auto cells = nlohmann::ordered_json::array();
        for (const auto& cell : row) cells.push_back(cell.intValue());
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

nlohmann::ordered_json levelJson(const KivoPuzzle& puzzle, const std::string& packName) {
    const auto& dots = puzzle.dotLayout();
    const int rows = dots ? static_cast<int>(dots->size()) : 0;
    // The column count is read from the first row only; with no rows it is 0.
    const int cols = rows > 0 ? static_cast<int>(dots->front().size()) : 0;
    auto goals = nlohmann::ordered_json::array();
    // Each goal is written as a two-element array, [type, target].
    for (const auto& goal : puzzle.goalsList()) goals.push_back({goal->goalType(), goal->targetAmount()});
    const auto& exclude = puzzle.supplyCratesToExclude();
    const auto& stars = puzzle.stars();

    nlohmann::ordered_json level;
    level["global"] = puzzle.puzzleIndex();
    level["pack"] = packName;
    level["type"] = puzzle.puzzleType();
    level["spawn"] = puzzle.dotIndexList();
    level["rows"] = rows;
    level["cols"] = cols;
    level["dot_layout"] = layoutJson(dots);
    level["tile_layout"] = layoutJson(puzzle.tileLayout());
    level["goals"] = std::move(goals);
    level["moves"] = puzzle.limiterAmount();
    level["bonus"] = puzzle.bonusPowerUpType();
    // An empty exclusion list is written as null rather than [].
    level["exclude"] = exclude.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(exclude);
    level["tutorial"] = puzzle.tutorialPackName() ? nlohmann::ordered_json(*puzzle.tutorialPackName())
                                                  : nlohmann::ordered_json();
    // Without stars, "stars" is an empty array and "star4" is 0.
    level["stars"] = stars ? nlohmann::ordered_json{stars->starValue1(), stars->starValue2(), stars->starValue3()}
                           : nlohmann::ordered_json::array();
    level["star4"] = stars ? stars->starValue4() : 0;
    return level;
}

nlohmann::ordered_json registryJson(const KivoPuzzlePackFactory& registry) {
    auto levels = nlohmann::ordered_json::array();
    for (const auto& pack : registry.getPacks()) {
        for (const auto& puzzle : pack->puzzles()) levels.push_back(levelJson(*puzzle, pack->packName()));
    }
    return levels;
}

std::string registryJsonText(const KivoPuzzlePackFactory& registry) {
    const auto levels = registryJson(registry);
    std::string text = "[";
    // dump() without an indent keeps each level on one line; two levels give
    // "[\n{...},\n{...}\n]\n".
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? ",\n" : "\n") + levels[i].dump();
    return text + "\n]\n";
}

}  // namespace zel
