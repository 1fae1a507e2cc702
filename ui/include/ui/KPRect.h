#pragma once
// A plain rectangle that panels and progress bars use for backgrounds and bar segments: a sprite
// of the shared white rectangle texture, tinted, that remembers the colour it was given.
//
// The rectangle's content size is the size asked for; with a stroke the inner sprite's picture
// is larger by the stroke on every side and its lower-left corner sits at the rectangle's
// origin, so it reaches 2s beyond the content size to the right and at the top.
#include <memory>

#include "fw/Geometry.h"
#include "fw/Sprite.h"

namespace zel {

class KPRect : public fw::Sprite {
public:
    // A white w by h rectangle (outlined in black with a positive stroke weight).
    static std::shared_ptr<KPRect> kpRect(fw::Size size, float strokeWeight);

    // Channels 0 to 255; opaque.
    void setColorToRed(float red, float green, float blue);
    void setColorToRGBA(fw::Color4F color);
    // The current theme's colour of a dot colour index. An index without a colour is logged and
    // leaves the colour as it was.
    void setToColorIndex(int colorIndex);

    const std::shared_ptr<fw::Sprite>& rectSprite() const { return rectSprite_; }
    void setRectSprite(std::shared_ptr<fw::Sprite> sprite) { rectSprite_ = std::move(sprite); }
    fw::Color4F rectColor() const { return rectColor_; }
    void setRectColor(fw::Color4F color) { rectColor_ = color; }
    int colorIndex() const { return colorIndex_; }
    void setColorIndex(int colorIndex) { colorIndex_ = colorIndex; }

private:
    std::shared_ptr<fw::Sprite> rectSprite_;
    fw::Color4F rectColor_{1.0f, 1.0f, 1.0f, 1.0f};
    int colorIndex_ = 0;
};

}  // namespace zel
