/*
 * Builds the pop-up card shown when a puzzle runs out. It has a header naming what ran out, a row
 * of purchase buttons for the power-ups the game director offers, and a "Call It Quits"
 * call-to-action button. initWithDirector adds the three blocks in order, each placed by
 * positionElementToTopOfHUD, and then sets the card's active position at screen centre and its
 * inactive position just past the right edge. The director is held weakly; without it the header
 * falls back and no power-ups are offered. setTouchEnabled switches every button on the card
 * together.
 */
#include "game/PopUpCallItQuitsAndPowerUps.h"

#include "fw/Label.h"
#include "fw/Sprite.h"
#include "DeviceSized.h"
#include "game/KivoGameDirector.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePowerUp.h"
#include "platform/Localization.h"
#include "services/KPPurchaseButton.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values; an iPad doubles them.
constexpr float kCardHeight = 274.0f;
constexpr float kCornerRadius = 15.0f;
constexpr float kBlockWidth = 234.0f;
constexpr float kHeaderHeight = 40.0f;
constexpr float kHeaderFontSize = 18.0f;
constexpr float kPanelHeight = 166.0f;
constexpr float kGameEndHeight = 68.0f;
constexpr float kButtonSpacing = 34.0f;
constexpr float kCrowdedButtonSpacing = 20.0f;
// Three or more power-up buttons use the tighter spacing.
constexpr std::size_t kCrowdedButtons = 3;
// The highlighted end button is an even blend of white and the blue "on" colour.
constexpr float kHighlightMix = 0.5f;
// The card waits this far beyond the right edge.
constexpr float kOffScreenGap = 2.0f;

}  // namespace

std::shared_ptr<PopUpCallItQuitsAndPowerUps> PopUpCallItQuitsAndPowerUps::popUpWithDirector(
    const std::shared_ptr<KivoGameDirector>& director) {
    auto card = std::make_shared<PopUpCallItQuitsAndPowerUps>();
    card->initWithDirector(director);
    return card;
}

void PopUpCallItQuitsAndPowerUps::initWithDirector(const std::shared_ptr<KivoGameDirector>& director) {
    PopUp::init();
    // Held weakly; each block locks it again and copes with it being gone.
    director_ = director;
    setPopUpSizeToSmallWithHeight(sized(kCardHeight));
    const auto& defaults = *KPThemeManager::sharedManager().defaultTheme();
    ctaOnColor_ = themeColorOrWhite(defaults.dotBlueColor);
    ctaOffColor_ = themeColorOrWhite(defaults.hudDarkGrey);
    ctaMessaging_ = plat::localized("Call It Quits");
    // The card's background uses the dark grey "off" colour.
    addRoundedBackgroundOfSize(contentSize(), sized(kCornerRadius), kAllCorners, ctaOffColor_);
    addHeader();
    addPowerUpButtons();
    addGameEndButton();
    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    setActivePosition(centre);
    // For a 320-wide screen and a 280-wide card, the inactive x is 320 + 140 + 2 = 462, so the
    // card's left edge waits 2 points beyond the screen.
    setInactivePosition({KPPositionHelper::getScreenWidth() + contentSize().width / 2 + kOffScreenGap, centre.y});
}

std::shared_ptr<fw::Node> PopUpCallItQuitsAndPowerUps::addBlock(float height) {
    auto block = fw::Node::create();
    block->setContentSize({sized(kBlockWidth), sized(height)});
    block->setAnchorPoint({0.5f, 0.5f});
    positionElementToTopOfHUD(*block);
    addChild(block);
    return block;
}

void PopUpCallItQuitsAndPowerUps::addHeader() {
    auto block = addBlock(kHeaderHeight);
    const auto director = director_.lock();
    const int type = director && director->puzzle() ? director->puzzle()->puzzleType() : kFixed;
    // Moves puzzles read "Out of Moves" and timed ones "Out of Time"; any other type, including
    // the kFixed fallback used when there is no director or puzzle, reads "Out of Options".
    const char* text = type == kMoves ? "Out of Moves" : type == kTimed ? "Out of Time" : "Out of Options";
    headerLabel_ = fw::Label::create(plat::localized(text), kHeaderFont, sized(kHeaderFontSize));
    headerLabel_->setPosition(block->contentSize().width / 2, block->contentSize().height / 2);
    block->addChild(headerLabel_);
}

void PopUpCallItQuitsAndPowerUps::addPowerUpButtons() {
    auto block = addBlock(kPanelHeight);
    const fw::Size size = block->contentSize();
    // A light grey panel fills the block behind the buttons.
    auto panel = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(size, 0.0f));
    tintNode(*panel, KPThemeManager::sharedManager().currentTheme()->hudLightGrey);
    panel->setPosition(size.width / 2, size.height / 2);
    block->addChild(panel);

    const auto director = director_.lock();
    const PowerUpList offer = director ? director->getAvailablePowerUps() : PowerUpList{};
    std::vector<std::shared_ptr<fw::Node>> buttons;
    for (const auto& powerUp : offer) {
        // The second argument is true only when the offer holds a single power-up.
        auto button = KPPurchaseButton::buttonWithPowerUp(powerUp, offer.size() == 1);
        powerUpButtons_.push_back(button);
        buttons.push_back(button);
    }
    auto row = fw::Node::create();
    row->setPosition(size.width / 2, size.height / 2);
    block->addChild(row);
    // Two buttons get 34 points between them and three get 20, scaled by sized and then truncated
    // to an int.
    const float spacing = powerUpButtons_.size() < kCrowdedButtons ? kButtonSpacing : kCrowdedButtonSpacing;
    KPPositionHelper::horizontallyAlignSpritesFromArray(buttons, static_cast<int>(sized(spacing)), *row);
}

void PopUpCallItQuitsAndPowerUps::addGameEndButton() {
    auto block = addBlock(kGameEndHeight);
    const auto& defaults = *KPThemeManager::sharedManager().defaultTheme();
    const fw::Color4F white = themeColorOrWhite(defaults.labelWhiteColor);
    gameEndButton_ = KPCallToActionButton::callToActionButtonWithTitle(ctaMessaging_);
    gameEndButton_->setBackgroundColor(white, fw::Button::State::Normal);
    // The title turns white on the highlighted background, so it stays readable there.
    gameEndButton_->setBackgroundColor(mixColor(white, ctaOnColor_, kHighlightMix), fw::Button::State::Highlighted);
    gameEndButton_->setTitleColor(themeColorOrWhite(defaults.labelDarkGrey), fw::Button::State::Normal);
    gameEndButton_->setTitleColor(white, fw::Button::State::Highlighted);
    gameEndButton_->setPosition(block->contentSize().width / 2, block->contentSize().height / 2);
    block->addChild(gameEndButton_);
}

void PopUpCallItQuitsAndPowerUps::setTouchEnabled(bool enabled) {
    if (gameEndButton_) gameEndButton_->setEnabled(enabled);
    // The end button is checked for null, but the power-up buttons are used as stored.
    for (const auto& button : powerUpButtons_) button->setEnabled(enabled);
}

void PopUpCallItQuitsAndPowerUps::disableTouch() { setTouchEnabled(false); }

void PopUpCallItQuitsAndPowerUps::enableTouch() { setTouchEnabled(true); }

}  // namespace zel
