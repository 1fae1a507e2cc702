/*
 * Shows a banner as wide as the screen, announcing new levels, with an Update button that opens
 * the app's store page and a No Thanks button that only dismisses it. create() builds the object
 * and then calls init(), which adds the background, two labels and two buttons, and records where
 * the banner rests on screen and where it hides above the top. Both buttons go through
 * transitionOffScreenWithDelay, which springs the banner to its hidden position and then removes
 * it from its parent. Sizes are written for phones and doubled on iPad by sized().
 */
#include "app/HUDWithUpdateAvailableInfo.h"

#include "fw/ActionInstant.h"
#include "fw/DelayTime.h"
#include "fw/Label.h"
#include "fw/MoveBy.h"
#include "fw/Sequence.h"
#include "model/KPDeviceHelper.h"
#include "platform/AppInfo.h"
#include "platform/Localization.h"
#include "platform/UrlOpener.h"
#include "ui/EaseElasticOutKel.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

// Doubles a phone measurement on iPad, so a 14-point font becomes 28 and the -50 button row
// becomes -100.
float sized(float phoneValue) { return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue; }

// Takes a pointer to a KPTheme member so each caller names the colour it wants, then reads that
// member from the current theme through themeColorOrWhite.
fw::Color4F themeColour(ThemeColor KPTheme::*colour) {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme().get()->*colour);
}

}  // namespace

std::shared_ptr<HUDWithUpdateAvailableInfo> HUDWithUpdateAvailableInfo::create() {
    auto banner = std::make_shared<HUDWithUpdateAvailableInfo>();
    // init() must run after the shared_ptr exists, because it calls shared_from_this() to bind the
    // button targets, which cannot be done from the constructor.
    banner->init();
    return banner;
}

void HUDWithUpdateAvailableInfo::init() {
    HUD::init();
    const float width = KPPositionHelper::getScreenWidth();
    const float height = sized(kPhoneHeight);
    setContentSize({width, height});
    setAnchorPoint({0.0f, 0.0f});
    addBackgroundOfWidth(width, height, themeColour(&KPTheme::dotGreenColor));

    const fw::Color3B white = toColor3B(themeColour(&KPTheme::labelWhiteColor));
    titleLabel_ = fw::Label::create(plat::localized("New levels added!"), "GothamMedium", sized(14.0f));
    titleLabel_->setColor(white);
    titleLabel_->setPosition(0.0f, 5.0f);
    addChild(titleLabel_);
    subtitleLabel_ = fw::Label::create(plat::localized("The adventure continues with new surprises."), "GothamBook",
                                       sized(14.0f));
    subtitleLabel_->setColor(white);
    subtitleLabel_->setPosition(0.0f, sized(-18.0f));
    addChild(subtitleLabel_);

    // The two buttons sit 112 phone points apart (224 on iPad), centred on x 0 and below the
    // subtitle.
    okBtn_ = makeButton(plat::localized("Update"), {sized(-56.0f), sized(-50.0f)});
    okBtn_->setTitleColor(fw::Color4F{1.0f, 1.0f, 1.0f, 1.0f}, fw::Button::State::Normal);
    okBtn_->setToColor(themeColour(&KPTheme::dotPurpleColor));
    okBtn_->setTarget(std::static_pointer_cast<HUDWithUpdateAvailableInfo>(shared_from_this()),
                      &HUDWithUpdateAvailableInfo::okButtonTapped);

    nopeBtn_ = makeButton(plat::localized("No Thanks"), {sized(56.0f), sized(-50.0f)});
    nopeBtn_->setToColor(fw::Color4F{1.0f, 1.0f, 1.0f, 1.0f});
    nopeBtn_->setTitleColor(themeColour(&KPTheme::labelDarkGrey), fw::Button::State::Normal);
    nopeBtn_->setTitleColor(themeColour(&KPTheme::labelLightGrey), fw::Button::State::Highlighted);
    nopeBtn_->setTarget(std::static_pointer_cast<HUDWithUpdateAvailableInfo>(shared_from_this()),
                        &HUDWithUpdateAvailableInfo::nopeButtonTapped);

    // Both resting positions are computed from this node after its content size has been set
    // above.
    setActivePosition(KPPositionHelper::getActivePosition(kScreenSideTop, *this));
    setInactivePosition(KPPositionHelper::getInactivePosition(kScreenSideAboveTop, *this));
}

std::shared_ptr<KPCallToActionButton> HUDWithUpdateAvailableInfo::makeButton(const std::string& title,
                                                                             fw::Vec2 position) {
    auto button = KPCallToActionButton::create();
    button->initWithTitle(title, KPCallToActionButton::kDefaultFont, sized(14.0f), {sized(100.0f), sized(27.0f)});
    button->setPosition(position);
    addChild(button);
    return button;
}

void HUDWithUpdateAvailableInfo::okButtonTapped(fw::Button&) {
    // With zero delay the banner starts leaving at once, and the store page is opened on the same
    // tap.
    transitionOffScreenWithDelay(0.0f);
    plat::openURL(plat::appStorePageURL());
}

void HUDWithUpdateAvailableInfo::nopeButtonTapped(fw::Button&) { transitionOffScreenWithDelay(0.0f); }

void HUDWithUpdateAvailableInfo::transitionOffScreenWithDelay(float delay) {
    // Stops any show animation still running, so it cannot compete with the move off screen.
    stopAllActions();
    setIsShowing(false);
    auto move = EaseElasticOutKel::create(fw::MoveTo::create(KPTransitionHelper::kElasticDuration, inactivePosition()));
    // Order matters: wait, spring to the hidden spot, then RemoveSelf detaches the banner from its
    // parent.
    runAction(fw::Sequence::create(fw::DelayTime::create(delay), move, fw::RemoveSelf::create(true)));
}

}  // namespace zel
