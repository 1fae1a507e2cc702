/*
 * Asks a player who is not connected to Facebook to connect, at levels 7, 25 and 50, and at most
 * once per level. create checks shouldDisplay before building anything. build lays out the shared
 * prompt and then adds a bottom band holding a connect module. onEnter records the level as shown,
 * so the next shouldDisplay at that level returns false.
 */
#include "app/PopUpFacebookConnect.h"

#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "model/KPDefaultHelper.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPFacebookManager.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values.
constexpr float kBottomBandHeight = 64.0f;
// The module size is doubled on an iPad when the module is created.
constexpr fw::Size kModuleSize{180.0f, 36.0f};

}  // namespace

std::shared_ptr<PopUpFacebookConnect> PopUpFacebookConnect::create() {
    if (!shouldDisplay()) return nullptr;
    auto popUp = std::make_shared<PopUpFacebookConnect>();
    popUp->build();
    return popUp;
}

bool PopUpFacebookConnect::shouldDisplay() {
    if (KPFacebookManager::sharedManager().isConnected()) return false;
    const long progress = storedProgress();
    if (KPDefaultHelper::userWasShownFacebookPromptAtLevel(progress)) return false;
    // Progress comes from the stored record. No record reads as level 1, which matches none of
    // these levels, so the prompt is not shown.
    return progress == 7 || progress == 25 || progress == 50;
}

void PopUpFacebookConnect::build() {
    buildPrompt("Fantastic Progress!", kPicture, "See how your friends are doing.");
    const KPTheme& theme = *KPThemeManager::sharedManager().currentTheme();
    auto band = addBand(sized(kBottomBandHeight));
    // Only the bottom corners are rounded, so the plate matches the card's rounded bottom edge.
    auto plate = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(
        band->contentSize(), kBandRadius, 0.0f, kCornerBottomLeft | kCornerBottomRight));
    tintNode(*plate, theme.hudMediumGrey);
    band->addChild(plate);
    const fw::Color4F white{1.0f, 1.0f, 1.0f, 1.0f};
    connectButton_ = KPFacebookConnectModule::initWithFacebookConnectModuleWithContentSize(
        kModuleSize * (isIpad() ? 2.0f : 1.0f), colorFromHex(kButtonColor), white,
        themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->hudDarkGrey));
    band->addChild(connectButton_);
}

void PopUpFacebookConnect::onEnter() {
    PopUpPrompt::onEnter();
    // The level is recorded on entry, not in create, so a pop-up that is built but never shown
    // does not use up that level's prompt.
    KPDefaultHelper::setUserWasShownFacebookPromptAtLevel(storedProgress());
}

}  // namespace zel
