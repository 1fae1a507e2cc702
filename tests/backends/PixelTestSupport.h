/*
 * Packs and unpacks 32-bit words with alpha in the top byte and blue in the bottom, compares
 * unpacked pixels channel by channel within a tolerance, and counts the pixels two buffers
 * disagree on. The Argb constants are such words already premultiplied; the Color4F ones are the
 * same colours as 0..1 canvas arguments. Tests unpack renderer output, then compare it with near
 * or pixelsApart against buffers built with pack or solid.
 */
#pragma once
// Small helpers for reading premultiplied ARGB pixels in backend tests.
#include <cstdint>
#include <ostream>

#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"

namespace testing_support {

struct Argb {
    int a = 0, r = 0, g = 0, b = 0;
    bool operator==(const Argb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Argb& p) {
    return os << "argb(" << p.a << "," << p.r << "," << p.g << "," << p.b << ")";
}

inline Argb unpack(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// Nothing is masked, so each channel must lie in 0..255; a larger value spills into the channel
// above it.
inline std::uint32_t pack(Argb p) {
    return (std::uint32_t(p.a) << 24) | (std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | std::uint32_t(p.b);
}

// The bound is inclusive: 128 against 130 fails at tolerance 1 and passes at 2, and tolerance 0
// asks for equality.
inline bool near(Argb x, Argb y, int tolerance = 1) {
    auto close = [tolerance](int u, int v) { return u - v <= tolerance && v - u <= tolerance; };
    return close(x.a, y.a) && close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b);
}

// Pixels of two same-sized buffers that differ by more than `tolerance` in some channel.
inline int pixelsApart(const fw::PixelBuffer& x, const fw::PixelBuffer& y, int tolerance = 1) {
    int apart = 0;
    // Pixels are matched by index and the walk stops at the shorter buffer, so pixels past its end
    // are never counted.
    for (std::size_t i = 0; i < x.pixels.size() && i < y.pixels.size(); ++i) {
        apart += near(unpack(x.pixels[i]), unpack(y.pixels[i]), tolerance) ? 0 : 1;
    }
    return apart;
}

// A solid texture-sized buffer of one premultiplied colour.
inline fw::PixelBuffer solid(int w, int h, Argb colour) {
    fw::PixelBuffer buffer(w, h);
    for (auto& p : buffer.pixels) p = pack(colour);
    return buffer;
}

inline constexpr Argb kClear{0, 0, 0, 0};
inline constexpr Argb kOpaqueRed{255, 255, 0, 0};
inline constexpr Argb kOpaqueGreen{255, 0, 255, 0};
inline constexpr Argb kOpaqueBlue{255, 0, 0, 255};
inline constexpr Argb kOpaqueWhite{255, 255, 255, 255};

inline constexpr fw::Color4F kRed{1, 0, 0, 1};
inline constexpr fw::Color4F kGreen{0, 1, 0, 1};
inline constexpr fw::Color4F kBlue{0, 0, 1, 1};
inline constexpr fw::Color4F kWhite{1, 1, 1, 1};

}  // namespace testing_support
