// A target that keeps its pixels (the software renderer's window) is drawn again only where a
// frame differs from the one it shows: after every frame of a sequence it must hold exactly the
// pixels of the same frame drawn in full.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KeptTargetRedraw.h"
#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/DirtyRegion.h"
#include "render/FrameRecorder.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 80;
constexpr int kFrames = 14;
// What each frame is drawn over: the window's background.
// None: a sprite at a steady opacity is modulated as it blends in every frame, its first one as
// the ones after, so a still one left on a kept target is word for word the same frame drawn
// afresh. Any pixel out of place is far more (every pattern pixel differs from its neighbours).
constexpr int kRounding = 0;

// Pixels that tell a one-pixel shift apart: every pixel of its own colour.
fw::PixelBuffer pattern(int w, int h, int alpha) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = alpha >= 0 ? alpha : 60 + (x * 37 + y * 11) % 196;
            const auto premultiplied = [a](int v) { return v * a / 255; };
            image.at(x, y) = pack({a, premultiplied((x * 23) % 256), premultiplied((y * 41) % 256),
                                   premultiplied((x * y * 7 + 90) % 256)});
        }
    }
    return image;
}

struct Images {
    std::shared_ptr<fw::Texture> backdrop = fw::Texture::create(pattern(kWidth, kHeight * 2, 255));
    std::shared_ptr<fw::Texture> sprite = fw::Texture::create(pattern(12, 10, -1));
    std::shared_ptr<fw::Texture> opaque = fw::Texture::create(pattern(9, 9, 255));
};

using Frame = std::function<void(fw::Canvas&, const Images&, int)>;

struct Sequence {
    const char* name;
    float scale;  // target pixels per point
    bool changesInPart;  // some frame changes only part of the target
    Frame draw;
};

// The target's size in points at `scale`.
fw::Rect view(float scale) { return fw::Rect(0, 0, kWidth / scale, kHeight / scale); }

void backdrop(fw::Canvas& c, const Images& images, float scale, float scrolled = 0) {
    c.drawTexture(*images.backdrop, fw::Rect(0, 0, kWidth, kHeight * 2),
                  fw::Rect(0, -scrolled, kWidth / scale, 2 * kHeight / scale), kWhite, false, false,
                  fw::BlendMode::Normal);
}

void sprite(fw::Canvas& c, const Images& images, fw::Vec2 at, fw::Color4F tint = kWhite,
            fw::BlendMode blend = fw::BlendMode::Normal) {
    c.drawTexture(*images.sprite, fw::Rect(0, 0, 12, 10), fw::Rect(at.x, at.y, 6, 5), tint, false, false, blend);
}

