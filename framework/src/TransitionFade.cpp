/*
 * Fades the outgoing scene into a solid colour, then the colour into the incoming scene, switching
 * which scene is drawn beneath the cover at the halfway point.
 */
#include "fw/TransitionFade.h"

#include "fw/Canvas.h"

namespace fw {

std::shared_ptr<TransitionFade> TransitionFade::create(double duration, std::shared_ptr<Scene> incoming,
                                                       Color3B color) {
    if (!isValidIncoming(incoming)) return nullptr;
    return std::make_shared<TransitionFade>(duration, std::move(incoming), color);
}

TransitionFade::TransitionFade(double duration, std::shared_ptr<Scene> incoming, Color3B color)
    : TransitionScene(duration, std::move(incoming)), color_(color) {}

void TransitionFade::drawScenes(Canvas& canvas, const AffineTransform& world, float p) {
    const bool firstHalf = p < 0.5f;
    drawScene(firstHalf ? outScene().get() : inScene().get(), canvas, world);
    Color4F cover = Color4F::fromColor3B(color_);
    // The cover's alpha climbs from 0 to 1 over the first half and falls back to 0 over the
    // second. For example, p = 0.25 and p = 0.75 both give 0.5, and p = 0.5 gives full cover.
    cover.a = firstHalf ? p * 2.0f : (1.0f - p) * 2.0f;
    // At p = 1 the alpha is 0, so the fill is skipped.
    if (cover.a <= 0.0f) return;
    canvas.setTransform(world);
    canvas.fillRect(Rect({0.0f, 0.0f}, contentSize()), cover);
}

}  // namespace fw
