/*
 * Builds the round store buttons: a tinted disc as the button's background, and on it a face node
 * holding a two-tone inner circle, an icon, a label above the disc, a label below it and sometimes
 * a count badge. Each factory makes the button with make_shared and then runs an init. That init
 * must call initDisc first, because initDisc makes face_ and disc_ and every later step adds to
 * them. It must set the font sizes before any label and end with fitToLabels. Price labels start
 * from the cached price string and are rewritten through a weak pointer when the store answers,
 * and the touch handlers highlight the disc, click, and may hide the inner circle while held.
 */
#include "services/KPPurchaseButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "model/ColorFromHex.h"
#include "model/KPDefaultHelper.h"
#include "model/KPDeviceHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "services/InAppPurchaseManager.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values; an iPad doubles them.
constexpr float kSmallSide = 60.0f;
// The ring and inner diameters leave a stroke of (54 - 50) / 2 = 2 points on a small button and
// (80 - 74) / 2 = 3 on a large one, doubled on an iPad.
constexpr float kSmallRing = 54.0f;
constexpr float kSmallInner = 50.0f;
constexpr float kLargeSide = 90.0f;
constexpr float kLargeRing = 80.0f;
constexpr float kLargeInner = 74.0f;
// Normal-state background opacity of product buttons; crate packs set it back to 1.
constexpr float kProductNormalOpacity = 0.5f;
constexpr float kFontSize = 10.0f;
constexpr float kFontPadding = 16.0f;
// Badge centre in face coordinates, whose origin is the disc's lower left: on a 60-point disc it
// sits 8 points in from the top and right edges.
constexpr float kBadgeCorner = 52.0f;
constexpr const char* kFont = "GothamMedium";

constexpr std::uint32_t kCrateBackground = 0xE2E2E1;
constexpr std::uint32_t kCrateHighlight = 0xAFB8C4;
constexpr std::uint32_t kBadgeBackground = 0xEFEFEF;
constexpr std::uint32_t kBadgeRing = 0xAFB8C4;
constexpr std::uint32_t kBadgeText = 0x8A919B;
constexpr std::uint32_t kPackHighlight = 0x8A919B;

// Every size goes through here, so an iPad doubles all of them, e.g. kSmallSide 60 becomes 120 and
// kFontPadding 16 becomes 32.
float sized(float phoneValue) { return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue; }

// A circle texture of the given diameter in a square, tinted; getInnerCircleOfColor stacks two of
// these.
std::shared_ptr<fw::Sprite> disc(float diameter, fw::Color4F color) {
    auto sprite = fw::Sprite::createWithTexture(KPPolyTexture::makeCircleOfSize({diameter, diameter}, 0.0f));
    tintNode(*sprite, color);
    return sprite;
}

int playerCrates() { return KivoPuzzlePlayerManager::sharedManager().playerMe()->supplyCrateQuantity(); }

// Zero reads "+" rather than a count; 3 reads "3".
std::string badgeText(int number) { return number == 0 ? "+" : std::to_string(number); }

}  // namespace

// The badge shows the player's crate count at creation; updateCratesCount refreshes it later.
std::shared_ptr<KPPurchaseButton> KPPurchaseButton::buttonWithRandomCrates() {
    auto button = std::make_shared<KPPurchaseButton>();
    button->initWithRandomCrates();
    button->addCountIconWithNumber(playerCrates());
    return button;
}

// Same button, but the badge shows the fixed kTutorialCrates instead of the player's count.
std::shared_ptr<KPPurchaseButton> KPPurchaseButton::buttonWithRandomCratesForTutorial() {
    auto button = std::make_shared<KPPurchaseButton>();
    button->initWithRandomCrates();
    button->addCountIconWithNumber(kTutorialCrates);
    return button;
}

// buttonSize_ must be set before initDisc sizes the disc, and fontSize_ and fontPadding_ before
// the label is made; with no info label, fitToLabels reserves nothing above the disc.
void KPPurchaseButton::initWithRandomCrates() {
    buttonSize_ = sized(kSmallSide);
    initDisc();
    setBackgroundColor(colorFromHex(kCrateBackground), State::Normal);
    setBackgroundOpacity(1.0f, State::Normal);
    setBackgroundColor(colorFromHex(kCrateHighlight), State::Highlighted);

    // Ring in the highlight colour, inner disc in the normal background colour.
    innerCircle_ = getInnerCircleOfColor(colorFromHex(kCrateBackground), colorFromHex(kCrateHighlight));
    innerCircle_->setPosition(buttonSize_ / 2, buttonSize_ / 2);
    face_->addChild(innerCircle_);
    icon_ = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kCrateIcon));
    icon_->setPosition(buttonSize_ / 2, buttonSize_ / 2);
    face_->addChild(icon_);

    isTouchable_ = true;
    fontSize_ = sized(kFontSize);
    fontPadding_ = sized(kFontPadding);
    addCtaLabelWithText(plat::localized("Supply Crates"));
    fitToLabels();
}

