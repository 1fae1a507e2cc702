/*
 * Builds the start-of-game card, which shows a puzzle's or tutorial's goals and can also show a
 * supply crate strip with a crate button and an info button. Each factory runs an init that does
 * these steps in order: it sizes the card, adds the background, adds the goal block, optionally
 * adds the crate row, and then sets the card's resting and waiting positions. When a director is
 * given, wireCrateButtons gives the buttons targets that hold the card only through weak pointers.
 * Side popups for crate info and crate purchase are created once, added to the director, and slide
 * in as this card slides out. Their shared exit block brings the card back and re-arms
 * touch-to-start.
 */
#include "game/PopUpGameStartGoals.h"

#include <string>

#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "game/GoalTargetsRow.h"
#include "game/KivoGameDirector.h"
#include "game/KivoHUDGameGoal.h"
#include "game/PopUpSupplyCrateInfo.h"
#include "game/PopUpSupplyCratePurchase.h"
#include "model/ColorFromHex.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoTutorial.h"
#include "platform/Localization.h"
#include "services/KPPurchaseButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

// Phone values.
constexpr float kHeightWithCrates = 260.0f;
constexpr float kHeightGoalsOnly = 160.0f;
constexpr float kGoalBlockHeight = 160.0f;
constexpr float kMessageFontSize = 18.0f;
constexpr float kMessageGap = 6.0f;
constexpr float kCrateStripHeight = 110.0f;
constexpr float kCrateStripRadius = 15.0f;
constexpr float kCrateButtonY = -65.0f;
constexpr float kInfoInset = 20.0f;

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

}  // namespace

// No director is stored here and wireCrateButtons is not called, so this file gives the buttons no
// targets.
std::shared_ptr<PopUpGameStartGoals> PopUpGameStartGoals::popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto popUp = std::make_shared<PopUpGameStartGoals>();
    popUp->initWithPuzzle(std::move(puzzle));
    return popUp;
}

std::shared_ptr<PopUpGameStartGoals> PopUpGameStartGoals::popUpWithPuzzle(
    std::shared_ptr<KivoPuzzle> puzzle, const std::shared_ptr<KivoGameDirector>& director) {
    auto popUp = std::make_shared<PopUpGameStartGoals>();
    popUp->director_ = director;
    popUp->initWithPuzzle(std::move(puzzle));
    // Wiring has to come after initWithPuzzle because that call creates the buttons. It also needs
    // the card to be owned by a shared_ptr, since wireCrateButtons uses shared_from_this.
    popUp->wireCrateButtons();
    return popUp;
}

// The row shows if the player holds at least one crate, or has received their first crates before.
// For example, a quantity of 0 with gotFirstSupplyCrates true still shows the row, and its button
// then leads to purchase.
bool PopUpGameStartGoals::showsCrateRow() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    return me->supplyCrateQuantity() > 0 || me->gotFirstSupplyCrates();
}

void PopUpGameStartGoals::initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    PopUp::init();
    puzzle_ = std::move(puzzle);
    const bool crates = showsCrateRow();
    // The card is 260 high with the crate row and 160 without it, before sized() scales the value.
    setPopUpSizeToSmallWithHeight(sized(crates ? kHeightWithCrates : kHeightGoalsOnly));
    addRoundedBackgroundOfSize(contentSize(), isIpad() ? 35.0f : 20.0f, kAllCorners,
                               themeColorOrWhite(theme().hudLightGrey));
    // The goals go in before the crate strip, so the strip is drawn over the lower part of the
    // card.
    addPuzzleGoalsForSOG();
    if (crates) {
        // This call reads contentSize, so the card size must already be set above.
        addRandomPowerupButtonForTutorial(false);
        addPowerupInfoButton();
    }
    // This runs last because the waiting position depends on the final card height.
    placeCard();
}

std::shared_ptr<PopUpGameStartGoals> PopUpGameStartGoals::popupWithTutorial(const KivoTutorial& tutorial) {
    auto popUp = std::make_shared<PopUpGameStartGoals>();
    popUp->initWithTutorial(tutorial);
    return popUp;
}

// A tutorial card always uses the crate height and the tutorial crate button. It has no info
// button and no director, so nothing is wired.
void PopUpGameStartGoals::initWithTutorial(const KivoTutorial& tutorial) {
    PopUp::init();
    setPopUpSizeToSmallWithHeight(sized(kHeightWithCrates));
    addRoundedBackgroundOfSize(contentSize(), isIpad() ? 35.0f : 20.0f, kAllCorners,
                               themeColorOrWhite(theme().hudLightGrey));
    // A tutorial with no goals list gives an empty row.
    addGoalsToGoalListFromArray(tutorial.goalsList().value_or(GoalList{}));
    addGoalsWithTopMessage(plat::localized("Connect the Zezu"), "");
    addRandomPowerupButtonForTutorial(true);
    placeCard();
}

