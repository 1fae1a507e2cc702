// The move pipeline on the grid: removal of the cleared zezu and the tiles they break, the fall
// pass with its three sweeps and its refill, the count of running dot animations, and the special
// passes that run once everything has landed, until the board is at rest.
#include <algorithm>

#include "board/KivoGameBoardGrid.h"
#include "board/KivoRampTile.h"
#include "fw/AudioEngine.h"
#include "model/PowerUpType.h"
#include "platform/RunLoop.h"

namespace zel {

namespace {

// Seconds.
constexpr double kRampPassDelay = 0.02;     // added to the plain falls for each ramp after a ramp moved a dot
constexpr double kFlashBeforeRemoval = 0.3;  // animateOnOverAndRemoveZezu

}  // namespace

// ---- removal ------------------------------------------------------------------------------------

void KivoGameBoardGrid::removeDot(const DotPtr& dot) {
    if (!dot) return;
    const DotKind kind = dot->kind();
    if (kind == DotKind::Shuffle) moveParams().setIsShuffleDotCleared(true);
    if (kind == DotKind::Blank && numberOfBlankZezu() > 0) setNumberOfBlankZezu(numberOfBlankZezu() - 1);
    if (kind == DotKind::Dynamite) fw::audioEngine().playEffect("DynamiteRelease_02.caf", 0.35f, 1.0f, 0.5f, false);
    const bool wasOnBoard = std::find(zezu().begin(), zezu().end(), dot) != zezu().end();
    KivoGameBoard::removeDot(dot);
    if (dot->isReadyToBeCleared()) {
        removeFromColumnLists(dot);
        if (wasOnBoard) forgetAnimatingDot(dot);
    } else if (kind == DotKind::Big) {
        // A big dot survives its first clearing and goes on the next.
        dot->setIsReadyToBeCleared(true);
    }
}

void KivoGameBoardGrid::removeAllDeadZezu(const std::vector<DotPtr>& deadZezu) {
    if (const auto helper = superZezuHelper()) {
        // The ice under every dot and the blocks beside it take their hit before any dot goes.
        for (const auto& dot : deadZezu) {
            helper->breakIceBoardTileWithDot(dot);
            helper->breakBlockBoardTileNearDot(dot);
        }
    }
    KivoGameBoard::removeAllDeadZezu(deadZezu);
    updateAfterMove();
}

void KivoGameBoardGrid::removeBoardTile(const KivoBoardTilePtr& tile) {
    // A tile already taken off (one effect may list it twice) takes no further hit: it would count
    // again for the goals and leave a second plain tile on its cell.
    if (!tile || std::find(tiles().begin(), tiles().end(), tile) == tiles().end()) return;
    tile->shrinkAndRemove();
    if (!tile->isReadyToBeCleared()) return;
    const bool wasBlocking = tile->isBlockingBoardSpace();
    const int row = tile->row();
    const int col = tile->col();
    forgetTile(tile);
    if (boardTileColumns_ && col >= 0 && static_cast<std::size_t>(col) < boardTileColumns_->size()) {
        auto& column = (*boardTileColumns_)[static_cast<std::size_t>(col)];
        column.erase(std::remove(column.begin(), column.end(), tile), column.end());
        addBoardTile(KivoBoardTile::tileWithTile(), col, row);
    }
    if (wasBlocking) setColumnHeightsViaBoardTiles();
    if (auto d = delegate()) d->tileWasRemovedInGameBoard(tile);
}

void KivoGameBoardGrid::animateOnOverAndRemoveZezu(const std::vector<DotPtr>& flashed) {
    for (const auto& dot : flashed) {
        dot->setIsReadyToBeCleared(true);
        dot->onOver();
        dot->onOut();
    }
    performAfterDelayInThisMove(kFlashBeforeRemoval, [flashed](KivoGameBoardGrid& grid) { grid.removeAllDeadZezu(flashed); });
    performAfterDelayInThisMove(kFlashBeforeRemoval, [](KivoGameBoardGrid& grid) { grid.fillIncompleteColumns(); });
}

// ---- placing ------------------------------------------------------------------------------------

void KivoGameBoardGrid::placeDot(const DotPtr& dot, int col, int row) {
    const fw::Vec2 cell = positionOfCell(row, col);
    dot->setPosition(cell);
    dot->setIdealPosition(cell);
    KivoGameBoard::addDot(dot);
    dot->setIdealRow(row);
    dot->setRow(row);
    dot->setIdealCol(col);
    dot->setCol(col);
    dot->setDelay(plainFallDelayFromRow(dot->row()));
    if (col >= 0 && static_cast<std::size_t>(col) < columns_.size()) columns_[static_cast<std::size_t>(col)].push_back(dot);
    if (superZezuHelper()) superZezuHelper()->changeIceTileTintViaDot(dot);
}

void KivoGameBoardGrid::replaceDot(const DotPtr& oldDot, const DotPtr& newDot) {
    if (!oldDot || !newDot) return;
    // The blank counter follows the blanks on the board.
    if (oldDot->kind() == DotKind::Blank && numberOfBlankZezu() > 0) setNumberOfBlankZezu(numberOfBlankZezu() - 1);
    if (newDot->kind() == DotKind::Blank) setNumberOfBlankZezu(numberOfBlankZezu() + 1);
    forgetDot(oldDot);
    removeFromColumnLists(oldDot);
    forgetAnimatingDot(oldDot);
    oldDot->removeFromParent();
    placeDot(newDot, oldDot->col(), oldDot->row());
    if (superZezuHelper()) superZezuHelper()->changeIceTileTintViaDot(newDot);
    newDot->onOver();
    newDot->onOut();
}

// ---- the fall pass ------------------------------------------------------------------------------

bool KivoGameBoardGrid::startFallOfDot(const DotPtr& dot) {
    // Only zezu not yet moved in this pass: a moved dot's target already differs from its cell.
    if (!dot || dot->row() != dot->idealRow() || dot->col() != dot->idealCol()) return false;
    if (!updateDotIdealProperties(dot)) return false;
    animateDotToIdealProperties(dot);
    if (superZezuHelper()) superZezuHelper()->changeIceTileTintViaDot(dot);
    return true;
}

int KivoGameBoardGrid::startFallsInColumnUpToRow(int col, int topRow) {
    int moved = 0;
    for (int row = 0; row <= topRow; ++row) {
        moved += startFallOfDot(getDotViaRow(row, col)) ? 1 : 0;
    }
    return moved;
}

void KivoGameBoardGrid::updateAfterMove() {
    moveParams().setExtraDelayAfterMove(0.0f);
    lowestSpotToFall_.reset();
    setLowestSpotToFall();
    int moved = 0;
    const auto helper = superZezuHelper();

    // Portal exits first, so the zezu below them make room before anything is routed through.
    if (helper) {
        for (const auto& exit : helper->getExitsPortalTiles()) {
            moved += startFallsInColumnUpToRow(exit->col(), exit->row());
        }
    }

    // Ramps next: the side column, then the dot above the ramp. Once a ramp has moved a dot, every
    // ramp visited after it (and the end of the sweep) delays the plain falls a little more.
    const auto ramps = getAllTilesOfClass(TileKind::Ramp);
    bool movedByRamp = false;
    for (const auto& tile : ramps) {
        auto& ramp = static_cast<KivoRampTile&>(*tile);
        const int sideCol = ramp.isLeft() ? ramp.col() - 1 : ramp.col() + 1;
        const int sideMoved = startFallsInColumnUpToRow(sideCol, ramp.row());
        moved += sideMoved;
        movedByRamp = movedByRamp || sideMoved > 0;
        if (movedByRamp) addExtraDelayAfterMove(kRampPassDelay);
        const DotPtr above = getDotViaRow(ramp.row() + 1, ramp.col());
        if (startFallOfDot(above)) {
            ++moved;
            movedByRamp = true;
            if (!shouldRampMultiMove(*above)) ramp.setChecked(true);
        }
    }
    if (movedByRamp) addExtraDelayAfterMove(kRampPassDelay);

    // Then the whole board, bottom row first.
    for (int row = 0; row < numberOfRows(); ++row) {
        for (int col = 0; col < numberOfColumns(); ++col) {
            moved += startFallOfDot(getDotViaRow(row, col)) ? 1 : 0;
        }
    }

    processZezuSwitchedColumns();
    fillIncompleteColumns();
    if (helper) helper->clearIceTintForEmptyIce();
    // Nothing falls: the pipeline goes on after the removals under way have been reported.
    if (moved == 0 && moveParams().numberOfZezuAnimating() == 0) continueOnNextTurnIfLanded();
    for (const auto& tile : ramps) static_cast<KivoRampTile&>(*tile).setChecked(false);
    if (helper) helper->gameBoardMadeAMove();
}

void KivoGameBoardGrid::addExtraDelayAfterMove(double seconds) {
    moveParams().setExtraDelayAfterMove(moveParams().extraDelayAfterMove() + static_cast<float>(seconds));
}

bool KivoGameBoardGrid::shouldRampMultiMove(const Dot& dot) const {
    for (int row = dot.idealRow() + 1; row < numberOfRows(); ++row) {
        const KivoBoardTilePtr tile = getTileViaRow(row, dot.idealCol());
        if (!tile) continue;
        switch (tile->kind()) {
            case TileKind::Ramp:
            case TileKind::Block:
            case TileKind::SidedBlock:
                return true;
            case TileKind::Portal:
                if (static_cast<const KivoPortalTile&>(*tile).portalType() == kPortalEntrance) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// ---- counting animations ------------------------------------------------------------------------

void KivoGameBoardGrid::doneAnimatingDot(const DotPtr& dot) {
    if (!uncountDot(dot)) return;
    if (moveParams().numberOfZezuAnimating() == 0) doneAnimatingAllZezu();
}

void KivoGameBoardGrid::forgetAnimatingDot(const DotPtr& dot) {
    // A dot taken off the board mid-fall never reports its arrival; the pipeline goes on once the
    // other animations are done (on the next turn, outside the removal under way).
    if (uncountDot(dot) && moveParams().numberOfZezuAnimating() == 0) continueOnNextTurnIfLanded();
}

void KivoGameBoardGrid::continueOnNextTurnIfLanded() {
    // One step at most: a removal that drops the last running animation and a fall pass that moves
    // nothing both ask for it in the same turn, and the move must end once.
    if (continuationPending_) return;
    continuationPending_ = true;
    performAfterDelayInThisMove(0.0, [](KivoGameBoardGrid& grid) {
        grid.continuationPending_ = false;
        if (grid.moveParams().numberOfZezuAnimating() == 0) grid.doneAnimatingAllZezu();
    });
}

void KivoGameBoardGrid::doneAnimatingAllZezu() {
    for (auto& chain : portalsChainsArray_) chain.clear();
    if (isAnimatingForEOG_) {
        if (numberOfEOGBombs_ <= 0) {
            isAnimatingForEOG_ = false;
            if (auto d = delegate()) d->gameBoardDoneAnimating();
        }
        explodeEOGBombs();
        return;
    }
    performPostAnimationActions();
}

// ---- after everything has landed ----------------------------------------------------------------

void KivoGameBoardGrid::performPostAnimationActions() {
    const auto helper = superZezuHelper();
    if (helper) {
        const auto anchors = helper->getAnchorsOnTheBottom();
        const auto magnets = helper->getFacingMagnets();
        if (!magnets.empty()) {
            helper->removeMagnets(magnets);
            return;
        }
        if (!anchors.empty()) {
            helper->removeAnchors(anchors);
            return;
        }
        const auto bombs = helper->getActiveBombs();
        if (!bombs.empty()) {
            helper->explodeBombs(bombs);
            return;
        }
    }
    endMove();
}

void KivoGameBoardGrid::endMove() {
    const auto helper = superZezuHelper();
    const auto powerUp = powerUpAtWork();
    if (helper) {
        // A held fire freeze stops the spread; the clusters of this move are dropped either way.
        if (!(powerUp && powerUp->powerUpType == kPowerUpFireFreeze) && helper->fireClusters()) {
            std::vector<std::vector<DotPtr>> spreading;
            for (const auto& cluster : *helper->fireClusters()) {
                if (cluster->expand()) spreading.push_back(cluster->zezu());
            }
            helper->spreadFireFromClusters(spreading);
        }
        helper->setFireClusters(std::nullopt);
    }
    if (moveParams().isShuffleDotCleared()) {
        // The shuffle is part of the move: the board stays busy until the shuffled zezu land, and
        // the pass that follows them ends the move (without shuffling again).
        moveParams().setIsShuffleDotCleared(false);
        shuffleAllZezuOnBoard();
        if (moveParams().numberOfZezuAnimating() > 0) return;
    }
    resetParamsAfterMove();
    powerUpsAfterMove();
}

// ---- delayed steps of a move --------------------------------------------------------------------

void KivoGameBoardGrid::performAfterDelayInThisMove(double seconds, std::function<void(KivoGameBoardGrid&)> step) {
    const std::weak_ptr<KivoGameBoardGrid> weakGrid = std::static_pointer_cast<KivoGameBoardGrid>(shared_from_this());
    const std::uint64_t generation = moveGeneration_;
    plat::RunLoop::main().performAfterDelay(seconds, [weakGrid, generation, step = std::move(step)] {
        const auto grid = weakGrid.lock();
        // A reset in between drops the steps of the move it ended.
        if (grid && grid->moveGeneration_ == generation) step(*grid);
    });
}

void KivoGameBoardGrid::reset() {
    ++moveGeneration_;
    continuationPending_ = false;
    resetPowerUps();
    shuffleFoundNoMove_ = false;
    animatingZezu_.clear();
    moveParams().setNumberOfZezuAnimating(0);
    clearPieces();
    columns_.clear();
    boardTileColumns_.reset();
    zezuThatSwitchedColumns_.clear();
    portalsChainsArray_.clear();
    lowestSpotToFall_.reset();
    // Rest is reported last, when every list is empty.
    resetParamsAfterMove();
}

}  // namespace zel
