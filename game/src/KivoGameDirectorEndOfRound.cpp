// The gameplay scene's end of a round: the end-of-game bonus, the win and fail cards, lives and the
// quest pop-up, and the cards' replay and back buttons.
#include "game/KivoGameDirector.h"

#include "board/KivoGameBoardGrid.h"
#include "fw/AudioEngine.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "game/PopUpQuest.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/PopUpLargeHeaderOnly.h"

#include "KivoGameDirectorShared.h"

namespace zel {

// ---- end of the round -----------------------------------------------------------------------------

void KivoGameDirector::performEOGActions() {
    // Marking the level finished keeps it from being saved as interrupted while the bonus plays.
    gameBoard_->setIsAnimatingForEOG(true);
    isLevelFinished_ = true;
    disableTopHUD();
    static const char* const kPraise[] = {"BRILLIANT", "GENIUS", "ASTOUNDING", "REMARKABLE", "AWESOME"};
    // Picks one of the five praise words at random.
    const int word = plat::rand() % 5;
    // Any earlier praise card is removed before it is replaced.
    if (messagePopup_) messagePopup_->removeFromParent();
    messagePopup_ = PopUpLargeHeaderOnly::popUpWithTitle(plat::localized(kPraise[word]));
    addChild(messagePopup_, kZPopUp);
    if (isMenuShowing_) transitionOffMenu();
    messagePopup_->transitionOnScreenWithDelay(0.0f);
    // The card is held weakly: if it is gone when the delay fires, only the bonus step runs, and
    // messagePopup_ is cleared only while it still points at this card.
    std::weak_ptr<PopUpLargeHeaderOnly> praise = messagePopup_;
    performAfterDelay(kPraiseSeconds, [praise](KivoGameDirector& scene) {
        if (auto shown = praise.lock()) {
            scene.slideMessageOffAndRemove(shown);
            if (scene.messagePopup_ == shown) scene.messagePopup_.reset();
        }
        // Six or more moves left earn point ticks before the bombs; fewer go straight to the
        // bombs.
        if (scene.puzzle_->limiterAmount() >= 6) {
            scene.addEOGPoints();
        } else {
            scene.preformEOGBombs();
        }
    });
}

// With n = 8: ticks run every 0.1 s (n < 20), there are 3 of them, and their spreads are 3, 2 and
// 1, giving 5–7, 5–6 and exactly 5 points. The spread never falls below 1 because n is at least 6
// here.
void KivoGameDirector::addEOGPoints() {
    const int n = puzzle_->limiterAmount();
    const double tick = n < 20 ? 0.1 : 0.05;
    const int ticks = n - 5;
    for (int k = 1; k <= ticks; ++k) {
        const int spread = n - 4 - k;
        performAfterDelay(tick * k, [spread](KivoGameDirector& scene) { scene.addPoints(5 + plat::rand() % spread); });
    }
    // The bombs start kBombsAfterPointsDelay after the last tick.
    performAfterDelay(tick * ticks + kBombsAfterPointsDelay, [](KivoGameDirector& scene) { scene.preformEOGBombs(); });
}

// Each tick also advances the limiter once, so the moves counter is used up as the points land.
void KivoGameDirector::addPoints(int points) {
    fw::audioEngine().playEffect(KivoPuzzleMode::kTickSound);
    gameMode_->addBonusPoints(points);
    gameMode_->updateLimiter();
    refreshLimiterDisplay();
    refreshStarProgress();
}

void KivoGameDirector::preformEOGBombs() {
    // Bomb clears score double; the moves still left set how many bombs drop.
    gameMode_->setScoreMultiplier(2);
    const int bombs = puzzle_->limiterAmount();
    if (bombs > 0) {
        gameBoard_->performAnimationForEOGWithNumber(bombs);
        return;
    }
    // Nothing left to drop: the board leaves its end state and the end follows its settle.
    gameBoard_->setIsAnimatingForEOG(false);
    gameBoardDoneAnimating();
}

void KivoGameDirector::showGameOverPopUps() {
    // Counts each pass through the end sequence, once per call.
    ++endSequencesShown_;
    disableTopHUD();
    hidePowerUpTutorialOverlay();
    if (puzzle_->checkForPuzzleWin()) {
        // Saved with the win below: a kill can restore neither the won round nor half of it.
        releaseRoundFromRecord();
        // A puzzle without stars is scored as 0.
        const int score = puzzle_->stars() ? puzzle_->stars()->currentScore() : 0;
        const int medal = KivoPuzzlePlayerManager::sharedManager().updateMeWithCurrentScore(score, puzzle_->puzzleIndex());
        isLevelFinished_ = true;
        if (isMenuShowing_) transitionOffMenu();
        // Three delayed steps: the bars slide off, then the win card is built, then it slides on,
        // using the delays kBarsOffDelay, kEndCardBuildDelay and kEndCardSlideDelay.
        performAfterDelay(kBarsOffDelay, [](KivoGameDirector& scene) { scene.transitionOffGameBoardAndHUD(); });
        performAfterDelay(kEndCardBuildDelay,
                          [medal](KivoGameDirector& scene) { scene.addWinEndOfGamePopUpWithMedal(medal); });
        performAfterDelay(kEndCardSlideDelay, [](KivoGameDirector& scene) { scene.transitionOnGameOverPopUp(); });
        return;
    }
    // A board that still has moves goes to the out-of-moves offer; only a dead board goes straight
    // to failure and the fail card.
    if (!isBoardDead()) {
        if (isMenuShowing_) transitionOffMenu();
        showOutOfMovesOfferOrFailCard();
        return;
    }
    reportFailureOnce();
    showFailCard();
}

void KivoGameDirector::showOutOfMovesOfferOrFailCard() { offerPowerUpOnLostRound(); }

void KivoGameDirector::showFailCard() {
    // Saved with the life the fail card takes, in the same write.
    const bool released = releaseRoundFromRecord();
    // The board and bars leave before the card is built over them.
    transitionOffGameBoardAndHUD();
    addFailEndOfGamePopUp();
    // A round that never counted as started takes no life, and so saved nothing.
    if (released && !isFirstMoveMade_) KivoPuzzlePlayerManager::sharedManager().playerMe()->archiveMe();
    transitionOnGameOverPopUp();
}

void KivoGameDirector::addWinEndOfGamePopUpWithMedal(int medal) {
    tagScreen("EOG: Completed");
    removeEndOfGamePopUp();
    gameOverPopUp_ = PopUpGameOverWinAndFail::popUpWithPuzzle(puzzle_, medal);
    addChild(gameOverPopUp_, kZPopUp);
    std::weak_ptr<KivoGameDirector> weak = self();
    // Replay restarts the round; the win card's next button takes the same path as the fail card's
    // back button, to the map.
    if (const auto& replay = gameOverPopUp_->replayButton()) {
        replay->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpReplayTapped();
        });
    }
    if (const auto& next = gameOverPopUp_->nextButton()) {
        next->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpBackTapped();
        });
    }
}

