#pragma once
// The on/off switch of one setting: shows "toggleOn.png" or "toggleOff.png" as the stored value
// says, with the setting's name under it. A tap stores the opposite value and runs the setting's
// own side effect.
#include <memory>

#include "ui/KPBaseButton.h"

namespace fw {
class Label;
class SpriteFrame;
}  // namespace fw

namespace zel {

class KPSettingsToggle;

class KPToggleButton : public KPBaseButton {
public:
    static constexpr const char* kOnFrameName = "toggleOn.png";
    static constexpr const char* kOffFrameName = "toggleOff.png";

    static std::shared_ptr<KPToggleButton> buttonWithSettingsToggle(std::shared_ptr<KPSettingsToggle> toggle);
    void initWithSettingsToggle(std::shared_ptr<KPSettingsToggle> toggle);

    // Switches the stored value (a missing one counts as the setting's default), shows the new
    // frame and runs the setting's on or off side effect.
    void tapToggle();
    void toggleTapped(fw::Button& button);
    // Shows the stored value and runs its side effect again.
    void updateState();
    void setBackgroundToOnFrame();
    void setBackgroundToOffFrame();

    const std::shared_ptr<KPSettingsToggle>& toggle() const { return toggle_; }
    const std::shared_ptr<fw::SpriteFrame>& onFrame() const { return onFrame_; }
    const std::shared_ptr<fw::SpriteFrame>& offFrame() const { return offFrame_; }
    const std::shared_ptr<fw::Label>& infoLabel() const { return infoLabel_; }

private:
    std::shared_ptr<KPSettingsToggle> toggle_;
    std::shared_ptr<fw::SpriteFrame> onFrame_;
    std::shared_ptr<fw::SpriteFrame> offFrame_;
    std::shared_ptr<fw::Label> infoLabel_;
};

}  // namespace zel