const Sequence kSequences[] = {
    {"moving sprites: plain, scaled, turned, mirrored, fading, added", 2.0f, true,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 2.0f);
         c.save();
         sprite(c, images, {2 + 1.3f * t, 4});
         c.drawTexture(*images.sprite, fw::Rect(0, 0, 12, 10), fw::Rect(20, 2 + 0.7f * t, 9 + 0.5f * (t % 3), 7.5f), kWhite,
                       false, false, fw::BlendMode::Normal);
         c.setTransform(fw::AffineTransform::translation(30, 20).after(fw::AffineTransform::rotation(0.2f * t)));
         sprite(c, images, {-3, -2.5f});
         c.setTransform(fw::AffineTransform::translation(10 + (t % 4), 28));
         c.drawTexture(*images.sprite, fw::Rect(0, 0, 12, 10), fw::Rect(0, 0, 6, 5), kWhite, true, t % 2 == 0,
                       fw::BlendMode::Normal);
         c.restore();
         sprite(c, images, {36, 30}, {1, 0.8f, 0.6f, 1.0f - 0.07f * t});
         sprite(c, images, {40.0f - static_cast<float>(t), 12}, {0.5f, 1, 1, 0.8f}, fw::BlendMode::Additive);
     }},
    {"particles born and dying between still layers", 1.0f, true,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 1.0f);
         c.fillRect(fw::Rect(4, 4, 30, 20), {0.2f, 0.4f, 0.9f, 0.6f});
         const int alive = 2 + (t * 5) % 7;
         for (int i = 0; i < alive; ++i) {
             const float age = static_cast<float>((t + i * 3) % 9);
             c.drawDot({10.0f + 9.0f * static_cast<float>(i), 10.0f + 4.5f * age}, 1.5f + 0.25f * age,
                       {1, 1, 1, 1 - age / 10});
         }
         c.drawSegment({5, 70}, {90, 60}, 2, kRed);
     }},
    {"a fade over a dimmed scene", 2.0f, true,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 2.0f);
         sprite(c, images, {5 + 2.0f * t, 10});
         sprite(c, images, {30, 30}, {1, 1, 1, 0.5f});  // still, its opacity copied in once asked twice
         c.fillRect(view(2.0f), {0, 0, 0, 0.5f});
         c.fillRect(fw::Rect(10, 8, 20, 14), {1, 1, 1, 0.08f * t});
     }},
    {"a pop-up growing over a dimmed scene", 1.0f, true,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 1.0f);
         sprite(c, images, {60 - 2.0f * t, 50});
         c.fillRect(view(1.0f), {0.1f, 0, 0.1f, 0.6f});
         c.save();
         const float s = 0.3f + 0.05f * t;
         c.setTransform(fw::AffineTransform::translation(48, 40).after(fw::AffineTransform::scaling(s, s)));
         c.fillRect(fw::Rect(-40, -30, 80, 60), {0.9f, 0.8f, 0.3f, 1});
         c.drawTexture(*images.opaque, fw::Rect(0, 0, 9, 9), fw::Rect(-20, -20, 18, 18), kWhite, false, false,
                       fw::BlendMode::Normal);
         c.restore();
     }},
    {"layers that never cover the target", 2.0f, false,
     [](fw::Canvas& c, const Images& images, int t) {
         c.fillRect(fw::Rect(3, 3, 30, 30), {0.3f, 0.6f, 0.2f, 0.5f});
         sprite(c, images, {1.5f * t, 20});
         c.fillRect(view(2.0f), {0.9f, 0.9f, 1, 0.99f * (t % 2 == 0 ? 0.3f : 0.31f)});
         sprite(c, images, {40, 30 - 0.5f * t}, {1, 1, 1, 0.5f});
     }},
    {"stencil clips: moving content, moving stencil, inverted, unchanged", 2.0f, true,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 2.0f);
         c.beginClippedContent();
         sprite(c, images, {4.0f + static_cast<float>(t), 6});
         c.fillRect(fw::Rect(2, 2, 14, 4), kGreen);
         c.beginStencil();
         c.drawDot({10, 8}, 6, kWhite);
         c.endStencil(0.5f, false);
         c.beginClippedContent();
         c.fillRect(fw::Rect(20, 20, 20, 16), kBlue);
         c.beginStencil();
         c.drawDot({24 + 0.8f * t, 28}, 5, kWhite);
         c.endStencil(0.2f, true);
         c.beginClippedContent();
         c.fillRect(fw::Rect(30, 2, 12, 12), kRed);
         c.beginStencil();
         c.drawPolygon({{30, 2}, {42, 2}, {36, 14}}, kWhite, 0, kWhite);
         c.endStencil(0.5f, false);
         sprite(c, images, {36, 8 - 0.3f * t});
     }},
    {"a scroll view: clipped, everything moves", 1.0f, false,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 1.0f, 3.5f * t);
         c.save();
         c.clipRect(fw::Rect(10, 10, 60, 50));
         c.setTransform(fw::AffineTransform::translation(0, 2.5f * t));
         for (int i = 0; i < 6; ++i) {
             c.fillRect(fw::Rect(12, 12.0f * i, 50, 8), {0.2f * i, 0.5f, 1 - 0.1f * i, 1});
             sprite(c, images, {40, 12.0f * i + 1});
         }
         c.restore();
     }},
    {"a clip that moves over still content", 1.0f, true,
     [](fw::Canvas& c, const Images& images, int t) {
         backdrop(c, images, 1.0f);
         c.save();
         c.setTransform(fw::AffineTransform::translation(static_cast<float>(t), 0));
         c.clipRect(fw::Rect(10, 10, 30, 30));
         c.setTransform(fw::AffineTransform::identity());
         c.fillRect(fw::Rect(0, 0, kWidth, kHeight), {0.8f, 0.2f, 0.2f, 0.7f});
         c.restore();
         sprite(c, images, {70, 50});
     }},
};

