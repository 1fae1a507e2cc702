// Straight copies of premultiplied pixels feed every upload, tinted copy and stretched copy; each
// channel must come out as the rounded division by alpha, for every alpha and every value, in
// each of the three colour channels, and a region through writeStraightRegion word for word.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PixelFormats.h"

namespace {

// The straight channel by its definition: scaled up by 255 / a, rounded to nearest, at most 255.
std::uint32_t dividedChannel(std::uint32_t channel, std::uint32_t a) {
    const std::uint32_t c = (channel * 255u + a / 2u) / a;
    return c > 255u ? 255u : c;
}

std::uint32_t dividedPixel(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255u) return pixel;
    if (a == 0u) return 0u;
    return (a << 24) | (dividedChannel((pixel >> 16) & 0xFFu, a) << 16) | (dividedChannel((pixel >> 8) & 0xFFu, a) << 8) |
           dividedChannel(pixel & 0xFFu, a);
}

TEST(PixelFormatsTest, UnpremultipliesEveryChannelValueUnderEveryAlphaAsTheDivision) {
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            // The value in one channel at a time, the others holding values of their own.
            for (const int shift : {0, 8, 16}) {
                const std::uint32_t others = (((c * 37u + 11u) & 0xFFu) * 0x010101u) & ~(0xFFu << shift);
                const std::uint32_t pixel = (a << 24) | others | (c << shift);
                ASSERT_EQ(render::unpremultiplied(pixel), dividedPixel(pixel)) << "alpha " << a << ", channel " << c;
            }
        }
    }
}

TEST(PixelFormatsTest, WritesARegionTintedAndFadedWordForWord) {
    fw::PixelBuffer image(19, 13);
    std::uint32_t seed = 0x9E3779B9u;
    std::size_t i = 0;
    for (std::uint32_t& word : image.pixels) {
        seed = seed * 1664525u + 1013904223u;
        // Clear and opaque pixels among the rest, as a shape's outline runs between them.
        const std::uint32_t a = ++i % 7 == 0 ? 0u : i % 5 == 0 ? 255u : seed >> 24;
        // Premultiplied: no channel above its alpha.
        const auto channel = [&](int shift) { return (((seed >> shift) & 0xFFu) * a / 255u) << shift; };
        word = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    // Runs of one word (a shape's colour) among the rest, across row ends too.
    for (std::size_t k = 3; k < image.pixels.size(); k += 4) image.pixels[k] = image.pixels[k - 1];
    for (std::size_t k = 40; k < 80; ++k) image.pixels[k] = image.pixels[39];
    struct Case {
        const char* name;
        std::uint32_t tint;
        std::uint8_t opacity;
    };
    const Case cases[] = {{"plain", 0xFFFFFFu, 255}, {"tinted", 0xE84D60u, 255}, {"faded", 0xFFFFFFu, 131},
                          {"tinted and faded", 0x3C9FE0u, 7}};
    constexpr int kX = 3, kY = 2, kW = 14, kH = 9, kPitch = 17;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> written(static_cast<std::size_t>(kPitch) * kH, 0xDEADBEEFu);
        render::writeStraightRegion(image, kX, kY, kW, kH, c.tint, c.opacity, written.data(), kPitch);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                const std::uint32_t got = written[static_cast<std::size_t>(y) * kPitch + x];
                if (x >= kW) {
                    ASSERT_EQ(got, 0xDEADBEEFu) << c.name << ": written past the row at " << x << "," << y;
                    continue;
                }
                std::uint32_t expected = dividedPixel(render::tintedPixel(image.at(kX + x, kY + y), c.tint));
                expected = ((((expected >> 24) * c.opacity) / 255u) << 24) | (expected & 0xFFFFFFu);
                ASSERT_EQ(got, expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

// A region read back from the renderer is premultiplied a row at a time: word for word what
// premultiplied() gives, over every alpha, runs of one word and clear words with colour bits.
TEST(PixelFormatsTest, PremultipliesARowWordForWord) {
    std::vector<std::uint32_t> row;
    std::uint32_t seed = 0x2545F491u;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (int k = 0; k < 5; ++k) {
            seed = seed * 1664525u + 1013904223u;
            row.push_back((a << 24) | (seed & 0xFFFFFFu));
        }
        row.push_back(row.back());  // a run
    }
    row.insert(row.begin() + 40, 12, 0x00ABCDEFu);  // clear, with colour bits
    row.insert(row.begin() + 90, 30, 0xFF102030u);  // opaque
    std::vector<std::uint32_t> written(row.size(), 0xDEADBEEFu);
    render::writePremultiplied(row.data(), written.data(), static_cast<int>(row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
        ASSERT_EQ(written[i], render::premultiplied(row[i])) << "word " << i << " " << std::hex << row[i];
    }
}

}  // namespace
