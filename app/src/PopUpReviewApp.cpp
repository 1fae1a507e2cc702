/*
 * A review prompt offered at levels 40 and 70, unless the user has already reviewed the app or was
 * already shown the prompt at that level. The factory returns null when it is not due. Pressing
 * the button forwards to the block the map supplied, through a weak pointer to the pop-up.
 */
#include "app/PopUpReviewApp.h"

#include "model/KPDefaultHelper.h"
#include "platform/Localization.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"

namespace zel {

std::shared_ptr<PopUpReviewApp> PopUpReviewApp::initWithButtonOnPress(std::function<void()> onPress) {
    if (!shouldDisplay()) return nullptr;
    auto popUp = std::make_shared<PopUpReviewApp>();
    popUp->build();
    // The button's target reads onPressEvent_ only when pressed, so setting the block after build
    // is enough.
    popUp->setOnPressEvent(std::move(onPress));
    return popUp;
}

bool PopUpReviewApp::shouldDisplay() {
    const long progress = storedProgress();
    if (KPDefaultHelper::userHasReviewedApp() || KPDefaultHelper::userWasShownReviewAppPromptAtLevel(progress)) {
        return false;
    }
    return progress == 40 || progress == 70;
}

void PopUpReviewApp::build() {
    buildPrompt("Having Fun?", kPicture, "Leave us a review in the App Store.");
    const KPTheme& theme = *KPThemeManager::sharedManager().currentTheme();
    addActionButtonWithString(plat::localized("Review"), themeColorOrWhite(theme.labelWhiteColor),
                              themeColorOrWhite(theme.dotGreenColor), themeColorOrWhite(theme.hudMediumGrey));
    // shared_from_this needs the pop-up to be owned by a shared_ptr already, which the factory's
    // make_shared provides. Called on an object not owned that way, it throws std::bad_weak_ptr.
    std::weak_ptr<PopUpReviewApp> weak = std::static_pointer_cast<PopUpReviewApp>(shared_from_this());
    actionButton()->setTarget([weak](fw::Button&) {
        if (const auto popUp = weak.lock()) popUp->buttonOnPress();
    });
}

void PopUpReviewApp::onEnter() {
    PopUpPrompt::onEnter();
    // Recorded on entry, so the same level never offers the prompt again.
    KPDefaultHelper::setUserWasShownReviewAppPromptAtLevel(storedProgress());
}

void PopUpReviewApp::buttonOnPress() {
    // An empty block makes the press do nothing.
    if (onPressEvent_) onPressEvent_();
}

}  // namespace zel
