#pragma once
// Unscaled copies of ARGB8888 pixels, their colour unmodulated, onto 32-bit pixels with the same colour
// channels (SDL's ARGB8888, or RGB888 as an X11 window's surface is), written exactly as SDL's
// software blitters write them, but a row at a time in loops the compiler vectorises: SDL's go
// pixel by pixel, and the opaque background and the blended pieces of a frame spend most of its
// drawing there.
//   - A copy without blending writes the colour channels; the top byte gets the source's alpha on
//     a target with alpha, 0 on one without.
//   - A blended copy ("over", straight alpha a of the source word s onto the target word d) leaves
//     d under a = 0, writes s whole under a = 255, and otherwise each byte
//     (s_byte * f >> 8) + (d_byte * (255 - a) >> 8), f being a for the colour bytes and 255 for
//     the top one.
//   - A faded blended copy (a fade: the copy's alpha modulated by an opacity o below 255) takes
//     a = s_alpha * o / 255, colour bytes c = s_byte * a / 255 when a < 255, and writes each
//     colour byte c + (255 - a) * d_byte / 255 and, on a target with alpha, a + (255 - a) * d_alpha / 255
//     (0 on one without): SDL's generic blitter, which otherwise writes each pixel on its own.
// SDL chooses its blitter by what the processor offers; sdlBlitsTheSameWay() tells, once per
// process, whether the blits SDL makes here are these, so a build or machine whose SDL blends
// otherwise keeps SDL's own blits.
#include <cstdint>

namespace render {

struct BlitRows {
    const std::uint32_t* source = nullptr;
    int sourceStride = 0;  // words from one row to the next
    std::uint32_t* target = nullptr;
    int targetStride = 0;
    int width = 0;
    int height = 0;
    bool targetHasAlpha = true;  // ARGB8888; RGB888 otherwise
    std::uint8_t opacity = 255;  // a faded copy's (fadeRowsOver)
};

void copyRowsOpaque(const BlitRows& rows);
void blendRowsOver(const BlitRows& rows);
// blendRowsOver of source pixels that all have full alpha: each word written whole, as the blend
// writes it (its top byte 255 on a target with or without alpha), without looking at the pixels.
void blendOpaqueRowsOver(const BlitRows& rows);
// A blended copy faded to rows.opacity.
void fadeRowsOver(const BlitRows& rows);
// One word of fadeRowsOver: the straight word `source` at `opacity` over `target`, on a target
// with alpha (the top byte is 0 on one without).
inline std::uint32_t fadeWordOver(std::uint32_t source, std::uint32_t target, std::uint32_t opacity) {
    const std::uint32_t a = (source >> 24) * opacity / 255u, inverse = 255u - a;
    // SDL premultiplies only below a = 255, where a byte times 255 over 255 is the byte itself.
    const auto byte = [&](int shift) {
        return (((source >> shift) & 0xFFu) * a / 255u + inverse * ((target >> shift) & 0xFFu) / 255u) << shift;
    };
    return byte(0) | byte(8) | byte(16) | (a + inverse * (target >> 24) / 255u) << 24;
}
// Every word of `height` rows of `width` words, `stride` words apart, set to `word` (a fill
// without blending: the colour already in the target's layout).
void fillRows(std::uint32_t* target, int stride, int width, int height, std::uint32_t word);
// One word of blendRowsOver: the straight word `source` over `target` (each blended byte is
// never above 254, so nothing saturates).
inline std::uint32_t blendWordOver(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t a = source >> 24, inverse = 255u - a;
    if (a == 0) return target;
    if (a == 255) return source;
    const auto byte = [&](int shift, std::uint32_t factor) {
        const std::uint32_t blended = (((source >> shift) & 0xFFu) * factor >> 8) + (((target >> shift) & 0xFFu) * inverse >> 8);
        return blended << shift;
    };
    return byte(0, a) | byte(8, a) | byte(16, a) | byte(24, 255u);
}

// Whether SDL's software blits of ARGB8888 onto ARGB8888 and onto RGB888, with and without
// blending, write what the two functions above write (checked once, on every alpha value).
bool sdlBlitsTheSameWay();
// Whether SDL's faded blended blits onto both layouts write what fadeRowsOver writes (checked
// once, on every alpha value under a spread of opacities).
bool sdlFadesTheSameWay();

}  // namespace render