TEST(PartialRedrawPixelTest, AKeptTargetDrawnWhereFramesChangedHoldsTheFullFrames) {
    const Images images;
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        KeptTargetRedraw redraw(kWidth, kHeight, sequence.scale);
        bool someFrameInPart = false;
        for (int t = 0; t < kFrames; ++t) {
            const render::DirtyRegion changed = redraw.step([&](fw::Canvas& c) { sequence.draw(c, images, t); });
            someFrameInPart = someFrameInPart || changed.share() < 1.0;
            ASSERT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0) << "frame " << t;
        }
        EXPECT_EQ(someFrameInPart, sequence.changesInPart);
    }
}

// The point of it: a sprite moving over a still backdrop is drawn again where it was and where it
// is, not over the whole target.
TEST(PartialRedrawPixelTest, ASpriteMovingOverAStillBackdropChangesOnlyWhereItWasAndIs) {
    const Images images;
    KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
    const auto frame = [&](float x) {
        return [&images, x](fw::Canvas& c) {
            backdrop(c, images, 1.0f);
            sprite(c, images, {x, 40});
        };
    };
    redraw.step(frame(10));
    const render::DirtyRegion changed = redraw.step(frame(13));
    // The sprite's pixels (6 x 5) at both places, a margin and whole tiles: a tile row or two.
    EXPECT_GT(changed.share(), 0.0);
    EXPECT_LE(changed.share(), 4.0 * 16 * 16 / (kWidth * kHeight));
    for (const auto& box : changed.rectangles()) {
        EXPECT_LE(box.x, 10);
        EXPECT_GE(box.x + box.w, 13 + 6);
    }
    EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);

    const render::DirtyRegion still = redraw.step(frame(13));
    EXPECT_TRUE(still.empty());
}

// A stencil clip whose content changes in one call (a leaf swaying in a fish tank) is drawn again
// only where that call was and is, not over the whole clip; so is one whose stencil changes in
// one call.
TEST(PartialRedrawPixelTest, AClipChangedInOneCallChangesOnlyWhereThatCallWasAndIs) {
    const Images images;
    for (const bool inStencil : {false, true}) {
        SCOPED_TRACE(inStencil ? "the stencil's call" : "the content's call");
        KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
        const auto frame = [&](float x) {
            return [&images, x, inStencil](fw::Canvas& c) {
                backdrop(c, images, 1.0f);
                c.beginClippedContent();
                c.fillRect(fw::Rect(4, 4, 80, 70), kGreen);
                if (!inStencil) sprite(c, images, {x, 40});
                c.beginStencil();
                c.drawDot({44, 38}, 34, kWhite);
                if (inStencil) c.fillRect(fw::Rect(x, 40, 6, 5), {1, 1, 1, 0.5f});
                c.endStencil(0.2f, inStencil);
            };
        };
        redraw.step(frame(30));
        const render::DirtyRegion changed = redraw.step(frame(33));
        EXPECT_GT(changed.share(), 0.0);
        for (const auto& box : changed.tightRectangles()) {
            SCOPED_TRACE(::testing::Message() << box.x << "," << box.y << " " << box.w << "x" << box.h);
            // The call's pixels at both places and a margin of two.
            EXPECT_GE(box.x, 30 - 3);
            EXPECT_LE(box.x + box.w, 33 + 6 + 3);
            EXPECT_LE(box.h, 5 + 2 * 3);
        }
        EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
    }
}

// Small sprites turned and moved by parts of a pixel (falling snow) are drawn again only inside
// the bounds of what changed within their tiles, and the kept target still holds the full frames.
TEST(PartialRedrawPixelTest, SmallSpritesFallingAreDrawnAgainOnlyWhereTheyWereAndAre) {
    const Images images;
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        KeptTargetRedraw redraw(kWidth, kHeight, scale);
        const auto frame = [&](int t) {
            return [&images, scale, t](fw::Canvas& c) {
                backdrop(c, images, scale);
                for (int i = 0; i < 7; ++i) {
                    const float x = 3.0f + 6.3f * static_cast<float>(i) + 0.37f * static_cast<float>(t);
                    const float y = 34.0f - 0.61f * static_cast<float>(t) - 3.1f * static_cast<float>(i % 3);
                    c.setTransform(fw::AffineTransform::translation(x, y).after(
                        fw::AffineTransform::rotation(0.3f * static_cast<float>(t + i))));
                    c.drawTexture(*images.sprite, fw::Rect(0, 0, 12, 10), fw::Rect(-1.5f, -1.25f, 3, 2.5f),
                                  {1, 1, 1, 0.9f}, false, false, fw::BlendMode::Normal);
                }
            };
        };
        redraw.step(frame(0));
        for (int t = 1; t < kFrames; ++t) {
            SCOPED_TRACE(t);
            const render::DirtyRegion changed = redraw.step(frame(t));
            const auto area = [](const std::vector<render::DirtyRegion::Box>& boxes) {
                int pixels = 0;
                for (const auto& box : boxes) pixels += box.w * box.h;
                return pixels;
            };
            EXPECT_LT(area(changed.tightRectangles()), area(changed.rectangles()));
            EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
        }
    }
}

