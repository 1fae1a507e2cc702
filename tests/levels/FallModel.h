#pragma once
// Where zezu can go on a level's board, worked out from its layouts with the board's fall rules:
// a dot falls straight down, jumps gap cells when something below them is free, slides sideways past a
// ramp onto the cell beside it, goes from a portal entrance to its exit and on from there, stops above
// blocks and portal exits, and never rests on a gap or a ramp. Occupied cells
// only ever stop a fall early, never divert it, so the path a dot takes with every cell below it free
// holds every cell it can come to rest on.
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "levels/LevelData.h"

namespace zel::test {

using Cell = std::pair<int, int>;  // (row, column), row 0 at the bottom

class FallModel {
public:
    FallModel(LevelGrid dots, LevelGrid tiles);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int dot(Cell cell) const { return dots_[cell.first][cell.second]; }
    int tile(Cell cell) const { return tiles_[cell.first][cell.second]; }

    // A cell a dot can stand on: not a gap, colour changer, ramp or block.
    bool isRestingCell(Cell cell) const;
    // The board places a starting dot there (a code other than -1 on a resting cell).
    bool startsWithDot(Cell cell) const;
    // The resting cells a dot standing on `from` passes, in order, while it falls as far as it can.
    // `from` may be one row above the board: that is where refills enter a column.
    std::vector<Cell> fallPath(Cell from) const;
    // Where that fall ends (`from` itself when the dot cannot move).
    Cell fallEnd(Cell from) const;
    // Every resting cell that refills can bring a dot to.
    std::set<Cell> refillableCells() const;
    // Per column, the row on which an anchor counts as sunk, or -1.
    std::vector<int> bottomRows() const;
    // Per column, whether refills may bring anchors into it (judged by its two top cells).
    std::vector<bool> anchorColumns() const;
    // The cell a ramp sends zezu to, when it is on the board.
    std::optional<Cell> rampOutlet(Cell ramp) const;
    // The board once every block that play can break is broken: a cleared dot breaks the blocks beside
    // it, so a block next to a cell that refills reach, or next to a plain starting dot, turns into a
    // plain cell, which may open the way to more. Anchors and fire break nothing. One-sided blocks are
    // left standing.
    FallModel withBreakableBlocksBroken() const;

private:
    bool inside(Cell cell) const;
    void walk(Cell from, std::vector<Cell>& path) const;
    void throughPortal(Cell at, std::vector<Cell>& path) const;
    std::optional<Cell> portalExit(Cell entrance) const;

    LevelGrid dots_;
    LevelGrid tiles_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace zel::test
