// The gameplay scene's out-of-moves offer: the card over a lost round on a live board, the power-up
// taken free or bought, what each grant does to the round, the power-up in force used up on the
// board, and the explanation lines over the board.
#include "game/KivoGameDirector.h"

#include <cmath>
#include <limits>

#include "board/Dot.h"
#include "board/DotSuperFire.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoIceTile.h"
#include "board/PieceKinds.h"
#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "game/HUDTopBar.h"
#include "game/KivoPuzzlePowerUpTutorialOverlay.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "model/PowerUpOfferDirector.h"
#include "services/GCManager.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseLedger.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

constexpr int kBundleMoves = 5;
constexpr double kBombFlipDelay = 0.3;
// The bomb placer's explanation names the dot at this cell when it can.
constexpr int kBombRow = 3;
constexpr int kBombColumn = 3;
constexpr int kPlainColours = 5;

// What the offer reads of the scene: its level, and whether its board still holds ice or fire.
class SceneOfferView : public PowerUpOfferDirector {
public:
    SceneOfferView(const KivoPuzzle* puzzle, const KivoGameBoardGrid* board) : puzzle_(puzzle), board_(board) {}
    const KivoPuzzle* puzzle() const override { return puzzle_; }
    bool boardHoldsIceTile() const override {
        if (!board_) return false;
        for (const auto& tile : board_->tiles()) {
            if (isExactly<KivoIceTile>(tile)) return true;
        }
        return false;
    }
    bool boardHoldsFireDot() const override {
        if (!board_) return false;
        for (const auto& dot : board_->zezu()) {
            if (isExactly<DotSuperFire>(dot)) return true;
        }
        return false;
    }

private:
    const KivoPuzzle* puzzle_;
    const KivoGameBoardGrid* board_;
};

// A dot the bomb can be placed on: a touchable plain dot of a plain colour.
bool takesTheBomb(const DotPtr& dot) {
    return dot && isExactly<Dot>(dot) && dot->isTouchable() && dot->colorIndex() >= 0 &&
           dot->colorIndex() < kPlainColours;
}

fw::Color4F themeBackground() {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor);
}

}  // namespace

PowerUpList KivoGameDirector::getAvailablePowerUps() const {
    const SceneOfferView view(puzzle_.get(), gameBoard_.get());
    return KivoPuzzlePowerUpsManager::sharedManager().getAvailablePowerUpsForDirector(view);
}

// ---- the offer card -------------------------------------------------------------------------------

void KivoGameDirector::offerPowerUpOnLostRound() {
    // A restored level ends where it was saved, at the offer: what was bought there goes on.
    if (putKeptPowerUpsOnBoard()) return;
    if (getAvailablePowerUps().empty()) {
        // Nothing would help this level (a fixed board): it ends as lost at once.
        declinePowerUpOffer();
        return;
    }
    performAfterDelay(kOfferDelay, [](KivoGameDirector& scene) { scene.addPowerUpsPopUp(); });
    performAfterDelay(kOfferSlideDelay, [](KivoGameDirector& scene) { scene.transitionOnPowerUpsPopUp(); });
}

void KivoGameDirector::addPowerUpsPopUp() {
    if (puzzle_->puzzleType() == kTimed) {
        tagScreen("EOG: PowerUps: Time");
    } else if (puzzle_->puzzleType() == kMoves) {
        tagScreen("EOG: PowerUps: Moves");
    }
    if (callItQuitsAndPowerUpsPopUp_) callItQuitsAndPowerUpsPopUp_->removeFromParentAndCleanup(true);
    callItQuitsAndPowerUpsPopUp_ = PopUpCallItQuitsAndPowerUps::popUpWithDirector(self());
    std::weak_ptr<KivoGameDirector> weak = self();
    for (const auto& button : callItQuitsAndPowerUpsPopUp_->powerUpButtons()) {
        button->setTarget([weak](fw::Button& tapped) {
            if (auto scene = weak.lock()) scene->onPowerUpButtonTapped(static_cast<KPPurchaseButton&>(tapped));
        });
    }
    callItQuitsAndPowerUpsPopUp_->gameEndButton()->setTarget([weak](fw::Button&) {
        if (auto scene = weak.lock()) scene->onPowerUpGameEndButtonTapped();
    });
    addChild(callItQuitsAndPowerUpsPopUp_, kZPopUp);
    offerState_ = OfferState::Open;
}

void KivoGameDirector::closeOffer() {
    offerState_ = OfferState::None;
    if (callItQuitsAndPowerUpsPopUp_) callItQuitsAndPowerUpsPopUp_->disableTouch();
}

