// Every registered level is playable: refills reach every cell a dot can stand on, every such cell has
// a neighbour to chain with, ramps lead onto the board, every anchor can sink, and every goal can be met
// with what the board holds and spawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LevelsTestSupport.h"
#include "levels/KPPackExtras.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelCodes.h"
#include "levels/LevelDataParser.h"

namespace zel::test {
namespace {

namespace codes = levelcodes;

std::string at(Cell cell) { return "(" + std::to_string(cell.first) + "," + std::to_string(cell.second) + ")"; }

bool spawns(const KivoPuzzle& puzzle, int code) {
    const auto& spawn = puzzle.dotIndexList();
    return std::find(spawn.begin(), spawn.end(), code) != spawn.end();
}

constexpr int kSmallestArea = 3;

class Playability {
public:
    explicit Playability(const KivoPuzzle& puzzle)
        : puzzle_(puzzle), board_(fallModel(puzzle).withBreakableBlocksBroken()) {}

    std::vector<std::string> problems() {
        const auto refillable = board_.refillableCells();
        const auto bottoms = board_.bottomRows();
        int anchorsPlaced = 0;
        int iceTiles = 0;
        std::map<int, int> unspawnedPlaced;  // fixed zezu of a colour the spawn list lacks, by colour
        for (int r = 0; r < board_.rows(); ++r) {
            for (int c = 0; c < board_.columns(); ++c) {
                const Cell cell{r, c};
                if (codes::isIceTile(board_.tile(cell))) ++iceTiles;
                if (codes::isRampTile(board_.tile(cell))) checkRamp(cell);
                if (!board_.isRestingCell(cell)) continue;
                if (!refillable.count(cell)) problem("refills never reach " + at(cell));
                if (!hasRestingNeighbour(cell)) problem(at(cell) + " has no neighbour to chain with");
                const int dot = board_.dot(cell);
                if (codes::isColourDot(dot) && !spawns(puzzle_, dot)) ++unspawnedPlaced[dot];
                if (dot == 7) {
                    ++anchorsPlaced;
                    checkAnchorSinks(cell, bottoms, "anchor at " + at(cell));
                }
            }
        }
        // A colour that never spawns can only be cleared by chaining its fixed zezu with each other, or
        // with blank zezu, which take a chain's colour.
        for (const auto& [colour, count] : unspawnedPlaced) {
            if (count < 2 && !spawns(puzzle_, piececodes::kBlank)) {
                problem("a lone zezu of colour " + std::to_string(colour) + ", which the spawn list lacks");
            }
        }
        unspawnedPlaced_ = unspawnedPlaced;
        checkAreas();
        if (spawns(puzzle_, 7)) checkSpawnedAnchorsSink(bottoms);
        checkGoals(anchorsPlaced, iceTiles);
        return problems_;
    }

private:
    void problem(const std::string& what) {
        problems_.push_back("level " + std::to_string(puzzle_.puzzleIndex()) + ": " + what);
    }

    bool hasRestingNeighbour(Cell cell) const {
        const auto around = neighbours(cell);
        return std::any_of(around.begin(), around.end(), [&](Cell n) { return board_.isRestingCell(n); });
    }

    // Cells that zezu can stand on form areas joined side by side; an area of one or two cells that no
    // dot can fall out of is a dead pocket: a chain there can never grow, and what lands there stays.
    void checkAreas() {
        std::set<Cell> seen;
        for (int r = 0; r < board_.rows(); ++r) {
            for (int c = 0; c < board_.columns(); ++c) {
                if (!board_.isRestingCell({r, c}) || seen.count({r, c})) continue;
                std::vector<Cell> todo = {{r, c}};
                seen.insert({r, c});
                std::set<Cell> area;
                while (!todo.empty()) {
                    const Cell cell = todo.back();
                    todo.pop_back();
                    area.insert(cell);
                    for (const Cell& n : neighbours(cell)) {
                        if (board_.isRestingCell(n) && seen.insert(n).second) todo.push_back(n);
                    }
                }
                if (area.size() < kSmallestArea && !canFallOut(area)) {
                    problem("dead pocket of " + std::to_string(area.size()) + " cell(s) at " + at({r, c}));
                }
            }
        }
    }

