#pragma once
// Whether a board still has a move, and how a shuffle rearranges it, as plans over a BoardView.
// The grid answers its dead-board tests from these and carries a shuffle plan out (moves the zezu
// to their planned cells and animates them).
//
// Two zezu are adjacent when their cells are one step apart horizontally or vertically; the colour
// rule is the chain's (ChainRules::canJoin). Fire zezu never count for a colour or a position.
#include <optional>
#include <vector>

#include "board/BoardView.h"
#include "board/SpecialZezuPlanner.h"

namespace zel {

class ShufflePlanner {
public:
    // A shuffle gives up after this many arrangements without a move (the board is dead then).
    static constexpr int kMaxShuffleAttempts = 500;

    explicit ShufflePlanner(const BoardView& view) : view_(view) {}

    // No chain of two can be made: no touchable dot has a touchable neighbour it may join.
    bool noMoreMoves() const { return !hasMove(view_.dots()); }
    // No two touchable zezu other than fire share a colour index, wherever they are.
    bool noMoreZezuOfTheSameColor() const;
    // No two touchable zezu other than fire are neighbours, whatever their colours.
    bool noMorePositionsForConnection() const;
    // The board is stuck and wants a shuffle: never on a fixed board or an empty one, nor while a
    // move exists; stuck when no colour pair or no neighbour pair is left at all, otherwise unless
    // the end-of-level bombs are playing.
    bool isNoPossibleMoves(bool fixedBoard, bool animatingForEOG) const;

    // The cell each dot of the view goes to (anchors and fire keep theirs): every other dot takes
    // one of the cells the movable zezu occupy, visiting the cells from the bottom row up, left to
    // right, and drawing its new place from the ones left (draw() modulo their count). Arrangements
    // are drawn afresh until one has a move; none after maxAttempts without one, or for an empty
    // board.
    std::optional<std::vector<GridCell>> planShuffle(const RandomDraw& draw,
                                                     int maxAttempts = kMaxShuffleAttempts) const;

    // Whether the zezu, as they stand in the list, have a chain of two.
    static bool hasMove(const std::vector<ViewDot>& dots);
    static bool areAdjacent(GridCell a, GridCell b);

private:
    static bool staysInPlace(const ViewDot& dot);
    std::vector<GridCell> drawArrangement(const RandomDraw& draw) const;

    const BoardView& view_;
};

}  // namespace zel