void KivoGameDirector::addFailEndOfGamePopUp() {
    tagScreen("EOG: Fail");
    // The life is taken before the card is built, and the level is marked finished so it is not
    // saved as interrupted.
    checkForLifeRemoval();
    isLevelFinished_ = true;
    removeEndOfGamePopUp();
    // Built after the life was taken, so that it shows the lives left.
    gameOverPopUp_ = PopUpGameOverWinAndFail::popUpWithPuzzle(puzzle_);
    addChild(gameOverPopUp_, kZPopUp);
    std::weak_ptr<KivoGameDirector> weak = self();
    if (const auto& replay = gameOverPopUp_->replayButton()) {
        replay->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpReplayTapped();
        });
    }
    if (const auto& back = gameOverPopUp_->backButton()) {
        back->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpBackTapped();
        });
    }
}

void KivoGameDirector::removeEndOfGamePopUp() {
    if (!gameOverPopUp_) return;
    gameOverPopUp_->removeFromParentAndCleanup(true);
    gameOverPopUp_.reset();
}

bool KivoGameDirector::checkForLifeRemoval() {
    // A win, an unstarted round or a missing player takes no life and returns false; true means a
    // life was taken and saved.
    if (puzzle_->checkForPuzzleWin() || !isFirstMoveMade_) return false;
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return false;
    me->decreaseLife();
    me->archiveMe();
    return true;
}

