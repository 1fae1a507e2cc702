/*
 * Lays out a developer panel and returns its three buttons for the caller to keep and wire. The
 * panel's width leaves a strip of the scene in view. It gets a background and three stacked
 * call-to-action buttons, and is given the positions it slides between when shown and hidden.
 */
#include "DevMenuPanel.h"

#include "editor/KPBuilderButton.h"
#include "model/KPDeviceHelper.h"
#include "ui/HUD.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"

namespace zel::devmenu {
namespace {

constexpr float kStripWidth = 50.0f;  // phone points of the scene left in view beside the panel
constexpr float kButtonGap = 50.0f;   // phone points between two buttons

// Phone points to device points: a gap of 50 becomes 100 on an iPad.
float sized(float phonePoints) { return KPDeviceHelper::isiPad() ? phonePoints * 2.0f : phonePoints; }

}  // namespace

Buttons build(HUD& panel, fw::Color4F background, const std::array<std::string, 3>& titles) {
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    // Example: a 320-point-wide phone gives a 270-wide panel; on an iPad the strip doubles, so a
    // 768 screen gives 668.
    const fw::Size size{width - sized(kStripWidth), height};
    panel.setContentSize(size);
    panel.setAnchorPoint({0.0f, 0.0f});
    panel.addBackgroundOfWidth(size.width, size.height, background);
    Buttons buttons;
    // buttons.size() is the array's fixed 3, so each title makes exactly one button.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i] = KPCallToActionButton::callToActionButtonWithTitle(titles[i]);
    buttons[1]->setToColor(KPBuilderButton::kPurple);
    buttons[2]->setToColor(KPBuilderButton::kRed);
    KPPositionHelper::verticallyAlignSpritesFromArray({buttons[0], buttons[1], buttons[2]},
                                                      static_cast<int>(sized(kButtonGap)), panel);
    // Example: w 320 puts the active x at 185. The inactive x adds half the bounding-box width to
    // the full screen width.
    panel.setActivePosition({width * 0.5f + sized(kStripWidth) / 2.0f, height * 0.5f});
    panel.setInactivePosition({width + panel.boundingBox().size.width / 2.0f, height * 0.5f});
    return buttons;
}

}  // namespace zel::devmenu
