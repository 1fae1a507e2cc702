// The gameplay scene's supply crates and purchases: the start with a crate (the wheel, then the
// power-up on the board) and the store purchases made through the purchase overlay.
#include "game/KivoGameDirector.h"

#include <optional>
#include <utility>
#include <vector>

#include "board/KivoGameBoardGrid.h"
#include "fw/Button.h"
#include "game/KPPowerUpSpinner.h"
#include "game/LivesRefill.h"
#include "game/PopUpRefillLives.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "model/PowerUpType.h"
#include "platform/Log.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseGrant.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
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
    // The wheel draws its prize as it is made: the crate and its prize are saved together.
    if (powerUpSpinner_) powerUpSpinner_->removeFromParent();
    powerUpSpinner_ = KPPowerUpSpinner::powerUpSpinnerWithPowerups(crates);
    cratePrizeToCome_ = powerUpSpinner_->selectedPowerup();
    if (!cratePrizeToCome_ || !me->openSupplyCrateForPuzzle(puzzle_, cratePrizeToCome_->powerUpType())) {
        plat::logError("game: the supply crate of level {} could not be opened; the round starts without one",
                       puzzle_->puzzleIndex());
        powerUpSpinner_.reset();
        cratePrizeToCome_.reset();
        startFirstRound();
        return;
    }
    me->archiveMe();
    isWaitingForCrateEffect_ = true;
    if (button) button->removeFromParent();
    transitionOffStartOfGameGoalPopUp();
    isWaitingForTouchToStartRound_ = false;
    performAfterDelay(kBuildBoardDelay, [](KivoGameDirector& scene) { scene.makePuzzleBoard(); });

    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    powerUpSpinner_->setPosition(centre.x, centre.y - kSpinnerDrop * (isIpad_ ? 2.0f : 1.0f));
    addChild(powerUpSpinner_, kZPopUp);
    std::weak_ptr<KivoGameDirector> weak = self();
    powerUpSpinner_->showPowerUpSpinnerWithEndBlock([weak, serial = roundSerial_](
                                                        const std::shared_ptr<KivoPuzzlePowerUp>& prize) {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving() || !scene->isRoundCurrent(serial)) return;
        scene->getSupplyCrate(prize);
    });
}

void KivoGameDirector::getSupplyCrate(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    cratePrizeToCome_.reset();
    powerUp_ = powerUp;
    isPowerUpInForcePaid_ = true;
    gameBoard_->getPowerUp(powerUp);
    // Its effect may act at once (a fire freeze, the ice pick, the hammer): the board it leaves is
    // saved at the rest after it, with the prize no longer to come.
    isHeldEffectUnsaved_ = true;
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
        [weak, success = std::move(success)] {
            if (weak.lock() && success) success();
        },
        nullptr,
        [item, puzzle = puzzle_] { KPPurchaseGrant::grantFromCatalogue(item->productID(), puzzle); });
}

void KivoGameDirector::purchaseOverlayShown() {
    if (!purchaseOverlay_) return;
    if (purchaseOverlay_->parent() != this) {
        addChild(purchaseOverlay_, kZPopUp);
        purchaseOverlayTouchesOfOffer(false);
    }
}

void KivoGameDirector::purchaseOverlayHidden() {
    purchaseOverlayTouchesOfOffer(true);
    if (purchaseOverlay_ && purchaseOverlay_->parent() == this) purchaseOverlay_->removeFromParent(false);
}

// ---- paid power-ups kept with the level ----------------------------------------------------------

void KivoGameDirector::keepPaidPowerUp(const std::weak_ptr<KivoGameDirector>& weak, int powerUpType) {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    const auto scene = weak.lock();
    if (!scene || scene->isLeaving()) {
        me->giveBackPowerUps(1, "its level was left before the payment came");
        return;
    }
    // Saved with the purchase by the ledger: a game that ends before Let's Play restores the level
    // with the power-up. A finished level is not saved, and the power-up is given back.
    scene->attemptToSaveLayout();
    me->keepPowerUpForPuzzle(*scene->puzzle_, powerUpType);
}

