#pragma once
// A coloured (optionally rounded) rectangle button with an icon in its middle: the bottom buttons
// of pop-ups and the side buttons of play.
#include <memory>
#include <string>

#include "ui/KPBaseButton.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPSquareButtonWithIcon : public KPBaseButton {
public:
    // Share of the way the pressed background moves towards the theme's background colour.
    static constexpr float kIconButtonHighlightMix = 0.1f;

    static std::shared_ptr<KPSquareButtonWithIcon> squareButtonContentSize(fw::Size size, const std::string& iconName);
    // `corners` is a mask of KPRectCorner bits.
    static std::shared_ptr<KPSquareButtonWithIcon> roundedSquareButtonContentSize(fw::Size size, float radius,
                                                                                  unsigned corners,
                                                                                  const std::string& iconName);
    void initWithSize(fw::Size size, float radius, unsigned corners, const std::string& iconName);

    // Normal background `color`; pressed, the same moved a tenth towards the current theme's
    // background colour.
    void setBackgroundToColor(fw::Color4F color);

    const std::shared_ptr<fw::Sprite>& icon() const { return icon_; }
    void setIcon(std::shared_ptr<fw::Sprite> icon) { icon_ = std::move(icon); }

private:
    std::shared_ptr<fw::Sprite> icon_;
};

}  // namespace zel
