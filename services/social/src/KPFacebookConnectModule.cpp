/*
 * Keeps a connect/disconnect control for the social network in one of four displays: logged out,
 * connecting, a result message, or logged in. Notifications from the social manager and the score
 * database drive the changes between them. build creates the button, a cancel button, two mirrored
 * progress bars and a hidden result label, then registers the observers. onEnter picks the first
 * display from the manager's connection state. A result message grows, holds and shrinks, then
 * hands back to the logged-in or logged-out display. In leaderboard mode the logged-in display is
 * the friends strip, not a disconnect button.
 */
#include "services/KPFacebookConnectModule.h"

#include "fw/Actions.h"
#include "fw/Label.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "services/GCManager.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPFacebookManager.h"
#include "services/KPScrollableLeaderBoardNode.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPProgressBarNode.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values.
constexpr fw::Size kButtonSize{180.0f, 36.0f};
constexpr float kButtonFontSize = 14.0f;
constexpr float kSubtitleFontSize = 10.0f;
constexpr float kLoadingRowOffset = 25.0f;
constexpr float kLeaderboardButtonY = -8.0f;
constexpr float kInvitationAboveButton = 16.0f;
constexpr const char* kConnectAchievement = "ConnectToFacebook";

// Dereferences the theme manager's default theme, so one must exist before any module is built.
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }

// Reads the text a failure notification carries under the message key, as built by the manager's
// messageInfo. It is empty when the key is absent or holds no string, and the result label then
// shows nothing.
std::string messageOf(const plat::Notification& note) {
    const plat::Value* message = note.userInfo.find(plat::kNotificationKeyMessage);
    return message && message->isString() ? message->asString() : std::string();
}

}  // namespace

// onbtnFacebookConnectClicked compares the button's current title with these exact strings to tell
// a connect tap from a disconnect tap. Both strings, with their padding blanks, must stay in step
// with that comparison.
std::string KPFacebookConnectModule::connectTitle() { return " " + plat::localized("Facebook Connect") + " "; }
std::string KPFacebookConnectModule::disconnectTitle() { return " " + plat::localized("Disconnect") + " "; }

// The message colour is accepted but not used. build calls shared_from_this, so the module must
// already be owned by a shared_ptr when build runs, as make_shared does here.
std::shared_ptr<KPFacebookConnectModule> KPFacebookConnectModule::initWithFacebookConnectModuleWithContentSize(
    fw::Size size, fw::Color4F buttonColor, fw::Color4F buttonHighlightColor, fw::Color4F /*messageColor*/) {
    auto module = std::make_shared<KPFacebookConnectModule>();
    module->build(size, buttonColor, buttonHighlightColor);
    return module;
}

std::shared_ptr<KPFacebookConnectModule> KPFacebookConnectModule::initFacebookConnectModuleWithContentSize(fw::Size size) {
    const fw::Color4F dark = themeColorOrWhite(defaultTheme().hudDarkGrey);
    // White button, with the theme's dark grey as highlight and as the unused message colour.
    return initWithFacebookConnectModuleWithContentSize(size, {1.0f, 1.0f, 1.0f, 1.0f}, dark, dark);
}

std::shared_ptr<KPFacebookConnectModule> KPFacebookConnectModule::initFacebookConnectModuleAsShowLeaderboard(
    int puzzleIndex, fw::Size size, unsigned maxNumOnScreen, int autoScrollStyle) {
    // The leaderboard settings are only read later, when addSocialLeaderboard builds the strip, so
    // setting them after build takes effect.
    auto module = initFacebookConnectModuleWithContentSize(size);
    module->displayType_ = kLeaderboardMode;
    module->puzzleIndex_ = puzzleIndex;
    module->maxNumOnScreen_ = maxNumOnScreen;
    module->autoScrollStyle_ = autoScrollStyle;
    return module;
}

