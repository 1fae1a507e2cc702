#include "PixelFormats.h"

#include <algorithm>
#include <array>

namespace render {
namespace {

std::uint32_t scaleChannel(std::uint32_t channel, std::uint32_t factor) { return (channel * factor + 127u) / 255u; }

// The straight value of a premultiplied channel under alpha a: the channel scaled up by 255 / a,
// rounded to nearest and held to 255. Indexed [a][channel], so a pixel costs three look-ups where
// it cost three divisions (scaled sprites convert their whole source region for each new size).
using StraightChannels = std::array<std::uint8_t, 256 * 256>;

const StraightChannels& straightChannels() {
    static const StraightChannels table = [] {
        StraightChannels made{};
        for (std::uint32_t a = 1; a < 256; ++a) {
            for (std::uint32_t c = 0; c < 256; ++c) {
                made[a * 256 + c] = static_cast<std::uint8_t>(std::min((c * 255u + a / 2u) / a, 255u));
            }
        }
        return made;
    }();
    return table;
}

std::uint32_t unpremultipliedWith(const StraightChannels& table, std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255u) return pixel;
    if (a == 0u) return 0u;
    const std::uint8_t* channels = table.data() + a * 256u;
    return (a << 24) | (std::uint32_t{channels[(pixel >> 16) & 0xFFu]} << 16) |
           (std::uint32_t{channels[(pixel >> 8) & 0xFFu]} << 8) | channels[pixel & 0xFFu];
}

}  // namespace

std::uint32_t tintedPixel(std::uint32_t p, std::uint32_t tint) {
    return (p & 0xFF000000u) | (scaleChannel((p >> 16) & 0xFFu, (tint >> 16) & 0xFFu) << 16) |
           (scaleChannel((p >> 8) & 0xFFu, (tint >> 8) & 0xFFu) << 8) | scaleChannel(p & 0xFFu, tint & 0xFFu);
}

std::uint32_t unpremultiplied(std::uint32_t pixel) { return unpremultipliedWith(straightChannels(), pixel); }

std::uint32_t premultiplied(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255u) return pixel;
    return (a << 24) | (scaleChannel((pixel >> 16) & 0xFFu, a) << 16) | (scaleChannel((pixel >> 8) & 0xFFu, a) << 8) |
           scaleChannel(pixel & 0xFFu, a);
}

void writePremultiplied(const std::uint32_t* from, std::uint32_t* to, int count) {
    std::uint32_t lastIn = 0u, lastOut = 0u;  // a clear word stays clear
    for (int i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        if (p != lastIn) {
            lastIn = p;
            const std::uint32_t a = p >> 24;
            lastOut = a == 255u ? p : a == 0u ? 0u : premultiplied(p);
        }
        to[i] = lastOut;
    }
}

std::vector<std::uint32_t> straightRegion(const fw::PixelBuffer& image, int x, int y, int w, int h,
                                          std::uint32_t tint, std::uint8_t opacity) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    writeStraightRegion(image, x, y, w, h, tint, opacity, out.data(), w);
    return out;
}

void writeStraightRegion(const fw::PixelBuffer& image, int x, int y, int w, int h, std::uint32_t tint,
                         std::uint8_t opacity, std::uint32_t* out, int pitchWords) {
    // A large shape's tinted copy is made of millions of pixels in one go: the tint's products
    // are looked up (tintedPixel's, per channel) and the clear and opaque pixels, most of a
    // shape, skip the straight table.
    const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
    std::array<std::uint8_t, 256> red{}, green{}, blue{};
    if (tinted) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            red[c] = static_cast<std::uint8_t>(scaleChannel(c, (tint >> 16) & 0xFFu));
            green[c] = static_cast<std::uint8_t>(scaleChannel(c, (tint >> 8) & 0xFFu));
            blue[c] = static_cast<std::uint8_t>(scaleChannel(c, tint & 0xFFu));
        }
    }
    const StraightChannels& table = straightChannels();
    // A shape is mostly runs of one word (its colour, or clear): the last word's result is kept.
    std::uint32_t lastIn = 0u, lastOut = 0u;
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* from = &image.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(image.width) +
                                                  static_cast<std::size_t>(x)];
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(row) * pitchWords;
        for (int col = 0; col < w; ++col) {
            std::uint32_t p = from[col];
            if (p == lastIn) {
                line[col] = lastOut;  // a clear word (0) comes out clear: lastOut starts at 0
                continue;
            }
            lastIn = p;
            const std::uint32_t a = p >> 24;
            if (a == 0u) {
                lastOut = line[col] = 0u;  // tinted and straight, a clear pixel stays clear
                continue;
            }
            if (tinted) {
                p = (p & 0xFF000000u) | (std::uint32_t{red[(p >> 16) & 0xFFu]} << 16) |
                    (std::uint32_t{green[(p >> 8) & 0xFFu]} << 8) | blue[p & 0xFFu];
            }
            if (a != 255u) p = unpremultipliedWith(table, p);
            lastOut = line[col] = fadedStraight(p, opacity);
        }
    }
}

}  // namespace render