// Rests at the screen centre, waits just above the screen.
void PopUpGameStartGoals::placeCard() {
    setActivePosition(KPPositionHelper::getCenterPoint());
    setInactivePosition({KPPositionHelper::getCenterPoint().x,
                         KPPositionHelper::getScreenHeight() + contentSize().height});
}

void PopUpGameStartGoals::addPuzzleGoalsForSOG() {
    // The first message goes on top and the second below, and missing entries become empty labels.
    // For example, one message leaves the bottom label empty.
    const auto messages = puzzle_->getGoalMessaging();
    addGoalsToGoalListFromArray(puzzle_->goalsList());
    addGoalsWithTopMessage(messages.size() > 0 ? messages[0] : "", messages.size() > 1 ? messages[1] : "");
}

// This stores both the per-goal views and the row node. goalsRow_ is what addGoalsWithTopMessage
// stacks, so this has to run first.
void PopUpGameStartGoals::addGoalsToGoalListFromArray(const GoalList& goals) {
    // Each view shows its target alone, a blank on either side.
    auto made = GoalTargetsRow::rowWithGoals(goals, [](int target) { return " " + std::to_string(target) + " "; });
    goalsList_ = std::move(made.views);
    goalsRow_ = std::move(made.row);
}

void PopUpGameStartGoals::addGoalsWithTopMessage(const std::string& top, const std::string& bottom) {
    auto block = fw::Node::create();
    // The block is as wide as the card and 160 high (scaled). It is anchored at its bottom-left
    // corner.
    block->setContentSize({contentSize().width, sized(kGoalBlockHeight)});
    block->setAnchorPoint({0, 0});

    const auto message = [this](const std::string& text) {
        auto label = fw::Label::create(text, kMessageFont, sized(kMessageFontSize));
        tintNode(*label, theme().labelDarkGrey);
        return label;
    };
    topMessageLabel_ = message(top);
    bottomMessageLabel_ = message(bottom);

    // The block is stacked top to bottom as message, goal row, message, with a gap of 6 (scaled)
    // truncated to a whole number.
    KPPositionHelper::verticallyAlignSpritesFromArray({topMessageLabel_, goalsRow_, bottomMessageLabel_},
                                                      static_cast<int>(sized(kMessageGap)), *block);
    positionElementToTopOfHUD(*block);
    addChild(block);
}

void PopUpGameStartGoals::addRandomPowerupButtonForTutorial(bool isTutorial) {
    const float cardHeight = contentSize().height;
    const fw::Size stripSize{contentSize().width, sized(kCrateStripHeight)};
    auto strip = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(
        stripSize, sized(kCrateStripRadius), 0.0f, kCornerBottomLeft | kCornerBottomRight));
    tintNode(*strip, colorFromHex(kCrateStripColor));
    // The strip's centre y is (strip height − card height)/2. For example, (110 − 260)/2 = −75, so
    // the strip spans −130 to −20 and its bottom sits on the bottom edge of a card spanning −130
    // to 130.
    strip->setPosition(0, (stripSize.height - cardHeight) / 2);
    addChild(strip);

    randomPowerButton_ = isTutorial ? KPPurchaseButton::buttonWithRandomCratesForTutorial()
                                    : KPPurchaseButton::buttonWithRandomCrates();
    // The button sits at y −65 (scaled), inside the strip's span.
    randomPowerButton_->setPosition(0, sized(kCrateButtonY));
    tintNode(*randomPowerButton_->ctaLabel(), colorFromHex(0xFFFFFF));
    addChild(randomPowerButton_);
}

void PopUpGameStartGoals::addPowerupInfoButton() {
    infoButton_ = fw::Button::buttonWithTitle("", spriteFrameNamed(kInfoIcon));
    // This puts the info button in the card's bottom-right corner, 20 (scaled) in from each edge.
    infoButton_->setPosition(contentSize().width / 2 - sized(kInfoInset),
                             -contentSize().height / 2 + sized(kInfoInset));
    infoButton_->setHitAreaExpansion(kInfoTouchMargin);
    addChild(infoButton_);
}

// ---- the crate row's buttons ----------------------------------------------------------------------

void PopUpGameStartGoals::wireCrateButtons() {
    // The target captures the card weakly, so the button does not keep the card alive, and presses
    // after the card is gone do nothing.
    std::weak_ptr<PopUpGameStartGoals> weak = std::static_pointer_cast<PopUpGameStartGoals>(shared_from_this());
    if (infoButton_) {
        infoButton_->setTarget([weak](fw::Button&) {
            if (auto card = weak.lock()) card->displayBonusInfo();
        });
    }
    if (randomPowerButton_) {
        // The crate quantity at wiring time picks the target. A player who has had crates before
        // but holds none gets the purchase path.
        targetCrateButton(KivoPuzzlePlayerManager::sharedManager().playerMe()->supplyCrateQuantity() >= 1);
    }
}

