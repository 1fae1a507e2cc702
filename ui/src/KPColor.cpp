#include "ui/KPColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fw/Node.h"

namespace zel {

fw::Color4F themeColorOrWhite(const ThemeColor& color) { return color.value_or(fw::Color4F{1.0f, 1.0f, 1.0f, 1.0f}); }

fw::Color4F mixColor(fw::Color4F from, fw::Color4F to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

fw::Color3B toColor3B(fw::Color4F color) {
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

void tintNode(fw::Node& node, fw::Color4F color) { node.setColor(toColor3B(color)); }

void tintNode(fw::Node& node, const ThemeColor& color) { tintNode(node, themeColorOrWhite(color)); }

}  // namespace zel
