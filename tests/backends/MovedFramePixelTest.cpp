// A scrolled frame is drawn onto a kept target by moving the shown pixels by whole rows and
// drawing again only the patch: after every step (whole pixels up and down at several speeds, and
// half-pixel steps) the target must hold exactly the pixels of the same frame drawn in full. Each
// sequence holds one kind of draw whose pixels depend on more than its whole-pixel position.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "KeptTargetRedraw.h"
#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/DirtyRegion.h"
#include "render/FrameMove.h"
#include "render/FrameRecorder.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 120;
constexpr float kScale = 2.0f;

// Pixels that tell a one-pixel shift apart: every pixel of its own colour.
fw::PixelBuffer pattern(int w, int h, int alpha) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = alpha >= 0 ? alpha : 60 + (x * 37 + y * 11) % 196;
            const auto premultiplied = [a](int v) { return v * a / 255; };
            image.at(x, y) = pack({a, premultiplied((x * 23 + y * 5) % 256), premultiplied((y * 41) % 256),
                                   premultiplied((x * y * 7 + 90) % 256)});
        }
    }
    return image;
}

struct Images {
    std::shared_ptr<fw::Texture> backdrop = fw::Texture::create(pattern(kWidth, 400, 255));
    std::shared_ptr<fw::Texture> sprite = fw::Texture::create(pattern(12, 10, -1));
    std::shared_ptr<fw::Texture> opaque = fw::Texture::create(pattern(9, 9, 255));
};

// Draws a frame with its content scrolled `scroll` points up.
using Frame = std::function<void(fw::Canvas&, const Images&, float scroll)>;

void copy(fw::Canvas& c, const fw::Texture& image, fw::Rect to, fw::Color4F tint = kWhite, bool flipX = false) {
    c.drawTexture(image, fw::Rect(0, 0, static_cast<float>(image.pixelsWide()), static_cast<float>(image.pixelsHigh())),
                  to, tint, flipX, false, fw::BlendMode::Normal);
}

// The content's transform: moved up with the scroll, under the view's own placement.
void scrolled(fw::Canvas& c, float scroll, fw::AffineTransform inner = fw::AffineTransform::identity()) {
    c.setTransform(fw::AffineTransform::translation(0, scroll).after(inner));
}

// A band picture scrolled with the content, as the map's are: a copy at its size.
void band(fw::Canvas& c, const Images& images, float scroll) {
    scrolled(c, scroll);
    copy(c, *images.backdrop, fw::Rect(0, -120, 48, 200));
}

// Scrolls `frameAt(scroll)` up by each of `steps` in turn on a target that keeps its pixels: every
// frame is drawn as a move whose pixels are the full frame's, and while scrolled no further than
// `onlyNewRowsUntil` points the move patches only the rows that came into view at the bottom.
void expectScrolledAsMoves(const std::function<KeptTargetRedraw::Draw(float)>& frameAt, std::initializer_list<float> steps,
                           float onlyNewRowsUntil = std::numeric_limits<float>::infinity()) {
    KeptTargetRedraw redraw(kWidth, kHeight, kScale);
    float scroll = 0;
    redraw.stepMoving(frameAt(scroll));
    for (const float step : steps) {
        scroll += step;
        const auto move = redraw.stepMoving(frameAt(scroll));
        ASSERT_TRUE(move.has_value()) << "scrolled to " << scroll;
        ASSERT_EQ(pixelsApart(redraw.kept(), redraw.full(), 0), 0) << "scrolled to " << scroll;
        if (scroll > onlyNewRowsUntil) continue;
        for (const auto& patched : move->patch.rectangles()) {
            EXPECT_GE(patched.y, kHeight - render::DirtyRegion::kTile) << "scrolled to " << scroll;
        }
    }
}