void KivoGameDirector::putPaidPowerUpOnBoard(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    // What the ledger granted is in the record; without it, it went elsewhere (given back).
    if (!me || me->currentPuzzle() != puzzle_ || !me->takePowerUpForCurrentPuzzle(powerUp->powerUpType())) {
        plat::logWarning("game: no paid power-up {} kept for level {}; none put on the board", powerUp->powerUpType(),
                         puzzle_->puzzleIndex());
        return;
    }
    getEOGPowerUp(powerUp);
    isPowerUpInForcePaid_ = true;
    // Its kind's free first take is spent with it, in the same save (the flag follows that save).
    me->spendFreeTake(powerUp->powerUpType());
    saveRoundWithPowerUpInForce(powerUp->powerUpType());
}

bool KivoGameDirector::putKeptPowerUpsOnBoard() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me || me->currentPuzzle() != puzzle_ || me->powerUpsForCurrentPuzzle().empty()) return false;
    std::vector<std::shared_ptr<KivoPuzzlePowerUp>> inForce;
    for (const int type : std::vector<int>(me->powerUpsForCurrentPuzzle())) {
        const auto powerUp = KivoPuzzlePowerUp::powerUpWithType(type);
        if (!powerUp || !me->takePowerUpForCurrentPuzzle(type)) continue;
        plat::logInfo("game: level {} goes on with paid power-up {} kept for it", puzzle_->puzzleIndex(), type);
        getEOGPowerUp(powerUp);
        isPowerUpInForcePaid_ = true;
        me->spendFreeTake(type);
        inForce.push_back(powerUp);
    }
    if (inForce.empty()) return true;
    saveRoundWithPowerUpInForce(inForce.back()->powerUpType());
    return true;
}

void KivoGameDirector::takeFreePowerUp(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    getEOGPowerUp(powerUp);
    // The record holds the round with the take in force, its kind spent; the spent flag (another
    // file) follows that save once it reached the disk. A kill between the two restores the round,
    // and reading that record sets the flag; a save that fails leaves the take free on the disk.
    saveRoundWithPowerUpInForce(powerUp->powerUpType());
}

void KivoGameDirector::saveRoundWithPowerUpInForce(int powerUpType) {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    // One write takes it off the kept list (paid) and saves the level with it in force: a kill
    // before it restores the level with the power-up kept (or the take still free), a kill after
    // it with the power-up applied.
    isHeldEffectUnsaved_ = isPowerUpEffectToCome();
    attemptToSaveLayout();
    if (isPowerUpInForcePaid_) {
        me->holdPaidPowerUpInForceForPuzzle(*puzzle_, powerUpType);
    } else {
        me->holdFreePowerUpInForceForPuzzle(*puzzle_, powerUpType);
    }
    me->archiveMe();
}

bool KivoGameDirector::isRoundHeldInRecord() const {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    return me && me->currentPuzzle() == puzzle_ && me->holdsRoundOfCurrentPuzzle();
}

void KivoGameDirector::saveRoundHeldInRecord() {
    // A held effect that landed since the last save is saved with the board it left, also when
    // the round ended with it: the level stays in the record until the offer is answered.
    const bool effectLanded = isHeldEffectUnsaved_ && !isPowerUpEffectToCome();
    if (effectLanded) isHeldEffectUnsaved_ = false;
    // Otherwise only a live round: the end of a round is saved by what ends it, and a level that
    // ended is not saved at all.
    if (!(isRoundLive() || effectLanded) || !isRoundHeldInRecord()) return;
    attemptToSaveLayout();
    KivoPuzzlePlayerManager::sharedManager().playerMe()->archiveMe();
}

bool KivoGameDirector::releaseRoundFromRecord() {
    if (!isRoundHeldInRecord()) return false;
    KivoPuzzlePlayerManager::sharedManager().playerMe()->endRoundOfCurrentPuzzle();
    return true;
}

