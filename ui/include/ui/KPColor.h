#pragma once
// Small colour helpers of the toolkit: theme colours (which may be none) to tints, and tints of
// nodes by a four-channel colour.
#include "fw/Geometry.h"
#include "ui/KPTheme.h"

namespace fw {
class Node;
}

namespace zel {

// The theme's colour, or opaque white where the theme has none (white leaves a picture as drawn).
fw::Color4F themeColorOrWhite(const ThemeColor& color);
// `from` moved the share t of the way towards `to`, channel by channel (alpha included).
fw::Color4F mixColor(fw::Color4F from, fw::Color4F to, float t);
// The channels rounded to 0-255 (clamped first); the alpha is dropped.
fw::Color3B toColor3B(fw::Color4F color);
// Tints the node with the colour's channels; the alpha is not used (a node's opacity is its own).
void tintNode(fw::Node& node, fw::Color4F color);
void tintNode(fw::Node& node, const ThemeColor& color);

}  // namespace zel
