#pragma once
// An image in memory: premultiplied ARGB, one native-endian 32-bit word per pixel
// (0xAARRGGBB), rows top to bottom, no padding. The backends draw into and read from it. A large
// image's words come from the pixel block pool (plat::PixelBlockPool), which reuses the pages of
// images gone.
#include <cstdint>
#include <vector>

#include "platform/PixelBlockAllocator.h"

namespace fw {

struct PixelBuffer {
    int width = 0;   // pixels
    int height = 0;  // pixels
    plat::PixelWordVector pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u) {}

    bool empty() const { return width <= 0 || height <= 0; }
    int strideBytes() const { return width * 4; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

}  // namespace fw