void KivoGameDirector::releaseRoundFromRecordAndSave() {
    if (releaseRoundFromRecord()) KivoPuzzlePlayerManager::sharedManager().playerMe()->archiveMe();
}

// ---- the power-up waiting on the board, kept with a saved level ---------------------------------

bool KivoGameDirector::isPowerUpWaitingForTap() const {
    if (!powerUp_ || !isTapOnBoardPowerUpType(powerUp_->powerUpType()) || powerUp_->quantity() <= 0) return false;
    // The board holds it until its tap (a replay's reset drops it).
    const auto atWork = gameBoard_ ? gameBoard_->powerUpAtWork() : std::nullopt;
    return atWork && atWork->powerUpType == powerUp_->powerUpType() && atWork->quantity > 0;
}

bool KivoGameDirector::isPowerUpEffectToCome() const {
    if (!powerUp_) return false;
    const auto atWork = gameBoard_ ? gameBoard_->powerUpAtWork() : std::nullopt;
    return atWork && atWork->powerUpType == powerUp_->powerUpType() && atWork->effectToCome;
}

void KivoGameDirector::keepPowerUpWaitingOnBoard() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> waiting;
    // A round that is over took its power-up with it.
    const bool effectKept = isPowerUpEffectToCome() && isBoardPartKeptPowerUpType(powerUp_->powerUpType());
    // A fire freeze holds the fire while it is in force: the restored board gets it again, with
    // the moves it has left.
    const bool freezeHolds = powerUp_ && powerUp_->powerUpType() == kPowerUpFireFreeze && isPowerUpInForcePaid_;
    if (isRoundLive()) waiting = powerUpOnBoardToKeep(effectKept, freezeHolds);
    me->keepPowerUpOnBoardForPuzzle(*puzzle_, waiting);
}

std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> KivoGameDirector::powerUpOnBoardToKeep(bool effectKept,
                                                                                        bool freezeHolds) const {
    using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;
    if (cratePrizeToCome_) return OnBoard{cratePrizeToCome_->powerUpType(), true, std::nullopt};
    if (isPowerUpWaitingForTap() || effectKept) return OnBoard{powerUp_->powerUpType(), isPowerUpInForcePaid_, std::nullopt};
    if (freezeHolds) return OnBoard{kPowerUpFireFreeze, true, powerUp_->quantity()};
    return std::nullopt;
}

void KivoGameDirector::takePowerUpOnBoardFromRecord() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me || me->currentPuzzle() != puzzle_) return;
    // A round on a power-up in force (paid or a free take) keeps it in the record until the round
    // ends. Any other is taken now, before the start's become-active step drops the level from
    // the record.
    powerUpToPutBackOnBoard_ = me->holdsPowerUpInForceForCurrentPuzzle() ? me->powerUpOnBoardForCurrentPuzzle()
                                                                          : me->takePowerUpOnBoardForCurrentPuzzle();
}

void KivoGameDirector::putPowerUpBackOnBoard() {
    const auto kept = std::exchange(powerUpToPutBackOnBoard_, std::nullopt);
    if (!kept) return;
    const auto powerUp = KivoPuzzlePowerUp::powerUpWithType(kept->powerUpType);
    if (!isBoardBuiltInRound_ || !powerUp) {
        plat::logError("game: level {} has no board for power-up {} kept with it", puzzle_->puzzleIndex(),
                       kept->powerUpType);
        const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
        if (isRoundHeldInRecord()) {
            me->setCurrentPuzzle(nullptr);  // gives back what was paid in it, a free take as free
            me->archiveMe();
        } else if (me && kept->paid) {
            me->giveBackPowerUps(1, "its level cannot be played again");
            me->archiveMe();
        }
        return;
    }
    plat::logInfo("game: level {} goes on with power-up {} waiting on its board", puzzle_->puzzleIndex(),
                  kept->powerUpType);
    powerUp_ = powerUp;
    if (kept->quantity) powerUp_->setQuantity(*kept->quantity);
    isPowerUpInForcePaid_ = kept->paid;
    const bool crate = isSupplyCrateType(kept->powerUpType);
    if (crate) {
        // As at a crate start: the board and top bar take touches once the prize's effect ended.
        isWaitingForCrateEffect_ = true;
        disableGameBoardTouches();
        disableTopHUD();
    }
    // Its board part only: the limiter was saved with the moves a bundle gave. An effect still to
    // come when the level was saved acts now, on the board as it was before it.
    gameBoard_->getPowerUp(powerUp);
    isHeldEffectUnsaved_ = isRoundHeldInRecord() && (crate || isPowerUpEffectToCome());
    // The bomb's explanation leaves one dot touchable: it comes after the laid board's first check
    // (scheduled before this, as long), which would take such a board for a dead one.
    performAfterDelay(kFreshBoardCheckDelay, [](KivoGameDirector& scene) {
        if (scene.isRoundLive() && scene.isPowerUpWaitingForTap()) scene.showBombExplanation();
    });
}

