// The grid's side of the power-ups: the object at work, the taps it waits for and its done report.
#include "board/KivoGameBoardGrid.h"
#include "board/KivoGameBoardPowerUps.h"

namespace zel {

// shared_from_this requires the grid to be owned by a shared_ptr when this is called.
void KivoGameBoardGrid::getPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp) {
    // The previous object is dropped; the steps it scheduled still run, holding it until then.
    powerUpsHelper_ = KivoGameBoardPowerUps::initWithPowerUp(
        std::move(powerUp), std::static_pointer_cast<KivoGameBoardGrid>(shared_from_this()));
}

std::optional<KivoGameBoard::PowerUpAtWork> KivoGameBoardGrid::powerUpAtWork() const {
    // Returns nothing without a helper or a power-up. The last field tells whether the helper
    // still has an effect to come.
    if (!powerUpsHelper_ || !powerUpsHelper_->powerUp()) return std::nullopt;
    const auto& powerUp = *powerUpsHelper_->powerUp();
    return PowerUpAtWork{powerUp.powerUpType(), powerUp.quantity(), powerUpsHelper_->isEffectToCome()};
}

void KivoGameBoardGrid::useBombPowerUpWithDot(const DotPtr& dot) {
    if (powerUpsHelper_) powerUpsHelper_->useBombPowerUpWithDot(dot);
}

void KivoGameBoardGrid::useExpanderPowerUpWithDot(const DotPtr& dot) {
    if (powerUpsHelper_) powerUpsHelper_->useExpanderPowerUpWithDot(dot);
}

bool KivoGameBoardGrid::isAtRest() const {
    // At rest means no post-move animation is flagged and no dot is counted as animating.
    return !moveParams().isAnimatingAfterMove() && moveParams().numberOfZezuAnimating() == 0;
}

void KivoGameBoardGrid::reportSupplyCrateDoneAtRest() {
    if (isAtRest()) {
        doneAnimatingSupplyCrateInGameBoard();
        return;
    }
    // The report is deferred until powerUpsAfterMove runs at the end of the move.
    supplyCrateDonePending_ = true;
}

void KivoGameBoardGrid::powerUpsAfterMove() {
    const auto powerUp = powerUpAtWork();
    // A bomb placer with stock left highlights every dot and waits for a tap after each move.
    if (powerUp && powerUp->powerUpType == kPowerUpBombPlacer && powerUp->quantity > 0) {
        highlightAllZezu();
        if (powerUpsHelper_) powerUpsHelper_->setWaitingForTap(true);
    }
    if (supplyCrateDonePending_) {
        supplyCrateDonePending_ = false;
        doneAnimatingSupplyCrateInGameBoard();
    }
}

void KivoGameBoardGrid::resetPowerUps() {
    // The pending crate report is dropped, and the helper is kept but emptied.
    supplyCrateDonePending_ = false;
    if (!powerUpsHelper_) return;
    powerUpsHelper_->setPowerUp(nullptr);
    powerUpsHelper_->setWaitingForTap(false);
}

}  // namespace zel
