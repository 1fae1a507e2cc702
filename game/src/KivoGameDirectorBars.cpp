// The gameplay scene's bars: the top and bottom bars, the side menu and pausing, and the bars'
// displays of the limiter, goals and stars.
#include "game/KivoGameDirector.h"

#include <cmath>
#include <initializer_list>

#include "board/KivoGameBoardGrid.h"
#include "fw/Button.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/HUDwithGameMenu.h"
#include "game/PopUpGameStartGoals.h"
#include "game/SideButtonForHUD.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "ui/KPTransitionHelper.h"

#include "KivoGameDirectorShared.h"

namespace zel {

// Buttons hold the scene weakly. The top and bottom bars sit in mainContentContainer_ so the menu
// slides them away with the board; the start card and the side menu are children of the scene
// itself and stay where they are.
void KivoGameDirector::initializeGameHUD() {
    std::weak_ptr<KivoGameDirector> weak = self();
    topHUD_ = HUDTopBar::HUDwithTopGoalBarWithPuzzle(puzzle_);
    topHUD_->menuButton()->bgButton()->setTarget([weak](fw::Button&) {
        if (auto scene = weak.lock()) scene->onTopBarMenuClicked();
    });
    mainContentContainer_->addChild(topHUD_, kZTopBar);
    bottomHUD_ = HUDBottomBar::HUDwithBottomStarBarWithPuzzle(puzzle_);
    mainContentContainer_->addChild(bottomHUD_, kZBottomBar);

    // The card wires its crate and info buttons to this scene itself.
    startOfGameGoalPopUp_ = PopUpGameStartGoals::popUpWithPuzzle(puzzle_, self());
    addChild(startOfGameGoalPopUp_, kZPopUp);
    addSideMenu();
}

// Every node is detached before any pointer is reset; the start card is also cleaned up, since its
// buttons point back at this scene.
void KivoGameDirector::removeGameHUD() {
    for (const std::shared_ptr<fw::Node>& node :
         std::initializer_list<std::shared_ptr<fw::Node>>{topHUD_, bottomHUD_, sideMenu_}) {
        if (node) node->removeFromParent();
    }
    if (startOfGameGoalPopUp_) startOfGameGoalPopUp_->removeFromParentAndCleanup(true);
    topHUD_.reset();
    bottomHUD_.reset();
    sideMenu_.reset();
    startOfGameGoalPopUp_.reset();
}

void KivoGameDirector::disableTopHUD() {
    setTopHUDTouchesEnabled(false);
}

void KivoGameDirector::enableTopHUD() {
    // While a supply crate effect is still running the top bar stays disabled;
    // doneAnimatingSupplyCrateInGameBoard clears the flag and then enables it.
    if (isWaitingForCrateEffect_) return;
    setTopHUDTouchesEnabled(true);
}

void KivoGameDirector::setTopHUDTouchesEnabled(bool enabled) {
    if (!topHUD_) return;
    // Covers both the menu button and the limiter button; either one, or its background button,
    // may be missing.
    for (const auto* side : {&topHUD_->menuButton(), &topHUD_->gameLimiter()}) {
        if (*side && (*side)->bgButton()) (*side)->bgButton()->setEnabled(enabled);
    }
}

bool KivoGameDirector::playerHoldsASupplyCrate() const {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    // With no player loaded, the player counts as holding no crate.
    return me && me->supplyCrateQuantity() >= 1;
}

// The menu button is as wide as the top bar is high, doubled on iPad.
float KivoGameDirector::menuButtonWidth() const { return kTopBarHeight * (isIpad_ ? 2.0f : 1.0f); }

// Opening the menu pauses the round and closing it unpauses; the flag alone decides which happens.
void KivoGameDirector::onTopBarMenuClicked() {
    if (isMenuShowing_) {
        transitionOffMenu();
        unpauseGame();
    } else {
        transitionOnMenu();
        pauseGame();
    }
}

void KivoGameDirector::transitionOnMenu() {
    tagScreen("Settings");
    isMenuShowing_ = true;
    // A chain the player is still drawing is ended before the board slides away.
    if (gameBoard_) gameBoard_->forceTouchEnd();
    if (sideMenu_) KPTransitionHelper::transitionNodeToXPosition(*sideMenu_, sideMenu_->activePosition().x);
    // The scene moves left until only the menu button's strip is visible: a 44-wide button on a
    // 320-wide screen gives x = -276. The value is truncated to whole points.
    const float x = std::trunc(menuButtonWidth() - contentSize().width);
    if (gameBoard_) slideHorizontallyTo(*gameBoard_, x);
    slideHorizontallyTo(*mainContentContainer_, x);
}

void KivoGameDirector::transitionOffMenu() {
    tagScreen("In Game");
    isMenuShowing_ = false;
    if (sideMenu_) KPTransitionHelper::transitionNodeToXPosition(*sideMenu_, sideMenu_->inactivePosition().x);
    if (gameBoard_) slideHorizontallyTo(*gameBoard_, 0.0f);
    slideHorizontallyTo(*mainContentContainer_, 0.0f);
}

void KivoGameDirector::pauseGame() {
    disableGameBoardTouches();
    gameMode_->pauseGame();
}

void KivoGameDirector::unpauseGame() {
    // Ends early if the round is over or not paused, so a second unpause (the menu closing, then a
    // warning being dismissed) does nothing.
    if (gameMode_->gameIsOver()) return;
    if (!gameMode_->gameIsPaused()) return;
    gameMode_->unpauseGame();
    // A round waiting to be over keeps its board still.
    if (!gameMode_->gameIsWaitingToBeOver()) enableGameBoardTouches();
}

void KivoGameDirector::refreshLimiterDisplay() {
    if (topHUD_) topHUD_->updateLimiterAmount();
}

void KivoGameDirector::refreshGoalAmounts() {
    if (topHUD_) topHUD_->updateGoalAmounts();
}

void KivoGameDirector::refreshStarProgress() {
    if (bottomHUD_) bottomHUD_->updateStarProgress();
}

}  // namespace zel
