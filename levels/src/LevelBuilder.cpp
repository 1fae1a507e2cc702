/*
 * Turns parsed level data into a KivoPuzzle. The helpers keep each amount inside the range the
 * format allows, logging and clamping anything outside it, so a release build still plays content
 * the checker never saw. thresholdsInForce reuses the full build, so the checker compares against
 * exactly what play would hold.
 */
#include "levels/LevelBuilder.h"

#include <algorithm>
#include <string>

#include "levels/LevelCodes.h"
#include "platform/Log.h"

namespace zel {
namespace {

// `value` when it lies within lowest..highest; otherwise the nearest of the two, logged.
int withinRange(const LevelData& level, const std::string& what, int value, int lowest, int highest) {
    if (value >= lowest && value <= highest) return value;
    // For example, moves of 2000000 are built as 1000000 and logged, and moves of -5 become 0.
    const int used = std::clamp(value, lowest, highest);
    plat::logError("{}: {} {} is out of range ({} to {}); built with {}", level.label(), what, value, lowest, highest,
                   used);
    return used;
}

int amount(const LevelData& level, const std::string& what, int value) {
    return withinRange(level, what, value, 0, levelcodes::kMaxAmount);
}

int threshold(const LevelData& level, int value) {
    // Given thresholds may be negative, so their range runs from minus to plus the largest amount.
    return withinRange(level, "given threshold", value, -levelcodes::kMaxAmount, levelcodes::kMaxAmount);
}

LayoutRef toLayout(const LevelGrid& grid) {
    Layout rows;
    rows.reserve(grid.size());
    for (const auto& row : grid) rows.emplace_back(row.begin(), row.end());
    return makeLayout(std::move(rows));
}

}  // namespace

std::shared_ptr<KivoPuzzle> LevelBuilder::build(const LevelData& level) {
    auto puzzle = std::make_shared<KivoPuzzle>();
    if (level.tutorial) puzzle->setTutorialPackName(*level.tutorial);
    puzzle->setPuzzleType(level.puzzleType);
    puzzle->setDotIndexList(level.spawn);
    const auto dots = toLayout(level.dots);
    // The one layout built from the data is given as both the initial and the current layout, and
    // the tiles below are handled the same way.
    puzzle->setInitialDotLayout(dots);
    puzzle->setDotLayout(dots);
    const auto tiles = toLayout(level.tiles);
    puzzle->setInitialTileLayout(tiles);
    puzzle->setTileLayout(tiles);
    const auto& given = level.givenStars;
    puzzle->setStars(KivoStarScore::starsWithValue1(threshold(level, given[0]), threshold(level, given[1]),
                                                    threshold(level, given[2])));
    KivoPuzzle::GoalList goals;
    for (const auto& goal : level.goals) {
        const int target = amount(level, "goal " + std::to_string(goal.type) + " target", goal.target);
        goals.push_back(KivoPuzzleGoal::goalWithType(goal.type, target));
    }
    puzzle->setGoalsList(std::move(goals));
    puzzle->setLimiterAmount(amount(level, "moves", level.moves));
    puzzle->setBonusPowerUpType(level.bonus);
    // This runs after the goals and moves are set, because the automatic thresholds are worked out
    // from them. A level that keeps its given thresholds skips it.
    if (level.autoStars) puzzle->autoCalculateStarFirstStarValue();
    if (level.exclude) puzzle->setSupplyCratesToExclude(*level.exclude);
    return puzzle;
}

std::array<int, 4> LevelBuilder::thresholdsInForce(const LevelData& level) {
    const auto stars = build(level)->stars();
    return {stars->starValue1(), stars->starValue2(), stars->starValue3(), stars->starValue4()};
}

}  // namespace zel
