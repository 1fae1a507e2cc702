/*
 * Builds the lives-refill pop-up, in a free form while the player has not used the free lives and
 * a paid form after that. The refillForInGame factory creates the shared object and only then runs
 * initWithRefillForInGame, because that method needs shared_from_this to register a countdown
 * observer. The free form shows a title, the buy band and a subtitle. The paid form shows a title
 * and the buy band, then either a Play On action button (inGame) or a timer band. In the timer
 * band, a countdown label is rewritten by updateCountDown each time the lives countdown
 * notification fires.
 */
#include "game/PopUpRefillLives.h"

#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KPPushSettings.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "services/KPPurchaseButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values.
constexpr float kLivesBandHeight = 166.0f;
constexpr float kTimerBandHeight = 68.0f;
constexpr float kCaptionFontSize = 8.0f;
constexpr float kCountDownFontSize = 30.0f;
constexpr float kCountDownGap = 2.0f;

// Each helper looks up the shared manager on every call, so nodes built after a theme or player
// change get the new values.
const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }
KivoPuzzlePlayerMe& playerMe() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }

// The large buy button of the lives product: the free offer's texts until the free refill was
// taken, the store price after.
std::shared_ptr<KPPurchaseButton> livesProductButton() {
    return KPPurchaseButton::buttonWithPowerUp(KivoPuzzlePowerUp::powerUpWithType(kPowerUpLivesRefill), true);
}

}  // namespace

// Building is done outside the constructor because shared_from_this only works once a shared_ptr
// owns the object.
std::shared_ptr<PopUpRefillLives> PopUpRefillLives::refillForInGame(bool inGame) {
    auto popUp = std::make_shared<PopUpRefillLives>();
    popUp->initWithRefillForInGame(inGame);
    return popUp;
}

void PopUpRefillLives::initWithRefillForInGame(bool inGame) {
    PopUp::init();
    // The free or paid choice is made once, here. The pop-up keeps its form and height even if the
    // free lives get used while it is open.
    isFreeRefill_ = !playerMe().haveUsedFreeLives();
    setPopUpSizeToSmallWithHeight(sized(isFreeRefill_ ? kFreeHeight : kPaidHeight));
    const fw::Color4F white = themeColorOrWhite(theme().labelWhiteColor);
    if (isFreeRefill_) {
        const fw::Color4F blue = themeColorOrWhite(defaultTheme().dotBlueColor);
        addTitle(plat::localized("Free Refill"), white, blue);
        addBuyLivesButton();
        addSubtitle(plat::localized("HAVE A REFILL ON THE HOUSE"), white, blue);
    } else {
        addTitle(plat::localized("Refill Lives"), white, themeColorOrWhite(defaultTheme().hudDarkGrey));
        addBuyLivesButton();
        // inGame only matters in the paid form. It chooses between the Play On action and the
        // lives timer band.
        if (inGame) {
            addActionButtonWithString(plat::localized("Play On"), themeColorOrWhite(defaultTheme().labelWhiteColor),
                                      themeColorOrWhite(defaultTheme().dotGreenColor),
                                      themeColorOrWhite(defaultTheme().hudDarkGrey));
        } else {
            addLivesTimerButton();
        }
    }
    setActivePosition(KPPositionHelper::getCenterPoint());
    // This sets the hidden spot just past the right edge. For example, with a screen 320 wide and
    // a pop-up 280 wide, the centre goes to x = 320 + 140 = 460, so the left edge lands exactly on
    // the screen edge.
    setInactivePosition({KPPositionHelper::getScreenWidth() + boundingBox().size.width / 2,
                         KPPositionHelper::getScreenHeight() / 2});

    // The callback captures a weak pointer so the notification center does not keep the pop-up
    // alive. Once the pop-up is gone, lock() fails and the tick is ignored.
    std::weak_ptr<PopUpRefillLives> weak = std::static_pointer_cast<PopUpRefillLives>(shared_from_this());
    countDownObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationPlayerLivesCountDownUpdated, [weak](const plat::Notification&) {
            if (const auto popUp = weak.lock()) popUp->updateCountDown();
        });
}

void PopUpRefillLives::addBuyLivesButton() {
    // A light grey plate the full size of the band sits under the product button. It is added
    // first, so it is drawn behind the button.
    auto band = addBand(sized(kLivesBandHeight));
    auto plate = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(band->contentSize(), 0.0f));
    tintNode(*plate, theme().hudLightGrey);
    band->addChild(plate);
    livesButton_ = livesProductButton();
    band->addChild(livesButton_);
}

void PopUpRefillLives::addLivesTimerButton() {
    // This band's plate rounds only its bottom corners, which fits it being the pop-up's last
    // band. It is built only for the paid, out-of-game form.
    auto band = addBand(sized(kTimerBandHeight));
    auto plate = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(
        band->contentSize(), kBandRadius, 0.0f, kCornerBottomLeft | kCornerBottomRight));
    tintNode(*plate, theme().hudDarkGrey);
    band->addChild(plate);

    inactiveButton_ = fw::Node::create();
    // Cascading opacity lets one fade of inactiveButton_ fade the countdown and the caption
    // together.
    inactiveButton_->setCascadeOpacityEnabled(true);
    band->addChild(inactiveButton_);

    std::shared_ptr<fw::Node> caption;
    // With push notifications active, the caption is a plain label. Otherwise it is a button
    // offering a notification, and notifyButton_ is set only in that case, so it stays null
    // otherwise.
    if (KPPushSettings::setting()->isSettingActive()) {
        caption = fw::Label::create(plat::localized("UNTIL YOUR NEXT LIFE REGENERATES"), kCaptionFont,
                                    sized(kCaptionFontSize));
    } else {
        notifyButton_ = fw::Button::buttonWithTitle(plat::localized("TAP TO NOTIFY ME WHEN FULL"), kCaptionFont,
                                                    sized(kCaptionFontSize));
        caption = notifyButton_;
    }
    // The label is there even before the lives have a countdown; the next tick fills it.
    countDownMessageLabel_ = fw::Label::create(playerMe().lives() ? playerMe().lives()->countDown() : std::string(),
                                               kCountDownFont, sized(kCountDownFontSize));
    // The countdown is stacked above the caption, separated by the device-sized gap truncated to
    // whole points.
    KPPositionHelper::verticallyAlignSpritesFromArray({countDownMessageLabel_, caption},
                                                      static_cast<int>(sized(kCountDownGap)), *inactiveButton_);
}

void PopUpRefillLives::updateCountDown() {
    const auto& lives = playerMe().lives();
    // The method returns early in the free and in-game forms, where no countdown label is built.
    // An empty countdown also returns early, so the label keeps its last text rather than going
    // blank.
    if (!countDownMessageLabel_ || !lives || lives->countDown().empty()) return;
    countDownMessageLabel_->setString(lives->countDown());
}

}  // namespace zel