    bool canFallOut(const std::set<Cell>& area) const {
        return std::any_of(area.begin(), area.end(), [&](Cell cell) {
            const auto path = board_.fallPath(cell);
            return std::any_of(path.begin(), path.end(), [&](Cell to) { return !area.count(to); });
        });
    }

    std::vector<Cell> neighbours(Cell cell) const {
        std::vector<Cell> found;
        for (const Cell& n : {Cell{cell.first + 1, cell.second}, Cell{cell.first - 1, cell.second},
                             Cell{cell.first, cell.second + 1}, Cell{cell.first, cell.second - 1}}) {
            if (n.first >= 0 && n.first < board_.rows() && n.second >= 0 && n.second < board_.columns()) found.push_back(n);
        }
        return found;
    }

    void checkRamp(Cell ramp) {
        const auto outlet = board_.rampOutlet(ramp);
        if (!outlet || !board_.isRestingCell(*outlet)) problem("ramp at " + at(ramp) + " leads nowhere a dot can rest");
    }

    void checkAnchorSinks(Cell from, const std::vector<int>& bottoms, const std::string& what) {
        const Cell end = board_.fallEnd(from);
        if (bottoms[end.second] != end.first) problem(what + " stops at " + at(end) + " and never sinks");
    }

    void checkSpawnedAnchorsSink(const std::vector<int>& bottoms) {
        const auto anchorColumns = board_.anchorColumns();
        if (std::none_of(anchorColumns.begin(), anchorColumns.end(), [](bool a) { return a; })) {
            problem("spawn list holds anchors but no column admits them");
        }
        for (int c = 0; c < board_.columns(); ++c) {
            if (anchorColumns[c]) checkAnchorSinks({board_.rows(), c}, bottoms, "anchor spawned in column " + std::to_string(c));
        }
    }

    void checkGoals(int anchorsPlaced, int iceTiles) {
        bool anchorGoal = false;
        for (const auto& goal : puzzle_.goalsList()) {
            const int type = goal->goalType();
            const int target = goal->targetAmount();
            const int colour = type - kGoalPurple;
            if (type >= kGoalPurple && type <= kGoalYellow && !spawns(puzzle_, colour) &&
                (unspawnedPlaced_.count(colour) ? unspawnedPlaced_.at(colour) : 0) < target) {
                problem("colour goal " + std::to_string(type) + " but the colour never spawns");
            }
            if (type == kGoalAnchors) {
                anchorGoal = true;
                if (target > anchorsPlaced && !spawns(puzzle_, 7)) {
                    problem("anchor goal " + std::to_string(target) + " but only " + std::to_string(anchorsPlaced) +
                            " anchors and none spawn");
                }
            }
            if (type == kGoalIce && target > iceTiles) {
                problem("ice goal " + std::to_string(target) + " but only " + std::to_string(iceTiles) + " ice tiles");
            }
        }
        if (spawns(puzzle_, 7) && !anchorGoal) problem("anchors spawn without an anchor goal");
    }

