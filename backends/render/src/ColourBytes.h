#pragma once
// How the renderer turns a draw's colour into bytes: every canvas that must agree on a draw's tint
// (the one that draws, the one that makes its copies ahead, the recorders) uses these, so a copy
// made ahead is the very copy the frame asks for.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "fw/Geometry.h"

namespace render {

inline bool allFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// A channel of 0-1 (clamped) as a byte, rounded to the nearest.
inline std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// A tint's colour as 0xRRGGBB.
inline std::uint32_t tintBytes(fw::Color4F tint) {
    return (std::uint32_t{toByte(tint.r)} << 16) | (std::uint32_t{toByte(tint.g)} << 8) | toByte(tint.b);
}

inline constexpr std::uint32_t kUntinted = 0xFFFFFFu;

}  // namespace render
