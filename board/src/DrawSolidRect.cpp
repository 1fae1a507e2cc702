/*
 * Fills the axis-aligned rectangle spanned by corners a and b, with a one-unit border in the same
 * colour.
 */
#include "board/DrawSolidRect.h"

namespace zel {

void drawSolidRectFrom(fw::DrawNode& node, fw::Vec2 a, fw::Vec2 b, fw::Color4F color) {
    node.drawPolygon({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, color, 1.0f, color);
}

}  // namespace zel