// The map's frame in small: a still backdrop fill, a scroll view's clip over moving content and
// bars over it that stay.
void bars(fw::Canvas& c, const Images& images) {
    c.setTransform(fw::AffineTransform::identity());
    c.fillRect(fw::Rect(0, 52, 48, 8), {0.2f, 0.3f, 0.4f, 1});
    copy(c, *images.sprite, fw::Rect(30, 53, 6, 5));
    copy(c, *images.sprite, fw::Rect(2, 1.5f, 6, 5), {1, 0.5f, 0.5f, 1});
}

struct Sequence {
    const char* name;
    Frame draw;
};

const Sequence kSequences[] = {
    {"copies and fills scrolled in a clip under bars that stay",
     [](fw::Canvas& c, const Images& images, float s) {
         c.clear({0.3f, 0.3f, 0.3f, 1});
         c.save();
         c.clipRect(fw::Rect(4, 0, 40, 60));
         band(c, images, s);
         c.fillRect(fw::Rect(6, 10, 20, 7), {0.9f, 0.2f, 0.1f, 1});
         c.fillRect(fw::Rect(10, 30.25f, 30, 9.5f), {0.1f, 0.7f, 0.2f, 0.5f});
         for (int i = 0; i < 9; ++i) copy(c, *images.sprite, fw::Rect(3.0f * i, 7.0f * i - 5.25f, 6, 5));
         copy(c, *images.opaque, fw::Rect(20, 44.5f, 4.5f, 4.5f));
         c.restore();
         bars(c, images);
     }},
    {"stretched copies across the edges, with and without a clip",
     [](fw::Canvas& c, const Images& images, float s) {
         band(c, images, s);
         scrolled(c, s);
         for (int i = 0; i < 6; ++i) copy(c, *images.sprite, fw::Rect(2.0f + 7 * i, 11.0f * i - 4, 8.6f, 7.3f));
         c.save();
         c.setTransform(fw::AffineTransform::identity());
         c.clipRect(fw::Rect(0, 0, 48, 60));
         scrolled(c, s);
         for (int i = 0; i < 6; ++i) copy(c, *images.sprite, fw::Rect(30, 12.0f * i - 8, 13.2f, 11.1f), {0.6f, 0.9f, 1, 1});
         c.restore();
         bars(c, images);
     }},
    {"turned and mirrored scaled sprites across the edges",
     [](fw::Canvas& c, const Images& images, float s) {
         band(c, images, s);
         for (int i = 0; i < 6; ++i) {
             scrolled(c, s, fw::AffineTransform::translation(8.0f + 6 * i, 13.0f * i - 6).after(fw::AffineTransform::rotation(0.3f + 0.2f * i)));
             copy(c, *images.sprite, fw::Rect(-4, -3, 8, 6.5f));
             scrolled(c, s);
             copy(c, *images.sprite, fw::Rect(36, 12.0f * i - 9, 9.5f, 8), kWhite, true);
             copy(c, *images.sprite, fw::Rect(24, 12.0f * i - 3, 6, 5), kWhite, true);
         }
         bars(c, images);
     }},
    {"half-pixel placements crossing the top edge",
     [](fw::Canvas& c, const Images& images, float s) {
         c.clear({0.1f, 0.2f, 0.1f, 1});
         band(c, images, s);
         for (int i = 0; i < 12; ++i) {
             const float y = 5.0f * i - 20.25f + 0.5f * static_cast<float>(i % 3);
             copy(c, *images.sprite, fw::Rect(4.0f * i + 0.25f, y, 6, 5));
             c.fillRect(fw::Rect(4.0f * i + 0.75f, y + 1.25f, 2.5f, 1.75f), {1, 1, 0, 1});
         }
         bars(c, images);
     }},
    {"a stencil clip and vector content scrolled",
     [](fw::Canvas& c, const Images& images, float s) {
         band(c, images, s);
         scrolled(c, s);
         c.beginClippedContent();
         copy(c, *images.sprite, fw::Rect(10, 20, 12, 10));
         c.fillRect(fw::Rect(12, 18, 10, 4), kGreen);
         c.beginStencil();
         c.drawDot({16, 24}, 6, kWhite);
         c.endStencil(0.5f, false);
         c.drawSegment({2, 40}, {40, 50}, 1.5f, kRed);
         c.drawPolygon({{30, 2}, {42, 2}, {36, 14}}, {0.2f, 0.4f, 1, 0.8f}, 0.5f, kWhite);
         copy(c, *images.sprite, fw::Rect(20, 30, 6, 5));
         bars(c, images);
     }},
    {"gradient bands across the edges: whole, cut and too tall to keep whole, slanted, translucent",
     [](fw::Canvas& c, const Images& images, float s) {
         c.clear({0.1f, 0.1f, 0.3f, 1});
         band(c, images, s);
         c.fillGradient(fw::Rect(0, -20.25f, 48, 50), {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.3f, 0.2f, 1}, {24, -20.25f}, {24, 29.75f});
         c.fillGradient(fw::Rect(0, 30, 48, 300), {0.9f, 0.8f, 0.2f, 1}, {0.1f, 0.6f, 0.3f, 1}, {24, 30}, {24, 330});
         c.fillGradient(fw::Rect(3.3f, 12, 30, 20.5f), {1, 1, 1, 0.4f}, {0.2f, 0.2f, 0.9f, 0.8f}, {3, 12}, {20, 30});
         c.save();
         c.clipRect(fw::Rect(4, 0, 40, 60));
         c.fillGradient(fw::Rect(8, 40.5f, 30, 25), {1, 1, 1, 0.3f}, {1, 0.5f, 0.5f, 0.9f}, {20, 40.5f}, {20, 65.5f});
         c.restore();
         bars(c, images);
     }},
    {"layers moving otherwise: half speed, drifting sideways, fading in",
     [](fw::Canvas& c, const Images& images, float s) {
         band(c, images, s);
         scrolled(c, 0.5f * s);
         copy(c, *images.backdrop, fw::Rect(6, -40, 30, 120), {1, 1, 1, 0.5f});
         scrolled(c, s, fw::AffineTransform::translation(0.3f * s, 0));
         for (int i = 0; i < 5; ++i) copy(c, *images.sprite, fw::Rect(8.0f * i, 12.0f * i - 3, 6, 5));
         for (int i = 0; i < 4; ++i) {
             scrolled(c, s, fw::AffineTransform::translation(10.0f + 0.3f * s, 14.0f * i).after(fw::AffineTransform::rotation(0.5f)));
             copy(c, *images.sprite, fw::Rect(-4, -3, 8, 6.5f));
         }
         scrolled(c, s);
         for (int i = 0; i < 5; ++i) copy(c, *images.opaque, fw::Rect(40, 12.0f * i, 4.5f, 4.5f));
         c.setTransform(fw::AffineTransform::identity());
         c.fillRect(fw::Rect(0, 0, 48, 60), {0.5f, 0.1f, 0.1f, 0.05f * (static_cast<int>(s) % 5)});
         bars(c, images);
     }},
};

