/*
 * LayerGradient fills its rectangle with a linear gradient between two colours along vector_. Each
 * colour is multiplied by the displayed colour, and each opacity by the displayed opacity.
 */
#include "fw/LayerGradient.h"

#include <algorithm>
#include <cmath>

#include "fw/Canvas.h"
#include "fw/Director.h"

namespace fw {
namespace {

// The product is taken channel by channel in the 0..1 range. For example, a colour channel of 255
// under a tint of 128 gives about 0.5.
Color4F tinted(Color3B color, Color3B tint, float alpha) {
    return {color.r / 255.0f * tint.r / 255.0f, color.g / 255.0f * tint.g / 255.0f, color.b / 255.0f * tint.b / 255.0f,
            alpha};
}

}  // namespace

LayerGradient::LayerGradient(Color3B start, float startOpacity, Color3B end, float endOpacity, Vec2 vector)
    : start_(start), end_(end), startOpacity_(std::clamp(startOpacity, 0.0f, 1.0f)),
      endOpacity_(std::clamp(endOpacity, 0.0f, 1.0f)), vector_(vector) {
    // The window size is read only at construction; the layer keeps this size unless it is set
    // again.
    setContentSize(Director::shared().winSize());
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color3B start, Color3B end, Vec2 vector) {
    return create(start, 1.0f, end, 1.0f, vector);
}

std::shared_ptr<LayerGradient> LayerGradient::create(Color3B start, float startOpacity, Color3B end, float endOpacity,
                                                     Vec2 vector) {
    return std::make_shared<LayerGradient>(start, startOpacity, end, endOpacity, vector);
}

void LayerGradient::setStartOpacity(float opacity) { startOpacity_ = std::clamp(opacity, 0.0f, 1.0f); }
void LayerGradient::setEndOpacity(float opacity) { endOpacity_ = std::clamp(opacity, 0.0f, 1.0f); }

void LayerGradient::draw(Canvas& canvas, const AffineTransform&) {
    const Size size = contentSize();
    const float opacity = displayedOpacity();
    if (size.width <= 0.0f || size.height <= 0.0f || opacity <= 0.0f) return;
    const float length = vector_.length();
    // A zero vector falls back to a gradient running straight up.
    const Vec2 direction = length > 0.0f ? vector_ / length : Vec2{0.0f, 1.0f};
    // Half the rectangle's extent along the direction: the gradient runs corner to corner.
    const float half = (std::fabs(direction.x) * size.width + std::fabs(direction.y) * size.height) / 2.0f;
    const Vec2 centre{size.width / 2.0f, size.height / 2.0f};
    const Color3B tint = displayedColor();
    canvas.fillGradient(Rect({0.0f, 0.0f}, size), tinted(start_, tint, startOpacity_ * opacity),
                        tinted(end_, tint, endOpacity_ * opacity), centre - direction * half, centre + direction * half);
}

}  // namespace fw
