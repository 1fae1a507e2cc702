/*
 * Variant of the message pop-up that appears in place at the screen centre instead of sliding.
 * Both its positions are the centre, it starts transparent, and its button is disabled after
 * building. Showing runs a sequence that enables the button, waits for the delay, then fades in
 * while scaling elastically to 1. Hiding disables the button at once, then fades and shrinks to
 * kHiddenScale after the delay.
 */
#include "ui/PopUpMessagesWithButtonForOverlay.h"

#include "fw/Actions.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"

namespace zel {

std::shared_ptr<PopUpMessagesWithButtonForOverlay> PopUpMessagesWithButtonForOverlay::popUpWithTopMessage(
    const std::string& topMessage, const std::string& bottomMessage, const std::string& buttonTitle) {
    return build<PopUpMessagesWithButtonForOverlay>(topMessage, bottomMessage, buttonTitle);
}

void PopUpMessagesWithButtonForOverlay::init() {
    PopUpMessagesWithButton::init();
    setActivePosition(KPPositionHelper::getCenterPoint());
    // Active and inactive positions are the same point, so position never changes between shown
    // and hidden.
    setInactivePosition(KPPositionHelper::getCenterPoint());
    setOpacity(0.0f);
}

void PopUpMessagesWithButtonForOverlay::addTopLabel(const std::string& topMessage, const std::string& bottomMessage,
                                                    const std::string& buttonTitle) {
    PopUpMessagesWithButton::addTopLabel(topMessage, bottomMessage, buttonTitle);
    // The button is built untappable, since the pop-up starts invisible.
    activeButton()->setUserInteractionEnabled(false);
}

void PopUpMessagesWithButtonForOverlay::transitionOnScreenWithDelay(float delay) {
    setIsShowing(true);
    // The scale starts at the hidden size so the elastic scale-up has something to grow from.
    setScale(kHiddenScale);
    stopAllActions();
    // A weak pointer keeps the pending sequence from owning the button.
    std::weak_ptr<KPCallToActionButton> button = activeButton();
    runAction(fw::Sequence::create(
        fw::CallFunc::create([button] {
            if (const auto alive = button.lock()) alive->setUserInteractionEnabled(true);
        }),
        fw::DelayTime::create(delay),
        fw::Spawn::create(fw::FadeIn::create(kShowSeconds),
                          fw::EaseElasticOut::create(fw::ScaleTo::create(kShowSeconds, 1.0f)))));
}

void PopUpMessagesWithButtonForOverlay::transitionOffScreenWithDelay(float delay) {
    setIsShowing(false);
    activeButton()->setUserInteractionEnabled(false);
    // Stopping actions also cancels a pending show, including its enable step.
    stopAllActions();
    runAction(fw::Sequence::create(
        fw::DelayTime::create(delay),
        fw::Spawn::create(fw::FadeOut::create(kHideSeconds),
                          fw::EaseElasticOut::create(fw::ScaleTo::create(kHideSeconds, kHiddenScale)))));
}

}  // namespace zel