// Steps in points (two pixels each at this scale): whole pixels up and down at several speeds,
// half pixels, and a jump back.
const float kSteps[] = {4, 4, 4, 3, 1, 0.5f, 0.5f, 8, -4, -4, -0.5f, -3, -1, -8, 0.25f, 0.25f, 4, -12, 2.5f, 4};

TEST(MovedFramePixelTest, AKeptTargetMovedAndPatchedHoldsTheFullFramesAtEveryStep) {
    const Images images;
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        KeptTargetRedraw redraw(kWidth, kHeight, kScale);
        float scroll = 0;
        int moves = 0;
        redraw.stepMoving([&](fw::Canvas& c) { sequence.draw(c, images, scroll); });
        for (const float step : kSteps) {
            scroll += step;
            const auto move = redraw.stepMoving([&](fw::Canvas& c) { sequence.draw(c, images, scroll); });
            moves += move ? 1 : 0;
            ASSERT_EQ(pixelsApart(redraw.kept(), redraw.full(), 0), 0)
                << "scrolled to " << scroll << (move ? " by a move of " + std::to_string(move->rows) : " in part");
        }
        // Each sequence scrolls enough that moves are made: the check above is about them.
        EXPECT_GT(moves, 0);
    }
}

// The point of it: a whole-pixel scroll leaves only the rows that came into view and what does
// not follow it (here a bar that stays) to be drawn again.
TEST(MovedFramePixelTest, AScrollOfCopiesPatchesTheRowsThatCameIntoViewAndTheBarThatStays) {
    const Images images;
    const auto frame = [&](float scroll) {
        return [&images, scroll](fw::Canvas& c) {
            scrolled(c, scroll);
            copy(c, *images.backdrop, fw::Rect(0, -150, 48, 200));
            c.setTransform(fw::AffineTransform::identity());
            c.fillRect(fw::Rect(0, 0, 48, 4), kBlue);  // the lowest 8 rows
        };
    };
    KeptTargetRedraw redraw(kWidth, kHeight, kScale);
    redraw.stepMoving(frame(0));
    const auto move = redraw.stepMoving(frame(4));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->rows, -8);
    // The 8 rows that came in at the bottom, the bar there and its old pixels moved up 8 rows
    // (rows 104 to 120): two tile rows, the lower one cut by the target's edge.
    ASSERT_EQ(move->patch.rectangles().size(), 1u);
    EXPECT_EQ(move->patch.rectangles().front(), (render::DirtyRegion::Box{0, 96, kWidth, kHeight - 96}));
    EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), 0), 0);
}