// One circle frame serves both as the button's own frame and as disc_, which lives in the Normal
// background node; face_ is a separate child for everything drawn on the disc. The box stays a
// square of buttonSize_ until fitToLabels grows it.
void KPPurchaseButton::initDisc() {
    const fw::Size size{buttonSize_, buttonSize_};
    auto frame = fw::SpriteFrame::create(KPPolyTexture::makeCircleOfSize(size, 0.0f));
    fw::Button::initWithTitle("", frame);
    // The disc and what sits on it and around it: the button's taller box moves it, not them.
    disc_ = fw::Sprite::createWithSpriteFrame(frame);
    disc_->setPosition(buttonSize_ / 2, buttonSize_ / 2);
    auto background = fw::Node::create();
    // Cascading lets the colour and opacity set on the background node reach the disc sprite.
    background->setCascadeColorEnabled(true);
    background->setCascadeOpacityEnabled(true);
    background->addChild(disc_);
    setBackgroundNode(background, State::Normal);
    face_ = fw::Node::create();
    face_->setContentSize(size);
    face_->setCascadeOpacityEnabled(true);
    addChild(face_);
    setContentSize(size);
}

// Phone crate button with a 12-point label below and none above: height 60 + 12 + 16 = 88, below
// 16 + 6 = 22, above 0, discBottom 22 + (88 - 82) / 2 = 25, anchor y (25 + 30) / 88 = 0.625. With
// a 12-point label above as well: height 100, below = above = 22, discBottom 22 + (100 - 104) / 2
// = 20, anchor y 0.5.
void KPPurchaseButton::fitToLabels() {
    const float side = buttonSize_;
    const float infoHeight = infoLabel_ ? infoLabel_->contentSize().height : 0.0f;
    const float ctaHeight = ctaLabel_ ? ctaLabel_->contentSize().height : 0.0f;
    const float height = side + infoHeight + ctaHeight + fontPadding_;
    // The labels' centres sit a padding away from the disc; their reach is centred in the height.
    const float below = fontPadding_ + ctaHeight / 2;
    const float above = infoLabel_ ? fontPadding_ + infoHeight / 2 : 0.0f;
    const float discBottom = below + (height - (below + side + above)) / 2;
    setContentSize({side, height});
    // The disc stays on the button's position, where its holders place it.
    setAnchorPoint({0.5f, (discBottom + side / 2) / height});
    // The labels, icon and badge are children of face_, so moving it carries them along with the
    // disc.
    face_->setPosition(0.0f, discBottom);
    // disc_ sits in the background node, not in face_, so it has to be moved on its own.
    if (const auto& background = backgroundNode(State::Normal)) {
        background->setContentSize({side, height});
        disc_->setPosition(side / 2, discBottom + side / 2);
    }
}

// The larger ring disc goes in first, so the inner disc is drawn over it and only the ring's rim
// shows.
std::shared_ptr<fw::Node> KPPurchaseButton::getInnerCircleOfColor(fw::Color4F color, fw::Color4F strokeColor,
                                                                  bool isLarge) const {
    auto circle = fw::Node::create();
    circle->setCascadeOpacityEnabled(true);
    circle->addChild(disc(sized(isLarge ? kLargeRing : kSmallRing), strokeColor));
    circle->addChild(disc(sized(isLarge ? kLargeInner : kSmallInner), color));
    return circle;
}

std::shared_ptr<KPPurchaseButton> KPPurchaseButton::buttonWithPurchaseItem(std::shared_ptr<KPPurchaseItem> item,
                                                                           bool isLarge) {
    auto button = std::make_shared<KPPurchaseButton>();
    button->initWithPurchaseItem(std::move(item), isLarge);
    return button;
}