    const KivoPuzzle& puzzle_;
    FallModel board_;
    std::map<int, int> unspawnedPlaced_;  // fixed zezu of a colour the spawn list lacks, by colour
    std::vector<std::string> problems_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Reference boards are kept cell for cell, with their flaws: level 105's two bottom corners hold fire
// under gaps and a ramp, where no dot ever arrives once the fire is gone; level 131's lower right is a
// chequer of ice and gaps whose cells touch only corner to corner; level 145's outer columns are stacks
// of single cells between gaps, which zezu only pass through.
const std::set<std::string> kKeptFlawsOfReferenceBoards = {
    "level 105: refills never reach (0,0)",       "level 105: refills never reach (0,5)",
    "level 131: (0,4) has no neighbour to chain with", "level 131: (0,6) has no neighbour to chain with",
    "level 131: (1,5) has no neighbour to chain with", "level 131: (2,4) has no neighbour to chain with",
    "level 131: (2,6) has no neighbour to chain with", "level 131: dead pocket of 1 cell(s) at (0,4)",
    "level 131: dead pocket of 1 cell(s) at (0,6)",    "level 131: dead pocket of 1 cell(s) at (1,5)",
    "level 145: (2,0) has no neighbour to chain with", "level 145: (2,6) has no neighbour to chain with",
    "level 145: (4,0) has no neighbour to chain with", "level 145: (4,6) has no neighbour to chain with",
    "level 145: (6,0) has no neighbour to chain with", "level 145: (6,6) has no neighbour to chain with",
};

TEST(Playability, EveryRegisteredLevelIsPlayable) {
    std::vector<std::string> problems;
    std::set<std::string> keptFlaws;
    for (const auto& level : registeredLevels()) {
        for (const auto& found : Playability(*level.puzzle).problems()) {
            if (kKeptFlawsOfReferenceBoards.count(found)) {
                keptFlaws.insert(found);
            } else {
                problems.push_back(found);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(keptFlaws, kKeptFlawsOfReferenceBoards) << "a flaw listed as kept is gone: drop it from the list";
}

// The extras pack is never registered, but its designed boards are held to the same standard. Boards
// given in full keep their flaws (group 3 positions 4, 19 and 23), and group 4's goal of purple zezu,
// which neither magnet level holds or spawns, is kept as given. A level is named group x 100 + position.
TEST(Playability, DesignedExtrasArePlayable) {
    const std::set<int> givenInFull = {304, 319, 323};
    std::vector<std::string> problems;
    int group = 0;
    for (const auto& levels : {KPPackExtras::getPack1(), KPPackExtras::getPack2(), KPPackExtras::getPack3(),
                               KPPackExtras::getPack4()}) {
        ++group;
        int position = 0;
        for (const auto& level : levels) {
            const int name = group * 100 + ++position;
            if (givenInFull.count(name)) continue;
            level->setPuzzleIndex(name);
            for (const auto& found : Playability(*level).problems()) {
                if (group == 4 && found == "level " + std::to_string(name) + ": colour goal 2 but the colour never spawns") continue;
                problems.push_back(found);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

std::shared_ptr<KivoPuzzle> fixture(const std::string& spawnAndGoals, const std::string& board) {
    const std::string text = "pack fixture\nlevel 1\n" + spawnAndGoals +
                             "\nstars 1 2 3 given\nin-force 1 2 3 103\nmoves 9\nboard 3x3\n" + board;
    const auto parsed = LevelDataParser::parse(text, "fixture");
    EXPECT_TRUE(parsed.ok()) << joined(parsed.errors);
    auto puzzle = LevelBuilder::build(parsed.pack.levels.at(0));
    puzzle->setPuzzleIndex(1);
    return puzzle;
}

// The analysis itself must find real faults, or a clean run above means nothing.
TEST(Playability, FindsBoardsThatCannotBePlayed) {
    struct Case {
        const char* name;
        std::string spawnAndGoals;
        std::string board;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"cell under a ramp that nothing feeds", "spawn 0 1\ngoals 2:5",
         "8/8 8/8 8/8\n-1/15 8/8 8/8\n8/8 8/8 8/8\n", "refills never reach (0,0)"},
        {"cell walled in by gaps", "spawn 0 1\ngoals 2:5",
         "8/8 -1/7 8/8\n-1/7 8/8 -1/7\n8/8 -1/7 8/8\n", "(1,1) has no neighbour to chain with"},
        {"anchor held up by a block", "spawn 0 1\ngoals 12:1",
         "7/8 8/8 8/8\n-1/9 -1/7 8/8\n-1/7 8/8 8/8\n", "anchor at (2,0) stops at (2,0) and never sinks"},
        {"ramp pointing off the board", "spawn 0 1\ngoals 2:5",
         "8/8 8/8 8/8\n8/8 8/8 -1/15\n8/8 8/8 8/8\n", "ramp at (1,2) leads nowhere"},
        {"more anchors asked than placed, none spawn", "spawn 0 1\ngoals 12:2",
         "7/8 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "anchor goal 2 but only 1 anchors"},
        {"colour goal that never spawns", "spawn 0 1\ngoals 6:5",
         "8/8 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "colour goal 6"},
        {"more ice asked than laid", "spawn 0 1\ngoals 18:2",
         "8/1 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "ice goal 2 but only 1 ice tiles"},
        {"a lone zezu of a colour that never spawns", "spawn 0 1\ngoals 2:5",
         "4/8 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "a lone zezu of colour 4"},
        {"two cells walled in over a gap", "spawn 0 1\ngoals 2:5",
         "8/8 -1/7 8/8\n8/8 -1/7 8/8\n-1/7 -1/7 8/8\n", "dead pocket of 2 cell(s) at (1,0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = Playability(*fixture(c.spawnAndGoals, c.board)).problems();
        EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
}

// A cleared dot breaks the blocks beside it, so cells behind breakable blocks count as reachable, and
// an anchor above one sinks once it is gone; a block that only gaps and empty cells touch stays shut.
TEST(Playability, BlocksThatPlayBreaksOpenTheCellsBehindThem) {
    EXPECT_EQ(joined(Playability(*fixture("spawn 0 1\ngoals 12:1", "7/8 8/8 8/8\n-1/9 8/8 8/8\n8/8 -1/9 8/8\n")).problems()), "");
    // Walled in by blocks, the two starting zezu can be chained and so break their way out.
    EXPECT_EQ(joined(Playability(*fixture("spawn 0 1\ngoals 2:5", "-1/9 -1/9 -1/9\n-1/9 0/8 -1/9\n-1/9 0/8 -1/9\n")).problems()), "");
    const auto shut = Playability(*fixture("spawn 0 1\ngoals 2:5", "-1/7 -1/7 8/8\n-1/9 -1/7 8/8\n-1/8 -1/7 8/8\n")).problems();
    EXPECT_NE(joined(shut).find("refills never reach (0,0)"), std::string::npos) << joined(shut);
}

// Codes on gap cells place no dot, and tile code 4 is a plain tile: the starting zezu follow from that.
TEST(Playability, StartingZezuSkipGapCellsAndTreatCode4AsPlain) {
    struct Case {
        int level;
        int startingZezu;
    };
    for (const auto& c : std::vector<Case>{{5, 48}, {9, 36}, {14, 18}, {26, 32}, {31, 24}, {35, 42}, {48, 36}, {60, 32}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const auto board = fallModel(*builtInRegistry().getPuzzleByGlobalPuzzleIndex(c.level));
        int count = 0;
        for (int r = 0; r < board.rows(); ++r) {
            for (int col = 0; col < board.columns(); ++col) count += board.startsWithDot({r, col}) ? 1 : 0;
        }
        EXPECT_EQ(count, c.startingZezu);
    }
    const auto level26 = fallModel(*builtInRegistry().getPuzzleByGlobalPuzzleIndex(26));
    const auto refillable = level26.refillableCells();
    for (const Cell& cell : {Cell{0, 1}, Cell{0, 3}}) {
        EXPECT_EQ(level26.tile(cell), 4);
        EXPECT_EQ(level26.dot(cell), 2) << "a red dot on the code-4 tile";
        EXPECT_TRUE(level26.startsWithDot(cell));
        EXPECT_TRUE(refillable.count(cell)) << "zezu fall onto it as onto a plain tile";
    }
}

}  // namespace
}  // namespace zel::test
