// What a large region of an uploaded image covers, when the image let go of its pixels, is read
// where the renderer holds them: the same box, opacity and parts as the image's own pixels give,
// for a region anywhere in the image, and the image stays let go of. The image keeps the opacity
// found, which is what a recorded frame's covers ask.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Coverage.h"
#include "CoverageParts.h"
#include "TextureStore.h"
#include "fw/PixelBuffer.h"
#include "fw/Texture.h"

namespace {

// An image clear around a soft-edged opaque disc, with a soft corner square.
fw::PixelBuffer disc(int w, int h) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2, dy = y - h / 2;
            const int d2 = dx * dx + dy * dy, r = h / 3;
            std::uint32_t a = d2 < (r - 4) * (r - 4) ? 255u : d2 < r * r ? 96u : 0u;
            if (x < 40 && y < 40) a = 128u;
            const std::uint32_t c = a / 2;
            image.at(x, y) = a << 24 | c << 16 | (a / 3) << 8 | c;
        }
    }
    return image;
}

TEST(UploadCoverageTest, ALargeRegionOfAnImageLetGoOfCoversWhatItsPixelsCover) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    ASSERT_TRUE(surface) << SDL_GetError();
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                    SDL_DestroyRenderer);
    ASSERT_TRUE(renderer) << SDL_GetError();
    render::TextureStore store(renderer.get(), true);

    constexpr int kW = 900, kH = 700;
    const fw::PixelBuffer pixels = disc(kW, kH);
    const auto image = fw::Texture::create(pixels);
    image->setPixelSource([pixels] { return pixels; });
    ASSERT_NE(store.plain(*image), nullptr);
    ASSERT_FALSE(image->holdsPixels()) << "the upload took the pixels over";

    struct Region {
        const char* name;
        int x, y, w, h;
    };
    const Region regions[] = {
        {"whole", 0, 0, kW, kH},
        {"the disc and the corner", 10, 5, 600, 500},
        {"the disc's inside, opaque", kW / 2 - 100, kH / 2 - 100, 200, 400},
        {"clear", kW - 200, 0, 200, 400},
    };
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        ASSERT_GT(std::int64_t{r.w} * r.h, render::TextureStore::kKeptCoveragePixels) << "a large region";
        const render::Coverage expected = render::coverageOf(pixels.pixels.data(), kW, r.x, r.y, r.w, r.h);
        const render::Coverage got = store.coverage(*image, r.x, r.y, r.w, r.h);
        EXPECT_EQ(got.visible.x, expected.visible.x);
        EXPECT_EQ(got.visible.y, expected.visible.y);
        EXPECT_EQ(got.visible.w, expected.visible.w);
        EXPECT_EQ(got.visible.h, expected.visible.h);
        EXPECT_EQ(got.opaque, expected.opaque);
        EXPECT_EQ(got.nothingShows(), expected.nothingShows());
        EXPECT_EQ(image->regionOpacity(r.x, r.y, r.w, r.h), expected.opaque)
            << "the image learns what was found: a frame's covers ask it and read nothing again";
        ASSERT_EQ(got.parts != nullptr, expected.parts != nullptr);
        if (!expected.parts) continue;
        ASSERT_EQ(got.parts->parts.size(), expected.parts->parts.size());
        for (std::size_t i = 0; i < expected.parts->parts.size(); ++i) {
            const render::CoverageParts::Part& a = got.parts->parts[i];
            const render::CoverageParts::Part& b = expected.parts->parts[i];
            EXPECT_TRUE(a.box.x == b.box.x && a.box.y == b.box.y && a.box.w == b.box.w && a.box.h == b.box.h &&
                        a.opaque == b.opaque)
                << "part " << i;
        }
    }
    EXPECT_FALSE(image->holdsPixels()) << "read where the renderer holds it, not from the image again";
}

}  // namespace
