/*
 * Full-screen black layer that fades to kShownOpacity on show and back to transparent on hide. It
 * takes touches only while shown and reports each one to its delegate.
 */
#include "ui/KPDarkEmptyOverlay.h"

#include "fw/Actions.h"
#include "fw/LayerColor.h"
#include "ui/KPDarkEmptyOverlayDelegate.h"
#include "ui/KPPositionHelper.h"

namespace zel {

std::shared_ptr<KPDarkEmptyOverlay> KPDarkEmptyOverlay::create() { return std::make_shared<KPDarkEmptyOverlay>(); }

KPDarkEmptyOverlay::KPDarkEmptyOverlay() {
    const fw::Size screen{KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    // The layer is created with opacity 0, so the overlay starts invisible.
    fadeOverlay_ = fw::LayerColor::create({0, 0, 0}, 0.0f, screen);
    addChild(fadeOverlay_);
    setContentSize(screen);
    hide();
}

void KPDarkEmptyOverlay::show() {
    if (isShowing_) return;
    // Stopping the running fade first lets show interrupt a hide fade, and hide interrupt a show
    // fade.
    fadeOverlay_->stopAllActions();
    fadeOverlay_->runAction(
        fw::Sequence::create(fw::DelayTime::create(0.0), fw::FadeTo::create(kFadeSeconds, kShownOpacity)));
    isShowing_ = true;
    setUserInteractionEnabled(true);
}

void KPDarkEmptyOverlay::hide() {
    if (!isShowing_) return;
    fadeOverlay_->stopAllActions();
    fadeOverlay_->runAction(fw::FadeTo::create(kFadeSeconds, 0.0f));
    isShowing_ = false;
    setUserInteractionEnabled(false);
}

bool KPDarkEmptyOverlay::touchBegan(const fw::Touch&) {
    if (isShowing_) {
        if (const auto owner = delegate()) owner->darkOverlayTouched();
    }
    // The touch is always reported as handled, so nothing beneath the overlay receives it.
    return true;
}

}  // namespace zel
