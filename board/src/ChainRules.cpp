/*
 * Applies the chain rules against the board view held in view_. They decide which dot may follow
 * the first one, whether a chain closed into a square, which dots a closed loop encloses, and
 * which dots a move clears. clearingSet builds on zezuOfColour for a square's colour sweep and on
 * the caller's fire clusters. The small helpers below do linear searches over plain index lists,
 * so the order of first insertion is kept.
 */
#include "board/ChainRules.h"

#include <algorithm>

namespace zel {

namespace {

bool holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

bool anyHeld(const std::vector<int>& candidates, const std::vector<int>& list) {
    return std::any_of(candidates.begin(), candidates.end(), [&list](int d) { return holds(list, d); });
}

// Keeps the list free of duplicates, in order of first insertion, at the cost of a linear scan per
// call.
void addOnce(std::vector<int>& list, int value) {
    if (!holds(list, value)) list.push_back(value);
}

}  // namespace

bool ChainRules::canJoin(const ViewDot& first, const ViewDot& candidate) {
    const int b = candidate.colorIndex;
    // The colour test alone is not enough. An untouchable candidate is refused, and so is anything
    // of the anchor colour index, even when mayFollowInChain would accept it.
    return piececodes::mayFollowInChain(first.colorIndex, b) && candidate.touchable && b != kAnchorColorIndex;
}

SquareFinding ChainRules::findSquare(const std::vector<ChainEntry>& entries) {
    SquareFinding found;
    // A single entry cannot repeat a dot, so no square can be found.
    if (entries.size() < 2) return found;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < entries.size(); ++j) {
            // A dot id seen twice means the chain came back to an earlier dot. Index i and the
            // last other index with that id are kept as the joiner pair.
            if (j == i || entries[j].dotId != entries[i].dotId) continue;
            found.containsSquare = true;
            found.joinerStartIndex = static_cast<int>(i);
            found.joinerEndIndex = static_cast<int>(j);
        }
        if (found.joinerStartIndex) return found;
        // A dynamite entry flags the chain as a square even when no dot repeats, and the joiner
        // indices stay as they are.
        if (entries[i].dynamite) found.containsSquare = true;
    }
    return found;
}

// A dot counts as enclosed when the loop holds at least one dot in each of the four directions.
// One open side, for instance no loop dot west of it, keeps it out.
bool ChainRules::isEnclosed(int dot, const std::vector<int>& loop) const {
    return anyHeld(view_.dotsNorthOf(dot), loop) && anyHeld(view_.dotsEastOf(dot), loop) &&
           anyHeld(view_.dotsSouthOf(dot), loop) && anyHeld(view_.dotsWestOf(dot), loop);
}

std::vector<int> ChainRules::zezuToTurnIntoBombs(const std::vector<int>& chain, const std::vector<int>& loop) const {
    std::vector<int> enclosed;
    // Chain members and dots that are already bombs are skipped, and the rest come back in board
    // index order.
    for (int i = 0; i < static_cast<int>(view_.dots().size()); ++i) {
        if (holds(chain, i) || view_.dot(i).kind == DotKind::Bomb || !isEnclosed(i, loop)) continue;
        enclosed.push_back(i);
    }
    return enclosed;
}

std::vector<int> ChainRules::zezuOfColour(int colorIndex) const {
    std::vector<int> found;
    // Blank and shuffle colours sweep every dot on the board. Fire is skipped in both cases.
    const bool every = colorIndex == kBlankColorIndex || colorIndex == kShuffleColorIndex;
    for (int i = 0; i < static_cast<int>(view_.dots().size()); ++i) {
        const ViewDot& dot = view_.dot(i);
        if (dot.kind == DotKind::Fire) continue;
        if (every || dot.colorIndex == colorIndex) found.push_back(i);
    }
    return found;
}

ClearingPlan ChainRules::clearingSet(const std::vector<int>& chain, std::optional<int> squareColour,
                                     const std::vector<std::vector<int>>& fireClusters) const {
    ClearingPlan plan;
    // The square's colour sweep comes first, so chain dots it already caught are not added twice.
    if (squareColour) {
        for (const int dot : zezuOfColour(*squareColour)) addOnce(plan.cleared, dot);
    }
    for (const int dot : chain) addOnce(plan.cleared, dot);
    // Fire touching a cleared dot goes out with it (and its cluster does not spread this move);
    // the fire added this way does not bring its own neighbours.
    std::vector<int> doused;
    // Doused fire is gathered apart and merged afterwards, because pushing into plan.cleared while
    // this range-for walks it could invalidate its iterators. Repeats in doused are dropped by
    // addOnce.
    for (const int cleared : plan.cleared) {
        for (const int neighbour : view_.neighbouringDots(cleared)) {
            for (std::size_t c = 0; c < fireClusters.size(); ++c) {
                if (!holds(fireClusters[c], neighbour)) continue;
                addOnce(plan.dousedClusters, static_cast<int>(c));
                doused.push_back(neighbour);
            }
        }
    }
    for (const int dot : doused) addOnce(plan.cleared, dot);
    return plan;
}

}  // namespace zel