std::shared_ptr<KPPurchaseButton> KPPurchaseButton::buttonWithPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp,
                                                                      bool isLarge) {
    // Without a power-up or its purchase item, an item is still built from the catalogue so
    // initWithPurchaseItem has one to read.
    auto item = powerUp && powerUp->purchaseItem() ? powerUp->purchaseItem()
                                                   : KPPurchaseItem::purchaseItemWithProductID("");
    auto button = buttonWithPurchaseItem(item, isLarge);
    button->powerUp_ = powerUp;
    // With no power-up, the label keeps the cached price and no store request is made.
    if (!powerUp) return button;
    // Free or sold as the player's record says (the settings' flag follows its saves).
    if (KivoPuzzlePlayerManager::sharedManager().playerMe()->isFreeFirstUseSpent(powerUp->powerUpType())) {
        button->updatePriceLabelForProductId(item->productID());
    } else {
        // The first one is free: its two first-time texts in place of price and title.
        button->infoLabel_->setString(powerUp->failPopupTutorialTopMessage().value_or(""));
        button->ctaLabel_->setString(powerUp->failPopupTutorialBottomMessage().value_or(""));
        button->fitToLabels();
    }
    return button;
}

// Three IDs; KPPurchaseGrant's list also has LargeSupplyCratesPack, which here gets product
// styling and no badge.
bool KPPurchaseButton::isCratePackProduct(const std::string& productID) {
    return productID == "SmallSupplyCratesPack" || productID == "ExtraLargeSupplyCratesPack" ||
           productID == "SuperLargeSupplyCratesPack";
}

// Same order of steps as initWithRandomCrates, with the disc size chosen by isLarge.
void KPPurchaseButton::initWithPurchaseItem(std::shared_ptr<KPPurchaseItem> item, bool isLarge) {
    purchaseItem_ = std::move(item);
    buttonSize_ = sized(isLarge ? kLargeSide : kSmallSide);
    initDisc();

    // An item without its own colour gets the crate background.
    const fw::Color4F color = purchaseItem_->buttonColor().value_or(colorFromHex(kCrateBackground));
    fw::Color4F ring = themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->hudLightGrey);
    setBackgroundColor(color, State::Normal);
    setBackgroundOpacity(kProductNormalOpacity, State::Normal);
    setBackgroundColor(color, State::Highlighted);
    // Crate packs become opaque buttons whose highlight and ring both use kPackHighlight.
    if (isCratePackProduct(purchaseItem_->productID())) {
        setBackgroundOpacity(1.0f, State::Normal);
        setBackgroundColor(colorFromHex(kPackHighlight), State::Highlighted);
        ring = colorFromHex(kPackHighlight);
    }

    innerCircle_ = getInnerCircleOfColor(color, ring, isLarge);
    innerCircle_->setPosition(buttonSize_ / 2, buttonSize_ / 2);
    face_->addChild(innerCircle_);
    // No icon when the item names none; the name is looked up as a sprite frame.
    if (purchaseItem_->buttonIconURL()) {
        icon_ = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(*purchaseItem_->buttonIconURL()));
        icon_->setPosition(buttonSize_ / 2, buttonSize_ / 2);
        face_->addChild(icon_);
    }

    isTouchable_ = true;
    fontSize_ = sized(kFontSize);
    fontPadding_ = sized(kFontPadding);
    // Starts from the cached price string; updatePriceLabelForProductId rewrites it when the store
    // answers.
    addInfoLabelWithText(KPDefaultHelper::getPriceStringForProductID(purchaseItem_->productID()));
    addCtaLabelWithText(purchaseItem_->buttonTitle().value_or(""));
    // A pack's badge shows the pack's quantity, not the player's crates.
    if (isCratePackProduct(purchaseItem_->productID())) addCountIconWithNumber(purchaseItem_->quantity());
    fitToLabels();
}

void KPPurchaseButton::addInfoLabelWithText(const std::string& text) {
    infoLabel_ = fw::Label::create(text, kFont, fontSize_);
    tintNode(*infoLabel_, KPThemeManager::sharedManager().defaultTheme()->labelDarkGrey);
    // Centred over the disc, one padding above its top, cut to whole points: phone small (30, 76),
    // iPad large (90, 212).
    infoLabel_->setPosition(std::trunc(buttonSize_ * 0.5f), std::trunc(buttonSize_ + fontPadding_));
    face_->addChild(infoLabel_);
}

