/*
 * Builds an on/off switch button driven by a settings toggle. Init chooses the on or off sprite
 * frame from the toggle's current state and sizes the button, doubling it on iPad. It then hangs a
 * caption label under the button and routes taps to tapToggle. A tap flips the setting through the
 * toggle and shows the frame that matches the toggle's answer. updateState instead reads the
 * stored value and also runs the toggle's on or off method. Both paths change only the
 * Normal-state background.
 */
#include "ui/KPToggleButton.h"

#include <cmath>

#include "fw/Label.h"
#include "model/KPDefaultHelper.h"
#include "model/KPDeviceHelper.h"
#include "model/KPSettingsToggle.h"
#include "platform/Log.h"
#include "ui/KPSpriteFrames.h"

namespace zel {
namespace {

constexpr fw::Size kPhoneSize{60.0f, 30.0f};
constexpr float kPhoneLabelFontSize = 8.0f;
constexpr float kPhoneLabelDrop = 8.0f;
constexpr const char* kLabelFont = "GothamMedium";


}  // namespace

// Without a toggle it logs and returns null, so callers must check the result before using it.
std::shared_ptr<KPToggleButton> KPToggleButton::buttonWithSettingsToggle(std::shared_ptr<KPSettingsToggle> toggle) {
    if (!toggle) {
        plat::logError("KPToggleButton: no settings toggle given; no switch is made");
        return nullptr;
    }
    auto button = std::make_shared<KPToggleButton>();
    button->initWithSettingsToggle(std::move(toggle));
    return button;
}

void KPToggleButton::initWithSettingsToggle(std::shared_ptr<KPSettingsToggle> toggle) {
    onFrame_ = spriteFrameNamed(kOnFrameName);
    offFrame_ = spriteFrameNamed(kOffFrameName);
    // Both frames are fetched first because the starting background depends on isSettingActive.
    // The toggle is read through the parameter here because toggle_ is assigned only afterwards.
    fw::Button::initWithTitle("", toggle->isSettingActive() ? onFrame_ : offFrame_);
    toggle_ = std::move(toggle);

    const float scale = KPDeviceHelper::isiPad() ? 2.0f : 1.0f;
    setContentSize(kPhoneSize * scale);
    infoLabel_ = fw::Label::create(toggle_->labelName(), kLabelFont, kPhoneLabelFontSize * scale);
    // Centres the caption horizontally and drops it below the bottom edge. On phone this gives x =
    // trunc(60 / 2) = 30 and y = -8; on iPad the width of 120 gives x = 60 and y = -16.
    infoLabel_->setPosition(std::trunc(contentSize().width / 2.0f), -kPhoneLabelDrop * scale);
    addChild(infoLabel_);

    // shared_from_this needs the button to be owned by a shared_ptr before init runs, as the
    // factory arranges.
    setTarget(std::static_pointer_cast<KPToggleButton>(shared_from_this()), &KPToggleButton::toggleTapped);
}

void KPToggleButton::tapToggle() {
    // The value switchSetting returns is taken as the new state: true shows the on frame, false
    // the off frame.
    if (toggle_->switchSetting()) {
        setBackgroundToOnFrame();
    } else {
        setBackgroundToOffFrame();
    }
}

void KPToggleButton::toggleTapped(fw::Button&) { tapToggle(); }

void KPToggleButton::updateState() {
    // Unlike tapToggle, this reads the persisted value instead of flipping it, and also fires the
    // toggle's side-effect method for that state.
    if (KPDefaultHelper::getToggleValueForKey(*toggle_)) {
        setBackgroundToOnFrame();
        toggle_->toggleOnMethod();
    } else {
        setBackgroundToOffFrame();
        toggle_->toggleOffMethod();
    }
}

void KPToggleButton::setBackgroundToOnFrame() { setBackgroundSpriteFrame(onFrame_, State::Normal); }

void KPToggleButton::setBackgroundToOffFrame() { setBackgroundSpriteFrame(offFrame_, State::Normal); }

}  // namespace zel
