/*
 * Slides the incoming scene over the outgoing one from a chosen edge. The outgoing scene is drawn
 * in place first. The incoming scene is drawn after it, so it appears on top, and its offset
 * shrinks to zero as progress reaches 1.
 */
#include "fw/TransitionSlideIn.h"

namespace fw {

std::shared_ptr<TransitionSlideIn> TransitionSlideIn::create(double duration, std::shared_ptr<Scene> incoming,
                                                             Edge from) {
    if (!isValidIncoming(incoming)) return nullptr;
    return std::make_shared<TransitionSlideIn>(duration, std::move(incoming), from);
}

TransitionSlideIn::TransitionSlideIn(double duration, std::shared_ptr<Scene> incoming, Edge from)
    : TransitionScene(duration, std::move(incoming)), edge_(from) {}

Vec2 TransitionSlideIn::incomingOffset(float p) const {
    // For example, with Edge::Left, width 320 and p = 0.25, remaining is 0.75 and the offset is x
    // = -240. At p = 1 the offset is 0.
    const float remaining = 1.0f - p;
    const Size view = contentSize();
    switch (edge_) {
        case Edge::Left: return {-view.width * remaining, 0.0f};
        case Edge::Right: return {view.width * remaining, 0.0f};
        case Edge::Top: return {0.0f, view.height * remaining};
        case Edge::Bottom: return {0.0f, -view.height * remaining};
    }
    // An edge value outside the four cases gets no offset.
    return {};
}

void TransitionSlideIn::drawScenes(Canvas& canvas, const AffineTransform& world, float p) {
    drawScene(outScene().get(), canvas, world);
    drawScene(inScene().get(), canvas, world, incomingOffset(p));
}

}  // namespace fw
