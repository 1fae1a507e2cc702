/*
 * Builds the "Out of Crates" pop-up: a fixed-size rounded panel with a coloured title band at the
 * top, three crate-pack purchase buttons in a row, and a full-width back button at the bottom. The
 * initWithExitBlock factory stores the exit callback and then builds, because addBackButton calls
 * shared_from_this. Pressing back slides the pop-up off screen, marks it hidden and runs the
 * callback.
 */
#include "game/PopUpSupplyCratePurchase.h"

#include "fw/Label.h"
#include "fw/Sprite.h"
#include "DeviceSized.h"
#include "model/ColorFromHex.h"
#include "model/KPPurchaseItem.h"
#include "platform/Localization.h"
#include "services/KPPurchaseButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

// Phone values; the iPad values are given where they are not the double.
constexpr fw::Size kSize{234.0f, 274.0f};
constexpr float kCornerRadius = 15.0f;
constexpr float kTitleBandHeight = 40.0f;
constexpr float kTitleFontSize = 18.0f;
constexpr float kButtonGap = 15.0f;
constexpr float kButtonGapIpad = 25.0f;
constexpr float kBackButtonHeight = 68.0f;
constexpr float kBackButtonHeightIpad = 138.0f;
// The back icon is turned half a circle.
constexpr float kBackIconTurn = 180.0f;

}  // namespace

std::shared_ptr<PopUpSupplyCratePurchase> PopUpSupplyCratePurchase::initWithExitBlock(ExitBlock exitBlock) {
    auto popUp = std::make_shared<PopUpSupplyCratePurchase>();
    popUp->exitBlock_ = std::move(exitBlock);
    popUp->build();
    return popUp;
}

void PopUpSupplyCratePurchase::build() {
    PopUp::init();
    // The phone size is 234 by 274, scaled by deviceSized for the device.
    setContentSize({detail::deviceSized(kSize.width), detail::deviceSized(kSize.height)});
    setAnchorPoint({0.0f, 0.0f});
    addRoundedBackgroundOfSize(contentSize(), detail::deviceSized(kCornerRadius), kAllCorners,
                               themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->hudLightGrey));
    addTitleLabel();
    addPurchaseButtons();
    addBackButton();
    setActivePosition(KPPositionHelper::getCenterPoint());
    setInactivePosition({-contentSize().width, KPPositionHelper::getScreenHeight() / 2});
}

void PopUpSupplyCratePurchase::addTitleLabel() {
    const fw::Size bandSize{contentSize().width, detail::deviceSized(kTitleBandHeight)};
    auto band = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(
        bandSize, detail::deviceSized(kCornerRadius), 0.0f, kCornerTopLeft | kCornerTopRight));
    tintNode(*band, colorFromHex(kTitleBandColor));
    // The band's centre sits at (H − h)/2 above the middle. On a phone that is (274 − 40)/2 = 117,
    // so the band's top edge meets the panel's top at 137. The title is placed on the band's
    // centre.
    band->setPosition(0.0f, (contentSize().height - bandSize.height) / 2);
    addChild(band);
    auto title = fw::Label::create(plat::localized("Out of Crates"), kTitleFont, detail::deviceSized(kTitleFontSize));
    tintNode(*title, KPThemeManager::sharedManager().currentTheme()->labelWhiteColor);
    title->setPosition(band->position());
    addChild(title);
}

void PopUpSupplyCratePurchase::addPurchaseButtons() {
    // Each pack button is built from its product ID with false as the second argument, and its
    // price label is refreshed for that same ID.
    const auto pack = [](const char* productID) {
        auto button = KPPurchaseButton::buttonWithPurchaseItem(KPPurchaseItem::purchaseItemWithProductID(productID),
                                                               false);
        button->updatePriceLabelForProductId(productID);
        return button;
    };
    smallPack_ = pack(kSmallPack);
    largePack_ = pack(kLargePack);
    superLargePack_ = pack(kSuperLargePack);
    // The gap is 15 on a phone and 25 on an iPad.
    const float g = detail::deviceSized(kButtonGap, kButtonGapIpad);
    const float width = smallPack_->contentSize().width;
    // The spacing uses the small pack's width for all three buttons. For example, a width of 60
    // and a gap of 15 put them at x −75, 0 and 75, all raised by the gap.
    smallPack_->setPosition(-width - g, g);
    largePack_->setPosition(0.0f, g);
    superLargePack_->setPosition(width + g, g);
    addChild(smallPack_);
    addChild(largePack_);
    addChild(superLargePack_);
}

void PopUpSupplyCratePurchase::addBackButton() {
    // The back button spans the panel's width and is 68 high on a phone, 138 on an iPad.
    const fw::Size size{contentSize().width, detail::deviceSized(kBackButtonHeight, kBackButtonHeightIpad)};
    backButton_ = KPSquareButtonWithIcon::roundedSquareButtonContentSize(
        size, detail::deviceSized(kCornerRadius), kCornerBottomLeft | kCornerBottomRight, kBackIcon);
    // The rotation applies only when the button actually has an icon.
    if (backButton_->icon()) backButton_->icon()->setRotation(kBackIconTurn);
    backButton_->setBackgroundToColor(themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->dotGreenColor));
    // The centre is (h − H)/2. On a phone that is (68 − 274)/2 = −103, so the bottom edge sits at
    // −137, flush with the panel's bottom.
    backButton_->setPosition(0.0f, (size.height - contentSize().height) / 2);
    std::weak_ptr<PopUpSupplyCratePurchase> weak =
        std::static_pointer_cast<PopUpSupplyCratePurchase>(shared_from_this());
    // The weak capture keeps the button's target from holding the pop-up alive.
    backButton_->setTarget([weak](fw::Button&) {
        if (auto popUp = weak.lock()) popUp->backButtonPressed();
    });
    addChild(backButton_);
}

void PopUpSupplyCratePurchase::backButtonPressed() {
    KPTransitionHelper::transitionOffScreenRight(*this);
    setIsShowing(false);
    if (exitBlock_) exitBlock_();
}

}  // namespace zel
