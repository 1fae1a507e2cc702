// On SDL's software renderer the canvas writes plain copies (unscaled, untinted or from a tinted
// copy, opaque, blended or faded) straight into the surface it draws into when it knows that
// surface. The same frames drawn with and without that must be the same word for word, on a
// window's layout (RGB888, no alpha) and on a pixel buffer's (ARGB8888): opaque and see-through
// images, parts of a sheet, clips, pictures cut by the target's edge, tints, faded copies, and the
// calls SDL still makes in between (additive, scaled, blended fills) in their order, and fills
// without blending (opaque fills, clears), which are written directly as well.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "fw/Texture.h"
#include "render/RendererTarget.h"
#include "render/SurfaceBlit.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

constexpr int kWide = 120, kHigh = 90;

// Premultiplied pixels: an opaque picture, or one whose alpha runs through every value.
std::shared_ptr<fw::Texture> picture(int w, int h, bool opaque, std::uint32_t seed) {
    fw::PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t a = opaque ? 255u : static_cast<std::uint32_t>((x * 9 + y * 5) & 0xFF);
            const auto channel = [&](int shift) { return (((seed >> shift) & 0xFFu) * a / 255u) << shift; };
            pixels.at(x, y) = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    return fw::Texture::create(std::move(pixels), 1.0f);
}

struct Pictures {
    std::shared_ptr<fw::Texture> background = picture(100, 80, true, 3);
    std::shared_ptr<fw::Texture> sprite = picture(30, 30, false, 5);
    std::shared_ptr<fw::Texture> tile = picture(16, 12, true, 11);
};

constexpr fw::Color4F kPlain{1, 1, 1, 1};

