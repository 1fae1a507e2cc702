#pragma once
// Plays a round the way a player would, for tests that walk the whole game: each move drags the
// longest chain of touchable zezu of one colour whose goal is still open (any colour once all are
// met), cell by cell, one frame per cell, and waits until the board is at rest again.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "board/Dot.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/TestHarness.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"

namespace zeltest {

using Cell = std::pair<int, int>;  // row (0 at the bottom), column

// The longest simple path of orthogonal neighbours through touchable zezu for which `wanted` holds.
inline std::vector<Cell> longestChain(const zel::KivoGameBoardGrid& grid, const std::function<bool(const zel::Dot&)>& wanted) {
    const int rows = grid.numberOfRows();
    const int columns = grid.numberOfColumns();
    auto usable = [&](int row, int col) {
        if (row < 0 || col < 0 || row >= rows || col >= columns) return false;
        const auto dot = grid.getDotViaRow(row, col);
        return dot && dot->isTouchable() && wanted(*dot);
    };
    auto sameColour = [&](Cell a, Cell b) {
        return grid.getDotViaRow(a.first, a.second)->colorIndex() == grid.getDotViaRow(b.first, b.second)->colorIndex();
    };
    std::vector<Cell> best;
    std::vector<Cell> path;
    std::vector<std::vector<bool>> used(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(columns)));
    // Boards are small (at most 9 by 9 cells of one colour in practice), so a plain search ends fast.
    std::function<void(Cell)> extend = [&](Cell at) {
        if (path.size() > best.size()) best = path;
        const Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const Cell& step : steps) {
            const Cell next{at.first + step.first, at.second + step.second};
            if (!usable(next.first, next.second) || used[next.first][next.second] || !sameColour(at, next)) continue;
            used[next.first][next.second] = true;
            path.push_back(next);
            extend(next);
            path.pop_back();
            used[next.first][next.second] = false;
        }
    };
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            if (!usable(row, col)) continue;
            used[row][col] = true;
            path = {{row, col}};
            extend({row, col});
            used[row][col] = false;
        }
    }
    return best.size() >= 2 ? best : std::vector<Cell>{};
}

// The open colour goals' dots first; every colour once they are met.
inline std::vector<Cell> nextChain(const zel::KivoGameBoardGrid& grid, const zel::KivoPuzzle& puzzle) {
    std::vector<int> open;
    for (const auto& goal : puzzle.goalsList()) {
        if (goal->currentAmount() < goal->targetAmount()) open.push_back(goal->goalType());
    }
    auto chain = longestChain(grid, [&](const zel::Dot& dot) {
        const auto types = dot.goalTypes();
        return std::any_of(types.begin(), types.end(),
                           [&](int type) { return std::find(open.begin(), open.end(), type) != open.end(); });
    });
    if (chain.empty()) chain = longestChain(grid, [](const zel::Dot&) { return true; });
    return chain;
}

inline void dragChain(fw::TestHarness& harness, const zel::KivoGameBoardGrid& grid, const std::vector<Cell>& cells) {
    const auto pointOf = [&](Cell cell) { return grid.convertToWorldSpace(grid.positionOfCell(cell.first, cell.second)); };
    harness.touchBegan(pointOf(cells.front()));
    harness.step();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        harness.touchMoved(pointOf(cells[i]));
        harness.step();
    }
    harness.touchEnded(pointOf(cells.back()));
    harness.step();
}

}  // namespace zeltest
