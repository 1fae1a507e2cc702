// Random legal moves on sample boards with gaps, ramps, portals, blocks, ice, colour changers and
// special zezu, and on every registered level, the clock stepped frame by frame, every special pass
// at work: after every move the board comes to rest in a sound state and never stalls.
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "PipelineTestSupport.h"
#include "board/GridFallTerrain.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zeltest {
namespace {

using zel::DotPtr;

struct SampleBoard {
    std::string name;
    std::vector<std::string> tiles;  // top row first; empty for a built-in level
    int level = 0;                   // the built-in level's global number
    int moves = 200;
    std::vector<std::string> dots = {};  // top row first; empty for random zezu wherever a tile leaves room
};

void PrintTo(const SampleBoard& board, std::ostream* os) { *os << board.name; }

// Dots are random everywhere a tile leaves room ('.' where a ramp stands).
const std::vector<SampleBoard>& sampleBoards() {
    static const std::vector<SampleBoard> boards = {
        {"IceAndBlocks",
         {"8 8 8 8 8 8", "8 1 2 3 8 8", "8 8 9 8 25 8", "1 8 8 8 8 27", "8 3 8 26 8 8", "2 8 8 8 1 8"}},
        {"Gaps", {"8 8 8 8 8 8", "8 7 8 8 7 8", "8 7 8 8 7 8", "8 8 8 7 8 8", "7 8 8 7 8 8", "8 8 7 8 8 8",
                  "7 8 8 8 8 7"}},
        {"Ramps", {"8 8 8 8 8 8", "8 8 8 8 8 8", "9 8 8 8 8 9", "8 16 8 8 15 8", "8 9 8 17 9 8", "8 9 8 8 9 8"}},
        {"Portals", {"8 8 8 40 8 8", "8 8 8 8 8 8", "8 8 8 8 8 41", "8 8 8 8 8 8", "8 8 8 8 8 8", "8 8 8 8 8 8",
                     "30 8 8 8 31 8"}},
        {"ChangersAndIce", {"8 8 8 8 8 8", "8 10 8 14 8 8", "8 8 8 8 8 8", "3 8 13 8 11 8", "8 8 8 8 8 8",
                            "8 2 8 8 1 8"}},
        // Built-in levels: a ramp over a column of gaps, ramps with gaps, stacked ramps tipping the
        // outer columns inwards, gaps around a hole.
        {"Level15", {}, 15},
        {"Level21", {}, 21},
        {"Level30", {}, 30},
        {"Level37", {}, 37},
        // Special zezu among ice, blocks and portals: fire, anchors, a magnet pair, bombs.
        {"Specials",
         {"8 8 8 8 8 8", "8 8 8 40 8 8", "8 1 9 8 25 8", "8 8 8 8 8 8", "2 8 8 8 27 8", "30 8 8 8 8 3"},
         0,
         200,
         {"? ? A ? ? ?", "F ? 12 . ? A", "F ? . ? . ?", "? ? 10 ? ? F", "? X ? ? . ?", "? ? ? ? F ?"}},
    };
    return boards;
}

constexpr int kMovesPerLevel = 15;

// Every registered level, a few moves each.
std::vector<SampleBoard> registeredLevels() {
    zel::installBuiltInPacks();
    std::vector<SampleBoard> levels;
    const int count = zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    for (int level = 1; level <= count; ++level) {
        levels.push_back({"Level" + std::to_string(level), {}, level, kMovesPerLevel, {}});
    }
    return levels;
}

constexpr int kFixedBoard = 2;
constexpr int kSquareEvery = 5;  // every so many moves the finger closes a square

class BoardPropertyTest : public PipelineTest, public ::testing::WithParamInterface<SampleBoard> {
protected:
    void layRandomBoard(const SampleBoard& sample) {
        if (sample.level > 0) {
            layLevel(sample.level);
            return;
        }
        std::vector<std::string> dots = sample.dots;
        for (const auto& line : sample.dots.empty() ? sample.tiles : std::vector<std::string>{}) {
            std::istringstream in(line);
            std::string code;
            std::string row;
            while (in >> code) {
                const int tile = std::stoi(code);
                row += (row.empty() ? "" : " ") + std::string(tile >= 15 && tile <= 18 ? "." : "?");
            }
            dots.push_back(row);
        }
        lay(dots, sample.tiles, 4242);
        ASSERT_GT(stepUntilAtRest(), -1);
    }

