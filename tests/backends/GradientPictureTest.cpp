// A gradient's picture made from one painted column spread along its rows holds, to the bit, the
// picture Cairo paints over the whole box: upright bands at the map's scales, edges between
// pixels above and below, translucent colours, gradients running either way and stopping short
// of the rectangle. Where rows are not alike (a slanted gradient, sides between pixels, a turn)
// the whole box is painted as before. Such a picture's texture is written from its rows' colours
// alone, to the same words and coverage as the picture painted whole and uploaded; on a surface
// the canvas writes itself no picture is made at all, and the frame holds the same words.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GradientPicture.h"
#include "PixelTestSupport.h"
#include "SoftwareRenderer.h"
#include "TextureStore.h"
#include "TextureWords.h"
#include "fw/Canvas.h"
#include "render/RendererTarget.h"

namespace {

using testing_support::SoftwareRenderer;
using testing_support::textureWords;

using render::GradientFill;
using render::Matrix;
using render::PixelBox;

struct Case {
    std::string name;
    Matrix m;
    GradientFill fill;
    bool rowsAlike;
};

// Node points to target pixels at `scale`, y up, on a target `height` pixels high, moved by `dy`.
Matrix pointsToPixels(double scale, double height, double dx = 0.0, double dy = 0.0) {
    return {scale, 0.0, 0.0, -scale, dx, height + dy};
}

// Bands at the map's scales and the shapes beside them, each with whether its rows are alike.
std::vector<Case> gradientCases() {
    const fw::Color4F sky{0.2f, 0.4f, 0.8f, 1.0f}, dusk{0.9f, 0.3f, 0.2f, 1.0f}, haze{1.0f, 1.0f, 1.0f, 0.35f};
    return {
        {"a phone band", pointsToPixels(2.0, 1136.0, 0.0, -351.0), {{0, 0, 320, 175}, sky, dusk, {160, 0}, {160, 175}}, true},
        {"an iPad band, rows between pixels", pointsToPixels(2.0, 2048.0, 0.0, -815.2),
         {{0, 0, 768, 420}, dusk, sky, {384, 0}, {384, 420}}, true},
        {"at 2.4 pixels a point", pointsToPixels(2.4, 2048.0, 0.0, 37.7), {{0, 0, 640, 99.3f}, sky, haze, {320, 0}, {320, 99.3f}}, true},
        {"translucent, top to bottom", pointsToPixels(1.0, 480.0, 5.0, -3.25), {{-5, 10, 300, 80.5f}, haze, sky, {1, 90}, {1, 10}}, true},
        {"stopping short of the rectangle", pointsToPixels(2.0, 960.0), {{0, 0, 200, 300}, sky, dusk, {50, 100}, {50, 140}}, true},
        {"a one-point gradient", pointsToPixels(2.0, 960.0), {{0, 0, 200, 300}, sky, dusk, {50, 100}, {50, 100}}, true},
        {"mirrored across", {-2.0, 0.0, 0.0, -2.0, 640.0, 900.0}, {{0, 0, 320, 175}, sky, dusk, {160, 0}, {160, 175}}, true},
        {"sides between pixels", pointsToPixels(2.0, 960.0, 0.5, 0.0), {{0, 0, 100, 100}, sky, dusk, {50, 0}, {50, 100}}, false},
        {"slanted", pointsToPixels(2.0, 960.0), {{0, 0, 100, 100}, sky, dusk, {0, 0}, {10, 100}}, false},
        {"turned", {0.0, 2.0, 2.0, 0.0, 10.0, 20.0}, {{0, 0, 100, 100}, sky, dusk, {50, 0}, {50, 100}}, false},
    };
}

TEST(GradientPictureTest, APictureMadeFromOneColumnIsThePictureCairoPaintsWhole) {
    const std::vector<Case> cases = gradientCases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBox box = render::boundsOf(c.m, c.fill.rect, 1.0);
        EXPECT_EQ(render::gradientRowsAlike(c.fill, box, c.m).has_value(), c.rowsAlike);
        const GradientFill& f = c.fill;
        const fw::PixelBuffer painted = render::paintInBox(
            box, c.m, [&f](cairo_t* cr) { render::paintGradient(cr, f.rect, f.start, f.end, f.from, f.to); });
        const fw::PixelBuffer made = render::paintGradientInBox(c.fill, box, c.m);
        ASSERT_EQ(made.width, painted.width);
        ASSERT_EQ(made.height, painted.height);
        int apart = 0, shown = 0;
        for (std::size_t i = 0; i < painted.pixels.size(); ++i) {
            apart += made.pixels[i] != painted.pixels[i] ? 1 : 0;
            shown += painted.pixels[i] != 0 ? 1 : 0;
        }
        EXPECT_EQ(apart, 0);
        EXPECT_GT(shown, painted.width * 10);  // the case draws something
    }
}

