// Which dot may join a chain on the grid, and what a chain clears: its own zezu, for a square every
// dot of its colour with the zezu it encloses turned into bombs, and the fire touching any of them.
#include <algorithm>

#include "board/KivoGameBoardGrid.h"
#include "board/KivoSpecialMoveSquare.h"

namespace zel {

namespace {

constexpr int kBombDotCode = 17;
// Points by which the distance between two cells may miss the grid pitch and still be neighbours.
constexpr int kNeighbourTolerance = 3;

bool holds(const std::vector<DotPtr>& list, const Dot* dot) {
    return std::any_of(list.begin(), list.end(), [dot](const DotPtr& d) { return d.get() == dot; });
}

void addOnce(std::vector<DotPtr>& set, const DotPtr& dot) {
    if (dot && !holds(set, dot.get())) set.push_back(dot);
}

bool anyHeld(const std::vector<DotPtr>& candidates, const std::vector<DotPtr>& list) {
    return std::any_of(candidates.begin(), candidates.end(), [&list](const DotPtr& d) { return holds(list, d.get()); });
}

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
    for (const auto& dot : connection.returnAllZezuWithinConnection()) addOnce(chainZezu, dot);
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
    std::vector<DotPtr> result;
    if (zezu.empty()) return result;
    const DotPtr first = initialDotTouched() ? initialDotTouched() : zezu.front();
    if (square) {
        setDontPickThisColorIndexes(std::vector<int>{first->colorIndex()});
        const std::vector<DotPtr> shape = getZezuInSquareShape();
        for (const auto& dot : std::vector<DotPtr>(this->zezu())) {
            if (holds(zezu, dot.get()) || dot->kind() == DotKind::Bomb || !isContained(*dot, shape)) continue;
            const DotPtr bomb = getDotClassViaIndex(kBombDotCode);
            superZezuHelper()->placeABomb(bomb, dot);
            if (auto d = delegate()) d->bombWasCreatedInGameBoard(bomb);
        }
        // The enclosed zezu are bombs by now: they join only a blank or shuffle square.
        for (const auto& dot : getZezuOfThisColorIndex(first->colorIndex())) addOnce(result, dot);
    } else {
        setDontPickThisColorIndexes(std::nullopt);
    }
    for (const auto& dot : zezu) addOnce(result, dot);

    // Fire touching a cleared dot goes out with it (and that cluster does not spread this move);
    // the fire added this way does not bring its own neighbours.
    std::vector<DotPtr> doused;
    const auto& clusters = superZezuHelper()->fireClusters();
    if (clusters) {
        for (const auto& cleared : result) {
            for (const auto& neighbour : getNeighboringZezuFromDot(*cleared)) {
                for (const auto& cluster : *clusters) {
                    if (!cluster->contains(neighbour.get())) continue;
                    cluster->setExpand(false);
                    doused.push_back(neighbour);
                }
            }
        }
    }
    for (const auto& dot : doused) addOnce(result, dot);
    return result;
}

bool KivoGameBoardGrid::isContained(const Dot& dot, const std::vector<DotPtr>& connectionZezu) const {
    return anyHeld(getZezuNorthOfDot(dot), connectionZezu) && anyHeld(getZezuEastOfDot(dot), connectionZezu) &&
           anyHeld(getZezuSouthOfDot(dot), connectionZezu) && anyHeld(getZezuWestOfDot(dot), connectionZezu);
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