// ---- out of lives ---------------------------------------------------------------------------------

void KivoGameDirector::showLivesPopUp() {
    isLivesPopUpShowing_ = true;
    setUserInteractionEnabled(true);
    addOutOfLivesPopUp();
    livesPopUp_->fadeInFadeOverlayWithColor({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    livesPopUp_->transitionOnScreenWithDelay(0.0f);
    disableGameBoardTouches();
    disableTopHUD();
}

void KivoGameDirector::addOutOfLivesPopUp() {
    tagScreen("Out Of Life");
    if (livesPopUp_) livesPopUp_->removeFromParentAndCleanup(true);
    livesPopUp_ = PopUpRefillLives::refillForInGame(true);
    std::weak_ptr<KivoGameDirector> weak = self();
    if (const auto& lives = livesPopUp_->livesButton()) {
        lives->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->purchaseLives();
        });
    }
    if (const auto& playOn = livesPopUp_->actionButton()) {
        playOn->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->hideLivesPopUp();
        });
    }
    addChild(livesPopUp_, kZPopUp);
}

bool KivoGameDirector::isOutsideLivesPopUp(fw::Vec2 point) const {
    if (!livesPopUp_) return true;
    const fw::Size size = livesPopUp_->contentSize();
    const fw::Vec2 at = livesPopUp_->position();
    const fw::Rect card({at.x - size.width / 2, at.y - size.height / 2}, size);
    return !card.containsPoint(point);
}

void KivoGameDirector::closeLivesPopUp() {
    if (!isLivesPopUpShowing_) return;
    isLivesPopUpShowing_ = false;
    setUserInteractionEnabled(false);
    // The analytics screen only; the crash reporter keeps its value.
    LocalyticsEventsManager::sharedManager().tagScreen("Map");
    if (livesPopUp_) {
        livesPopUp_->fadeOutFadeOverlay();
        livesPopUp_->transitionOffScreenWithDelay(0.0f);
    }
    enableTopHUD();
}

void KivoGameDirector::hideLivesPopUp() {
    if (!isLivesPopUpShowing_) return;
    closeLivesPopUp();
    // Left paused by the side menu, the round would stay still with the menu gone: it goes on
    // (and a round that is over or waiting keeps its board still).
    unpauseGame();
}

void KivoGameDirector::purchaseLives() {
    auto me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    if (!me->haveUsedFreeLives()) {
        closeLivesPopUp();
        restartRound();
        grantFreeLivesRefill(*me);
        return;
    }
    tagScreen("Buy Lives");
    std::weak_ptr<KivoGameDirector> weak = self();
    // The catalogue's refill is granted when the payment is made; Let's Play plays on.
    purchaseOverlayMadeOnce().purchaseItemWithIdentifier(
        "lives",
        [weak] {
            auto scene = weak.lock();
            if (!scene || scene->isLeaving()) return;
            scene->closeLivesPopUp();
            scene->restartRound();
        },
        nullptr);
}

}  // namespace zel
