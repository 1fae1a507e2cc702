/*
 * LayerColor fills its content rectangle with its displayed colour and opacity. Its size defaults
 * to the window size at creation.
 */
#include "fw/LayerColor.h"

#include "fw/Canvas.h"
#include "fw/Director.h"

namespace fw {

LayerColor::LayerColor(Color3B color, float opacity, Size size) {
    setColor(color);
    setOpacity(opacity);
    setContentSize(size);
}

std::shared_ptr<LayerColor> LayerColor::create(Color3B color, float opacity) {
    return create(color, opacity, Director::shared().winSize());
}

std::shared_ptr<LayerColor> LayerColor::create(Color3B color, float opacity, Size size) {
    return std::make_shared<LayerColor>(color, opacity, size);
}

void LayerColor::draw(Canvas& canvas, const AffineTransform&) {
    const float alpha = displayedOpacity();
    const Size size = contentSize();
    // Negative sizes are skipped just like zero sizes, and so is a fully transparent layer.
    if (alpha <= 0.0f || size.width <= 0.0f || size.height <= 0.0f) return;
    const Color3B c = displayedColor();
    canvas.fillRect(Rect({0.0f, 0.0f}, size), {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha});
}

}  // namespace fw
