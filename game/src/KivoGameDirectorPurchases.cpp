// The gameplay scene's supply crates and purchases: the start with a crate (the wheel, then the
// power-up on the board) and the store purchases made through the purchase overlay.
#include <utility>

#include "board/KivoGameBoardGrid.h"
#include "game/KPPowerUpSpinner.h"
#include "game/KivoGameDirector.h"
#include "game/PopUpGameStartGoals.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "platform/Log.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPPositionHelper.h"

namespace zel {

void KivoGameDirector::startRoundWithPowerUp(const std::shared_ptr<fw::Node>& button) {
    if (!isWaitingForTouchToStartRound_) return;
    disableGameBoardTouches();
    disableTopHUD();
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me || me->supplyCrateQuantity() < 1) return;
    const auto crates = KivoPuzzlePowerUpsManager::sharedManager().getSupplyCratesForPuzzle(*puzzle_);
    if (crates.empty()) {
        // The level excludes every crate that would suit it: nothing to spin, so no crate is
        // taken and the round starts as a plain one.
        plat::logInfo("game: level {} offers no supply crate; the round starts without one", puzzle_->puzzleIndex());
        startFirstRound();
        return;
    }
    me->setSupplyCrateQuantity(me->supplyCrateQuantity() - 1);
    me->archiveMe();
    if (button) button->removeFromParent();
    transitionOffStartOfGameGoalPopUp();
    isWaitingForTouchToStartRound_ = false;
    performAfterDelay(kBuildBoardDelay, [](KivoGameDirector& scene) { scene.makePuzzleBoard(); });

    if (powerUpSpinner_) powerUpSpinner_->removeFromParent();
    powerUpSpinner_ = KPPowerUpSpinner::powerUpSpinnerWithPowerups(crates);
    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    powerUpSpinner_->setPosition(centre.x, centre.y - kSpinnerDrop * (isIpad_ ? 2.0f : 1.0f));
    addChild(powerUpSpinner_, kZPopUp);
    std::weak_ptr<KivoGameDirector> weak = self();
    powerUpSpinner_->showPowerUpSpinnerWithEndBlock([weak](const std::shared_ptr<KivoPuzzlePowerUp>& prize) {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving()) return;
        scene->getSupplyCrate(prize);
    });
}

void KivoGameDirector::getSupplyCrate(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    powerUp_ = powerUp;
    gameBoard_->getPowerUp(powerUp);
    LocalyticsEventsManager::sharedManager().setUsedSupplyCrate();
    performAfterDelay(kStartRoundDelay, [](KivoGameDirector& scene) { scene.gameMode_->startRound(); });
    if (powerUpSpinner_) {
        powerUpSpinner_->removeFromParent();
        powerUpSpinner_.reset();
    }
}

// ---- purchases ------------------------------------------------------------------------------------

KPPurchaseLoadingOverlay& KivoGameDirector::purchaseOverlayMadeOnce() {
    if (!purchaseOverlay_) {
        purchaseOverlay_ = KPPurchaseLoadingOverlay::create();
        purchaseOverlay_->setDelegate(self());
    }
    return *purchaseOverlay_;
}

void KivoGameDirector::purchaseSupplyCrates(const std::shared_ptr<KPPurchaseItem>& item,
                                            std::function<void()> success) {
    if (!item) return;
    std::weak_ptr<KivoGameDirector> weak = self();
    purchaseOverlayMadeOnce().purchaseItemWithIdentifier(
        item->productID(),
        [weak, item, success = std::move(success)] {
            auto scene = weak.lock();
            if (!scene) return;
            if (const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe()) me->getSupplyCrates(*item);
            if (success) success();
            LocalyticsEventsManager::sharedManager().tagEventPurchaseItem(*item, scene->puzzle_.get());
        },
        nullptr);
}

void KivoGameDirector::purchaseOverlayShown() {
    if (!purchaseOverlay_) return;
    if (purchaseOverlay_->parent() != this) addChild(purchaseOverlay_, kZPopUp);
}

void KivoGameDirector::purchaseOverlayHidden() {
    if (purchaseOverlay_ && purchaseOverlay_->parent() == this) purchaseOverlay_->removeFromParent(false);
}

}  // namespace zel
