#pragma once
// Every dialog of the game: a panel of a fixed size per device class, built from horizontal bands
// stacked from its top edge (title, subtitle, action button, bottom icon buttons) over a rounded
// background, with an optional half-transparent layer behind it that dims the screen.
//
// A pop-up sets its content size and anchor (0, 0), so its position is the origin of its children
// and the box is centred on it. Build it (size first, then the bands top to bottom), add it to a
// parent, optionally dim (after it has a parent), show, hide together with fadeOutFadeOverlay,
// and remove it with removeFromParentAndCleanup, which takes the dimming layer too.
//
// Sizes are phone values; on an iPad (KPDeviceHelper::isiPad, read once when built) they double.
#include <memory>
#include <string>

#include "fw/Geometry.h"
#include "ui/HUD.h"

namespace fw {
class LayerColor;
}

namespace zel {

class KPCallToActionButton;
class KPSquareButtonWithIcon;
class KPThemeManager;

class PopUp : public HUD {
public:
    static constexpr float kBandRadius = 15.0f;
    static constexpr float kOverlayOpacity = 0.5f;
    static constexpr double kOverlayFadeSeconds = 0.3;

    static std::shared_ptr<PopUp> create();
    void init() override;

    // 232 by 260, 300 by 400, or that width by `height` (given as is, also on an iPad).
    void setPopUpSizeToSmall();
    void setPopUpSizeToSmallWithHeight(float height);
    void setPopUpSizeToLarge();
    void setPopUpSizeToLargeWithHeight(float height);

    void addTitle(const std::string& text, fw::Color4F labelColor, fw::Color4F backgroundColor);
    void addSubtitle(const std::string& text, fw::Color4F labelColor, fw::Color4F backgroundColor);
    void addActionButtonWithString(const std::string& text, fw::Color4F labelColor, fw::Color4F buttonColor,
                                   fw::Color4F backgroundColor);
    void addBottomRoundedRectButtonWithIconURL(const std::string& iconName, fw::Color4F buttonColor);
    void addLargeBottomRoundedRectButtonWithIconURL(const std::string& largeIconName, fw::Color4F largeButtonColor,
                                                    const std::string& smallIconName);

    // Shows the dimming layer behind the pop-up, in its parent one z step below it: half opaque
    // 0.3 s after the delay. The layer keeps the colour of its first showing; without a parent
    // nothing shows.
    void fadeInFadeOverlayWithColor(fw::Color4F color, float delay);
    // Fades the layer out and takes it out of the parent; the pop-up keeps it for the next showing.
    void fadeOutFadeOverlay();
    // Removes the dimming layer, then the pop-up.
    void removeFromParentAndCleanup(bool cleanup);

    bool isIpad() const { return isIpad_; }
    KPThemeManager& themeMngr() const { return *themeMngr_; }
    const std::shared_ptr<fw::LayerColor>& fadeOverlay() const { return fadeOverlay_; }
    bool fullScreenTapOffEnabled() const { return fullScreenTapOffEnabled_; }
    void setFullScreenTapOffEnabled(bool enabled) { fullScreenTapOffEnabled_ = enabled; }
    const std::shared_ptr<KPCallToActionButton>& actionButton() const { return actionButton_; }
    void setActionButton(std::shared_ptr<KPCallToActionButton> button) { actionButton_ = std::move(button); }
    const std::shared_ptr<KPSquareButtonWithIcon>& smallRoundedRectButton() const { return smallRoundedRectButton_; }
    void setSmallRoundedRectButton(std::shared_ptr<KPSquareButtonWithIcon> button) {
        smallRoundedRectButton_ = std::move(button);
    }
    const std::shared_ptr<KPSquareButtonWithIcon>& largeRoundedRectButton() const { return largeRoundedRectButton_; }
    void setLargeRoundedRectButton(std::shared_ptr<KPSquareButtonWithIcon> button) {
        largeRoundedRectButton_ = std::move(button);
    }

protected:
    // Phone value, doubled on an iPad.
    float sized(float phoneValue) const { return isIpad_ ? phoneValue * 2.0f : phoneValue; }
    // A band of the pop-up's width: an empty sprite with anchor (0, 0) whose children are centred
    // on its origin, added to the pop-up and stacked below the bands before it.
    std::shared_ptr<fw::Sprite> addBand(float height);

private:
    void setSize(float width, float height);
    // A rounded rectangle filling the band, centred on its origin.
    void addBandBackground(fw::Sprite& band, unsigned corners, fw::Color4F color);
    void addLabelBand(const std::string& text, float fontSize, unsigned corners, fw::Color4F labelColor,
                      fw::Color4F backgroundColor);

    bool isIpad_ = false;
    KPThemeManager* themeMngr_ = nullptr;
    std::shared_ptr<fw::LayerColor> fadeOverlay_;
    bool fullScreenTapOffEnabled_ = false;
    std::shared_ptr<KPCallToActionButton> actionButton_;
    std::shared_ptr<KPSquareButtonWithIcon> smallRoundedRectButton_;
    std::shared_ptr<KPSquareButtonWithIcon> largeRoundedRectButton_;
};

}  // namespace zel
