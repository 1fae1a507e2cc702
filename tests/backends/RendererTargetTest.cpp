// A renderer's textures from frame to frame: uploads, tinted copies and vector pictures are kept
// while used, dropped when unused for long, and rebuilt after the renderer lost them; the path a
// sprite takes (plain copy or geometry) does not change where it lands.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

class RendererTargetTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), kWidth, kHeight, 32, pixels.strideBytes(),
                                                     SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        target = std::make_unique<render::RendererTarget>(renderer, kWidth, kHeight);
    }
    void TearDown() override {
        target.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }

    // One frame: cleared, then `draw` on the canvas.
    template <typename Draw>
    fw::PixelBuffer frame(Draw draw) {
        {
            auto canvas = target->beginFrame(1.0f);
            canvas->clear({0, 0, 0, 0});
            draw(*canvas);
        }
        return pixels;
    }

    fw::PixelBuffer pixels{kWidth, kHeight};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<render::RendererTarget> target;
};

std::shared_ptr<fw::Texture> quadrants() {
    fw::PixelBuffer image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.at(x, y) = pack(y < 2 ? (x < 2 ? kOpaqueRed : kOpaqueGreen) : (x < 2 ? kOpaqueBlue : Argb{128, 128, 128, 128}));
        }
    }
    return fw::Texture::create(std::move(image));
}

void drawAll(fw::Canvas& canvas, const fw::Texture& texture) {
    canvas.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(2, 2, 4, 4), kWhite, false, false, fw::BlendMode::Normal);
    canvas.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(10, 2, 4, 4), {0.5f, 1, 0.25f, 0.75f}, false, false,
                       fw::BlendMode::Normal);
    canvas.drawPolygon({{20, 2}, {30, 2}, {25, 12}}, kBlue, 1, kWhite);
    canvas.drawDot({34, 20}, 3, kRed);
    canvas.fillGradient(fw::Rect(2, 20, 16, 6), kRed, kGreen, {2, 20}, {18, 20});
}

TEST_F(RendererTargetTest, KeptTexturesAreReusedAndLostOnesRebuiltToTheSamePixels) {
    auto texture = quadrants();
    const fw::PixelBuffer first = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    const std::size_t held = target->texturesHeld();
    EXPECT_EQ(held, 5u);  // the texture, one tinted copy, three pictures
    // The opacity of the tinted sprite held a second frame: a copy with it drawn in. The renderer
    // blends a plain copy with its own rounding, at most one level from the modulated blend.
    const fw::PixelBuffer second = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(target->texturesHeld(), held + 1);
    EXPECT_EQ(pixelsApart(second, first), 0);
    const fw::PixelBuffer third = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(target->texturesHeld(), held + 1);
    EXPECT_EQ(third.pixels, second.pixels);

    target->dropTextures();
    EXPECT_EQ(target->texturesHeld(), 0u);
    const fw::PixelBuffer rebuilt = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(target->texturesHeld(), held);
    EXPECT_EQ(rebuilt.pixels, first.pixels);
}

TEST_F(RendererTargetTest, ChangedPixelsAndMovedPicturesAreDrawnAfresh) {
    auto texture = quadrants();
    frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    texture->replacePixels(solid(4, 4, kOpaqueGreen));
    const fw::PixelBuffer changed = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(unpack(changed.at(2, kHeight - 3)), kOpaqueGreen);

    // Moved by whole pixels a picture is the same picture; by half a pixel it is drawn again.
    frame([&](fw::Canvas& c) { c.drawDot({20, 15}, 3, kRed); });
    const std::size_t before = target->texturesHeld();
    frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(3, 0));
        c.drawDot({20, 15}, 3, kRed);
    });
    EXPECT_EQ(target->texturesHeld(), before);
    frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(3.5f, 0));
        c.drawDot({20, 15}, 3, kRed);
    });
    EXPECT_EQ(target->texturesHeld(), before + 1);
}

TEST_F(RendererTargetTest, ASteadyOpacityIsKeptInACopyAndAFadeMakesNone) {
    auto texture = quadrants();
    auto faded = [&](float opacity) {
        return frame([&](fw::Canvas& c) {
            c.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(4, 4, 8, 8), {1, 1, 1, opacity}, false, false,
                          fw::BlendMode::Normal);
        });
    };
    for (int step = 1; step <= 9; ++step) faded(static_cast<float>(step) / 10.0f);
    EXPECT_EQ(target->texturesHeld(), 1u);  // the texture; each opacity was modulated as it drew

    const fw::PixelBuffer modulated = faded(0.35f);
    EXPECT_EQ(target->texturesHeld(), 1u);
    const fw::PixelBuffer copied = faded(0.35f);
    EXPECT_EQ(target->texturesHeld(), 2u);  // 0.35 held from the frame before: a copy with it drawn in
    EXPECT_EQ(pixelsApart(copied, modulated), 0);  // within the renderer's rounding
    EXPECT_NE(pixelsApart(copied, frame([](fw::Canvas&) {})), 0);
}

TEST_F(RendererTargetTest, UnusedTexturesGoAfterAWhile) {
    auto texture = quadrants();
    frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_GT(target->texturesHeld(), 0u);
    for (int i = 0; i < 200; ++i) frame([](fw::Canvas&) {});
    EXPECT_EQ(target->texturesHeld(), 0u);
}