void drawFrame(fw::Canvas& canvas, const Pictures& p, int step) {
    const auto at = [](float x, float y, const fw::Texture& t) { return fw::Rect(x, y, t.contentSize().width, t.contentSize().height); };
    const fw::Rect whole30(0, 0, 30, 30);
    canvas.clear({0.1f, 0.2f, 0.3f, 1.0f});
    canvas.setTransform(fw::AffineTransform::identity());
    canvas.drawTexture(*p.background, fw::Rect(0, 0, 100, 80), at(7, 4, *p.background), kPlain, false, false, fw::BlendMode::Normal);
    // See-through sprites: overlapping, and cut by each edge of the target.
    for (const auto& [x, y] : {std::pair{20.0f + step, 30.0f}, {35.0f, 40.0f}, {-12.0f, 5.0f}, {100.0f, 70.0f}, {50.0f, -10.0f}}) {
        canvas.drawTexture(*p.sprite, whole30, fw::Rect(x, y, 30, 30), kPlain, false, false, fw::BlendMode::Normal);
    }
    // Part of a sheet, an opaque tile, and a tinted sprite (drawn from a tinted copy).
    canvas.drawTexture(*p.sprite, fw::Rect(8, 6, 15, 17), fw::Rect(70, 10, 15, 17), kPlain, false, false, fw::BlendMode::Normal);
    canvas.drawTexture(*p.tile, fw::Rect(0, 0, 16, 12), at(90, 50, *p.tile), kPlain, false, false, fw::BlendMode::Normal);
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(60, 45, 30, 30), {0.4f, 1.0f, 0.7f, 1.0f}, false, false, fw::BlendMode::Normal);
    // Calls SDL still makes, between the copies written directly.
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(10, 55, 30, 30), {1, 1, 1, 0.45f}, false, false, fw::BlendMode::Normal);
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(25, 10, 30, 30), kPlain, false, false, fw::BlendMode::Additive);
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(80, 20, 37, 23), kPlain, false, false, fw::BlendMode::Normal);
    canvas.fillRect(fw::Rect(44, 33, 9, 9), {0.9f, 0.5f, 0.1f, 0.6f});
    canvas.drawTexture(*p.tile, fw::Rect(0, 0, 16, 12), at(47, 36, *p.tile), kPlain, false, false, fw::BlendMode::Normal);
    // Inside a clip rectangle.
    canvas.save();
    canvas.clipRect(fw::Rect(30, 20, 40, 25));
    canvas.drawTexture(*p.background, fw::Rect(0, 0, 100, 80), at(10.0f + step, 10, *p.background), kPlain, false, false,
                       fw::BlendMode::Normal);
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(55, 15, 30, 30), kPlain, false, false, fw::BlendMode::Normal);
    canvas.restore();
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(5, 60, 30, 30), kPlain, false, false, fw::BlendMode::Normal);
    // Fills without blending, written directly too: opaque ones cut by the target's edge and by a
    // clip, a clear inside a clip, between copies over and under them.
    canvas.fillRect(fw::Rect(-6.0f + step, 70, 30, 14), {0.2f, 0.8f, 0.4f, 1.0f});
    canvas.save();
    canvas.clipRect(fw::Rect(60, 5, 25, 20));
    canvas.fillRect(fw::Rect(50, 0, 20, 40), {0.7f, 0.1f, 0.9f, 1.0f});
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(62, 2, 30, 30), kPlain, false, false, fw::BlendMode::Normal);
    canvas.clipRect(fw::Rect(70, 12, 30, 30));
    canvas.clear({0.3f, 0.6f, 0.2f, 0.5f});
    canvas.restore();
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(100, 75, 30, 30), kPlain, false, false, fw::BlendMode::Normal);
    // Mirrored copies at their size, written directly too: across, upside down and both, cut by
    // each edge of the target and by a clip, see-through and opaque, part of a sheet; a faded one
    // is left to SDL.
    for (const auto& [x, y, flipX, flipY] : {std::tuple{15.0f + step, 12.0f, true, false}, {-9.0f, 40.0f, false, true},
                                             {104.0f, -7.0f, true, true}, {52.0f, 72.0f, true, false}}) {
        canvas.drawTexture(*p.sprite, whole30, fw::Rect(x, y, 30, 30), kPlain, flipX, flipY, fw::BlendMode::Normal);
    }
    canvas.drawTexture(*p.tile, fw::Rect(0, 0, 16, 12), at(-5, 80, *p.tile), kPlain, true, true, fw::BlendMode::Normal);
    canvas.drawTexture(*p.sprite, fw::Rect(8, 6, 15, 17), fw::Rect(33, 50, 15, 17), kPlain, true, false, fw::BlendMode::Normal);
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(70, 30, 30, 30), {1, 1, 1, 0.6f}, true, false, fw::BlendMode::Normal);
    canvas.save();
    canvas.clipRect(fw::Rect(20, 25, 33, 28));
    canvas.drawTexture(*p.sprite, whole30, fw::Rect(14.0f - step, 20, 30, 30), kPlain, true, false, fw::BlendMode::Normal);
    canvas.drawTexture(*p.background, fw::Rect(0, 0, 100, 80), at(-30, -20, *p.background), kPlain, false, true,
                       fw::BlendMode::Normal);
    canvas.restore();
}

struct Drawn {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<render::RendererTarget> target;

    Drawn(Uint32 format, bool surfaceKnown)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {
        if (renderer) {
            target = std::make_unique<render::RendererTarget>(renderer.get(), kWide, kHigh,
                                                              surfaceKnown ? surface.get() : nullptr);
        }
    }
    void frame(const Pictures& pictures, int step) {
        {
            auto canvas = target->beginFrame(1.0f);
            drawFrame(*canvas, pictures, step);
        }
        SDL_RenderPresent(renderer.get());
    }
    std::uint32_t word(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
};

TEST(DirectCopyPixelTest, FramesWithCopiesWrittenDirectlyAreTheSameWordForWord) {
    if (!render::sdlBlitsTheSameWay()) GTEST_SKIP() << "this SDL blits otherwise; the renderer leaves copies to it";
    const Pictures pictures;
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Drawn direct(format, true), bySdl(format, false);
        ASSERT_TRUE(direct.target && bySdl.target) << SDL_GetError();
        // Three frames: copies are made on the first, kept ones drawn after, and the scene moves.
        for (int step = 0; step < 3; ++step) {
            direct.frame(pictures, step);
            bySdl.frame(pictures, step);
            int apart = 0;
            std::string first;
            for (int y = 0; y < kHigh; ++y) {
                for (int x = 0; x < kWide; ++x) {
                    if (direct.word(x, y) == bySdl.word(x, y)) continue;
                    if (apart++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
                }
            }
            EXPECT_EQ(apart, 0) << "frame " << step << ", " << first;
        }
    }
}

}  // namespace
