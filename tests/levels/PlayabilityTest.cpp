// Every registered level is playable: refills reach every cell a dot can stand on, every such cell has
// a neighbour to chain with, ramps lead onto the board, every anchor can sink, and every goal can be met
// with what the board holds and spawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelsTestSupport.h"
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

class Playability {
public:
    explicit Playability(const KivoPuzzle& puzzle) : puzzle_(puzzle), board_(fallModel(puzzle)) {}

    std::vector<std::string> problems() {
        const auto refillable = board_.refillableCells();
        const auto bottoms = board_.bottomRows();
        int anchorsPlaced = 0;
        int iceTiles = 0;
        for (int r = 0; r < board_.rows(); ++r) {
            for (int c = 0; c < board_.columns(); ++c) {
                const Cell cell{r, c};
                if (codes::isIceTile(board_.tile(cell))) ++iceTiles;
                if (codes::isRampTile(board_.tile(cell))) checkRamp(cell);
                if (!board_.isRestingCell(cell)) continue;
                if (!refillable.count(cell)) problem("refills never reach " + at(cell));
                if (!hasRestingNeighbour(cell)) problem(at(cell) + " has no neighbour to chain with");
                const int dot = board_.dot(cell);
                if (codes::isColourDot(dot) && !spawns(puzzle_, dot)) {
                    problem(at(cell) + " holds colour " + std::to_string(dot) + ", which the spawn list lacks");
                }
                if (dot == 7) {
                    ++anchorsPlaced;
                    checkAnchorSinks(cell, bottoms, "anchor at " + at(cell));
                }
            }
        }
        if (spawns(puzzle_, 7)) checkSpawnedAnchorsSink(bottoms);
        checkGoals(anchorsPlaced, iceTiles);
        return problems_;
    }

private:
    void problem(const std::string& what) {
        problems_.push_back("level " + std::to_string(puzzle_.puzzleIndex()) + ": " + what);
    }

    bool hasRestingNeighbour(Cell cell) const {
        const Cell around[] = {{cell.first + 1, cell.second}, {cell.first - 1, cell.second},
                               {cell.first, cell.second + 1}, {cell.first, cell.second - 1}};
        return std::any_of(std::begin(around), std::end(around), [&](Cell n) {
            return n.first >= 0 && n.first < board_.rows() && n.second >= 0 && n.second < board_.columns() &&
                   board_.isRestingCell(n);
        });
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
            if (type >= kGoalPurple && type <= kGoalYellow && !spawns(puzzle_, type - kGoalPurple)) {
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
    std::vector<std::string> problems_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(Playability, EveryRegisteredLevelIsPlayable) {
    std::vector<std::string> problems;
    for (const auto& level : registeredLevels()) {
        auto found = Playability(*level.puzzle).problems();
        problems.insert(problems.end(), found.begin(), found.end());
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
         "7/8 8/8 8/8\n-1/9 8/8 8/8\n8/8 8/8 8/8\n", "anchor at (2,0) stops at (2,0) and never sinks"},
        {"ramp pointing off the board", "spawn 0 1\ngoals 2:5",
         "8/8 8/8 8/8\n8/8 8/8 -1/15\n8/8 8/8 8/8\n", "ramp at (1,2) leads nowhere"},
        {"more anchors asked than placed, none spawn", "spawn 0 1\ngoals 12:2",
         "7/8 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "anchor goal 2 but only 1 anchors"},
        {"colour goal that never spawns", "spawn 0 1\ngoals 6:5",
         "8/8 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "colour goal 6"},
        {"more ice asked than laid", "spawn 0 1\ngoals 18:2",
         "8/1 8/8 8/8\n8/8 8/8 8/8\n8/8 8/8 8/8\n", "ice goal 2 but only 1 ice tiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = Playability(*fixture(c.spawnAndGoals, c.board)).problems();
        EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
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
