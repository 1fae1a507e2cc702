// The gameplay scene's board wiring: the board's touches and taps on the scene, and what the board
// and the rules report.
#include "game/KivoGameDirector.h"

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoSpecialMoveSquare.h"
#include "fw/AudioEngine.h"
#include "fw/Touch.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "services/GCManager.h"
#include "services/InstallAttributionTracker.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

// ---- touches and the side menu --------------------------------------------------------------------

void KivoGameDirector::disableGameBoardTouches() {
    if (gameBoard_) {
        gameBoard_->setTouchesEnabled(false);
        gameBoard_->setUserInteractionEnabled(false);
    }
    setUserInteractionEnabled(true);
}

bool KivoGameDirector::mayTakeBoardTouches() const {
    return isRoundLive() && !gameMode_->gameIsPaused() && !isWaitingForCrateEffect_;
}

void KivoGameDirector::enableGameBoardTouches() {
    if (!mayTakeBoardTouches()) return;
    if (gameBoard_) {
        gameBoard_->setTouchesEnabled(true);
        gameBoard_->setUserInteractionEnabled(true);
    }
    setUserInteractionEnabled(false);
}

bool KivoGameDirector::touchBegan(const fw::Touch&) { return true; }

void KivoGameDirector::touchEnded(const fw::Touch& touch) { handleTapOnScene(convertTouchToNodeSpace(touch)); }

void KivoGameDirector::handleTapOnScene(fw::Vec2 point) {
    if (isWaitingForTouchToStartRound_) {
        startFirstRound();
    } else if (isMenuShowing_) {
        if (gameBoard_ && gameBoard_->boundingBox().containsPoint(point)) {
            transitionOffMenu();
            unpauseGame();
        }
    } else if (isLivesPopUpShowing_) {
        if (isOutsideLivesPopUp(point)) hideLivesPopUp();
    } else if (isShuffleMessageShowing_) {
        shuffleBoardAndHideShufflePopUp();
    } else if (isAttemptingExit_ || isAttemptingRestart_) {
        handleTapWhileWarningShows(point);
    }
    if (isQuestPopUpShowing_) hideQuestPopUp();
}

// ---- board reports --------------------------------------------------------------------------------

void KivoGameDirector::madeAMoveInGameBoard() {
    isFirstMoveMade_ = true;
    isMoveMadeInRound_ = true;
    if (puzzle_->puzzleType() == kMoves) gameMode_->updateLimiter();
    if (powerUp_ && powerUp_->powerUpType() == kPowerUpFireFreeze) {
        if (powerUp_->quantity() < 1) {
            powerUp_.reset();
            gameBoard_->getPowerUp(nullptr);
        } else {
            powerUp_->setQuantity(powerUp_->quantity() - 1);
        }
    }
    if (puzzle_->limiterAmount() <= 0) disableTopHUD();
    refreshLimiterDisplay();
}

void KivoGameDirector::madeOneBonusMoveForEOGInGameBoard() {
    gameMode_->updateLimiter();
    refreshLimiterDisplay();
}

void KivoGameDirector::doneAnimatingSupplyCrateInGameBoard() {
    isWaitingForCrateEffect_ = false;
    // At rest after an effect: a paid one that landed is saved with its board now, before the
    // next settle (a kill in between would lose it).
    if (isHeldEffectUnsaved_) saveRoundHeldInRecord();
    // An effect that ends after the round was decided (a fire freeze running out on the last
    // move) gives nothing back: the end of the round owns the touches.
    if (!isRoundLive()) return;
    enableGameBoardTouches();
    enableTopHUD();
}

void KivoGameDirector::dotWasRemovedInGameBoard(const std::shared_ptr<Dot>& dot) {
    if (!dot) return;
    gameMode_->scoreDotThatWasRemoved(*dot);
    refreshGoalAmounts();
    refreshStarProgress();
}

void KivoGameDirector::tileWasRemovedInGameBoard(const std::shared_ptr<KivoBoardTile>& tile) {
    if (!tile) return;
    gameMode_->scoreTileThatWasRemoved(*tile);
    refreshStarProgress();
    refreshGoalAmounts();
}

void KivoGameDirector::squareWasCreatedInGameBoard(const std::shared_ptr<KivoSpecialMoveSquare>& square) {
    if (!square) return;
    gameMode_->scoreSquareThatWasCreated(*square);
    refreshStarProgress();
    GCManager::sharedManager().addPendingAchievementWithId("firstSquare");
}

void KivoGameDirector::bombWasCreatedInGameBoard(const std::shared_ptr<Dot>& bomb) {
    GCManager::sharedManager().addPendingAchievementWithId("bombSuperMove");
    if (bomb) gameMode_->scoreBombThatWasCreated(*bomb);
}

// ---- rules reports --------------------------------------------------------------------------------

void KivoGameDirector::gameLimiterUpdated() {
    refreshLimiterDisplay();
    if (puzzle_->limiterAmount() <= 0) disableGameBoardTouches();
}

void KivoGameDirector::gameOverWithSuccess() {
    disableGameBoardTouches();
    if (puzzle_->puzzleIndex() == 6) InstallAttributionTracker::sharedTracker().trackAction("Level 6 successfully completed");
    fw::audioEngine().playEffect("congrats.caf");
    LocalyticsEventsManager::sharedManager().setGameOverAttributesForLevelEnded();
    if (puzzle_->puzzleType() == kFixed) return;
    if (puzzle_->limiterAmount() > 0) performEOGActions();
}

void KivoGameDirector::gameOverWithFailure() {
    disableGameBoardTouches();
    reportFailureOnce();
}

void KivoGameDirector::reportFailureOnce() {
    if (isFailureReportedInRound_) return;
    isFailureReportedInRound_ = true;
    LocalyticsEventsManager::sharedManager().setGameOverAttributesForLevelEnded();
    fw::audioEngine().playEffect("cheesy.caf");
}

void KivoGameDirector::gameDidTimeUp() {
    const bool chainOpen = !gameBoard_->connections().empty();
    gameBoard_->forceTouchEnd();
    disableGameBoardTouches();
    // A chain ended now completes as a move and the board settles after it; a board at rest
    // reports nothing more, so the settle checks run here, once the time-up reports are through.
    if (chainOpen || !gameBoard_->isAtRest()) return;
    performAfterDelay(0.0, [](KivoGameDirector& scene) {
        if (scene.gameBoard_->isAtRest()) scene.gameBoardDoneAnimating();
    });
}

}  // namespace zel
