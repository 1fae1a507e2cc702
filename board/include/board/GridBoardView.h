#pragma once
// A BoardView of the live grid, taken now, with the pieces behind its positions: dots()[i] is
// zezu[i], tiles()[i] is tiles[i]. It stands for the grid while isOf(grid) answers yes
// (KivoGameBoardGrid::snapshot keeps one per board state).
#include <cstdint>
#include <vector>

#include "board/BoardView.h"
#include "board/Dot.h"
#include "board/KivoBoardTile.h"

namespace zel {

class KivoGameBoardGrid;

class GridBoardView {
public:
    explicit GridBoardView(const KivoGameBoardGrid& grid);

    // A dot as the rules see it.
    static ViewDot viewOf(const Dot& dot);

    const BoardView& view() const { return view_; }
    const std::vector<DotPtr>& zezu() const { return zezu_; }
    const std::vector<KivoBoardTilePtr>& tiles() const { return tiles_; }
    const DotPtr& dot(int index) const { return zezu_.at(static_cast<std::size_t>(index)); }
    const KivoBoardTilePtr& tile(int index) const { return tiles_.at(static_cast<std::size_t>(index)); }
    std::vector<DotPtr> dots(const std::vector<int>& indexes) const;
    std::vector<KivoBoardTilePtr> tilesOf(const std::vector<int>& indexes) const;
    // The position of a dot of the board, or -1.
    int indexOf(const Dot* dot) const;
    // The positions of those of the dots that are on the board, in the order given.
    std::vector<int> indexesOf(const std::vector<DotPtr>& dots) const;
    // Whether the grid still is as taken: no piece changed since (BoardGeneration), and the grid
    // holds the same pieces in the same order with the same size and lists.
    bool isOf(const KivoGameBoardGrid& grid) const;

private:
    std::vector<DotPtr> zezu_;
    std::vector<KivoBoardTilePtr> tiles_;
    BoardView view_;
    std::uint64_t generation_;
    int rows_;
    int columns_;
};

}  // namespace zel
