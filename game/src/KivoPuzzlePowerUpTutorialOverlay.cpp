/*
 * Builds a full-size overlay with two centred lines of tutorial text for a power-up, one near the
 * top edge and one near the bottom, and fades them in and out. initWithSize sizes the node, and
 * addLabelsForPowerUp creates both labels fully transparent, so nothing shows until fadeIn runs.
 * setBombTutorialStringForDotColor can later replace the top line's text. fadeOut fades both lines
 * and then removes the overlay from its parent once the same fade time has passed.
 */
#include "game/KivoPuzzlePowerUpTutorialOverlay.h"

#include <array>

#include "fw/Actions.h"
#include "fw/Label.h"
#include "DeviceSized.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/Localization.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Distance of each line's centre from the overlay's top and bottom edge.
constexpr float kLineInset = 50.0f;
constexpr float kLineInsetIpad = 150.0f;

// Indexed by the dot colour code given to setBombTutorialStringForDotColor, so code 0 picks the
// purple line and code 4 the yellow one; each entry goes through plat::localized before it is
// shown.
constexpr std::array<const char*, 5> kBombInstructions = {
    "Select this purple dot to place a bomb", "Select this blue dot to place a bomb",
    "Select this red dot to place a bomb",    "Select this green dot to place a bomb",
    "Select this yellow dot to place a bomb",
};

}  // namespace

std::shared_ptr<KivoPuzzlePowerUpTutorialOverlay> KivoPuzzlePowerUpTutorialOverlay::initWithSize(fw::Size size) {
    auto overlay = std::make_shared<KivoPuzzlePowerUpTutorialOverlay>();
    overlay->setContentSize(size);
    return overlay;
}

std::shared_ptr<fw::Label> KivoPuzzlePowerUpTutorialOverlay::makeLabel(const std::string& text, fw::Vec2 centre) const {
    // The label's box is the whole overlay, with both alignments centred, so text wraps within the
    // overlay's width and centres on the given point.
    auto label = fw::Label::create(text, kFont, detail::deviceSized(kFontSize), contentSize(),
                                   fw::TextAlignment::Center, fw::VerticalTextAlignment::Center);
    tintNode(*label, KPThemeManager::sharedManager().currentTheme()->labelOverBackground);
    label->setPosition(centre);
    // Labels start invisible; only fadeIn raises them to full opacity.
    label->setOpacity(0.0f);
    return label;
}

void KivoPuzzlePowerUpTutorialOverlay::addLabelsForPowerUp(const KivoPuzzlePowerUp& powerUp) {
    const float w = contentSize().width;
    const float h = contentSize().height;
    // With a 320 x 480 overlay and an inset of 50, the top line is centred at (160, 430) and the
    // bottom line at (160, 50).
    const float inset = detail::deviceSized(kLineInset, kLineInsetIpad);

    // The plain bottom text is the power-up's message plus a period. Add-moves and add-time
    // power-ups that have a purchase item get "message for price." instead, but only when the
    // helper returns a non-empty price.
    std::string bottom = powerUp.tutorialBottomMessage().value_or("") + ".";
    const int type = powerUp.powerUpType();
    if ((type == kPowerUpAddMoves || type == kPowerUpAddTime) && powerUp.purchaseItem()) {
        const std::string price = KPDefaultHelper::getPriceStringForProductID(powerUp.purchaseItem()->productID());
        if (!price.empty()) {
            bottom = powerUp.tutorialBottomMessage().value_or("") + " " + plat::localized("for") + " " + price + ".";
        }
    }

    topLabel_ = makeLabel(powerUp.tutorialTopMessage().value_or(""), {w / 2, h - inset});
    bottomLabel_ = makeLabel(bottom, {w / 2, inset});
    addChild(topLabel_);
    addChild(bottomLabel_);
}

void KivoPuzzlePowerUpTutorialOverlay::setBombTutorialStringForDotColor(int colorCode) {
    // Does nothing before addLabelsForPowerUp has created the top label, and for codes outside
    // 0..4.
    if (!topLabel_ || colorCode < 0 || colorCode >= static_cast<int>(kBombInstructions.size())) return;
    topLabel_->setString(plat::localized(kBombInstructions[static_cast<std::size_t>(colorCode)]));
}

void KivoPuzzlePowerUpTutorialOverlay::fadeIn() {
    // Pointers to the members let a missing label be skipped. Stopping the running actions first
    // lets the new fade start from the label's current opacity instead of competing with an
    // earlier fade.
    for (const auto* label : {&topLabel_, &bottomLabel_}) {
        if (!*label) continue;
        (*label)->stopAllActions();
        (*label)->runAction(fw::FadeTo::create(kFadeSeconds, 1.0f));
    }
}

void KivoPuzzlePowerUpTutorialOverlay::fadeOut() {
    // The same loop as in fadeIn, run towards zero opacity.
    for (const auto* label : {&topLabel_, &bottomLabel_}) {
        if (!*label) continue;
        (*label)->stopAllActions();
        (*label)->runAction(fw::FadeTo::create(kFadeSeconds, 0.0f));
    }
    // On the overlay itself, so a later fadeIn (which works on the labels) does not cancel it.
    runAction(fw::Sequence::create(fw::DelayTime::create(kFadeSeconds), fw::RemoveSelf::create()));
}

}  // namespace zel
