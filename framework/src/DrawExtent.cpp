/*
 * Tracks the area a node may draw into as nothing, anywhere, or an axis-aligned rect, and builds,
 * merges, maps and sweeps it; a non-finite coordinate turns the result into anywhere rather than a
 * broken rect.
 */
#include "fw/DrawExtent.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

DrawExtent DrawExtent::of(const Rect& r) {
    const float x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    if (!finite(x0) || !finite(x1) || !finite(y0) || !finite(y1)) return anywhere();
    // Edges are ordered, so a maxX below minX still yields a positive width.
    const float left = std::min(x0, x1), bottom = std::min(y0, y1);
    return DrawExtent(Kind::Rect, Rect(left, bottom, std::max(x0, x1) - left, std::max(y0, y1) - bottom));
}

void DrawExtent::add(const DrawExtent& other) {
    // Anywhere absorbs everything and nothing adds nothing; two rects merge into their bounding
    // rect.
    if (isAnywhere() || other.isNothing()) return;
    if (isNothing() || other.isAnywhere()) {
        *this = other;
        return;
    }
    const float left = std::min(rect_.minX(), other.rect_.minX()), bottom = std::min(rect_.minY(), other.rect_.minY());
    const float right = std::max(rect_.maxX(), other.rect_.maxX()), top = std::max(rect_.maxY(), other.rect_.maxY());
    rect_ = Rect(left, bottom, right - left, top - bottom);
}

// Maps all four corners and takes their bounding box, so rotation grows it: a 2x2 square turned 45
// degrees becomes about 2.83 wide.
DrawExtent DrawExtent::through(const AffineTransform& t) const {
    if (kind_ != Kind::Rect) return *this;
    const Vec2 corners[] = {t.apply({rect_.minX(), rect_.minY()}), t.apply({rect_.maxX(), rect_.minY()}),
                            t.apply({rect_.minX(), rect_.maxY()}), t.apply({rect_.maxX(), rect_.maxY()})};
    float left = corners[0].x, right = left, bottom = corners[0].y, top = bottom;
    for (const Vec2& c : corners) {
        if (!finite(c.x) || !finite(c.y)) return anywhere();
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        bottom = std::min(bottom, c.y);
        top = std::max(top, c.y);
    }
    return DrawExtent(Kind::Rect, Rect(left, bottom, right - left, top - bottom));
}

// moves is the range of offsets: a 10x10 rect at 0,0 swept by a rect at -5,0 of width 5 covers x
// from -5 to 10.
DrawExtent DrawExtent::swept(const Rect& moves) const {
    if (kind_ != Kind::Rect) return *this;
    const DrawExtent offsets = of(moves);
    if (offsets.isAnywhere()) return anywhere();
    const Rect& m = offsets.rect_;
    return of(Rect(rect_.minX() + m.minX(), rect_.minY() + m.minY(), rect_.size.width + m.size.width,
                   rect_.size.height + m.size.height));
}

}  // namespace fw
