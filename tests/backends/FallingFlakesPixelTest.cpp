// Falling flakes on the software renderer, as the home scene's snow draws them: small soft images,
// each turned, scaled, faded and moved by parts of a pixel from frame to frame, painted with
// antialiased outlines and blended over a backdrop. The frames are held to digests of the pixels
// they had when recorded: work that makes the painting cheaper must leave every pixel as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kFlakes = 40;
constexpr int kFrames = 6;

// A 32x32 round blob whose alpha falls off from the middle to a clear margin, as a flake's image;
// `coloured` varies its colour across it so a misplaced or swapped channel shows.
fw::PixelBuffer blobPixels(bool coloured) {
    fw::PixelBuffer image(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
            const int a = static_cast<int>(std::lround(255.0 * std::max(0.0, 1.0 - d) * std::max(0.0, 1.0 - d)));
            const int r = coloured ? 40 + 6 * x : 255, g = coloured ? 250 - 7 * y : 255, b = coloured ? 120 : 255;
            image.at(x, y) = pack({a, r * a / 255, g * a / 255, b * a / 255});
        }
    }
    return image;
}

// A 12x10 image opaque to its edges: every outline pixel takes a share of a visible colour.
fw::PixelBuffer opaquePixels() {
    fw::PixelBuffer image(12, 10);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) image.at(x, y) = pack({255, 20 * x + 10, 25 * y, 200 - 15 * x});
    }
    return image;
}

// FNV-1a over the frame's pixels.
std::uint64_t digestOf(const fw::PixelBuffer& frame) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint32_t p : frame.pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            h ^= (p >> shift) & 0xFFu;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

struct FlakeField {
    const char* name;
    bool opaqueImage = false;
    bool coloured = false;
    fw::Color4F tint{1, 1, 1, 1};
    bool additive = false;
    std::uint64_t expected;  // the digest of all its frames
};

// Where a frame is drawn: the whole target at once, or rectangle by rectangle, each clipped to
// its rectangle (as a window redrawn in part is), so flakes across their edges are cut.
enum class Drawn { Whole, InClippedRectangles };

// A software renderer over a pixel buffer of its own, with the textures it keeps. Told the
// surface it draws into, the canvas writes copies and flakes into its pixels itself.
class FlakeTarget {
public:
    explicit FlakeTarget(bool surfaceKnown = false) {
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.pixels.data(), kWidth, kHeight, 32, pixels_.strideBytes(),
                                                      SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ != nullptr) {
            target_ = std::make_unique<render::RendererTarget>(renderer_, kWidth, kHeight, surfaceKnown ? surface_ : nullptr);
        }
    }
    ~FlakeTarget() {
        target_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    FlakeTarget(const FlakeTarget&) = delete;
    FlakeTarget& operator=(const FlakeTarget&) = delete;
    bool ready() const { return target_ != nullptr; }

    // Frame `f` of the field: a backdrop of two colours, then every flake where it has fallen to.
    // Sizes, angles, offsets and opacities are spread by fixed steps, so each frame turns, moves
    // (by whole pixels and parts of one) and fades every flake, but for a few that stand still;
    // none is upright, so each one is painted.
    fw::PixelBuffer frame(const fw::Texture& image, const FlakeField& field, int f, Drawn drawn = Drawn::Whole) {
        {
            auto canvas = target_->beginFrame(1.0f);
            canvas->clear({0.1f, 0.2f, 0.4f, 1});
            if (drawn == Drawn::Whole) {
                drawField(*canvas, image, field, f);
            } else {
                // Rectangles of uneven sizes that cover the target without overlapping.
                for (const fw::Rect& part : {fw::Rect(0, 0, 29, 40), fw::Rect(29, 0, 67, 40), fw::Rect(0, 40, 53, 24),
                                             fw::Rect(53, 40, 43, 24)}) {
                    canvas->save();
                    canvas->setTransform(fw::AffineTransform::identity());
                    canvas->clipRect(part);
                    drawField(*canvas, image, field, f);
                    canvas->restore();
                }
            }
        }
        return pixels_;
    }

private:
    static void drawField(fw::Canvas& canvas, const fw::Texture& image, const FlakeField& field, int f) {
        {
            canvas.setTransform(fw::AffineTransform::identity());
            canvas.fillRect(fw::Rect(0, 0, kWidth, kHeight / 3.0f), {0.9f, 0.85f, 0.7f, 1});
            const fw::Rect source(0, 0, static_cast<float>(image.pixelsWide()), static_cast<float>(image.pixelsHigh()));
            for (int i = 0; i < kFlakes; ++i) {
                const float step = i % 9 == 0 ? 0.0f : static_cast<float>(f);
                const float size = 3.0f + static_cast<float>((i * 7) % 13);
                const float x = static_cast<float>((i * 37) % kWidth) + 0.37f * step * static_cast<float>(i % 4);
                const float y = static_cast<float>(kHeight - (i * 23) % kHeight) - 0.61f * step;
                const float degrees = 7.37f + static_cast<float>(i * 29) + 3.31f * step * static_cast<float>(1 + i % 3);
                fw::Color4F tint = field.tint;
                tint.a *= 0.95f - 0.012f * static_cast<float>(i) - 0.02f * step;
                canvas.setTransform(fw::AffineTransform::translation(x, y).after(
                    fw::AffineTransform::rotation(-degrees * 3.14159265f / 180.0f)));
                const float half = size / 2.0f;
                canvas.drawTexture(image, source, fw::Rect(-half, -half, size, size), tint, false, false,
                                   field.additive ? fw::BlendMode::Additive : fw::BlendMode::Normal);
            }
        }
    }

    fw::PixelBuffer pixels_{kWidth, kHeight};
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::RendererTarget> target_;
};