TEST_F(RendererTargetTest, OffScreenDrawsCostNothing) {
    auto texture = quadrants();
    frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(500, 0));
        drawAll(c, *texture);
    });
    EXPECT_EQ(target->texturesHeld(), 0u);
}

TEST_F(RendererTargetTest, TurnedAndMirroredSpritesLandWhereUprightOnesDo) {
    // Each way of putting the image upright again (plain copy) lands on the same pixels as the
    // geometry call that turns or mirrors it.
    auto texture = quadrants();
    const fw::PixelBuffer upright = frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(10, 10));
        c.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(0, 0, 8, 8), {1, 0.5f, 1, 1}, false, false,
                      fw::BlendMode::Normal);
    });
    const float quarter = 1.5707963f;
    struct Case {
        const char* name;
        fw::AffineTransform transform;
        bool flipX, flipY;
    };
    const Case cases[] = {
        // A child turned back by its parent's opposite turn: axis-aligned again.
        {"nested turns", fw::AffineTransform::translation(10, 10).after(fw::AffineTransform::rotation(quarter)).after(
                             fw::AffineTransform::rotation(-quarter)),
         false, false},
        // Mirrored twice: by the flag and by a negative scale about the sprite's far edge.
        {"mirrored twice", fw::AffineTransform::translation(18, 10).after(fw::AffineTransform::scaling(-1, 1)), true, false},
        // Turned half a turn and mirrored both ways.
        {"half turn", fw::AffineTransform::translation(18, 18).after(fw::AffineTransform::rotation(2 * quarter)), true, true},
    };
    for (const auto& c : cases) {
        const fw::PixelBuffer moved = frame([&](fw::Canvas& canvas) {
            canvas.setTransform(c.transform);
            canvas.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(0, 0, 8, 8), {1, 0.5f, 1, 1}, c.flipX, c.flipY,
                               fw::BlendMode::Normal);
        });
        int differing = 0;
        for (std::size_t i = 0; i < moved.pixels.size(); ++i) {
            if (!near(unpack(moved.pixels[i]), unpack(upright.pixels[i]), 2)) ++differing;
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

}  // namespace

namespace {

// A picture clipped by a dot: the calls a stencil clip makes.
struct Clip {
    fw::Vec2 shift{0, 0};
    fw::Color4F tint{1, 1, 1, 1};
    float radius = 8;
    float threshold = 0.5f;
    bool inverted = false;
    bool nested = false;  // a second clip inside the content
};

void drawClip(fw::Canvas& canvas, const fw::Texture& picture, const Clip& clip) {
    canvas.setTransform(fw::AffineTransform::translation(clip.shift.x, clip.shift.y));
    canvas.beginClippedContent();
    canvas.drawTexture(picture, fw::Rect(0, 0, 4, 4), fw::Rect(4, 4, 28, 20), clip.tint, false, false,
                       fw::BlendMode::Normal);
    if (clip.nested) {
        canvas.beginClippedContent();
        canvas.fillRect(fw::Rect(0, 0, 40, 30), kBlue);
        canvas.beginStencil();
        canvas.drawDot({12, 12}, 4, kWhite);
        canvas.endStencil(0.5f, false);
    }
    canvas.beginStencil();
    canvas.drawDot({18, 14}, clip.radius, kWhite);
    canvas.endStencil(clip.threshold, clip.inverted);
}

}  // namespace

TEST_F(RendererTargetTest, AStencilClipIsCompositedAgainOnlyWhenItsCallsChange) {
    auto picture = quadrants();
    struct Change {
        const char* name;
        Clip clip;
        bool newPixels;  // the picture's pixels replaced before the frame
    };
    const Change changes[] = {
        {"the same calls", {}, false},
        {"the content's tint", {.tint = {1, 0.5f, 1, 1}}, false},
        {"the content's pixels", {}, true},
        {"the stencil's shape", {.radius = 6}, false},
        {"the threshold", {.threshold = 1.0f}, false},
        {"inverted", {.inverted = true}, false},
        {"moved by a pixel", {.shift = {1, 0}}, false},
        {"a clip inside the clip", {.nested = true}, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        picture = quadrants();
        target->dropTextures();
        const fw::PixelBuffer first = frame([&](fw::Canvas& c) { drawClip(c, *picture, Clip{}); });
        const std::size_t held = target->texturesHeld();
        if (change.newPixels) picture->replacePixels(solid(4, 4, kOpaqueGreen));
        const fw::PixelBuffer next = frame([&](fw::Canvas& c) { drawClip(c, *picture, change.clip); });
        const std::size_t heldAfter = target->texturesHeld();
        target->dropTextures();  // nothing kept: drawn from scratch
        const fw::PixelBuffer fresh = frame([&](fw::Canvas& c) { drawClip(c, *picture, change.clip); });
        EXPECT_EQ(next.pixels, fresh.pixels);
        const bool same = std::string(change.name) == "the same calls";
        EXPECT_EQ(next.pixels == first.pixels, same);
        if (same) {
            EXPECT_EQ(held, 3u);  // the picture, the dot and the composite
            EXPECT_EQ(heldAfter, held) << "composited again";
        }
    }
}
