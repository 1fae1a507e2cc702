/*
 * Provides the base pop-up panel on top of HUD. Init records the device kind and theme manager,
 * and the size setters fix the content size with a bottom-left anchor. The add methods then build
 * bands (title, subtitle, action button, bottom icon buttons), each added as a child and then
 * handed to positionElementToTopOfHUD. Set the size before adding bands, since each band copies
 * the current content width. A fade overlay layer lives beside the pop-up in its parent, one z
 * step below it. It is faded in and out on demand, and removeFromParentAndCleanup takes it away
 * with the pop-up.
 */
#include "ui/PopUp.h"

#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

constexpr fw::Size kSmall{232.0f, 260.0f};
constexpr fw::Size kLarge{300.0f, 400.0f};
constexpr float kLabelBandHeight = 46.0f;
constexpr float kActionBandHeight = 64.0f;
constexpr float kBottomBandHeight = 80.0f;
constexpr float kSmallBottomButtonWidth = 110.0f;
constexpr float kTitleFontSize = 18.0f;
constexpr float kSubtitleFontSize = 8.0f;
constexpr float kActionFontSize = 14.0f;
constexpr fw::Size kActionButtonSize{180.0f, 36.0f};
constexpr const char* kBandFont = "GothamBook";
// The corner masks are bit unions, so a rounded rectangle built with them rounds only those
// corners.
constexpr unsigned kTopCorners = kCornerTopLeft | kCornerTopRight;
constexpr unsigned kBottomCorners = kCornerBottomLeft | kCornerBottomRight;

}  // namespace

std::shared_ptr<PopUp> PopUp::create() {
    auto popUp = std::make_shared<PopUp>();
    popUp->init();
    return popUp;
}

void PopUp::init() {
    HUD::init();
    // Later methods read isIpad_ and themeMngr_, so init must run before any add method.
    isIpad_ = KPDeviceHelper::isiPad();
    themeMngr_ = &KPThemeManager::sharedManager();
    fullScreenTapOffEnabled_ = false;
}

// With anchor (0, 0), the pop-up's position is its bottom-left corner.
void PopUp::setSize(float width, float height) {
    setContentSize({width, height});
    setAnchorPoint({0.0f, 0.0f});
}

void PopUp::setPopUpSizeToSmall() { setSize(sized(kSmall.width), sized(kSmall.height)); }
// The WithHeight variants use the given height as is, without passing it through sized.
void PopUp::setPopUpSizeToSmallWithHeight(float height) { setSize(sized(kSmall.width), height); }
void PopUp::setPopUpSizeToLarge() { setSize(sized(kLarge.width), sized(kLarge.height)); }
void PopUp::setPopUpSizeToLargeWithHeight(float height) { setSize(sized(kLarge.width), height); }

std::shared_ptr<fw::Sprite> PopUp::addBand(float height) {
    auto band = fw::Sprite::create();
    // The band takes the pop-up's width at this moment, so later size changes do not resize
    // existing bands.
    band->setContentSize({contentSize().width, height});
    band->setAnchorPoint({0.0f, 0.0f});
    addChild(band);
    positionElementToTopOfHUD(*band);
    return band;
}

void PopUp::addBandBackground(fw::Sprite& band, unsigned corners, fw::Color4F color) {
    auto background = fw::Sprite::createWithTexture(
        KPPolyTexture::makeRoundedRectOfSize(band.contentSize(), kBandRadius, 0.0f, corners));
    tintNode(*background, color);
    band.addChild(background);
}

void PopUp::addLabelBand(const std::string& text, float fontSize, unsigned corners, fw::Color4F labelColor,
                         fw::Color4F backgroundColor) {
    const float height = sized(kLabelBandHeight);
    auto band = addBand(height);
    addBandBackground(*band, corners, backgroundColor);
    auto label = fw::Label::create(text, kBandFont, sized(fontSize));
    tintNode(*label, labelColor);
    // The label is added at its default position inside the band; nothing here centres it.
    band->addChild(label);
}

void PopUp::addTitle(const std::string& text, fw::Color4F labelColor, fw::Color4F backgroundColor) {
    addLabelBand(text, kTitleFontSize, kTopCorners, labelColor, backgroundColor);
}

void PopUp::addSubtitle(const std::string& text, fw::Color4F labelColor, fw::Color4F backgroundColor) {
    addLabelBand(text, kSubtitleFontSize, kBottomCorners, labelColor, backgroundColor);
}

