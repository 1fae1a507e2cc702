#pragma once
// Small colour helpers of the board's drawing.
#include <cmath>
#include <cstdint>

#include "fw/Geometry.h"

namespace zel::boardcolors {

// a moved the fraction t of the way towards b, channel by channel (alpha included).
inline fw::Color4F mix(fw::Color4F a, fw::Color4F b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline fw::Color3B toColor3B(fw::Color4F c) {
    auto channel = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

}  // namespace zel::boardcolors
