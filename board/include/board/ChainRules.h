#pragma once
// The rules of a chain as plain code: which dot may follow the first (the colour rule), where a
// chain closes a square, which zezu a square encloses, and what a released chain clears. The board
// asks them with its pieces seen through a BoardView (or, for the colour rule and the square, with
// plain records); tests draw the boards as text.
#include <optional>
#include <vector>

#include "board/BoardView.h"
#include "model/PieceCodes.h"

namespace zel {

// A chain entry as the square rule sees it: which dot (equal ids, the same dot) and whether it is a
// dynamite dot, which makes a square of any chain it is in.
struct ChainEntry {
    int dotId = 0;
    bool dynamite = false;
};

struct SquareFinding {
    bool containsSquare = false;
    // The entry whose dot the chain meets again, the entry it met it at; none for a chain that is a
    // square only by its dynamite.
    std::optional<int> joinerStartIndex;
    std::optional<int> joinerEndIndex;
};

struct ClearingPlan {
    // Everything the chain clears, each once, in the order met: for a square every dot of its
    // colour, then the chain's own zezu, then the fire touching any of them.
    std::vector<int> cleared;
    // The fire clusters (positions in the list handed in) that lost fire to the clearing; they do
    // not spread this move.
    std::vector<int> dousedClusters;
};

class ChainRules {
public:
    static constexpr int kBlankColorIndex = piececodes::kBlankColourIndex;
    static constexpr int kAnchorColorIndex = 7;
    static constexpr int kShuffleColorIndex = piececodes::kShuffleColourIndex;

    // May `candidate` join a chain that began with `first`: the same colour, or a blank on either
    // side, or a shuffle dot; never an anchor or magnet, never an untouchable dot.
    static bool canJoin(const ViewDot& first, const ViewDot& candidate);
    // The first entry whose dot comes again closes the square (the later of its repeats is the end);
    // a dynamite dot met before makes it a square too.
    static SquareFinding findSquare(const std::vector<ChainEntry>& entries);

    explicit ChainRules(const BoardView& view) : view_(view) {}

    // A dot is enclosed when the loop has zezu above, below, right and left of it in its own
    // column and row.
    bool isEnclosed(int dot, const std::vector<int>& loop) const;
    // The zezu a square's loop encloses that become bombs: not in the chain, not bombs already.
    std::vector<int> zezuToTurnIntoBombs(const std::vector<int>& chain, const std::vector<int>& loop) const;
    // Every non-fire dot of the colour; every non-fire dot for a blank or shuffle colour.
    std::vector<int> zezuOfColour(int colorIndex) const;
    // What the chain clears; `squareColour` for a square (its first dot's colour).
    ClearingPlan clearingSet(const std::vector<int>& chain, std::optional<int> squareColour,
                             const std::vector<std::vector<int>>& fireClusters) const;

private:
    const BoardView& view_;
};

}  // namespace zel