void KivoGameDirector::transitionOnPowerUpsPopUp() {
    if (!callItQuitsAndPowerUpsPopUp_) return;
    callItQuitsAndPowerUpsPopUp_->transitionOnScreenWithDelay(0.0f);
    callItQuitsAndPowerUpsPopUp_->fadeInFadeOverlayWithColor(themeBackground(), 0.0f);
}

void KivoGameDirector::transitionOffPowerUpsPopUp() {
    if (!callItQuitsAndPowerUpsPopUp_) return;
    callItQuitsAndPowerUpsPopUp_->transitionOffScreenWithDelay(0.0f);
    callItQuitsAndPowerUpsPopUp_->fadeOutFadeOverlay();
}

void KivoGameDirector::onPowerUpButtonTapped(KPPurchaseButton& button) {
    // Two fingers can land on the card in one frame: only the first answer counts.
    if (offerState_ != OfferState::Open) return;
    fw::audioEngine().playEffect("powerupPurchase.caf");
    const auto powerUp = button.powerUp();
    if (!powerUp) return;
    // The record's word, as the button's texts say it.
    if (KivoPuzzlePlayerManager::sharedManager().playerMe()->isFreeFirstUseSpent(powerUp->powerUpType())) {
        if (!powerUp->purchaseItem()) return;
        closeOffer();
        offerState_ = OfferState::Buying;
        purchasePowerUp(powerUp);
    } else {
        takeFreePowerUp(powerUp);
    }
}

void KivoGameDirector::purchasePowerUp(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    if (!powerUp || !powerUp->purchaseItem()) return;
    std::weak_ptr<KivoGameDirector> weak = self();
    // The ledger's grant keeps the power-up with this level in the player's record; Let's Play
    // takes it from there onto the board.
    purchaseOverlayMadeOnce().purchaseItemWithIdentifier(
        powerUp->purchaseItem()->productID(),
        [weak, powerUp] {
            auto scene = weak.lock();
            if (!scene || scene->isLeaving()) return;
            scene->putPaidPowerUpOnBoard(powerUp);
        },
        nullptr,
        [weak, item = powerUp->purchaseItem(), type = powerUp->powerUpType(), puzzle = puzzle_] {
            // The purchase totals (settings) are counted once the record holding the power-up is saved.
            KPPurchaseLedger::afterGrantSaved(
                [item, puzzle] { LocalyticsEventsManager::sharedManager().tagEventPurchaseItem(*item, puzzle.get()); });
            keepPaidPowerUp(weak, type);
        });
}

// ---- granting -------------------------------------------------------------------------------------

void KivoGameDirector::getEOGPowerUp(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    closeOffer();
    powerUp_ = powerUp;
    // A paid grant says so once it is in force.
    isPowerUpInForcePaid_ = false;
    gameMode_->setGameIsPaused(false);
    gameMode_->setGameIsOver(false);
    gameMode_->setGameIsWaitingToBeOver(false);
    // The round goes on: its next end is shown (and its failure reported) again.
    isEndShownInRound_ = false;
    isFailureReportedInRound_ = false;
    transitionOffPowerUpsPopUp();
    enableGameBoardTouches();
    enableTopHUD();

    switch (powerUp->powerUpType()) {
        case kPowerUpAddMoves:
            setLimiter(powerUp->quantity());
            GCManager::sharedManager().addPendingAchievementWithId("movesPowerUp");
            checkForNoMoreMovesAndAllZezuRemoved();
            break;
        case kPowerUpAddTime:
            gameBoard_->getPowerUp(powerUp);
            if (topHUD_) topHUD_->startLimiterFlash();
            setLimiter(powerUp->quantity());
            gameMode_->startRound();
            break;
        case kPowerUpBombPlacer:
        case kPowerUpMovesAndBomb:
            gameBoard_->getPowerUp(powerUp);
            showBombExplanation();
            if (powerUp->powerUpType() == kPowerUpMovesAndBomb) setLimiter(kBundleMoves);
            break;
        case kPowerUpMovesAndFireExtinguisher:
        case kPowerUpMovesAndIceCracker:
            gameBoard_->getPowerUp(powerUp);
            setLimiter(kBundleMoves);
            break;
        default:
            gameBoard_->getPowerUp(powerUp);
            break;
    }
}

void KivoGameDirector::showBombExplanation() {
    if (!powerUp_) return;
    const int type = powerUp_->powerUpType();
    if (type != kPowerUpBombPlacer && type != kPowerUpMovesAndBomb) return;
    showPowerUpTutorialOverlay();
    performAfterDelay(kBombFlipDelay, [](KivoGameDirector& scene) {
        if (scene.topHUD_) scene.topHUD_->flipTransitionTopLeftButton();
    });
}

