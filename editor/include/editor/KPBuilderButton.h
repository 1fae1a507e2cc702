#pragma once
// The level editor's plain text button: a sprite that wraps one call-to-action button and runs a
// press handler without arguments when that button is tapped. Every control of the editor's side
// menu is one.
//
// Made in four steps: create(), setText (title and font, stored only), makeCustomWidth (builds
// the inner button from what was stored), setOnPressEvent. Once built, its content size is the
// inner button's and its anchor (0, 0), while the inner button sits centred on its origin: the
// visible button is centred on the builder button's position. It passes its opacity on to its
// children, so fading it fades the inner button and its title.
#include <functional>
#include <memory>
#include <string>

#include "fw/Sprite.h"

namespace fw {
class Button;
class Label;
}  // namespace fw

namespace zel {

class KPCallToActionButton;

class KPBuilderButton : public fw::Sprite {
public:
    using PressHandler = std::function<void()>;

    // Colour presets (red, green, blue, alpha from 0 to 1).
    static constexpr fw::Color4F kPurple{0.5f, 0.0f, 0.5f, 1.0f};
    static constexpr fw::Color4F kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr fw::Color4F kClear{0.0f, 0.0f, 0.0f, 0.0f};

    // No inner button yet: zero content size, nothing to tap.
    static std::shared_ptr<KPBuilderButton> create();

    // Stored for the next makeCustomWidth; nothing shown changes.
    void setText(const std::string& title, const std::string& fontName);
    // Builds the inner button (default look: the default theme's green, white title) from the
    // stored title (empty when none) and font, on a background of width x height points.
    void makeCustomWidth(float width, float height, float fontSize);

    const PressHandler& onPressEvent() const { return onPressEvent_; }
    void setOnPressEvent(PressHandler handler) { onPressEvent_ = std::move(handler); }
    // The inner button's action: runs the press handler, when there is one.
    void onBgButtonTapped(fw::Button& button);

    // Background colour presets of the inner button (pressed: a quarter towards the theme's
    // background); nothing before the button is built.
    void setToPurple();
    void setToRed();
    void setToClearColor();

    const std::shared_ptr<KPCallToActionButton>& bgButton() const { return bgButton_; }
    const std::string& myFontName() const { return myFontName_; }
    const std::string& myTitle() const { return myTitle_; }
    const std::shared_ptr<fw::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<fw::Label> label) { titleLabel_ = std::move(label); }

private:
    void setToPreset(fw::Color4F color);

    std::shared_ptr<KPCallToActionButton> bgButton_;
    std::string myFontName_;
    std::string myTitle_;
    PressHandler onPressEvent_;
    std::shared_ptr<fw::Label> titleLabel_;
};

}  // namespace zel
