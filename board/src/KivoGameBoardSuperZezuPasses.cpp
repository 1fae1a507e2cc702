// The special passes the move pipeline runs once everything has landed (magnets, anchors, bombs,
// fire) and the spawn questions the refill asks for anchors and magnets.
//
// The passes themselves are not built yet: the lookups find nothing, fire does not spread, and
// exploding bombs only clears the bombs themselves, so a square's bombs still leave the board and
// the move ends.
#include <algorithm>

#include "board/KivoGameBoardGrid.h"
#include "board/KivoGameBoardSuperZezu.h"
#include "fw/AudioEngine.h"
#include "platform/Random.h"

namespace zel {

namespace {

constexpr int kAnchorDotCode = 7;
constexpr int kMagnetDotCode = 10;
constexpr int kMagnetFacingDownDotCode = 12;
constexpr int kMaxSpawnedAnchors = 2;  // a spawn is asked about only while at most this many are on the board
constexpr int kAnchorOdds = 15;
constexpr double kBombRemovalDelay = 0.35;

bool listHolds(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

// ---- refill questions ---------------------------------------------------------------------------

bool KivoGameBoardSuperZezu::shouldSpawnAnchor() {
    const auto grid = grid_.lock();
    if (!grid || !listHolds(grid->dotIndexList(), kAnchorDotCode)) return false;
    const auto anchors = static_cast<int>(grid->getSuperZezuOfClass(DotKind::Anchor).size());
    if (anchors > kMaxSpawnedAnchors) return false;
    const int first = plat::rand();
    if (anchors > 0) return first % kAnchorOdds == 0;
    const int second = plat::rand();
    if (second % 2 == 0) return true;
    if (isReadyToForceSpawnAnchor_) return true;
    shouldForceAnchorSpawn_ = true;
    return first % kAnchorOdds == 0;
}

void KivoGameBoardSuperZezu::anchorWasSpawned() {
    shouldForceAnchorSpawn_ = false;
    isReadyToForceSpawnAnchor_ = false;
}

void KivoGameBoardSuperZezu::gameBoardMadeAMove() {
    if (shouldForceAnchorSpawn_) isReadyToForceSpawnAnchor_ = true;
}

int KivoGameBoardSuperZezu::shouldSpawnMagnet(int column) {
    const auto grid = grid_.lock();
    if (!grid || !listHolds(grid->dotIndexList(), kMagnetDotCode)) return 0;
    const auto magnets = grid->getSuperZezuOfClass(DotKind::Magnet);
    if (magnets.size() > 1) return 0;
    if (plat::rand() % 2 != 0) return 0;
    if (magnets.empty()) return kMagnetDotCode;
    return magnets.back()->col() == column ? kMagnetFacingDownDotCode : 0;
}

// ---- special passes -----------------------------------------------------------------------------

std::vector<DotPtr> KivoGameBoardSuperZezu::getAnchorsOnTheBottom() const { return {}; }

std::vector<DotPtr> KivoGameBoardSuperZezu::getFacingMagnets() const { return {}; }

void KivoGameBoardSuperZezu::removeAnchors(const std::vector<DotPtr>& anchors) {
    const auto grid = grid_.lock();
    if (!grid) return;
    for (const auto& anchor : anchors) anchor->setIsReadyToBeCleared(true);
    grid->removeAllDeadZezu(anchors);
    fw::audioEngine().playEffect("anchorSplash.caf");
}

void KivoGameBoardSuperZezu::removeMagnets(const std::vector<DotPtr>& magnets) {
    const auto grid = grid_.lock();
    if (!grid) return;
    for (const auto& magnet : magnets) magnet->setIsReadyToBeCleared(true);
    grid->removeAllDeadZezu(magnets);
    fw::audioEngine().playEffect("blockBreak.caf");
}

void KivoGameBoardSuperZezu::explodeBombs(const std::vector<DotPtr>& bombs) {
    std::vector<DotPtr> cleared;
    for (const auto& bomb : bombs) {
        if (bomb->isReadyToBeCleared()) cleared.push_back(bomb);
    }
    const auto grid = grid_.lock();
    if (!grid || cleared.empty()) return;
    grid->performAfterDelayInThisMove(kBombRemovalDelay,
                                      [cleared](KivoGameBoardGrid& board) { board.removeAllDeadZezu(cleared); });
}

void KivoGameBoardSuperZezu::createNewFireNearFires(std::vector<DotPtr>&) {}

}  // namespace zel