void KivoGameDirector::setLimiter(int amount) {
    puzzle_->setLimiterAmount(amount);
    refreshLimiterDisplay();
}

void KivoGameDirector::onPowerUpGameEndButtonTapped() {
    if (offerState_ != OfferState::Open) return;
    closeOffer();
    transitionOffPowerUpsPopUp();
    declinePowerUpOffer();
}

void KivoGameDirector::declinePowerUpOffer() { showFailCard(); }

void KivoGameDirector::purchaseOverlayTouchesOfOffer(bool enabled) {
    if (!callItQuitsAndPowerUpsPopUp_) return;
    if (enabled) {
        // The overlay closes: an offer whose purchase did not grant it waits for an answer again;
        // an answered one keeps its buttons off.
        if (offerState_ == OfferState::None) return;
        offerState_ = OfferState::Open;
        callItQuitsAndPowerUpsPopUp_->enableTouch();
    } else {
        callItQuitsAndPowerUpsPopUp_->disableTouch();
    }
}

// ---- the power-up in force ------------------------------------------------------------------------

void KivoGameDirector::usedPowerUpInGameBoard() {
    if (!powerUp_) return;
    powerUp_->setQuantity(powerUp_->quantity() - 1);
    if (gameBoard_->zezu().empty()) allZezuRemoved();
    if (powerUp_->powerUpType() == kPowerUpBombPlacer) {
        if (topHUD_) topHUD_->flipTransitionTopLeftButton();
        GCManager::sharedManager().addPendingAchievementWithId("bombPowerUp");
        if (powerUp_->quantity() == 0) {
            gameMode_->setGameIsWaitingToBeOver(true);
            disableGameBoardTouches();
        }
    } else if (powerUp_->powerUpType() == kPowerUpMovesAndBomb) {
        hidePowerUpTutorialOverlay();
        if (topHUD_) topHUD_->flipTransitionTopLeftButton();
    }
}

// ---- the explanation over the board ---------------------------------------------------------------

DotPtr KivoGameDirector::dotForTheBombExplanation() const {
    const auto named = gameBoard_->getDotViaRow(kBombRow, kBombColumn);
    if (takesTheBomb(named)) return named;
    // The cell holds no dot the bomb can go on: the touchable plain dot nearest the board's middle.
    const double middleRow = (gameBoard_->numberOfRows() - 1) / 2.0;
    const double middleColumn = (gameBoard_->numberOfColumns() - 1) / 2.0;
    DotPtr nearest;
    double best = std::numeric_limits<double>::max();
    for (const auto& dot : gameBoard_->zezu()) {
        if (!takesTheBomb(dot)) continue;
        const double distance = std::hypot(dot->row() - middleRow, dot->col() - middleColumn);
        if (distance < best) {
            best = distance;
            nearest = dot;
        }
    }
    return nearest;
}

void KivoGameDirector::showPowerUpTutorialOverlay() {
    if (!powerUp_) return;
    if (powerUpTutorialOverlay_) powerUpTutorialOverlay_->removeFromParent();
    const fw::Size board = gameBoard_->contentSize();
    powerUpTutorialOverlay_ = KivoPuzzlePowerUpTutorialOverlay::initWithSize(board);
    powerUpTutorialOverlay_->addLabelsForPowerUp(*powerUp_);
    gameBoard_->addChild(powerUpTutorialOverlay_, kZPopUp);

    // The middles of the margins above and below the vertically centred grid.
    const float margins = board.height - gameBoard_->numberOfRows() * gameBoard_->gridSpacing();
    auto& top = *powerUpTutorialOverlay_->topLabel();
    auto& bottom = *powerUpTutorialOverlay_->bottomLabel();
    top.setPosition(top.position().x, board.height - margins / 4);
    bottom.setPosition(bottom.position().x, margins / 4);

    if (powerUp_->powerUpType() == kPowerUpBombPlacer) {
        // Without a dot to name, the line stays general and every dot stays touchable, so the
        // round cannot stick on a bomb nowhere to be placed.
        if (const auto dot = dotForTheBombExplanation()) {
            powerUpTutorialOverlay_->setBombTutorialStringForDotColor(dot->colorIndex());
            gameBoard_->highlightZezu({dot});
            gameBoard_->disableAllZezuExceptForZezu({dot});
        }
    }
    powerUpTutorialOverlay_->fadeIn();
}

void KivoGameDirector::hidePowerUpTutorialOverlay() {
    if (!powerUpTutorialOverlay_) return;
    powerUpTutorialOverlay_->fadeOut();
    powerUpTutorialOverlay_.reset();
}

}  // namespace zel