// Changes the window cannot show mark nothing: a sprite moving wholly off the target, and one
// moving under a layer that covers the whole target with opaque pixels.
TEST(PartialRedrawPixelTest, ChangesOffTheTargetOrUnderAnOpaqueCoverMarkNothing) {
    const Images images;
    KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
    const auto frame = [&](float x) {
        return [&images, x](fw::Canvas& c) {
            sprite(c, images, {x, 20});
            c.fillRect(view(1.0f), kBlue);
            sprite(c, images, {x - 400, 30});
            sprite(c, images, {30, x + 200});
        };
    };
    redraw.step(frame(10));
    EXPECT_TRUE(redraw.step(frame(17)).empty());
    EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
}


// Motion wholly under an opaque bar drawn after it (an opaque image copied upright, an opaque
// fill), the bar the same in both frames, changes no pixel: it is neither drawn nor compared. A
// change that reaches one pixel past the bar's edge, a bar that moves, fades or goes, and one
// drawn before the motion are drawn again, and the kept target holds the full frames throughout.
TEST(PartialRedrawPixelTest, MotionUnderAnOpaqueBarDrawnAfterItIsDrawnOnlyWhereItShows) {
    const Images images;
    // The bar: 64 x 32 pixels from (16, 16), whole tiles; the sprite is 6 x 5.
    struct Bar {
        const char* name;
        bool image;
        float y;
        float alpha;
        bool after;
    };
    const auto frame = [&](float spriteX, float spriteY, Bar bar) {
        return [&images, spriteX, spriteY, bar](fw::Canvas& c) {
            backdrop(c, images, 1.0f);
            const auto drawBar = [&] {
                if (bar.alpha <= 0.0f) return;
                if (bar.image) {
                    c.drawTexture(*images.opaque, fw::Rect(0, 0, 9, 9), fw::Rect(16, bar.y, 64, 32),
                                  {0.7f, 0.9f, 1.0f, bar.alpha}, false, false, fw::BlendMode::Normal);
                } else {
                    c.fillRect(fw::Rect(16, bar.y, 64, 32), {0.3f, 0.6f, 0.2f, bar.alpha});
                }
            };
            if (!bar.after) drawBar();
            sprite(c, images, {spriteX, spriteY});
            if (bar.after) drawBar();
        };
    };
    for (const bool image : {true, false}) {
        SCOPED_TRACE(image ? "an opaque image" : "an opaque fill");
        const Bar still{"", image, 16, 1, true};
        KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
        redraw.step(frame(30, 30, still));
        // Well inside the bar (the sprite's reach and a margin of two pixels stay inside it).
        for (const float x : {31.0f, 33.5f, 40.0f}) {
            SCOPED_TRACE(x);
            EXPECT_TRUE(redraw.step(frame(x, 30, still)).empty());
            EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
        }
        struct Step {
            const char* name;
            float x, y;
            Bar bar;
        };
        const Step steps[] = {
            {"one pixel past the bar's right edge", 75, 30, still},
            {"back under it", 40, 30, still},
            {"one pixel past its bottom edge", 40, 15, still},
            {"under it again", 40, 30, still},
            {"the bar moves by a pixel", 42, 30, {"", image, 17, 1, true}},
            {"the bar fades", 44, 30, {"", image, 17, 0.9f, true}},
            {"the bar goes", 46, 30, {"", image, 17, 0, true}},
            {"the bar back, drawn before the sprite", 48, 30, {"", image, 17, 1, false}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_FALSE(redraw.step(frame(step.x, step.y, step.bar)).empty());
            EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
        }
    }
}

// A bar that is a cell of a sheet never read whole (its cells are read alone) covers what is
// under it once the renderer drew it and found it opaque, and the frame's covers never read the
// sheet to find out (that would decode it whole and hold it). The kept target holds the full frames.
TEST(PartialRedrawPixelTest, ACellOfAnUnreadSheetCoversOnceDrawnAndTheSheetIsNeverReadWholeToAsk) {
    const Images images;
    int wholeReads = 0;
    // The bar is the cell 4, 4, 9 x 9 of a sheet (a cell of a sheet is drawn from the cell alone).
    const fw::PixelBuffer barPixels = pattern(24, 24, 255);
    const auto bar = fw::Texture::createUnread(
        24, 24, 1.0f, "bar",
        [&wholeReads, barPixels] {
            ++wholeReads;
            return std::optional<fw::PixelBuffer>(barPixels);
        },
        [barPixels](int x, int y, int w, int h) {
            fw::PixelBuffer part(w, h);
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) part.at(col, row) = barPixels.at(x + col, y + row);
            }
            return std::optional<fw::PixelBuffer>(part);
        });
    const auto frame = [&](float spriteX) {
        return [&images, &bar, spriteX](fw::Canvas& c) {
            backdrop(c, images, 1.0f);
            sprite(c, images, {spriteX, 30});
            c.drawTexture(*bar, fw::Rect(4, 4, 9, 9), fw::Rect(16, 16, 64, 32), kWhite, false, false,
                          fw::BlendMode::Normal);
        };
    };
    KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
    EXPECT_EQ(bar->regionOpacity(4, 4, 9, 9), std::nullopt) << "nothing known before a renderer drew it";
    redraw.step(frame(30));
    EXPECT_EQ(bar->regionOpacity(4, 4, 9, 9), true) << "the renderer that drew it found it opaque";
    for (const float x : {33.0f, 36.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(redraw.step(frame(x)).empty());
        EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
    }
    EXPECT_EQ(wholeReads, 0);
    EXPECT_FALSE(bar->holdsPixels());
}

}  // namespace

