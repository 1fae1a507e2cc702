#include "model/KivoPuzzlePowerUpsManager.h"

#include <algorithm>
#include <set>

#include "model/KivoPuzzle.h"
#include "model/PieceCodes.h"
#include "model/PowerUpOfferDirector.h"

namespace zel {

namespace {

bool holds(const PowerUpList& list, int type) {
    return std::any_of(list.begin(), list.end(), [type](const auto& p) { return p->powerUpType() == type; });
}

void addOnce(PowerUpList& list, int type) {
    if (!holds(list, type)) list.push_back(KivoPuzzlePowerUp::powerUpWithType(type));
}

// The distinct codes of the level's current dot layout, ascending. A number cell and a text cell
// of one code (the text form comes from a level saved during play) count as one code.
std::set<int> distinctDotCodes(const KivoPuzzle& puzzle) {
    std::set<int> codes;
    for (const LayoutCell& cell : puzzle.getInitialZezuForPuzzle()) codes.insert(cell.intValue());
    return codes;
}

// Crates for the pieces the level starts with: fire and anchors in the dot layout, ice anywhere
// and blocks (one-sided ones too) in the top half of the tile layout (row 0 is the bottom row). No
// other code makes a piece of those kinds or of a kind built on them.
void addCratesForPieces(const KivoPuzzle& puzzle, PowerUpList& crates) {
    for (const int code : distinctDotCodes(puzzle)) {
        if (code == piececodes::kFire) crates.push_back(KivoPuzzlePowerUp::powerUpWithType(kPowerUpFireFreeze));
        if (code == piececodes::kAnchor) crates.push_back(KivoPuzzlePowerUp::powerUpWithType(kPowerUpAnchorSmash));
    }
    const LayoutRef& tiles = puzzle.tileLayout();
    if (!tiles) return;
    const std::size_t topHalf = tiles->size() / 2;
    for (std::size_t row = 0; row < tiles->size(); ++row) {
        for (const LayoutCell& cell : (*tiles)[row]) {
            const int code = cell.intValue();
            if (piececodes::isIceTile(code)) addOnce(crates, kPowerUpIceCracker);
            if (piececodes::isBlockTile(code) && row >= topHalf) addOnce(crates, kPowerUpBlockBreaker);
        }
    }
}

}  // namespace

KivoPuzzlePowerUpsManager& KivoPuzzlePowerUpsManager::sharedManager() {
    static KivoPuzzlePowerUpsManager manager;
    return manager;
}

PowerUpList KivoPuzzlePowerUpsManager::getAvailablePowerUpsForDirector(const PowerUpOfferDirector& director) const {
    const KivoPuzzle* puzzle = director.puzzle();
    const int levelType = puzzle ? puzzle->puzzleType() : kMoves;
    // What a level gets in place of a bonus it cannot use: more of what it counts. Extra moves on a
    // timed level would leave its clock at 0 and end it again at once.
    const int fallback = levelType == kTimed ? kPowerUpAddTime : kPowerUpAddMoves;
    int type = puzzle ? puzzle->bonusPowerUpType() : kPowerUpLivesRefill;
    if (type == kPowerUpMovesAndIceCracker && !director.boardHoldsIceTile()) type = fallback;
    if (type == kPowerUpMovesAndFireExtinguisher && !director.boardHoldsFireDot()) type = fallback;
    // 0 in a level's bonus means none set.
    if (type == kPowerUpLivesRefill) type = fallback;
    auto offer = KivoPuzzlePowerUp::powerUpWithType(type);
    if (!offer) offer = KivoPuzzlePowerUp::powerUpWithType(fallback);
    // A fixed board counts neither moves nor seconds: more of them would change nothing.
    if (levelType == kFixed &&
        (offer->powerUpType() == kPowerUpAddMoves || offer->powerUpType() == kPowerUpAddTime)) {
        return {};
    }
    return {offer};
}

PowerUpList KivoPuzzlePowerUpsManager::getSupplyCratesForPuzzle(const KivoPuzzle& puzzle) const {
    PowerUpList crates;
    addCratesForPieces(puzzle, crates);
    for (const int type : {kPowerUpSureShot, kPowerUpRandomBombs, kPowerUpWaterfall, kPowerUpDynamite,
                           kPowerUpSquaresMaker}) {
        crates.push_back(KivoPuzzlePowerUp::powerUpWithType(type));
    }
    const std::vector<int>& excluded = puzzle.supplyCratesToExclude();
    std::erase_if(crates, [&excluded](const auto& crate) {
        return std::find(excluded.begin(), excluded.end(), crate->powerUpType()) != excluded.end();
    });
    return crates;
}

PowerUpList KivoPuzzlePowerUpsManager::getAllSupplyCrates() const {
    PowerUpList crates;
    for (const int type : {kPowerUpDynamite, kPowerUpWaterfall, kPowerUpSureShot, kPowerUpSquaresMaker,
                           kPowerUpRandomBombs, kPowerUpAnchorSmash, kPowerUpIceCracker, kPowerUpFireFreeze,
                           kPowerUpBlockBreaker}) {
        crates.push_back(KivoPuzzlePowerUp::powerUpWithType(type));
    }
    return crates;
}

}  // namespace zel
