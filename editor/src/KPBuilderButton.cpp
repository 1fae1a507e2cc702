/*
 * A titled button built around a call-to-action button it owns as a child. setText only stores the
 * title and font; makeCustomWidth then builds the inner button from them and takes its size, so
 * setText has to come first. Taps on the inner button run this button's press handler.
 */
#include "editor/KPBuilderButton.h"

#include "fw/Label.h"
#include "ui/KPCallToActionButton.h"

namespace zel {

std::shared_ptr<KPBuilderButton> KPBuilderButton::create() {
    auto button = std::make_shared<KPBuilderButton>();
    // Opacity changes reach the inner button and its title, so fading this node fades the whole
    // button.
    button->setCascadeOpacityEnabled(true);
    return button;
}

void KPBuilderButton::setText(const std::string& title, const std::string& fontName) {
    myTitle_ = title;
    myFontName_ = fontName;
}

void KPBuilderButton::makeCustomWidth(float width, float height, float fontSize) {
    bgButton_ = KPCallToActionButton::create();
    bgButton_->initWithTitle(myTitle_, myFontName_, fontSize, fw::Size{width, height});
    addChild(bgButton_);
    bgButton_->setPosition(0.0f, 0.0f);
    // shared_from_this needs the button held by a shared_ptr, as create gives; the target refers
    // back to this node.
    bgButton_->setTarget(std::static_pointer_cast<KPBuilderButton>(shared_from_this()),
                         &KPBuilderButton::onBgButtonTapped);
    titleLabel_ = bgButton_->titleLabel();
    // Takes the inner button's size so layout helpers measure the whole button.
    setContentSize(bgButton_->contentSize());
    setAnchorPoint({0.0f, 0.0f});
}

void KPBuilderButton::onBgButtonTapped(fw::Button&) {
    // A copy: the handler may replace itself while it runs.
    const PressHandler handler = onPressEvent_;
    if (handler) handler();
}

void KPBuilderButton::setToPurple() { setToPreset(kPurple); }
void KPBuilderButton::setToRed() { setToPreset(kRed); }
void KPBuilderButton::setToClearColor() { setToPreset(kClear); }

void KPBuilderButton::setToPreset(fw::Color4F color) {
    // Before makeCustomWidth there is no inner button, so the colour is dropped.
    if (bgButton_) bgButton_->setToColor(color);
}

}  // namespace zel
