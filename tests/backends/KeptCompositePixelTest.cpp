// A stencil clip whose calls are those of the composite kept from the frame before, moved whole
// pixel rows or changed in a few calls (a leaf swaying in a fish tank, a tank scrolled with the
// map), is drawn from that composite moved and made again only where its calls differ. Every frame
// must hold exactly the pixels of the same frame drawn by a renderer that keeps nothing; where the
// kept composite can serve (moved uncut, changed inside its box) none is made whole again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "PixelTestSupport.h"
#include "RendererCanvas.h"
#include "TextureStore.h"
#include "fw/Texture.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 140;
constexpr float kScale = 2.0f;
constexpr int kFrames = 12;

// Every pixel its own colour, at `alpha` (or varying when negative): a one-pixel shift shows.
fw::PixelBuffer pattern(int w, int h, int alpha) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = alpha >= 0 ? alpha : 70 + (x * 29 + y * 13) % 186;
            const auto premultiplied = [a](int v) { return v * a / 255; };
            image.at(x, y) = pack({a, premultiplied((x * 23) % 256), premultiplied((y * 41) % 256),
                                   premultiplied((x * y * 7 + 90) % 256)});
        }
    }
    return image;
}

// A white disc, soft at its rim, filling a w x w image: a stencil with every alpha.
fw::PixelBuffer disc(int w) {
    fw::PixelBuffer image(w, w);
    const float r = static_cast<float>(w) / 2.0f;
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            const int a = static_cast<int>(std::clamp((r - d) * 40.0f, 0.0f, 255.0f));
            image.at(x, y) = pack({a, a, a, a});
        }
    }
    return image;
}

struct Images {
    std::shared_ptr<fw::Texture> scenery = fw::Texture::create(pattern(80, 70, 255));
    std::shared_ptr<fw::Texture> leaf = fw::Texture::create(pattern(10, 16, -1));
    std::shared_ptr<fw::Texture> mask = fw::Texture::create(disc(72));
};

// Where a frame puts things, in points.
struct Motion {
    float scroll = 0;  // the whole clip, up
    float sway = 0;    // the leaf's turn, radians
    float drift = 0;   // the leaf's move to the right
    float slide = 0;   // the scenery's move to the right: every pixel of the content changes
};

struct Case {
    const char* name;
    std::function<Motion(int)> motion;
    bool inverted;
    bool nested;  // the leaf inside a clip of its own, inside the clip
    // How often a composite is made whole: once (the kept one serves every later frame), more
    // than once (it cannot serve some), or either.
    enum class Whole { Once, Again, Either } whole;
};

// Two leaves far apart, swaying apart: the clip changes in two places.
void drawLeaf(fw::Canvas& c, const Images& images, const Motion& m, float y) {
    for (const float side : {1.0f, -1.0f}) {
        c.setTransform(fw::AffineTransform::translation(30 + 12 * side + m.drift, y)
                           .after(fw::AffineTransform::rotation(m.sway * side)));
        c.drawTexture(*images.leaf, fw::Rect(0, 0, 10, 16), fw::Rect(-2.5f, 0, 5, 8), kWhite, false, false,
                      fw::BlendMode::Normal);
    }
}

void drawFrame(fw::Canvas& c, const Images& images, const Case& which, int t) {
    const Motion m = which.motion(t);
    c.setTransform(fw::AffineTransform::identity());
    c.fillRect(fw::Rect(0, 0, kWidth / kScale, kHeight / kScale), {0.1f, 0.2f, 0.3f, 1});
    const float y = 8 + m.scroll;
    c.setTransform(fw::AffineTransform::translation(0, m.scroll));
    c.beginClippedContent();
    c.drawTexture(*images.scenery, fw::Rect(0, 0, 80, 70), fw::Rect(10 + m.slide, 8, 40, 35), kWhite, false, false,
                  fw::BlendMode::Normal);
    if (which.nested) {
        c.setTransform(fw::AffineTransform::translation(0, m.scroll));
        c.beginClippedContent();
        drawLeaf(c, images, m, y + 10);
        c.beginStencil();
        c.setTransform(fw::AffineTransform::translation(0, m.scroll));
        c.fillRect(fw::Rect(20, 16, 20, 12), kWhite);
        c.endStencil(0.5f, false);
    } else {
        drawLeaf(c, images, m, y + 10);
    }
    c.beginStencil();
    c.setTransform(fw::AffineTransform::translation(0, m.scroll));
    c.drawTexture(*images.mask, fw::Rect(0, 0, 72, 72), fw::Rect(12, 8, 36, 36), kWhite, false, false,
                  fw::BlendMode::Normal);
    c.endStencil(0.5f, which.inverted);
}