// shared_from_this needs the button held by a shared_ptr, as every factory does. The callback
// holds only a weak pointer, so a pending request never keeps a removed button alive, while the
// price cache is written either way.
void KPPurchaseButton::updatePriceLabelForProductId(const std::string& productID) {
    if (infoLabel_) {
        infoLabel_->setString(KPDefaultHelper::getPriceStringForProductID(productID));
        fitToLabels();
    }
    std::weak_ptr<KPPurchaseButton> weak = std::static_pointer_cast<KPPurchaseButton>(shared_from_this());
    InAppPurchaseManager::sharedManager().requestDataForProduct(
        productID,
        [weak, productID](const std::vector<InAppPurchaseManager::Product>& products) {
            const auto product = std::find_if(products.begin(), products.end(),
                                              [&](const auto& p) { return p.productID == productID; });
            // No product with this ID in the answer: cache and label keep their previous string.
            if (product == products.end()) return;
            const std::string price = InAppPurchaseManager::localizePrice(product->price, product->priceLocale);
            KPDefaultHelper::setPriceString(price, productID);
            // The cache is the player's; the label only while the button is there.
            if (auto button = weak.lock(); button && button->infoLabel_) {
                button->infoLabel_->setString(price);
                button->fitToLabels();
            }
        },
        [productID](const std::optional<std::string>& error) {
            // A failure is only logged; the label keeps the cached string.
            if (error) plat::logInfo("store: no price for \"{}\": {}", productID, *error);
        });
}

// True for crate buttons (no purchase item) and crate packs; other products keep the inner circle
// while pressed.
bool KPPurchaseButton::hidesInnerCircleWhileTouched() const {
    return !purchaseItem_ || isCratePackProduct(purchaseItem_->productID());
}

void KPPurchaseButton::addCtaLabelWithText(const std::string& text) {
    ctaLabel_ = fw::Label::create(text, kFont, fontSize_);
    tintNode(*ctaLabel_, KPThemeManager::sharedManager().defaultTheme()->labelDarkGrey);
    // One padding below the disc's bottom edge, e.g. y = -16 on a phone.
    ctaLabel_->setPosition(std::trunc(buttonSize_ * 0.5f), std::trunc(-fontPadding_));
    face_->addChild(ctaLabel_);
}

// A badge sprite with a ring child, and the number label inside the ring, all added to face_.
void KPPurchaseButton::addCountIconWithNumber(int number) {
    auto badge = fw::Sprite::createWithSpriteFrame(spriteFrameNamed("powerupCounterBg.png"));
    tintNode(*badge, colorFromHex(kBadgeBackground));
    // Colour cascade is off on badge and ring, so each child keeps its own tint instead of being
    // multiplied by its parent's.
    badge->setCascadeColorEnabled(false);
    badge->setPosition(sized(kBadgeCorner), sized(kBadgeCorner));
    auto ring = fw::Sprite::createWithSpriteFrame(spriteFrameNamed("powerupCounterRing.png"));
    tintNode(*ring, colorFromHex(kBadgeRing));
    ring->setCascadeColorEnabled(false);
    ring->setPosition(badge->contentSize().width / 2, badge->contentSize().height / 2);
    badge->addChild(ring);
    // Kept so updateCratesCount can rewrite the number.
    powerupCountLabel_ = fw::Label::create(badgeText(number), kFont, fontSize_);
    tintNode(*powerupCountLabel_, colorFromHex(kBadgeText));
    powerupCountLabel_->setPosition(ring->contentSize().width / 2, ring->contentSize().height / 2);
    ring->addChild(powerupCountLabel_);
    face_->addChild(badge);
}

void KPPurchaseButton::updateCratesCount() {
    // Reads the player's count whatever number the badge was made with; with no badge, nothing
    // happens.
    if (powerupCountLabel_) powerupCountLabel_->setString(badgeText(playerCrates()));
}

void KPPurchaseButton::touchEntered(const fw::Touch&) {
    // A disabled button ignores the touch entirely: no highlight, no sound.
    if (!isEnabled()) return;
    // The framework would grow the area by 70 points while held; this button keeps its own.
    if (isUserInteractionEnabled() && !isFatFingerEffectNeeded()) setHitAreaExpansion(restingHitAreaExpansion());
    setHighlighted(true);
    fw::audioEngine().playEffect(kClickSound, kClickVolume, 1.0f, 0.5f, false);
    // Hiding the inner circle lets the highlighted background colour fill the whole disc.
    if (hidesInnerCircleWhileTouched() && innerCircle_) innerCircle_->setOpacity(0.0f);
}

void KPPurchaseButton::touchExited(const fw::Touch&) {
    setHighlighted(false);
    // Restored unconditionally, so an exit after a disabled entry also leaves the circle shown.
    if (innerCircle_) innerCircle_->setOpacity(1.0f);
}

}  // namespace zel
