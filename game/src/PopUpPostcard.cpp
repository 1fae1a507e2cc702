/*
 * Builds a postcard card: a rounded panel with a caption band, the postcard image, and a bottom
 * accent band carrying a Share button. The caption gets a localized "New Postcard -" prefix until
 * the postcard is seen. Pressing Share hands the share image and the plain caption to the share
 * manager, anchored at the button's top centre in world space. The chosen share method is then
 * tagged in analytics. The card rests at the screen centre and waits below the screen.
 */
#include "game/PopUpPostcard.h"

#include "DeviceSized.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "model/KivoPuzzlePostcard.h"
#include "platform/Localization.h"
#include "services/KPShareManager.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

using detail::deviceSized;

// Phone values.
constexpr float kCardWidth = 280.0f;
constexpr float kCardHeight = 400.0f;
constexpr float kCardRadius = 15.0f;
constexpr float kBandHeight = 60.0f;
constexpr float kCaptionFontSize = 14.0f;
constexpr float kShareWidth = 180.0f;
constexpr float kShareHeight = 36.0f;

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

}  // namespace

std::shared_ptr<PopUpPostcard> PopUpPostcard::popUpWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard) {
    // This must be created through a shared_ptr, because addShareButton calls shared_from_this
    // during init.
    auto card = std::make_shared<PopUpPostcard>();
    card->initWithPostcard(std::move(postcard));
    return card;
}

// A seen postcard shows its text as is. An unseen one shows the localized prefix, a space, then
// the text, for example "New Postcard - " followed by the text.
std::string PopUpPostcard::captionForPostcard(const KivoPuzzlePostcard& postcard) {
    if (postcard.isSeen()) return postcard.textCopy();
    return plat::localized("New Postcard -") + " " + postcard.textCopy();
}

void PopUpPostcard::initWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard) {
    PopUp::init();
    postcard_ = std::move(postcard);
    // The card is 280×400 on phone values, scaled by deviceSized.
    setContentSize({deviceSized(kCardWidth), deviceSized(kCardHeight)});
    setAnchorPoint({0.0f, 0.0f});
    addRoundedBackgroundOfSize(contentSize(), kCardRadius, kAllCorners, themeColorOrWhite(theme().hudLightGrey));
    addTextCopy();
    addPostcardImage();
    addShareButton();
    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    setActivePosition(centre);
    // The waiting y is minus half the screen height, which puts the card below the bottom edge.
    setInactivePosition({centre.x, -KPPositionHelper::getScreenHeight() / 2});
}

void PopUpPostcard::addTextCopy() {
    auto band = addBand(deviceSized(kBandHeight));
    textCopyLabel_ = fw::Label::create(captionForPostcard(*postcard_), kCaptionFont, deviceSized(kCaptionFontSize));
    tintNode(*textCopyLabel_, theme().labelDarkGrey);
    band->addChild(textCopyLabel_);
}

void PopUpPostcard::addPostcardImage() {
    // The image is a direct child of the card, left at the default position.
    addChild(fw::Sprite::createWithSpriteFrame(spriteFrameNamed(postcard_->imageName())));
}

void PopUpPostcard::addShareButton() {
    const fw::Size bandSize{contentSize().width, deviceSized(kBandHeight)};
    bottomAccentSprite_ = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(
        bandSize, kCardRadius, 0.0f, kCornerBottomLeft | kCornerBottomRight));
    tintNode(*bottomAccentSprite_, colorFromHex(kBottomBandColor));
    // The accent band is placed at the card's bottom side, and the share button is then centred on
    // it.
    bottomAccentSprite_->setPosition(KPPositionHelper::getActivePosition(kScreenSideBottom, *bottomAccentSprite_, *this));
    addChild(bottomAccentSprite_);

    shareButton_ = KPCallToActionButton::create();
    shareButton_->initWithTitle(plat::localized("Share"), kCaptionFont, deviceSized(kCaptionFontSize),
                                {deviceSized(kShareWidth), deviceSized(kShareHeight)});
    const auto& lightGrey = theme().hudLightGrey;
    // The button's two colours are white and the theme's light grey, falling back to white if the
    // theme has none.
    shareButton_->setToColor(colorFromHex(0xFFFFFF), themeColorOrWhite(lightGrey));
    shareButton_->setColor(toColor3B(themeColorOrWhite(theme().hudDarkGrey)));
    shareButton_->setPosition(bottomAccentSprite_->position());
    std::weak_ptr<PopUpPostcard> weak = std::static_pointer_cast<PopUpPostcard>(shared_from_this());
    // The target holds the card weakly, so the button does not keep the card alive.
    shareButton_->setTarget([weak](fw::Button& button) {
        if (auto card = weak.lock()) card->share(button);
    });
    addChild(shareButton_);
}

void PopUpPostcard::share(fw::Button& button) {
    // The anchor is the button's top centre, (x, y + half height), converted to world space.
    const fw::Vec2 point = convertToWorldSpace({button.positionX(), button.positionY() + button.contentSize().height / 2});
    // The plain caption: the "New Postcard -" prefix is the card's own.
    KPShareManager::sharedManager().shareAchievementWithImage(postcard_->shareImageName(), postcard_->textCopy(), point,
                                                              [](const std::string& activityType) {
        // The share manager supplies the chosen activity type, which becomes the analytics share
        // method.
        LocalyticsEventsManager::sharedManager().tagEventPostcardSharedWithShareMethod(activityType);
    });
}

}  // namespace zel
