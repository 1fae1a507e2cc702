/*
 * Base button for the game. Its state background colours are derived from one colour, with the
 * highlighted state mixed toward a second colour. Every touch locks the button briefly, plays a
 * click sound and highlights it if enabled. A flag chooses whether the hit area is enlarged for
 * fingers.
 */
#include "ui/KPBaseButton.h"

#include "fw/AudioEngine.h"
#include "platform/RunLoop.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {
constexpr fw::Color4F kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void KPBaseButton::setToColor(fw::Color4F color) {
    // With one colour given, the highlight is mixed toward the current theme's background, or
    // toward white when the theme has none.
    setToColor(color, themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor));
}

void KPBaseButton::setToColor(fw::Color4F color, fw::Color4F highlight) {
    setBackgroundColor(color, State::Normal);
    // The highlighted background is the normal colour moved kHighlightMix of the way toward the
    // highlight colour.
    setBackgroundColor(mixColor(color, highlight, kHighlightMix), State::Highlighted);
}

void KPBaseButton::setToColor(fw::Color4F color, fw::Color4F highlight, fw::Color4F selected) {
    setToColor(color, highlight);
    setBackgroundColor(selected, State::Selected);
}

void KPBaseButton::setColor(fw::Color3B color) {
    fw::Button::setColor(color);
    // Only a normal background of exactly white switches the highlighted title to the default
    // theme's dark grey.
    if (backgroundColor(State::Normal) == kWhite) {
        setTitleColor(themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->hudDarkGrey),
                      State::Highlighted);
    }
}

void KPBaseButton::setIsFatFingerEffectNeeded(bool needed) {
    isFatFingerEffectNeeded_ = needed;
    // Turning the flag off doesn't shrink the area here; touchEntered resets it on the next touch.
    if (needed) setHitAreaExpansion(kFatFingerExpansion);
}

void KPBaseButton::lockButtonForTime(double seconds) {
    setTouchLocked(true);
    // The weak pointer means a button freed before the delay ends is neither kept alive nor
    // touched.
    std::weak_ptr<KPBaseButton> weak = std::static_pointer_cast<KPBaseButton>(shared_from_this());
    plat::RunLoop::main().performAfterDelay(seconds, [weak] {
        if (const auto alive = weak.lock()) alive->unlockUserInteraction();
    });
}

void KPBaseButton::unlockUserInteraction() { setTouchLocked(false); }

void KPBaseButton::touchEntered(const fw::Touch&) {
    // The lock and the click sound happen even when the button is disabled. The default sound is
    // stored on the first touch that finds none.
    lockButtonForTime(kTouchLockSeconds);
    if (!soundForClickURL_) soundForClickURL_ = kDefaultClickSound;
    fw::audioEngine().playEffect(*soundForClickURL_);
    if (!isEnabled()) return;
    // The framework would grow the area by 70 points while held; these buttons keep their own.
    if (isUserInteractionEnabled() && !isFatFingerEffectNeeded_) setHitAreaExpansion(restingHitAreaExpansion());
    setHighlighted(true);
}

}  // namespace zel
