/*
 * Colour helpers. A missing theme colour becomes opaque white, colours mix by interpolation, and
 * nodes are tinted through the 8-bit RGB form, so any alpha is dropped when tinting.
 */
#include "ui/KPColor.h"

#include "fw/Node.h"

namespace zel {

fw::Color4F themeColorOrWhite(const ThemeColor& color) { return color.value_or(fw::Color4F{1.0f, 1.0f, 1.0f, 1.0f}); }

fw::Color4F mixColor(fw::Color4F from, fw::Color4F to, float t) { return from.interpolateTo(to, t); }

fw::Color3B toColor3B(fw::Color4F color) { return color.toColor3B(); }

void tintNode(fw::Node& node, fw::Color4F color) { node.setColor(toColor3B(color)); }

void tintNode(fw::Node& node, const ThemeColor& color) { tintNode(node, themeColorOrWhite(color)); }

}  // namespace zel
