#pragma once
// Filled axis-aligned rectangles on a draw node, the board's border bars and square tint.
#include "fw/DrawNode.h"

namespace zel {

// The rectangle with corners a and b (either may be the larger), filled and outlined (1 point) in
// one colour.
void drawSolidRectFrom(fw::DrawNode& node, fw::Vec2 a, fw::Vec2 b, fw::Color4F color);

}  // namespace zel
