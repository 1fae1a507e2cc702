#pragma once
// The green pill-shaped button with a white title of pop-ups and message boxes. Its title always
// carries one space before and one after the text it was given.
#include <memory>
#include <string>

#include "ui/KPBaseButton.h"

namespace zel {

class KPCallToActionButton : public KPBaseButton {
public:
    static constexpr const char* kDefaultFont = "GothamBook";

    // The given text in "GothamBook" 14 (28 on iPad) on a 180 by 36 (360 by 72) pill.
    static std::shared_ptr<KPCallToActionButton> callToActionButtonWithTitle(const std::string& title);
    static std::shared_ptr<KPCallToActionButton> create();

    // The framework button with the padded title and that frame.
    void initWithTitle(const std::string& title, std::shared_ptr<fw::SpriteFrame> frame) override;
    using KPBaseButton::initWithTitle;
    // The padded title in the font on a pill of `backgroundSize`, in the default theme's green.
    void initWithTitle(const std::string& title, const std::string& fontName, float fontSize, fw::Size backgroundSize);
    // A pill whose own title shows only the padding, with a title label above a subtitle label
    // (at 65 % and 35 % of its height) in the current theme's white.
    void initWithTitle(const std::string& title, const std::string& titleFontName, float titleFontSize,
                       const std::string& subtitle, const std::string& subtitleFontName, float subtitleFontSize,
                       fw::Size backgroundSize);

    // " text ".
    static std::string paddedTitle(const std::string& title) { return " " + title + " "; }
};

}  // namespace zel