// A still picture that opaque scrolled fills hide (the map's backdrop under its band fills) needs
// no patch: where the fills replace it in both frames, the moved pixels are the fills'.
TEST(MovedFramePixelTest, AStillPictureUnderOpaqueScrolledFillsIsNotPatched) {
    const Images images;
    const auto frame = [&](float scroll) {
        return [&images, scroll](fw::Canvas& c) {
            c.setTransform(fw::AffineTransform::identity());
            copy(c, *images.backdrop, fw::Rect(0, 0, 48, 200));
            // Neither fill covers the target alone: the picture is drawn, then hidden.
            c.setTransform(fw::AffineTransform::translation(0, scroll));
            c.fillRect(fw::Rect(0, -100, 48, 130), {0.3f, 0.5f, 0.2f, 1});
            c.fillRect(fw::Rect(0, 20, 48, 130), {0.6f, 0.4f, 0.2f, 1});
            copy(c, *images.sprite, fw::Rect(10, 20, 6, 5));
        };
    };
    KeptTargetRedraw redraw(kWidth, kHeight, kScale);
    redraw.stepMoving(frame(0));
    const auto move = redraw.stepMoving(frame(3));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->rows, -6);
    // The 6 rows that came into view, in the last tile row: nothing of the still picture.
    ASSERT_EQ(move->patch.rectangles().size(), 1u);
    EXPECT_EQ(move->patch.rectangles().front(), (render::DirtyRegion::Box{0, 112, kWidth, kHeight - 112}));
    EXPECT_EQ(pixelsApart(redraw.kept(), redraw.full(), 0), 0);
}

