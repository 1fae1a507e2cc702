// The gameplay scene's round: delayed steps and the round serial they check, the start of a round,
// the checks after every settle (shuffle, dead board) and starting the level again.
#include "game/KivoGameDirector.h"

#include <functional>
#include <utility>

#include "board/KivoGameBoardGrid.h"
#include "fw/Actions.h"
#include "game/PopUpGameStartGoals.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/PopUpLargeHeaderOnly.h"

#include "KivoGameDirectorShared.h"

namespace zel {

// ---- delayed steps --------------------------------------------------------------------------------

void KivoGameDirector::performAfterDelay(double seconds, std::function<void(KivoGameDirector&)> step) {
    performAfterDelayInScene(seconds, [serial = roundSerial_, step = std::move(step)](KivoGameDirector& scene) {
        if (scene.isRoundCurrent(serial)) step(scene);
    });
}

void KivoGameDirector::performAfterDelayInScene(double seconds, std::function<void(KivoGameDirector&)> step) {
    std::weak_ptr<KivoGameDirector> weak = self();
    plat::RunLoop::main().performAfterDelay(seconds, [weak, step = std::move(step)] {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving()) return;
        step(*scene);
    });
}

void KivoGameDirector::beginRound() {
    ++roundSerial_;
    isBoardBuiltInRound_ = false;
    isMoveMadeInRound_ = false;
    isEndShownInRound_ = false;
    isFailureReportedInRound_ = false;
    isWaitingForCrateEffect_ = false;
    isHeldEffectUnsaved_ = false;
    cratePrizeToCome_.reset();
    offerState_ = OfferState::None;
}

bool KivoGameDirector::isRoundLive() const {
    return !gameMode_->gameIsOver() && !gameMode_->gameIsWaitingToBeOver();
}

// ---- start of a round -----------------------------------------------------------------------------

void KivoGameDirector::showPopUpForSOG() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (me && me->currentQuest() && me->currentQuest()->questGoal()) {
        const auto& goal = me->currentQuest()->questGoal();
        goal->setPreviousAmount(goal->currentAmount());
    }
    beginRound();
    disableGameBoardTouches();
    disableTopHUD();
    performAfterDelay(kSlideInDelay, [](KivoGameDirector& scene) {
        scene.transitionOnGameBoardAndHUD();
        scene.transitionOnStartOfGameGoalPopUp();
    });
}

