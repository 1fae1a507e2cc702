#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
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

// A cell of a layout as (row, column), row 0 at the bottom.
struct LevelCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const LevelCell&, const LevelCell&) = default;
};

// What a world allows in its cells. A world that states nothing keeps the format's general rule (gap and
// block cells hold -1 or 8, ramp cells -1); a world that states `emptyOn` starts a cell without a dot
// exactly when its tile is one of those codes, one that states `noDotOn` at least on those tiles.
struct CellRules {
    std::optional<std::vector<int>> dotCodes;   // the dot codes the layouts may hold
    std::optional<std::vector<int>> tileCodes;  // the tile codes they may hold
    std::optional<std::vector<int>> emptyOn;    // tiles whose cells hold -1, and no others
    std::optional<std::vector<int>> noDotOn;    // tiles whose cells hold -1 (others may too)
    // The codes a spawn list may hold, in place of the general ones (colours, blank, anchor); each must
    // still make a dot.
    std::optional<std::vector<int>> spawnCodes;
};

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
    CellRules rules;                     // the world's cell rules, as the level overrides them
    std::vector<LevelCell> startsEmpty;  // cells off the empty tiles that start without a dot all the same
    std::vector<LevelCell> dotOnEmpty;   // cells on the empty tiles that hold a dot code (the board places none)

    // "<source> level <number>" (or the line when unlabelled), the prefix of every message.
    std::string label() const;
};

// One world pack as a data file states it, or a set of levels that no pack registers.
struct PackData {
    std::string source;
    std::string packName;  // the pack's key name, or the set's name
    bool isSet = false;    // a level set: its levels are numbered by position, from 1
    // The global numbers of the pack's first and last levels, as the registry must give them.
    std::optional<std::pair<int, int>> numbers;
    CellRules rules;
    std::vector<LevelData> levels;
};

}  // namespace zel