void KPFacebookConnectModule::build(fw::Size size, fw::Color4F buttonColor, fw::Color4F buttonHighlightColor) {
    // Sizes are phone values doubled on iPad; for example the 180 x 36 button becomes 360 x 72.
    // The callbacks keep only a weak reference, so a tap after the module is gone does nothing and
    // does not keep it alive.
    isIpad_ = KPDeviceHelper::isiPad();
    const fw::Size buttonSize = kButtonSize * (isIpad_ ? 2.0f : 1.0f);
    std::weak_ptr<KPFacebookConnectModule> weak = std::static_pointer_cast<KPFacebookConnectModule>(shared_from_this());

    btnFacebookConnect_ = KPCallToActionButton::create();
    // The placeholder title stays until showLoggedOutDisplay or showLoggedInDisplay sets a real
    // one. Until then a tap matches neither title and does nothing.
    btnFacebookConnect_->initWithTitle("_", kFont, sized(kButtonFontSize), buttonSize);
    btnFacebookConnect_->setToColor(buttonColor, buttonHighlightColor);
    btnFacebookConnect_->setColor(toColor3B(buttonHighlightColor));
    btnFacebookConnect_->setTarget([weak](fw::Button&) {
        if (const auto module = weak.lock()) module->onbtnFacebookConnectClicked();
    });
    addChild(btnFacebookConnect_);

    btnCancel_ = KPCallToActionButton::create();
    btnCancel_->initWithTitle(plat::localized("Connecting Now..."), kFont, sized(kButtonFontSize),
                              plat::localized("(tap to cancel)"), kFont, sized(kSubtitleFontSize), buttonSize);
    btnCancel_->setToColor(themeColorOrWhite(defaultTheme().dotRedColor), themeColorOrWhite(defaultTheme().hudDarkGrey));
    btnCancel_->setTarget([weak](fw::Button&) {
        if (const auto module = weak.lock()) module->onCancelClicked();
    });
    addChild(btnCancel_);

    progressBarNode1_ = KPProgressBarNode::initWithProgressBarNode();
    progressBarNode1_->setPosition(0.0f, sized(kLoadingRowOffset));
    addChild(progressBarNode1_);
    progressBarNode2_ = KPProgressBarNode::initWithProgressBarNode();
    // Mirrored horizontally, the bar below the buttons runs the opposite way to the one above
    // them. The bars sit 25 phone points above and below the centre.
    progressBarNode2_->setScaleX(-1.0f);
    progressBarNode2_->setPosition(0.0f, -sized(kLoadingRowOffset));
    addChild(progressBarNode2_);

    resultMessageLabel_ = fw::Label::create("_", kFont, sized(kButtonFontSize));
    resultMessageLabel_->setVisible(false);
    addChild(resultMessageLabel_);

    // No display is chosen here; the first one is set when the module enters the scene.
    registerObservers();
    setContentSize(size);
}

void KPFacebookConnectModule::registerObservers() {
    std::weak_ptr<KPFacebookConnectModule> weak = std::static_pointer_cast<KPFacebookConnectModule>(shared_from_this());
    auto& center = plat::NotificationCenter::defaultCenter();
    // observe passes the notification on to the handler; observePlain drops it. In both, a
    // notification arriving after the module is destroyed finds no module and is ignored.
    const auto observe = [&](const char* name, void (KPFacebookConnectModule::*handler)(const plat::Notification&)) {
        observers_.push_back(center.addObserver(name, [weak, handler](const plat::Notification& note) {
            if (const auto module = weak.lock()) ((*module).*handler)(note);
        }));
    };
    const auto observePlain = [&](const char* name, void (KPFacebookConnectModule::*handler)()) {
        observers_.push_back(center.addObserver(name, [weak, handler](const plat::Notification&) {
            if (const auto module = weak.lock()) ((*module).*handler)();
        }));
    };
    observePlain(plat::kNotificationFBSessionOpened, &KPFacebookConnectModule::facebookSessionOpened);
    observePlain(plat::kNotificationFBSessionClosed, &KPFacebookConnectModule::facebookSessionClosed);
    observe(plat::kNotificationFBSessionFailed, &KPFacebookConnectModule::facebookSessionFailed);
    // The own profile's arrival changes nothing on screen: the display waits for the score data.
    observers_.push_back(center.addObserver(plat::kNotificationFBMyInfoProcessed, [](const plat::Notification&) {}));
    observe(plat::kNotificationFBMyInfoFailed, &KPFacebookConnectModule::myFacebookInfoFailed);
    observePlain(plat::kNotificationDBDataProcessed, &KPFacebookConnectModule::dbConnectedAndDataProcessed);
    observePlain(plat::kNotificationDBDataProcessFailed, &KPFacebookConnectModule::dbDataProcessFailed);
}

