// A stretched copy kept for a sprite (tinted or not; at full opacity, a faded sprite modulated as
// it blends) is stretched from the straight pixels of its region. Where the renderer holds the
// region's tinted copy (it drew the sprite from it before the stretch was kept), those are taken
// from that copy; the kept copy must hold the very words of one stretched from the image itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TextureStore.h"
#include "SoftwareRenderer.h"
#include "TextureWords.h"
#include "fw/Texture.h"

namespace {

using testing_support::SoftwareRenderer;
using testing_support::textureWords;

std::shared_ptr<fw::Texture> randomImage(int w, int h) {
    fw::PixelBuffer pixels(w, h);
    std::uint32_t seed = 0x2545F491u;
    for (std::uint32_t& word : pixels.pixels) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t a = seed >> 24;
        const auto channel = [&](int shift) { return (((seed >> shift) & 0xFFu) * a / 255u) << shift; };
        word = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    return fw::Texture::create(std::move(pixels), 1.0f);
}

TEST(ScaledCopyTest, AStretchFromTheHeldTintedCopyHoldsTheWordsOfOneFromTheImage) {
    const SoftwareRenderer software(64, 64);
    ASSERT_TRUE(software.ready()) << SDL_GetError();
    SDL_Renderer* const renderer = software.renderer.get();
    const auto image = randomImage(30, 26);
    struct Case {
        const char* name;
        int x, y, w, h;
        std::uint32_t tint;
        int dw, dh;
    };
    const Case cases[] = {
        {"shrunk, tinted", 2, 3, 24, 20, 0xE84D60u, 11, 9},
        {"enlarged, tinted", 0, 0, 30, 26, 0x3C9FE0u, 47, 40},
        {"shrunk, untinted", 5, 1, 16, 16, 0xFFFFFFu, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> fromImage, fromTinted;
        {
            render::TextureStore store(renderer, true);
            fromImage = textureWords(store.scaled(*image, c.x, c.y, c.w, c.h, c.tint, c.dw, c.dh, true).texture,
                                c.dw, c.dh);
        }
        {
            render::TextureStore store(renderer, true);
            ASSERT_NE(store.tinted(*image, c.x, c.y, c.w, c.h, c.tint), nullptr);
            fromTinted = textureWords(store.scaled(*image, c.x, c.y, c.w, c.h, c.tint, c.dw, c.dh, true).texture,
                                 c.dw, c.dh);
        }
        ASSERT_EQ(fromImage.size(), static_cast<std::size_t>(c.dw * c.dh));
        EXPECT_EQ(fromTinted, fromImage);
    }
}

}  // namespace