// This replaces any earlier target. It is called again with true once a purchase completes.
void PopUpGameStartGoals::targetCrateButton(bool playerHoldsCrates) {
    std::weak_ptr<PopUpGameStartGoals> weak = std::static_pointer_cast<PopUpGameStartGoals>(shared_from_this());
    if (!playerHoldsCrates) {
        randomPowerButton_->setTarget([weak](fw::Button&) {
            if (auto card = weak.lock()) card->displayCratePurchase();
        });
        return;
    }
    std::weak_ptr<KivoGameDirector> director = director_;
    randomPowerButton_->setTarget([director](fw::Button& button) {
        // The director is held weakly too, and the pressed button itself is passed in to start the
        // round.
        if (auto owner = director.lock()) owner->startRoundWithPowerUp(button.shared_from_this());
    });
}

// Both side popups get this block. When it runs, the director waits for a touch again and this
// card slides back on with no delay.
std::function<void()> PopUpGameStartGoals::crateExitBlock() {
    std::weak_ptr<PopUpGameStartGoals> weak = std::static_pointer_cast<PopUpGameStartGoals>(shared_from_this());
    return [weak] {
        auto card = weak.lock();
        if (!card) return;
        if (auto owner = card->director_.lock()) owner->setIsWaitingForTouchToStartRound(true);
        card->transitionOnScreenWithDelay(0.0f);
    };
}

// This is the opposite of the exit block: touch-to-start is turned off, this card leaves to the
// left, and the side popup comes in from the right.
void PopUpGameStartGoals::moveAsideFor(fw::Node& crateView) {
    if (auto owner = director_.lock()) owner->setIsWaitingForTouchToStartRound(false);
    KPTransitionHelper::transitionOffScreenLeft(*this);
    setIsShowing(false);
    KPTransitionHelper::transitionOnScreenFromRight(crateView);
}

void PopUpGameStartGoals::displayBonusInfo() {
    auto owner = director_.lock();
    // Without a live director, nothing opens.
    if (!owner) return;
    // The info popup is created and added to the director only once, and later presses reuse it.
    if (!crateInfo_) {
        crateInfo_ = PopUpSupplyCrateInfo::initWithExitBlock(crateExitBlock());
        owner->addChild(crateInfo_, KivoGameDirector::kZPopUp);
    }
    moveAsideFor(*crateInfo_);
}

void PopUpGameStartGoals::displayCratePurchase() {
    auto owner = director_.lock();
    if (!owner) return;
    // This resets the crate button's inner circle to full opacity before the purchase popup opens.
    if (randomPowerButton_ && randomPowerButton_->innerCircle()) randomPowerButton_->innerCircle()->setOpacity(1.0f);
    if (!supplyPurchase_) {
        supplyPurchase_ = PopUpSupplyCratePurchase::initWithExitBlock(crateExitBlock());
        std::weak_ptr<PopUpGameStartGoals> weak =
            std::static_pointer_cast<PopUpGameStartGoals>(shared_from_this());
        // All three packs are routed to purchaseSupplyButtonPressed. Their targets are set only
        // once, because the popup itself is built only once.
        for (const auto* pack : {&supplyPurchase_->smallPack(), &supplyPurchase_->largePack(),
                                 &supplyPurchase_->superLargePack()}) {
            (*pack)->setTarget([weak](fw::Button& button) {
                auto card = weak.lock();
                if (card) card->purchaseSupplyButtonPressed(static_cast<KPPurchaseButton&>(button));
            });
        }
        owner->addChild(supplyPurchase_, KivoGameDirector::kZPopUp);
    }
    moveAsideFor(*supplyPurchase_);
}

void PopUpGameStartGoals::purchaseSupplyButtonPressed(KPPurchaseButton& pack) {
    if (pack.innerCircle()) pack.innerCircle()->setOpacity(1.0f);
    auto owner = director_.lock();
    // Without a director or a purchase item, the press only resets the pack's circle opacity.
    if (!owner || !pack.purchaseItem()) return;
    std::weak_ptr<PopUpGameStartGoals> weak = std::static_pointer_cast<PopUpGameStartGoals>(shared_from_this());
    // When the director calls this completion, the purchase popup is hidden, the crate count is
    // refreshed, and the crate button is switched to start the round with a power-up.
    owner->purchaseSupplyCrates(pack.purchaseItem(), [weak] {
        auto card = weak.lock();
        if (!card) return;
        if (card->supplyPurchase_) card->supplyPurchase_->hide();
        if (card->randomPowerButton_) {
            card->randomPowerButton_->updateCratesCount();
            card->targetCrateButton(true);
        }
    });
}

// The delay argument is ignored, and the card always comes on immediately.
void PopUpGameStartGoals::transitionOnScreenWithDelay(float /*delay*/) { PopUp::transitionOnScreenWithDelay(0.0f); }

void PopUpGameStartGoals::transitionOffScreenWithDelay(float /*delay*/) {
    // The card leaves through the bottom, not back to its waiting position above the screen.
    KPTransitionHelper::transitionOffScreenBottom(*this, 0.0f);
    setIsShowing(false);
}

}  // namespace zel