void KPFacebookConnectModule::onEnter() {
    fw::Node::onEnter();
    // The display is chosen anew on every entry, so a module added again after a login shows the
    // logged-in state.
    fbStatusCheckUpdateUI();
}

void KPFacebookConnectModule::fbStatusCheckUpdateUI() {
    if (KPFacebookManager::sharedManager().isConnected()) {
        showLoggedInDisplay();
    } else {
        showLoggedOutDisplay();
    }
}

void KPFacebookConnectModule::setConnectingShown(bool shown) {
    btnCancel_->setVisible(shown);
    progressBarNode1_->setVisible(shown);
    progressBarNode2_->setVisible(shown);
}

// In leaderboard mode the button moves 8 phone points down, and the invitation goes 16 points
// above its top edge. On a phone a 36-point button gives a top of -8 + 18 = 10, so the label sits
// at y = 26.
void KPFacebookConnectModule::showLoggedOutDisplay() {
    btnFacebookConnect_->setVisible(true);
    btnFacebookConnect_->setTitle(connectTitle());
    setConnectingShown(false);
    resultMessageLabel_->setVisible(false);
    if (displayType_ != kLeaderboardMode) return;
    btnFacebookConnect_->setPosition(0.0f, sized(kLeaderboardButtonY));
    if (invitationMessageLabel_) return;  // once removed by a connection attempt, it stays away
    invitationMessageLabel_ = fw::Label::create(plat::localized("Compete with your friends!"), kFont, sized(kButtonFontSize));
    const float buttonTop = btnFacebookConnect_->position().y + btnFacebookConnect_->contentSize().height / 2;
    invitationMessageLabel_->setPosition(0.0f, buttonTop + sized(kInvitationAboveButton));
    addChild(invitationMessageLabel_);
}

void KPFacebookConnectModule::showConnectingDisplay() {
    btnFacebookConnect_->setVisible(false);
    setConnectingShown(true);
    resultMessageLabel_->setVisible(false);
    // Only the label's parent link is cut; invitationMessageLabel_ stays set, so
    // showLoggedOutDisplay does not create it again.
    if (invitationMessageLabel_ && invitationMessageLabel_->parent()) invitationMessageLabel_->removeFromParent(true);
}

void KPFacebookConnectModule::showLoggedInDisplay() {
    setConnectingShown(false);
    if (displayType_ == kLeaderboardMode) {
        btnFacebookConnect_->setVisible(false);
        // addSocialLeaderboard rebuilds the strip on every call, so each logged-in display shows
        // the friends data current at that moment.
        addSocialLeaderboard();
        return;
    }
    btnFacebookConnect_->setVisible(true);
    btnFacebookConnect_->setTitle(disconnectTitle());
}

void KPFacebookConnectModule::addSocialLeaderboard() {
    // The strip is replaced, not updated. Its anchor is its lower-left corner, so shifting it by
    // half the module's size centres it on the module's origin. A 300 x 80 module, for example,
    // places it at (-150, -40).
    if (socialLeaderboard_) socialLeaderboard_->removeFromParent(true);
    const fw::Size size = contentSize();
    socialLeaderboard_ = KPScrollableLeaderBoardNode::initScrollableLeaderBoardNodeWithPuzzleIndex(
        puzzleIndex_, size, maxNumOnScreen_, autoScrollStyle_);
    socialLeaderboard_->setPosition(-size.width / 2, -size.height / 2);
    addChild(socialLeaderboard_);
}

