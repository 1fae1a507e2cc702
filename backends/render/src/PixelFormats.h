#pragma once
// Conversions between the framework's premultiplied pixels and the straight (not premultiplied)
// colours SDL's renderers blend with.
//
// Textures are uploaded straight. SDL's blend, dst = src.rgb * src.a + dst.rgb * (1 - src.a) and
// dst.a = src.a + dst.a * (1 - src.a), then leaves premultiplied "source over" in a premultiplied
// target, transparent or not, so frames and render textures stay premultiplied.
#include <cstdint>
#include <vector>

#include "fw/PixelBuffer.h"

namespace render {

// One premultiplied 0xAARRGGBB word as a straight one.
std::uint32_t unpremultiplied(std::uint32_t pixel);
// One straight word as a premultiplied one.
std::uint32_t premultiplied(std::uint32_t pixel);
// `count` straight words as premultiplied ones (premultiplied() word for word; runs of one word,
// most of a sprite's pixels, are worked out once).
void writePremultiplied(const std::uint32_t* from, std::uint32_t* to, int count);
// A premultiplied pixel with its colour channels multiplied by `tint` (0xRRGGBB); alpha stays.
std::uint32_t tintedPixel(std::uint32_t p, std::uint32_t tint);
// A straight word faded to `opacity` as SDL's alpha modulation fades it: the alpha times the
// opacity divided by 255, rounded down; the colour stays.
inline std::uint32_t fadedStraight(std::uint32_t p, std::uint8_t opacity) {
    return opacity == 255 ? p : ((((p >> 24) * opacity) / 255u) << 24) | (p & 0xFFFFFFu);
}

// The region (x, y, w, h) of the image, straight, each colour channel multiplied by `tint`
// (0xRRGGBB; 0xFFFFFF leaves it as it is) and the alpha by `opacity` the way the renderer's alpha
// modulation does it. Rows w words long.
std::vector<std::uint32_t> straightRegion(const fw::PixelBuffer& image, int x, int y, int w, int h,
                                          std::uint32_t tint = 0xFFFFFFu, std::uint8_t opacity = 255);
// The same written into `out`, rows `pitchWords` apart (a locked texture's pixels: no copy in
// between).
void writeStraightRegion(const fw::PixelBuffer& image, int x, int y, int w, int h, std::uint32_t tint,
                         std::uint8_t opacity, std::uint32_t* out, int pitchWords);

}  // namespace render
