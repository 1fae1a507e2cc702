#include "levels/LevelBuilder.h"

namespace zel {
namespace {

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
    puzzle->setInitialDotLayout(dots);
    puzzle->setDotLayout(dots);
    const auto tiles = toLayout(level.tiles);
    puzzle->setInitialTileLayout(tiles);
    puzzle->setTileLayout(tiles);
    const auto& given = level.givenStars;
    puzzle->setStars(KivoStarScore::starsWithValue1(given[0], given[1], given[2]));
    KivoPuzzle::GoalList goals;
    for (const auto& goal : level.goals) goals.push_back(KivoPuzzleGoal::goalWithType(goal.type, goal.target));
    puzzle->setGoalsList(std::move(goals));
    puzzle->setLimiterAmount(level.moves);
    puzzle->setBonusPowerUpType(level.bonus);
    if (level.autoStars) puzzle->autoCalculateStarFirstStarValue();
    if (level.exclude) puzzle->setSupplyCratesToExclude(*level.exclude);
    return puzzle;
}

std::array<int, 4> LevelBuilder::thresholdsInForce(const LevelData& level) {
    const auto stars = build(level)->stars();
    return {stars->starValue1(), stars->starValue2(), stars->starValue3(), stars->starValue4()};
}

}  // namespace zel