void PopUp::addActionButtonWithString(const std::string& text, fw::Color4F labelColor, fw::Color4F buttonColor,
                                      fw::Color4F backgroundColor) {
    const float height = sized(kActionBandHeight);
    auto band = addBand(height);
    addBandBackground(*band, kBottomCorners, backgroundColor);
    actionButton_ = KPCallToActionButton::create();
    // The button is 180×36 on phone and doubled when isIpad_, which init sets.
    actionButton_->initWithTitle(text, kBandFont, sized(kActionFontSize), kActionButtonSize * (isIpad_ ? 2.0f : 1.0f));
    actionButton_->setToColor(buttonColor, backgroundColor);
    // Converting to Color3B drops the label colour's alpha.
    actionButton_->setColor(toColor3B(labelColor));
    band->addChild(actionButton_);
}

void PopUp::addBottomRoundedRectButtonWithIconURL(const std::string& iconName, fw::Color4F buttonColor) {
    const float height = sized(kBottomBandHeight);
    auto band = addBand(height);
    largeRoundedRectButton_ = KPSquareButtonWithIcon::roundedSquareButtonContentSize(
        {contentSize().width, height}, kBandRadius, kBottomCorners, iconName);
    largeRoundedRectButton_->setBackgroundToColor(buttonColor);
    band->addChild(largeRoundedRectButton_);
}

void PopUp::addLargeBottomRoundedRectButtonWithIconURL(const std::string& largeIconName,
                                                       fw::Color4F largeButtonColor,
                                                       const std::string& smallIconName) {
    const float height = sized(kBottomBandHeight);
    auto band = addBand(height);
    const float smallWidth = sized(kSmallBottomButtonWidth);
    // Dereferences themeMngr_, which is set only in init.
    const KPTheme& theme = *themeMngr_->currentTheme();
    smallRoundedRectButton_ = KPSquareButtonWithIcon::roundedSquareButtonContentSize(
        {smallWidth, height}, kBandRadius, kCornerBottomLeft, smallIconName);
    smallRoundedRectButton_->setBackgroundToColor(themeColorOrWhite(theme.hudLightGrey));
    tintNode(*smallRoundedRectButton_->icon(), theme.labelMediumGrey);
    largeRoundedRectButton_ = KPSquareButtonWithIcon::roundedSquareButtonContentSize(
        {contentSize().width - smallWidth, height}, kBandRadius, kCornerBottomRight, largeIconName);
    largeRoundedRectButton_->setBackgroundToColor(largeButtonColor);
    // Places the small button on the left and the large one on the right with zero gap, so their
    // widths add up to the pop-up width. A 232-wide pop-up gets a 110 small button and a 122 large
    // one.
    KPPositionHelper::horizontallyAlignSpritesFromArray({smallRoundedRectButton_, largeRoundedRectButton_}, 0, *band);
}

void PopUp::fadeInFadeOverlayWithColor(fw::Color4F color, float delay) {
    // The overlay is made once, fully transparent, and reused on later calls.
    if (!fadeOverlay_) fadeOverlay_ = fw::LayerColor::create(toColor3B(color), 0.0f);
    fw::Node* owner = parent();
    // Without a parent nothing is attached or faded, though the overlay object is still created.
    if (owner == nullptr) return;
    // Moves the overlay to the pop-up's current parent if the pop-up was re-parented since the
    // last fade.
    if (fadeOverlay_->parent() != owner) {
        if (fadeOverlay_->parent() != nullptr) fadeOverlay_->removeFromParent(false);
        // One z step below the pop-up, so the overlay shades what lies beneath it but not the
        // pop-up.
        owner->addChild(fadeOverlay_, zOrder() - 1);
    }
    // Stopping here cancels a pending fade-out, whose final step would otherwise detach the
    // overlay after it faded back in.
    fadeOverlay_->stopAllActions();
    fadeOverlay_->runAction(
        fw::Sequence::create(fw::DelayTime::create(delay), fw::FadeTo::create(kOverlayFadeSeconds, kOverlayOpacity)));
}

void PopUp::fadeOutFadeOverlay() {
    if (!fadeOverlay_) return;
    fadeOverlay_->stopAllActions();
    // A weak pointer keeps the sequence from owning the layer. fadeOverlay_ still holds it, so the
    // next fade-in re-adds it, because its parent is then null.
    std::weak_ptr<fw::LayerColor> weak = fadeOverlay_;
    fadeOverlay_->runAction(fw::Sequence::create(fw::FadeTo::create(kOverlayFadeSeconds, 0.0f), fw::CallFunc::create([weak] {
        if (const auto layer = weak.lock()) layer->removeFromParent(false);
    })));
}

void PopUp::removeFromParentAndCleanup(bool cleanup) {
    if (fadeOverlay_) {
        fadeOverlay_->removeFromParent(cleanup);
        // Resetting means the next fade-in builds a fresh overlay.
        fadeOverlay_.reset();
    }
    removeFromParent(cleanup);
}

}  // namespace zel
