#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zel {

// One goal as written in a level data file: goal type code and target amount.
struct LevelGoalData {
    int type = 0;
    int target = 0;
};

// A layout as the builder hands it to the level: a list of rows, row 0 the bottom row of the board,
// column 0 on the left.
using LevelGrid = std::vector<std::vector<int>>;

// One level exactly as a data file states it, before it becomes a KivoPuzzle.
struct LevelData {
    std::string source;   // data file name, for messages
    int line = 0;         // line of the "level" key, for messages
    int number = 0;       // the global number the file labels the level with (0: unlabelled)

    int puzzleType = 0;
    std::vector<int> spawn;
    int declaredRows = 0;
    int declaredColumns = 0;
    LevelGrid dots;       // dot codes, row 0 at the bottom
    LevelGrid tiles;      // tile codes, row 0 at the bottom
    std::array<int, 3> givenStars{};
    bool autoStars = true;                       // thresholds recomputed from goals and moves
    std::array<int, 4> starsInForce{};           // thresholds 1 to 4 the level must end up with
    std::vector<LevelGoalData> goals;
    int moves = 0;
    int bonus = 0;
    std::optional<std::vector<int>> exclude;
    std::optional<std::string> tutorial;

    // "<source> level <number>" (or the line when unlabelled), the prefix of every message.
    std::string label() const;
};

// One world pack as a data file states it.
struct PackData {
    std::string source;
    std::string packName;
    std::vector<LevelData> levels;
};

}  // namespace zel
