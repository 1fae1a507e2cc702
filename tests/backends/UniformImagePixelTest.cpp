// An image of one colour (a full-window layer) is drawn, where it can be, as the fill it amounts
// to. Frames drawn with it must show the same colours as frames drawn with an ordinary texture of
// the same pixels, on a window's layout (RGB888, no alpha: its fourth byte carries nothing) and on
// a pixel buffer's (ARGB8888): upright, stretched, tinted, faded (a scene fading in), clipped,
// under and over other draws; and drawn the other ways (mirrored, turned, additive) from its
// pixels as any image is. Drawn only as fills, its pixels are never made: a full-window layer
// faded in at a scene's start used to leave a window's worth of pixels, and a tinted copy of them,
// held for as long as the layer lived.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "fw/Texture.h"
#include "render/RendererTarget.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

constexpr int kWide = 96, kHigh = 80;
constexpr int kLayerWide = 60, kLayerHigh = 40;
constexpr std::uint32_t kCream = 0xFFFEF2DCu;  // opaque, premultiplied
constexpr fw::Color4F kPlain{1, 1, 1, 1};

std::shared_ptr<fw::Texture> ordinary(std::uint32_t pixel) {
    fw::PixelBuffer pixels(kLayerWide, kLayerHigh);
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), pixel);
    return fw::Texture::create(std::move(pixels), 2.0f);
}

std::shared_ptr<fw::Texture> uniform(std::uint32_t pixel) {
    return fw::Texture::createUniform(kLayerWide, kLayerHigh, pixel, 2.0f, "layer");
}

// A see-through sprite, so what lies under the layer shows where the layer does not reach.
std::shared_ptr<fw::Texture> sprite() {
    fw::PixelBuffer pixels(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(40 + x * 15);
            pixels.at(x, y) = (a << 24) | ((a * (y * 20) / 255u) << 8) | (a * 200u / 255u);
        }
    }
    return fw::Texture::create(std::move(pixels), 1.0f);
}

struct Scene {
    std::shared_ptr<fw::Texture> white, cream, dot = sprite();
    bool fillsOnly = false;  // the draws a fill stands for, and nothing else of the layers
};

void drawLayers(fw::Canvas& canvas, const Scene& s, int step) {
    const fw::Rect whole(0, 0, kLayerWide, kLayerHigh);
    const auto draw = [&](const fw::Texture& t, fw::Rect where, fw::Color4F tint, bool flipX = false,
                          fw::BlendMode blend = fw::BlendMode::Normal) {
        canvas.drawTexture(t, whole, where, tint, flipX, false, blend);
    };
    canvas.clear({0.1f, 0.2f, 0.3f, 1.0f});
    canvas.setTransform(fw::AffineTransform::identity());
    canvas.drawTexture(*s.dot, fw::Rect(0, 0, 12, 12), fw::Rect(3, 3, 12, 12), kPlain, false, false, fw::BlendMode::Normal);
    // Upright at its size, tinted as a scene's base layer is, then half a pixel off the grid.
    draw(*s.white, fw::Rect(10.0f + step, 6, 30, 20), {0.996f, 0.949f, 0.863f, 1.0f});
    draw(*s.cream, fw::Rect(50.5f, 30.25f, 30, 20), kPlain);
    canvas.drawTexture(*s.dot, fw::Rect(0, 0, 12, 12), fw::Rect(20, 12, 12, 12), kPlain, false, false, fw::BlendMode::Normal);
    // Stretched both ways, and cut by the target's edge.
    draw(*s.white, fw::Rect(60, 2, 47, 13), {0.2f, 0.6f, 0.4f, 1.0f});
    draw(*s.cream, fw::Rect(-8, 50, 19, 41), kPlain);
    // Inside a clip.
    canvas.save();
    canvas.clipRect(fw::Rect(30, 40, 25, 17));
    draw(*s.white, fw::Rect(22, 35, 30, 20), {0.5f, 0.1f, 0.9f, 1.0f});
    canvas.restore();
    canvas.drawTexture(*s.dot, fw::Rect(0, 0, 12, 12), fw::Rect(40, 44, 12, 12), kPlain, false, false, fw::BlendMode::Normal);
    // Faded, tinted and not, over the sprite and the clear colour; the opacity changes from frame
    // to frame as a fade's does.
    draw(*s.white, fw::Rect(4, 60, 30, 20), {1.0f, 0.5f, 0.5f, 0.6f - 0.2f * static_cast<float>(step)});
    draw(*s.cream, fw::Rect(14.5f, 8, 30, 20), {1.0f, 1.0f, 1.0f, 0.05f + 0.3f * static_cast<float>(step)});
    if (s.fillsOnly) return;
    // What a fill does not stand for: mirrored, turned, added.
    draw(*s.cream, fw::Rect(70, 55, 30, 20), kPlain, true);
    draw(*s.cream, fw::Rect(36, 62, 30, 20), kPlain, false, fw::BlendMode::Additive);
    canvas.save();
    canvas.setTransform(fw::AffineTransform::translation(48, 20).after(fw::AffineTransform::rotation(0.4f)));
    draw(*s.white, fw::Rect(0, 0, 15, 10), {0.3f, 0.3f, 1.0f, 1.0f});
    canvas.restore();
}

