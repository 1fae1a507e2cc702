/*
 * Records dots, segments and polygons and replays them on each draw, tinted by the node's
 * displayed colour and opacity; each new shape reports a changed draw extent.
 */
#include "fw/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "fw/Canvas.h"

namespace fw {
namespace {

Color4F shaded(Color4F color, Color3B tint, float opacity) {
    // Each channel is scaled by the tint and alpha by opacity: red 1.0 under tint red 128 gives
    // about 0.5.
    return {color.r * tint.r / 255.0f, color.g * tint.g / 255.0f, color.b * tint.b / 255.0f, color.a * opacity};
}

}  // namespace

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    shapes_.push_back({Kind::Dot, {centre}, radius, color, {}});
    drawExtentChanged();
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    shapes_.push_back({Kind::Segment, {from, to}, radius, color, {}});
    drawExtentChanged();
}

void DrawNode::drawPolygon(std::vector<Vec2> points, Color4F fill, float borderWidth, Color4F border) {
    // Fewer than three points are not recorded and draw nothing.
    if (points.size() < 3) return;
    shapes_.push_back({Kind::Polygon, std::move(points), borderWidth, fill, border});
    drawExtentChanged();
}

DrawExtent DrawNode::drawExtent() const {
    DrawExtent extent = DrawExtent::nothing();
    for (const auto& shape : shapes_) {
        // Dots and segments reach their radius beyond the points, polygons their border width.
        const float grow = std::isfinite(shape.size) ? std::max(shape.size, 0.0f) : 0.0f;
        // Each point adds a square of half-side grow; for a segment the union of both end squares
        // covers the whole stroke.
        for (const Vec2& p : shape.points) extent.add(DrawExtent::of(Rect(p.x - grow, p.y - grow, 2 * grow, 2 * grow)));
    }
    return extent;
}

void DrawNode::draw(Canvas& canvas, const AffineTransform&) {
    const float opacity = displayedOpacity();
    // A node at opacity 0 or below skips every shape.
    if (opacity <= 0.0f) return;
    const Color3B tint = displayedColor();
    for (const auto& shape : shapes_) {
        const Color4F color = shaded(shape.color, tint, opacity);
        switch (shape.kind) {
            case Kind::Dot: canvas.drawDot(shape.points[0], shape.size, color); break;
            case Kind::Segment: canvas.drawSegment(shape.points[0], shape.points[1], shape.size, color); break;
            case Kind::Polygon:
                canvas.drawPolygon(shape.points, color, shape.size, shaded(shape.border, tint, opacity));
                break;
        }
    }
}

}  // namespace fw