const FlakeField kFields[] = {
        {"white soft flakes", false, false, {1, 1, 1, 1}, false, 0x380c93d24a1aab7aull},
        {"coloured soft flakes, tinted", false, true, {0.7f, 0.9f, 1.0f, 1}, false, 0xb3140f697dee5e4eull},
        {"coloured soft flakes, added", false, true, {1, 1, 1, 1}, true, 0x0d59e39c01ecd924ull},
    {"opaque chips to their edges", true, false, {1, 1, 1, 1}, false, 0x59d76092d1c76075ull},
};

// Each frame is drawn twice: the second time every flake is as it was in the frame before, so it
// is painted into a picture kept for the frames after, where the first time (a flake never seen
// before) it may be painted another way.
void expectFieldsKeepTheirPixels(bool surfaceKnown, Drawn drawn) {
    for (const FlakeField& field : kFields) {
        SCOPED_TRACE(field.name);
        FlakeTarget target(surfaceKnown);
        ASSERT_TRUE(target.ready()) << SDL_GetError();
        auto image = fw::Texture::create(field.opaqueImage ? opaquePixels() : blobPixels(field.coloured));
        std::uint64_t digest = 0;
        for (int f = 0; f < kFrames; ++f) {
            const std::uint64_t shown = digestOf(target.frame(*image, field, f, drawn));
            EXPECT_EQ(digestOf(target.frame(*image, field, f, drawn)), shown) << "frame " << f << " drawn again";
            digest = digest * 31 + shown;
        }
        EXPECT_EQ(digest, field.expected) << std::hex << "0x" << digest;
    }
}

}  // namespace

TEST(FallingFlakesPixelTest, EveryFrameOfFallingFlakesKeepsItsPixels) { expectFieldsKeepTheirPixels(false, Drawn::Whole); }

// Flakes painted straight into the surface's pixels, blended there word by word, leave the words
// a painted picture copied over them leaves, whole or cut into the pieces of a partial redraw.
TEST(FallingFlakesPixelTest, FlakesPaintedIntoTheSurfaceItselfKeepTheirPixels) {
    for (const Drawn drawn : {Drawn::Whole, Drawn::InClippedRectangles}) {
        SCOPED_TRACE(drawn == Drawn::Whole ? "whole" : "in clipped rectangles");
        expectFieldsKeepTheirPixels(true, drawn);
    }
}
