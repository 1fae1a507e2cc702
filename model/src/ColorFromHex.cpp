/*
 * Unpacks 0xRRGGBB into an opaque colour with each channel scaled to 0..1: 0xFF8000 gives red 1,
 * green 128/255 (about 0.5) and blue 0.
 */
#include "model/ColorFromHex.h"

namespace zel {

fw::Color4F colorFromHex(std::uint32_t rgb) {
    const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1.0f};
}

}  // namespace zel
