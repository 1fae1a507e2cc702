#pragma once
// The game holds its pictures premultiplied; an SDL program loads straight ARGB.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fw/PixelBuffer.h"

namespace zelbench {

// Straight ARGB words, as an SDL program's pictures are, from the game's premultiplied ones.
inline std::vector<std::uint32_t> straightFromPremultiplied(const fw::PixelBuffer& premultiplied) {
    std::vector<std::uint32_t> words;
    words.reserve(premultiplied.pixels.size());
    for (const std::uint32_t p : premultiplied.pixels) {
        const std::uint32_t a = p >> 24;
        const auto channel = [&](int shift) {
            const std::uint32_t c = (p >> shift) & 0xFFu;
            return a == 0 ? 0u : std::min<std::uint32_t>(255u, (c * 255u + a / 2u) / a);
        };
        words.push_back((a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0));
    }
    return words;
}

}  // namespace zelbench