void KivoGameDirector::transitionOnStartOfGameGoalPopUp() {
    isWaitingForTouchToStartRound_ = true;
    if (!startOfGameGoalPopUp_) return;
    startOfGameGoalPopUp_->transitionOnScreenWithDelay(0.0f);
    startOfGameGoalPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::transitionOffStartOfGameGoalPopUp() {
    if (!startOfGameGoalPopUp_) return;
    PopUpGameStartGoals& card = *startOfGameGoalPopUp_;
    card.stopAllActions();
    const float below = -20.0f - card.contentSize().height * card.scale();
    card.runAction(fw::EaseBackIn::create(fw::MoveTo::create(kStartPopUpExitSeconds, {card.position().x, below})));
    card.fadeOutFadeOverlay();
}

void KivoGameDirector::startFirstRound() {
    if (!isWaitingForTouchToStartRound_) return;
    isWaitingForTouchToStartRound_ = false;
    enableGameBoardTouches();
    enableTopHUD();
    transitionOffStartOfGameGoalPopUp();
    performAfterDelay(kBuildBoardDelay, [](KivoGameDirector& scene) { scene.makePuzzleBoard(); });
    performAfterDelay(kStartRoundDelay, [](KivoGameDirector& scene) { scene.gameMode_->startRound(); });
}

void KivoGameDirector::startRestoredRound() {
    beginRound();
    // The saved board was played: cleared, it ends at its first settle like any cleared board.
    isMoveMadeInRound_ = true;
    takePowerUpOnBoardFromRecord();
    performAfterDelay(kSlideInDelay, [](KivoGameDirector& scene) { scene.transitionOnGameBoardAndHUD(); });
    performAfterDelay(kBuildBoardDelay, [](KivoGameDirector& scene) {
        scene.makePuzzleBoard();
        scene.putPowerUpBackOnBoard();
    });
    performAfterDelay(kRestoredStartRoundDelay, [](KivoGameDirector& scene) { scene.gameMode_->startRound(); });
}

void KivoGameDirector::makePuzzleBoard() {
    if (const auto problem = KivoGameBoardGrid::problemWithPuzzle(*puzzle_)) {
        plat::logError("game: level {} cannot be laid: {}", puzzle_->puzzleIndex(), *problem);
        return;
    }
    const auto& dots = *puzzle_->dotLayout();
    if (puzzle_->tileLayout() && !puzzle_->tileLayout()->empty()) {
        gameBoard_->setNumberOfRows(static_cast<int>(dots.size()));
        gameBoard_->setNumberOfColumns(static_cast<int>(dots.front().size()));
        gameBoard_->initializeBoardTilesWithLayout(*puzzle_->tileLayout());
    }
    gameBoard_->initializeGridWithLayout(dots);
    isBoardBuiltInRound_ = true;
    // A fresh board without a possible move is shuffled at once.
    performAfterDelay(kFreshBoardCheckDelay, [](KivoGameDirector& scene) { scene.gameBoardDoneAnimating(); });
}

// ---- after every settle ---------------------------------------------------------------------------

void KivoGameDirector::gameBoardDoneAnimating() {
    // The empty board of a reset settles before this round's board is laid.
    if (!isBoardBuiltInRound_) return;
    checkForNoMoreMovesAndAllZezuRemoved();
    if (gameMode_->gameIsWaitingToBeOver() && !gameMode_->gameIsOver()) {
        gameMode_->gameOver();
        disableGameBoardTouches();
    }
    saveRoundHeldInRecord();
    if (!gameMode_->gameIsOver() || gameBoard_->isAnimatingForEOG()) return;
    // The end of a round is shown once, whatever settles follow.
    if (isEndShownInRound_) return;
    isEndShownInRound_ = true;
    isFirstMoveMade_ = true;
    const double delay = puzzle_->checkForPuzzleWin() ? kWonEndDelay : kLostEndDelay;
    performAfterDelay(delay, [](KivoGameDirector& scene) { scene.showGameOverPopUps(); });
}

bool KivoGameDirector::isBoardDead() const {
    return gameBoard_->noMoreZezuOfTheSameColor() || gameBoard_->noMorePositionsForConnection();
}

void KivoGameDirector::checkForNoMoreMovesAndAllZezuRemoved() {
    // An empty board of another mode is dead below: nothing refills it before a move, and none can
    // be made.
    if (gameBoard_->zezu().empty() && puzzle_->puzzleType() == kFixed) {
        allZezuRemoved();
        return;
    }
    if (isBoardDead()) {
        endRoundOnDeadBoard();
        return;
    }
    if (gameBoard_->isNoPossibleMoves() && !gameMode_->gameIsWaitingToBeOver()) {
        showShufflePopUp();
        return;
    }
    // Only a power-up still waiting for its tap (a bomb, an expander), or whose effect is still to
    // come (a restored board settles before it), can open a move on a board without one. Any
    // other acted, and what is left of its quantity no tap or move will ever use on this board: a
    // stuck fixed board holding one ends as any stuck one.
    if (gameBoard_->noMoreMoves() && !isPowerUpWaitingForTap() && !isPowerUpEffectToCome()) {
        noMoreMoves();
        return;
    }
    // A fixed board counts no limiter: it ends only cleared or stuck.
    if (puzzle_->puzzleType() == kFixed) return;
    if (puzzle_->limiterAmount() > 0) return;
    // A bomb or expander given with the limiter out waits for its tap; the settle after it ends
    // the round (a restored board settles once before the tap).
    if (isPowerUpWaitingForTap() && powerUp_->powerUpType() != kPowerUpMovesAndBomb) return;
    gameMode_->setGameIsWaitingToBeOver(true);
}

void KivoGameDirector::endRoundOnDeadBoard() {
    if (gameMode_->gameIsOver()) return;
    disableGameBoardTouches();
    if (puzzle_->checkForPuzzleWin()) {
        // A won level ends through its ordinary end: win sound, and the bonus for what is left,
        // whose limiter steps the rules then take as a round waiting to be over (no reports).
        gameMode_->setGameIsWaitingToBeOver(true);
        gameMode_->gameOver();
        return;
    }
    gameMode_->setGameIsOver(true);
}

void KivoGameDirector::allZezuRemoved() {
    if (puzzle_->puzzleType() != kFixed) return;
    // A fixed board cleared or stuck never changes again (nothing spawns, it never shuffles), so
    // it ends even before a first move; but only at rest then: the starting fill's own passes
    // (anchors, magnets, bombs) may still open a move.
    if (!isMoveMadeInRound_ && !gameBoard_->isAtRest()) return;
    if (gameMode_->gameIsWaitingToBeOver()) return;
    gameMode_->setGameIsWaitingToBeOver(true);
}

void KivoGameDirector::noMoreMoves() { allZezuRemoved(); }

void KivoGameDirector::showShufflePopUp() {
    disableGameBoardTouches();
    disableTopHUD();
    if (isShuffleMessageShowing_) return;
    isShuffleMessageShowing_ = true;
    if (messagePopup_) messagePopup_->removeFromParent();
    messagePopup_ = PopUpLargeHeaderOnly::popUpWithTitle(plat::localized("SHUFFLE!"),
                                                         plat::localized("No More Possible Moves"));
    addChild(messagePopup_, kZPopUp);
    if (isMenuShowing_) {
        transitionOffMenu();
        // Closing the menu ends its pause, as a tap on the board would: the clock runs on, and the
        // board stays still until the shuffle step gives it back.
        gameMode_->unpauseGame();
    }
    messagePopup_->transitionOnScreenWithDelay(0.0f);
    std::weak_ptr<PopUpLargeHeaderOnly> shown = messagePopup_;
    performAfterDelay(kShuffleMessageSeconds, [shown](KivoGameDirector& scene) {
        // A tap may have shuffled already and taken this message away.
        if (shown.expired() || shown.lock() != scene.messagePopup_) return;
        scene.shuffleBoardAndHideShufflePopUp();
    });
}

void KivoGameDirector::shuffleBoardAndHideShufflePopUp() {
    if (isRoundLive()) {
        enableGameBoardTouches();
        enableTopHUD();
    }
    slideMessageOffAndRemove(messagePopup_);
    messagePopup_.reset();
    if (!isShuffleMessageShowing_) return;
    isShuffleMessageShowing_ = false;
    performAfterDelay(kShuffleDelay, [](KivoGameDirector& scene) { scene.gameBoard_->shuffleAllZezuOnBoard(); });
}

void KivoGameDirector::slideMessageOffAndRemove(const std::shared_ptr<PopUpLargeHeaderOnly>& message) {
    if (!message) return;
    message->transitionOffScreenWithDelay(0.0f);
    std::weak_ptr<PopUpLargeHeaderOnly> weakMessage = message;
    performAfterDelayInScene(kMessageRemoveDelay, [weakMessage](KivoGameDirector&) {
        if (auto gone = weakMessage.lock()) gone->removeFromParent();
    });
}

void KivoGameDirector::restartRound() {
    hidePowerUpTutorialOverlay();
    isFirstMoveMade_ = true;
    // The finished attempt is sent while the level still holds the state it ended in.
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.setPostLevelActionLevelEnded("Replay");
    analytics.tagLevelEndedEvent();

    releaseRoundFromRecordAndSave();
    gameMode_->resetRound();
    removeGameHUD();
    initializeGameHUD();
    // The reset's own settle reports are not the next round's.
    isBoardBuiltInRound_ = false;
    gameBoard_->reset();
    showPopUpForSOG();
    isLevelFinished_ = false;

    analytics.createLevelEndedEventForPuzzle(puzzle_);
    analytics.setPreviousScreenForLevelEnded("Same Game");
    tagScreen("In Game");
}

}  // namespace zel