void KivoGameDirector::transitionOnGameOverPopUp() {
    if (!gameOverPopUp_) return;
    auto& quests = KPQuestManager::sharedManager();
    // When a quest is due, the card's buttons are turned off until hideQuestPopUp turns them back
    // on, so the card cannot be left while the quest card is waiting.
    quests.issueADailyQuestToPlayerMeWithForceAdd(false);
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (me && me->currentQuest()) {
        const bool completed = quests.checkForCurrentQuestCompletion();
        if (completed || me->currentQuest()->showingQuestForFirstTime()) {
            gameOverPopUp_->setButtonsEnabled(false);
            performAfterDelay(kQuestPopUpDelay,
                              [completed](KivoGameDirector& scene) { scene.showQuestPopUpWithQuestReward(completed); });
        }
    }
    gameOverPopUp_->transitionOnScreenWithDelay(0.0f);
    gameOverPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::transitionOffGameOverPopUp() {
    if (!gameOverPopUp_) return;
    gameOverPopUp_->transitionOffScreenWithDelay(0.0f);
    gameOverPopUp_->fadeOutFadeOverlay();
}

void KivoGameDirector::showQuestPopUpWithQuestReward(bool completed) {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me || !me->currentQuest()) return;
    // The scene takes touches, so a tap anywhere (handleTapOnScene) closes the quest card.
    setUserInteractionEnabled(true);
    addQuestPopUp();
    isQuestPopUpShowing_ = true;
    if (completed) {
        KPQuestManager::sharedManager().rewardPlayerMeAndMarkQuestCompletion();
    } else {
        // A quest that is not completed is shown as new only once.
        me->currentQuest()->setShowingQuestForFirstTime(false);
    }
    tagScreen("Quest Pop Up");
    questPopUp_->transitionOnScreenWithDelay(0.0f);
    questPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::addQuestPopUp() {
    // Built before a completed quest is rewarded, so the card shows the reward it pays.
    if (questPopUp_) questPopUp_->removeFromParentAndCleanup(true);
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    questPopUp_ = PopUpQuest::popUpWithQuest(me ? me->currentQuest() : nullptr);
    addChild(questPopUp_, kZQuestPopUp);
}

void KivoGameDirector::hideQuestPopUp() {
    isQuestPopUpShowing_ = false;
    setUserInteractionEnabled(false);
    // The analytics screen only; the crash reporter keeps its value.
    LocalyticsEventsManager::sharedManager().tagScreen("Map");
    if (questPopUp_) {
        questPopUp_->transitionOffScreenWithDelay(0.0f);
        questPopUp_->fadeOutFadeOverlay();
    }
    if (gameOverPopUp_) gameOverPopUp_->setButtonsEnabled(true);
}

void KivoGameDirector::onEOGPopUpReplayTapped() {
    // Taps are ignored unless the card is on screen, so a double tap cannot start two restarts.
    if (!gameOverPopUp_ || !gameOverPopUp_->isShowing()) return;
    LocalyticsEventsManager::sharedManager().setPostLevelButtonLevelEnded("Replay EOG Popup");
    transitionOffGameOverPopUp();
    performAfterDelay(kReplayDelay, [](KivoGameDirector& scene) { scene.restartRound(); });
}

void KivoGameDirector::onEOGPopUpBackTapped() {
    if (!gameOverPopUp_ || !gameOverPopUp_->isShowing()) return;
    LocalyticsEventsManager::sharedManager().setPostLevelButtonLevelEnded("Back Arrow");
    // The exit is started before the card slides off; if no exit builder is set, the scene stays
    // while the card still leaves.
    exitGame();
    transitionOffGameOverPopUp();
}

}  // namespace zel