TEST(GradientPictureTest, APictureWrittenFromItsRowsHasTheWordsAndCoverageOfThePicturePaintedWhole) {
    const SoftwareRenderer software(8, 8);
    ASSERT_TRUE(software.ready()) << SDL_GetError();
    SDL_Renderer* const renderer = software.renderer.get();
    render::TextureStore store(renderer, true);
    int made = 0;
    for (const Case& c : gradientCases()) {
        SCOPED_TRACE(c.name);
        const PixelBox box = render::boundsOf(c.m, c.fill.rect, 1.0);
        const auto painted = [&] { return render::paintGradientInBox(c.fill, box, c.m); };
        render::Coverage fromImage, fromRows;
        SDL_Texture* image = store.picture("image " + c.name, painted, fromImage);
        bool paintedWhole = false;
        SDL_Texture* rows = store.picture(
            "rows " + c.name, [&] { return render::gradientRowColours(c.fill, box, c.m); },
            [&] {
                paintedWhole = true;
                return painted();
            },
            fromRows);
        // Rows not alike: painted whole, as before.
        EXPECT_EQ(paintedWhole, !c.rowsAlike);
        made += paintedWhole ? 0 : 1;
        EXPECT_EQ(fromRows.visible.x, fromImage.visible.x);
        EXPECT_EQ(fromRows.visible.y, fromImage.visible.y);
        EXPECT_EQ(fromRows.visible.w, fromImage.visible.w);
        EXPECT_EQ(fromRows.visible.h, fromImage.visible.h);
        EXPECT_EQ(fromRows.opaque, fromImage.opaque);
        EXPECT_EQ(fromRows.parts, nullptr);
        const auto imageWords = textureWords(image, box.w, box.h);
        ASSERT_EQ(imageWords.size(), static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
        EXPECT_EQ(textureWords(rows, box.w, box.h), imageWords);
    }
    EXPECT_GE(made, 7);
}

// A frame of gradients drawn by SDL's software renderer into a pixel buffer of `format` (the
// canvas told the surface, as a window's is, or not), read back as ARGB words.
std::vector<std::uint32_t> gradientFrame(Uint32 format, bool surfaceKnown, std::size_t& texturesHeld) {
    constexpr int kWide = 96, kHigh = 160;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWide) * kHigh, 0u);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWide, kHigh, 32, kWide * 4, format), SDL_FreeSurface);
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer);
    if (!renderer) return {};
    render::RendererTarget target(renderer.get(), kWide, kHigh, surfaceKnown ? surface.get() : nullptr);
    {
        const fw::Color4F sky{0.2f, 0.4f, 0.8f, 1.0f}, dusk{0.9f, 0.3f, 0.2f, 1.0f}, haze{1.0f, 1.0f, 1.0f, 0.35f};
        auto canvas = target.beginFrame(2.0f);
        canvas->clear({0.3f, 0.5f, 0.1f, 1.0f});
        canvas->setTransform(fw::AffineTransform::identity());
        // A band taller than the target, cut by its top edge (its picture painted whole).
        canvas->fillGradient({0, 10, 48, 100}, sky, dusk, {24, 10}, {24, 110});
        // A translucent one over it, and one cut by a clip rectangle.
        canvas->fillGradient({4, 20.5f, 30, 25}, haze, sky, {0, 45.5f}, {0, 20.5f});
        canvas->save();
        canvas->clipRect({10, 52, 20, 9});
        canvas->fillGradient({0, 50, 48, 15}, dusk, haze, {0, 50}, {0, 65});
        canvas->restore();
        // An opaque fill hiding part of the band; a slanted gradient (painted as a picture) beside it.
        canvas->fillRect({30, 12, 10, 6}, {0.1f, 0.1f, 0.1f, 1.0f});
        canvas->fillGradient({2, 66, 20, 10}, sky, dusk, {2, 66}, {22, 76});
    }
    texturesHeld = target.texturesHeld();
    for (auto& word : pixels) word |= format == SDL_PIXELFORMAT_ARGB8888 ? 0u : 0xFF000000u;
    return pixels;
}

TEST(GradientPictureTest, OnASurfaceTheCanvasWritesItselfAGradientOfRowsIsWrittenIntoTheFrameWithoutAPicture) {
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        std::size_t throughPictures = 0, straight = 0;
        const std::vector<std::uint32_t> expected = gradientFrame(format, false, throughPictures);
        const std::vector<std::uint32_t> written = gradientFrame(format, true, straight);
        ASSERT_FALSE(expected.empty()) << SDL_GetError();
        EXPECT_EQ(written, expected);
        // Pictures of the upright gradients and the slanted one; only the slanted one's.
        EXPECT_GE(throughPictures, 4u);
        EXPECT_EQ(straight, 1u);
    }
}

}  // namespace
