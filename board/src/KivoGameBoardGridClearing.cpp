// Which dot may join a chain on the grid, and what a chain clears: its own zezu, for a square every
// dot of its colour with the zezu it encloses turned into bombs, and the fire touching any of them.
// The rules are ChainRules over a view of the grid; this file hands them the pieces.
#include <algorithm>

#include "board/KivoGameBoardGrid.h"
#include "board/ChainRules.h"
#include "board/GridBoardView.h"
#include "board/KivoSpecialMoveSquare.h"
#include "model/PieceCodes.h"

namespace zel {

namespace {

// Points by which the distance between two cells may miss the grid pitch and still be neighbours.
constexpr int kNeighbourTolerance = 3;

}  // namespace

bool KivoGameBoardGrid::shouldAddDot(const DotPtr& candidate, const DotConnection& connection) {
    const DotPtr last = connection.lastDot();
    return KivoGameBoard::shouldAddDot(candidate, connection) && last &&
           shouldAddDotViaDistanceFromEndDot(*last, *candidate, true);
}

bool KivoGameBoardGrid::shouldAddDotViaDistanceFromEndDot(const Dot& endDot, const Dot& candidate, bool) const {
    return getHorizontalDistanceFromEndDot(endDot, candidate) < kNeighbourTolerance;
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuToBeRemovedViaConnection(DotConnection& connection, bool recordStats) {
    superZezuHelper()->checkForFireClusters();
    std::vector<DotPtr> chainZezu;
    for (const auto& dot : connection.returnAllZezuWithinConnection()) {
        if (dot && std::find(chainZezu.begin(), chainZezu.end(), dot) == chainZezu.end()) chainZezu.push_back(dot);
    }
    if (connection.containsSquare() && !chainZezu.empty() && recordStats) {
        const DotPtr& first = initialDotTouched() ? initialDotTouched() : chainZezu.front();
        if (auto d = delegate()) {
            d->squareWasCreatedInGameBoard(KivoSpecialMoveSquare::squareOfColorIndex(
                first->colorIndex(), getSquareWidth(chainZezu), getSquareHeight(chainZezu)));
        }
    }
    return getZezuToBeRemovedViaConnectionZezu(chainZezu, connection.containsSquare(), recordStats);
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuToBeRemovedViaConnectionZezu(const std::vector<DotPtr>& zezu, bool square,
                                                                           bool) {
    if (zezu.empty()) return {};
    const DotPtr first = initialDotTouched() ? initialDotTouched() : zezu.front();
    const auto helper = superZezuHelper();
    if (square) {
        setDontPickThisColorIndexes(std::vector<int>{first->colorIndex()});
        const auto taken = snapshot();
        const GridBoardView& before = *taken;
        const auto enclosed = ChainRules(before.view())
                                  .zezuToTurnIntoBombs(before.indexesOf(zezu), before.indexesOf(getZezuInSquareShape()));
        for (const int i : enclosed) {
            const DotPtr bomb = getDotClassViaIndex(piececodes::kBomb);
            helper->placePreviewBomb(bomb, before.dot(i));
            if (auto d = delegate()) d->bombWasCreatedInGameBoard(bomb);
        }
    } else {
        setDontPickThisColorIndexes(std::nullopt);
    }
    // The enclosed zezu are bombs by now: they join the square's colour only for a blank or
    // shuffle square.
    const auto taken = snapshot();
    const GridBoardView& board = *taken;
    std::vector<std::vector<int>> clusters;
    if (helper->fireClusters()) {
        for (const auto& cluster : *helper->fireClusters()) clusters.push_back(board.indexesOf(cluster->zezu()));
    }
    const ClearingPlan plan = ChainRules(board.view())
                                  .clearingSet(board.indexesOf(zezu),
                                               square ? std::optional<int>(first->colorIndex()) : std::nullopt, clusters);
    for (const int c : plan.dousedClusters) (*helper->fireClusters())[static_cast<std::size_t>(c)]->setExpand(false);
    return board.dots(plan.cleared);
}

bool KivoGameBoardGrid::isContained(const Dot& dot, const std::vector<DotPtr>& connectionZezu) const {
    const auto taken = snapshot();
    const GridBoardView& board = *taken;
    const int index = board.indexOf(&dot);
    return index >= 0 && ChainRules(board.view()).isEnclosed(index, board.indexesOf(connectionZezu));
}

int KivoGameBoardGrid::getSquareWidth(const std::vector<DotPtr>& zezu) const {
    if (zezu.empty()) return 0;
    int lowest = zezu.front()->col();
    int highest = lowest;
    for (const auto& dot : zezu) {
        lowest = std::min(lowest, dot->col());
        highest = std::max(highest, dot->col());
    }
    return highest - lowest + 1;
}

int KivoGameBoardGrid::getSquareHeight(const std::vector<DotPtr>& zezu) const {
    if (zezu.empty()) return 0;
    int lowest = zezu.front()->row();
    int highest = lowest;
    for (const auto& dot : zezu) {
        lowest = std::min(lowest, dot->row());
        highest = std::max(highest, dot->row());
    }
    return highest - lowest + 1;
}

std::vector<DotPtr> KivoGameBoardGrid::getZezuInSquareShape() {
    std::vector<DotPtr> result;
    for (const auto& chain : std::vector<DotConnectionPtr>(connections())) {
        checkForSquare();
        if (chain->containsSquare()) result = chain->returnAllZezuInSquareShape();
    }
    return result;
}

}  // namespace zel