// A copy stretched at a lasting scale (the map's sheet sprites at 0.833) cut by the target's top
// edge as it scrolls out: it follows the move, so only the rows that came into view at the bottom
// are drawn again, and the moved pixels are those of the full frame wherever the edge cuts it.
TEST(MovedFramePixelTest, AStretchedCopyCutByTheTargetsEdgeFollowsTheMove) {
    const Images images;
    const auto sheetSprite = fw::Texture::create(pattern(41, 37, -1));
    const auto frame = [&](float scroll) {
        return [&images, &sheetSprite, scroll](fw::Canvas& c) {
            c.clear({0.2f, 0.3f, 0.2f, 1});
            band(c, images, scroll);
            // At both lasting scales, cut by the top edge by different amounts, one by the left edge too.
            for (int i = 0; i < 6; ++i) {
                const float scale = i % 2 == 0 ? 0.833f : 0.583f;
                copy(c, *sheetSprite, fw::Rect(-3.0f + 9 * i, 47.0f + 1.75f * i, 41 * scale / kScale, 37 * scale / kScale));
            }
        };
    };
    expectScrolledAsMoves(frame, {0.5f, 0.5f, 1.0f, 1.5f, 0.5f, 2.0f, 1.0f, 0.5f});
}

// A gradient band (the map's backdrop layers) whose picture is kept whole follows the move: only
// the rows that came into view are drawn again, not the band's pixels where it was and is.
TEST(MovedFramePixelTest, AGradientBandKeptWholeFollowsTheMove) {
    const Images images;
    const auto frame = [&](float scroll) {
        return [&images, scroll](fw::Canvas& c) {
            scrolled(c, scroll);
            copy(c, *images.backdrop, fw::Rect(0, -150, 48, 200));
            c.fillGradient(fw::Rect(0, -30.5f, 48, 70), {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.3f, 0.2f, 0.6f}, {24, -30.5f},
                           {24, 39.5f});
        };
    };
    expectScrolledAsMoves(frame, {3.0f, 2.0f, 0.5f, 4.0f});
}

// A stencil clip (a sprite masked by a dot and a polygon, with a nested clip rectangle) scrolled
// by whole pixels inside the target follows the move; once the target's edge cuts it, it is
// patched, and the moved pixels are the full frame's either way.
TEST(MovedFramePixelTest, AStencilClipInsideTheTargetFollowsTheMove) {
    const Images images;
    const auto frame = [&](float scroll) {
        return [&images, scroll](fw::Canvas& c) {
            band(c, images, scroll);
            scrolled(c, scroll);
            c.save();
            c.beginClippedContent();
            copy(c, *images.sprite, fw::Rect(10, 20, 12, 10));
            c.clipRect(fw::Rect(12, 18, 20, 9));
            c.fillGradient(fw::Rect(12, 18, 10, 4), kGreen, kRed, {12, 18}, {12, 22});
            c.beginStencil();
            c.drawDot({16, 24}, 6.3f, kWhite);
            c.drawPolygon({{20, 20}, {30, 21.5f}, {25, 29}}, kWhite, 0.0f, kWhite);
            c.endStencil(0.5f, false);
            c.restore();
        };
    };
    // Well inside the target (the clip's top edge 40 or more pixels from the target's top) up to
    // 12 points, only the rows that came in at the bottom are drawn again.
    expectScrolledAsMoves(frame, {4.0f, 3.0f, 0.5f, 4.0f, 6.0f, 6.0f, 8.0f}, 12.0f);
}

TEST(MovedFramePixelTest, NoCallPlacedWholeRowsApartMakesNoMove) {
    const Images images;
    render::FrameRecorder shown(kWidth, kHeight, kScale), next(kWidth, kHeight, kScale);
    const auto record = [&](render::FrameRecorder& recorder, float scroll) {
        recorder.reset();
        scrolled(recorder, scroll);
        copy(recorder, *images.backdrop, fw::Rect(0, -150, 48, 200));
        copy(recorder, *images.sprite, fw::Rect(10, 10, 6, 5));
    };
    record(shown, 0);
    record(next, 0);
    EXPECT_FALSE(next.movedFrom(shown).has_value()) << "the same frame";
    record(next, 0.25f);
    EXPECT_FALSE(next.movedFrom(shown).has_value()) << "half a pixel, rounded to the same rows";
    record(next, 400);
    EXPECT_FALSE(next.movedFrom(shown).has_value()) << "out of sight";
}

}  // namespace