    void layLevel(int level) {
        static const bool installed = [] {
            zel::installBuiltInPacks();
            return true;
        }();
        (void)installed;
        const auto puzzle = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(level);
        ASSERT_TRUE(puzzle);
        if (!board) makeBoard(puzzle->puzzleType());
        ASSERT_TRUE(board->initializeWithPuzzle(*puzzle));
        settle();
        ASSERT_GT(stepUntilAtRest(), -1);
    }

    // Pairs of neighbouring zezu that a finger can chain, as cells.
    std::vector<std::pair<Cell, Cell>> legalPairs() const {
        std::vector<std::pair<Cell, Cell>> pairs;
        for (const auto& a : board->zezu()) {
            for (const auto& b : board->getNeighboringZezuFromDot(*a)) {
                if (a->isTouchable() && board->doesDot(a, b)) {
                    pairs.push_back({{a->row(), a->col()}, {b->row(), b->col()}});
                }
            }
        }
        return pairs;
    }

    // A closed loop of plain zezu around a square of side `side` cells, painted in one colour so a
    // finger can close it (a side of 3 encloses a dot, which becomes a bomb); none when the board
    // has no such ring.
    std::optional<std::vector<Cell>> paintedSquare(int side) const {
        for (int row = 0; row + side <= board->numberOfRows(); ++row) {
            for (int col = 0; col + side <= board->numberOfColumns(); ++col) {
                std::vector<Cell> ring;
                for (int c = col; c < col + side; ++c) ring.push_back({row, c});
                for (int r = row + 1; r < row + side; ++r) ring.push_back({r, col + side - 1});
                for (int c = col + side - 2; c >= col; --c) ring.push_back({row + side - 1, c});
                for (int r = row + side - 2; r > row; --r) ring.push_back({r, col});
                std::vector<DotPtr> zezu;
                for (const Cell& cell : ring) {
                    const DotPtr dot = board->getDotViaRow(cell.row, cell.col);
                    if (!dot || dot->kind() != zel::DotKind::Plain || !dot->isTouchable()) break;
                    zezu.push_back(dot);
                }
                if (zezu.size() != ring.size()) continue;
                for (const auto& dot : zezu) dot->setToColor(zezu.front()->colorIndex());
                ring.push_back(ring.front());
                return ring;
            }
        }
        return std::nullopt;
    }

    // Cells a dot can reach from above the board, whatever stands in the way now.
    std::set<std::pair<int, int>> reachableCells() {
        zel::GridFallTerrain terrain(*board);
        std::set<std::pair<int, int>> seen;
        std::set<std::pair<int, int>> resting;
        std::vector<std::pair<int, int>> todo;
        for (int col = 0; col < board->numberOfColumns(); ++col) todo.push_back({board->numberOfRows(), col});
        while (!todo.empty()) {
            const auto [row, col] = todo.back();
            todo.pop_back();
            if (!seen.insert({row, col}).second) continue;
            const zel::FallTile here = terrain.tileAt(row, col);
            if (row < board->numberOfRows() && !here.jumpable) resting.insert({row, col});
            if (here.isPortalEntrance()) {
                if (const auto exit = terrain.otherSideOfPortalAt(row, col)) todo.push_back({exit->row, exit->col});
                continue;
            }
            if (row == 0) continue;
            const zel::FallTile below = terrain.tileAt(row - 1, col);
            if (below.isRamp()) {
                const int side = below.rampLeft ? col - 1 : col + 1;
                const bool slides = !below.rampUp && row - 1 < board->numberOfRows() - 1 && side >= 0 &&
                                    side < board->numberOfColumns() && !terrain.tileAt(row - 1, side).blocking;
                if (slides) todo.push_back({row - 1, side});
            } else if (!below.blocking && !below.isPortalExit()) {
                todo.push_back({row - 1, col});
            }
        }
        return resting;
    }