struct Drawn {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<render::RendererTarget> target;

    explicit Drawn(Uint32 format)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {
        if (renderer) target = std::make_unique<render::RendererTarget>(renderer.get(), kWide, kHigh, surface.get());
    }
    void frame(const Scene& scene, int step) {
        {
            auto canvas = target->beginFrame(1.0f);
            drawLayers(*canvas, scene, step);
        }
        SDL_RenderPresent(renderer.get());
    }
    std::uint32_t word(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
};

// Pixels whose colour (and alpha, where the target has one) differ, and where the first lies.
std::string differences(const Drawn& a, const Drawn& b, std::uint32_t compared) {
    int apart = 0;
    std::string first;
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            if (((a.word(x, y) ^ b.word(x, y)) & compared) == 0u) continue;
            if (apart++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return apart == 0 ? std::string() : std::to_string(apart) + " pixels apart," + first;
}

TEST(UniformImagePixelTest, DrawnAsAFillItShowsWhatItsPixelsWouldShow) {
    for (const bool fillsOnly : {true, false}) {
        for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
            SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + (fillsOnly ? ", fills only" : ", every way"));
            const std::uint32_t compared = format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
            Scene withFills{uniform(0xFFFFFFFFu), uniform(kCream)}, withPixels{ordinary(0xFFFFFFFFu), ordinary(kCream)};
            withFills.fillsOnly = withPixels.fillsOnly = fillsOnly;
            Drawn filled(format), copied(format);
            ASSERT_TRUE(filled.target && copied.target) << SDL_GetError();
            // Three frames: copies made on the first, kept ones drawn after, and a layer moves.
            for (int step = 0; step < 3; ++step) {
                filled.frame(withFills, step);
                copied.frame(withPixels, step);
                EXPECT_EQ(differences(filled, copied, compared), "") << "frame " << step;
            }
            if (fillsOnly) {
                EXPECT_FALSE(withFills.white->holdsPixels()) << "a layer drawn only as fills was read";
                EXPECT_FALSE(withFills.cream->holdsPixels());
                // The sprite's texture alone: no copy of a layer, plain or tinted, is held.
                EXPECT_EQ(filled.target->texturesHeld(), 1u);
            }
        }
    }
}

TEST(UniformImagePixelTest, ItsPixelsAreItsColourUntilReplaced) {
    const auto layer = fw::Texture::createUniform(5, 3, kCream, 2.0f, "cream");
    EXPECT_EQ(layer->uniformPixel(), kCream);
    EXPECT_FALSE(layer->holdsPixels());
    const auto part = layer->readRegion(1, 1, 3, 2);
    ASSERT_TRUE(part.has_value());
    EXPECT_EQ(part->width, 3);
    EXPECT_EQ(part->at(2, 1), kCream);
    EXPECT_EQ(layer->pixels().at(4, 2), kCream);
    EXPECT_EQ(layer->contentSize().width, 2.5f);
    fw::Texture copy(*layer);
    EXPECT_EQ(copy.uniformPixel(), kCream);
    fw::PixelBuffer other(5, 3);
    other.at(0, 0) = 0xFF000000u;
    layer->replacePixels(std::move(other));
    EXPECT_FALSE(layer->uniformPixel().has_value()) << "replaced pixels are not one colour any more";
}

}  // namespace
