// A sprite drawn faded (at its size or stretched, tinted or not) over an opaque backdrop shows the
// same pixels in its first frame as in the frames after, when the renderer holds its copies:
// a window that keeps its pixels is compared with the frame drawn afresh, and a fade whose
// pixels depend on what the renderer held before shows up there as a level off (the ripples'
// particles in the map's window).
//
// Every way draws a fade as SDL's faded blit writes it: the renderer keeps copies at full opacity
// only (a kept stretch is the stretch of that copy, as SDL stretches before it fades) and applies
// the opacity as it blends, through SDL's alpha modulation or the direct writes of the same
// words. A copy faded beforehand and blended plainly rounds apart from that by a level or two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/CairoRenderBackend.h"

namespace {

using testing_support::Argb;
using testing_support::pack;

constexpr int kTarget = 48;
constexpr int kImage = 32;

// A soft round glow, premultiplied: every alpha from 0 to 255 across it.
std::shared_ptr<fw::Texture> glow() {
    fw::PixelBuffer pixels(kImage, kImage);
    for (int y = 0; y < kImage; ++y) {
        for (int x = 0; x < kImage; ++x) {
            const double dx = x + 0.5 - kImage / 2.0, dy = y + 0.5 - kImage / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy) / (kImage / 2.0);
            const int a = static_cast<int>(std::lround(255.0 * std::max(0.0, 1.0 - d)));
            pixels.pixels[static_cast<std::size_t>(y * kImage + x)] = pack({a, a * 250 / 255, a * 200 / 255, a * 230 / 255});
        }
    }
    return fw::Texture::create(std::move(pixels), 1.0f);
}

// Pixels whose colour channels differ (a window's surface has no alpha to compare).
int coloursApart(const fw::PixelBuffer& a, const fw::PixelBuffer& b) {
    int apart = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) apart += ((a.pixels[i] ^ b.pixels[i]) & 0xFFFFFFu) != 0 ? 1 : 0;
    return apart;
}

struct Case {
    const char* name;
    float size;  // points (pixels): 32 is the image's own size
    fw::Color4F tint;
};

TEST(FadedSpriteFirstFramePixelTest, AFadedSpritesFirstFrameShowsThePixelsOfTheFramesAfter) {
    const auto image = glow();
    const std::vector<Case> cases = {
        {"at full opacity, stretched", 20.0f, {1, 1, 1, 1}},
        {"faded at its size", 32.0f, {1, 1, 1, 0.8f}},
        {"tinted and faded at its size", 32.0f, {0.9f, 0.5f, 0.7f, 0.37f}},
        {"faded and shrunk", 7.5f, {1, 1, 1, 0.37f}},
        {"tinted, faded and enlarged", 40.0f, {0.9f, 0.5f, 0.7f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::CairoRenderBackend backend;
        fw::PixelBuffer target(kTarget, kTarget);
        std::vector<fw::PixelBuffer> frames;
        for (int frame = 0; frame < 3; ++frame) {
            auto canvas = backend.canvasFor(target, 1.0f);
            canvas->clear({0.52f, 0.18f, 0.29f, 1.0f});
            canvas->setTransform(fw::AffineTransform::translation(20.0f, 21.0f));
            canvas->drawTexture(*image, fw::Rect(0, 0, kImage, kImage), fw::Rect(-c.size / 2, -c.size / 2, c.size, c.size),
                                c.tint, false, false, fw::BlendMode::Normal);
            canvas.reset();
            frames.push_back(target);
        }
        EXPECT_EQ(coloursApart(frames[0], frames[2]), 0) << "the first frame against the third";
        EXPECT_EQ(coloursApart(frames[1], frames[2]), 0) << "the second frame against the third";
    }
}

}  // namespace