// A sprite born or gone in the middle of the frame's calls (a particle), while one at the end
// moves: drawn again only where each of those was and is, not over every call after the first
// change; sprites born and gone frame after frame keep the kept target exactly the full frames.
TEST(PartialRedrawPixelTest, ASpriteBornOrGoneAmongStillOnesChangesOnlyWhereItAndTheMovingOneAre) {
    const Images images;
    const auto frame = [&images](std::vector<float> stillXs, float movingX) {
        return [&images, stillXs, movingX](fw::Canvas& c) {
            backdrop(c, images, 1.0f);
            for (const float x : stillXs) sprite(c, images, {x, 20});
            sprite(c, images, {movingX, 60});
        };
    };
    struct Case {
        const char* name;
        std::vector<float> before, after;
    };
    const std::vector<Case> cases = {
        {"born", {4, 40, 76}, {4, 40, 58, 76}},
        {"gone", {4, 40, 58, 76}, {4, 40, 76}},
        {"two born", {4, 76}, {4, 40, 58, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
        redraw.step(frame(c.before, 30));
        const render::DirtyRegion changed = redraw.step(frame(c.after, 33));
        EXPECT_FALSE(changed.empty());
        EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0);
        for (const auto& box : changed.rectangles()) {
            // The last still sprite (x 76 to 88) is drawn after the one born or gone: the 16-pixel
            // tile that holds its far part (80 to 96) is left as it is.
            EXPECT_LE(box.x + box.w, 80) << "the last still sprite stays";
        }
    }
    KeptTargetRedraw redraw(kWidth, kHeight, 1.0f);
    for (int t = 0; t < kFrames; ++t) {
        std::vector<float> xs;
        for (int k = 0; k < 6; ++k) {
            if ((t + k) % 3 != 0) xs.push_back(static_cast<float>(4 + 14 * k));
        }
        redraw.step(frame(xs, static_cast<float>(10 + 3 * t)));
        ASSERT_EQ(pixelsApart(redraw.kept(), redraw.full(), kRounding), 0) << "frame " << t;
    }
}