// A software renderer drawing into a pixel buffer through a canvas of its own store.
class Target {
public:
    Target()
        : pixels_(solid(kWidth, kHeight, {255, 0, 0, 0})),
          surface_(SDL_CreateRGBSurfaceWithFormatFrom(pixels_.pixels.data(), kWidth, kHeight, 32, pixels_.strideBytes(),
                                                      SDL_PIXELFORMAT_ARGB8888),
                   SDL_FreeSurface),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
          store_(renderer_.get(), true) {}

    void draw(const std::function<void(fw::Canvas&)>& frame) {
        render::RendererCanvas canvas(store_, kWidth, kHeight, kScale, true, surface_.get());
        frame(canvas);
    }
    const fw::PixelBuffer& pixels() const { return pixels_; }
    const render::TextureStore& store() const { return store_; }

private:
    fw::PixelBuffer pixels_;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
    render::TextureStore store_;
};

using Whole = Case::Whole;
const Case kCases[] = {
    {"a leaf swaying inside a still clip", [](int t) { return Motion{0, 0.15f * t, 0}; }, false, false, Whole::Once},
    {"the clip scrolled by whole pixel rows", [](int t) { return Motion{1.5f * t, 0.3f, 0}; }, false, false,
     Whole::Once},
    {"scrolled by whole rows and swaying", [](int t) { return Motion{0.5f * t, 0.15f * t, 0}; }, false, false,
     Whole::Once},
    {"an inverted stencil, swaying and scrolled", [](int t) { return Motion{0.5f * t, 0.2f * t, 0}; }, true, false,
     Whole::Once},
    {"a clip inside the clip, its leaf swaying and scrolled", [](int t) { return Motion{1.0f * t, 0.2f * t, 0}; },
     false, true, Whole::Once},
    {"scrolled by parts of a pixel", [](int t) { return Motion{0.3f * t, 0.3f, 0}; }, false, false, Whole::Either},
    {"a leaf drifting out past an inverted clip's box", [](int t) { return Motion{0, 0.1f * t, 2.5f * t}; }, true,
     false, Whole::Again},
    {"scrolled across the target's edge", [](int t) { return Motion{3.0f * t, 0.1f * t, 0}; }, false, false,
     Whole::Again},
};

// Draws every frame of `which` on `kept`, each the very pixels a target that keeps nothing draws;
// `after` looks at that target once each frame is drawn.
void drawEveryFrameAsAFreshTargetDoes(Target& kept, const Images& images, const Case& which,
                                      const std::function<void(const Target& fresh)>& after = {}) {
    for (int t = 0; t < kFrames; ++t) {
        SCOPED_TRACE(t);
        const auto frame = [&](fw::Canvas& c) { drawFrame(c, images, which, t); };
        kept.draw(frame);
        Target fresh;
        fresh.draw(frame);
        ASSERT_EQ(pixelsApart(kept.pixels(), fresh.pixels(), 0), 0);
        if (after) after(fresh);
    }
}

TEST(KeptCompositePixelTest, AClipDrawnFromTheCompositeKeptBeforeHoldsThePixelsOfOneMadeAfresh) {
    const Images images;
    for (const Case& which : kCases) {
        SCOPED_TRACE(which.name);
        Target kept;
        drawEveryFrameAsAFreshTargetDoes(kept, images, which);
        // A composite whose box changes (cut by the target's edge, grown) is made whole.
        if (which.whole == Whole::Once) {
            EXPECT_EQ(kept.store().compositesMadeWhole(), 1u);
        } else if (which.whole == Whole::Again) {
            EXPECT_GT(kept.store().compositesMadeWhole(), 1u);
        }
    }
}

// A clip made whole frame after frame (a conveyor's pieces moving on under a still stencil, a
// clip scrolling into view across the target's edge) follows the composite it made the frame
// before: that one goes, and its texture, made for the whole clip, takes the next composite.
// The store holds what one that drew only this frame holds, and makes one texture for them all.
TEST(KeptCompositePixelTest, AClipMadeWholeEveryFrameTakesTheTextureOfTheCompositeItFollows) {
    const Images images;
    const Case cases[] = {
        {"the scenery sliding under a still clip", [](int t) { return Motion{0, 0.3f, 0, 0.15f * t}; }, false, false,
         Whole::Again},
        {"scrolled into view across the target's bottom edge", [](int t) { return Motion{-40.0f + 3.0f * t, 0.3f, 0, 0}; },
         false, false, Whole::Again},
    };
    for (const Case& which : cases) {
        SCOPED_TRACE(which.name);
        Target kept;
        drawEveryFrameAsAFreshTargetDoes(kept, images, which, [&](const Target& fresh) {
            EXPECT_EQ(kept.store().size(), fresh.store().size());
        });
        EXPECT_EQ(kept.store().compositesMadeWhole(), static_cast<std::uint64_t>(kFrames));
        EXPECT_EQ(kept.store().compositeTexturesMade(), 1u);
    }
}

}  // namespace