    void expectSoundRestingBoard(int move) {
        SCOPED_TRACE("after move " + std::to_string(move));
        EXPECT_EQ(board->moveParams().numberOfZezuAnimating(), 0);
        EXPECT_TRUE(board->touchesEnabled());
        zel::GridFallTerrain terrain(*board);
        std::set<std::pair<int, int>> taken;
        for (const auto& dot : board->zezu()) {
            const std::pair<int, int> cell{dot->row(), dot->col()};
            EXPECT_TRUE(taken.insert(cell).second) << "two zezu on row " << cell.first << ", column " << cell.second;
            EXPECT_EQ(dot->idealRow(), dot->row());
            EXPECT_EQ(dot->idealCol(), dot->col());
            const zel::FallTile tile = terrain.tileAt(dot->row(), dot->col());
            EXPECT_FALSE(tile.jumpable || tile.blocking)
                << "a dot sits in a gap or a block at row " << cell.first << ", column " << cell.second;
            // A dot that fell ends on the cell centre snapped to half a point; one put in place (a fire
            // that spread, a bomb) stands on the exact centre.
            const fw::Vec2 centre = board->positionOfCell(dot->row(), dot->col());
            const fw::Vec2 snapped{std::trunc(centre.x) + 0.5f, std::trunc(centre.y) + 0.5f};
            const auto near = [&](fw::Vec2 p) {
                return std::abs(dot->position().x - p.x) < 0.01f && std::abs(dot->position().y - p.y) < 0.01f;
            };
            EXPECT_TRUE(near(snapped) || near(centre))
                << "dot at (" << dot->position().x << ", " << dot->position().y << ") on row " << cell.first << ", column "
                << cell.second;
            const auto& column = board->columns().at(static_cast<std::size_t>(dot->col()));
            EXPECT_EQ(std::count(column.begin(), column.end(), dot), 1);
        }
        std::size_t listed = 0;
        for (const auto& column : board->columns()) listed += column.size();
        EXPECT_EQ(listed, board->zezu().size());
        if (board->puzzleType() == kFixedBoard) return;  // never refilled
        for (const auto& [row, col] : reachableCells()) {
            const zel::FallTile tile = terrain.tileAt(row, col);
            if (tile.blocking || tile.isRamp()) continue;
            EXPECT_TRUE(taken.count({row, col})) << "no dot on reachable cell row " << row << ", column " << col;
        }
    }
};

TEST_P(BoardPropertyTest, EveryMoveEndsWithTheBoardAtRestAndEveryReachableCellHoldingOneDot) {
    layRandomBoard(GetParam());
    std::mt19937 pick(20140513);
    for (int move = 0; move < GetParam().moves; ++move) {
        const auto pairs = legalPairs();
        if (pairs.empty()) {
            board->reset();
            layRandomBoard(GetParam());
            continue;
        }
        delegate->events.clear();
        const auto square = move % kSquareEvery == 0 ? paintedSquare(2 + (move / kSquareEvery) % 2) : std::nullopt;
        if (square) {
            drag(*square);
        } else {
            const auto& [from, to] = pairs[std::uniform_int_distribution<std::size_t>(0, pairs.size() - 1)(pick)];
            drag({from, to});
        }
        const int frames = stepUntilAtRest();
        ASSERT_GT(frames, 0) << "the board did not come to rest after move " << move;
        harness.step();
        EXPECT_EQ(delegate->count("move"), 1);
        EXPECT_EQ(delegate->count("done"), 1);
        expectSoundRestingBoard(move);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(SampleBoards, BoardPropertyTest, ::testing::ValuesIn(sampleBoards()),
                         [](const ::testing::TestParamInfo<SampleBoard>& param) { return param.param.name; });
INSTANTIATE_TEST_SUITE_P(RegisteredLevels, BoardPropertyTest, ::testing::ValuesIn(registeredLevels()),
                         [](const ::testing::TestParamInfo<SampleBoard>& param) { return param.param.name; });

}  // namespace
}  // namespace zeltest