void KPFacebookConnectModule::showResultWithMessage(const std::string& message, bool connectionSuccess) {
    btnFacebookConnect_->setVisible(false);
    setConnectingShown(false);
    // The message starts almost invisible, grows with an overshoot, holds, shrinks to nothing, and
    // then restores a display. If the module is destroyed before the sequence ends, the final step
    // does nothing.
    resultMessageLabel_->setScale(0.01f);
    resultMessageLabel_->setVisible(true);
    resultMessageLabel_->setString(message);
    std::weak_ptr<KPFacebookConnectModule> weak = std::static_pointer_cast<KPFacebookConnectModule>(shared_from_this());
    resultMessageLabel_->runAction(fw::Sequence::create(
        fw::EaseBackOut::create(fw::ScaleTo::create(kMessageGrowSeconds, 1.0f)), fw::DelayTime::create(kMessageHoldSeconds),
        fw::EaseBackIn::create(fw::ScaleTo::create(kMessageShrinkSeconds, 0.0f)), fw::CallFunc::create([weak, connectionSuccess] {
            const auto module = weak.lock();
            if (!module) return;
            if (connectionSuccess) {
                module->showLoggedInDisplay();
            } else {
                module->showLoggedOutDisplay();
            }
        })));
}

void KPFacebookConnectModule::onbtnFacebookConnectClicked() {
    const std::string title = btnFacebookConnect_->title();
    auto& social = KPFacebookManager::sharedManager();
    // A connect tap shows the connecting display before the session opens, so the cancel button is
    // already up while the login screen is shown.
    if (title == disconnectTitle()) {
        social.disconnectFacebook();
    } else if (title == connectTitle()) {
        showConnectingDisplay();
        social.connectFacebookWithShowingUI(true);
    }
}

void KPFacebookConnectModule::onCancelClicked() {
    // Stops the score requests and the "/me" request, then ends the session. Leaving the
    // connecting display is left to the notifications that follow.
    KPDatabaseConnectionManager::sharedClient().cancelAllRequests();
    auto& social = KPFacebookManager::sharedManager();
    social.cancelAllRequests();
    social.disconnectFacebook();
}

void KPFacebookConnectModule::facebookSessionOpened() {
    // The display does not change here; it waits for the score data (dbConnectedAndDataProcessed).
    // The achievement is reported as 100 percent complete.
    KivoPuzzlePlayerManager::sharedManager().playerMe()->archiveMe();
    GCManager::sharedManager().submitAchievement(kConnectAchievement, 100.0);
}

void KPFacebookConnectModule::facebookSessionClosed() { showResultWithMessage(plat::localized("Disconnected."), false); }

void KPFacebookConnectModule::facebookSessionFailed(const plat::Notification& note) {
    showResultWithMessage(messageOf(note), false);
}

void KPFacebookConnectModule::myFacebookInfoFailed(const plat::Notification& note) {
    // The failure text is shown first, then the session is ended, so the account is not left open
    // without a profile.
    showResultWithMessage(messageOf(note), false);
    KPFacebookManager::sharedManager().disconnectFacebook();
}

void KPFacebookConnectModule::dbConnectedAndDataProcessed() {
    // In leaderboard mode the strip appears at once without a message. Otherwise "Connected!"
    // plays and then the logged-in display brings the disconnect title.
    if (displayType_ == kLeaderboardMode) {
        showLoggedInDisplay();
        return;
    }
    showResultWithMessage(plat::localized("Connected!"), true);
}

// A failed score exchange ends the whole session instead of leaving it open with no data.
void KPFacebookConnectModule::dbDataProcessFailed() { KPFacebookManager::sharedManager().disconnectFacebook(); }

}  // namespace zel
