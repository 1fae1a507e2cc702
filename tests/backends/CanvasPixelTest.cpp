// Pixel checks of the canvas over a pixel buffer: the points-to-pixels mapping, textures, tint, opacity,
// blending, clipping and the shape calls.
#include <gtest/gtest.h>

#include <memory>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/CairoRenderBackend.h"

using namespace testing_support;

namespace {

// Every test draws into `target`, a 40x30 pixel buffer that starts clear. The tests let the canvas
// go, by reset or at the end of the statement, before reading any pixel.
class CanvasPixelTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    // Each call builds a new canvas over the same `target` at the given pixels-per-point scale,
    // starting from the identity transform.
    std::unique_ptr<fw::Canvas> canvasAt(float scale) { return backend.canvasFor(target, scale); }
    // Pixel at x from the left, `rowFromBottom` rows up from the bottom edge.
    Argb pixelFromBottom(int x, int rowFromBottom) const { return unpack(target.at(x, kHeight - 1 - rowFromBottom)); }

    render::CairoRenderBackend backend;
    // Tests that loop over cases assign a fresh buffer before each case, so pixels from an earlier
    // case never show.
    fw::PixelBuffer target{kWidth, kHeight};
};

// A 4x4 texture whose quadrants are red (top-left), green (top-right), blue (bottom-left) and
// white (bottom-right), as the image sits in memory (rows top to bottom).
std::shared_ptr<fw::Texture> quadrantTexture(float contentScale) {
    fw::PixelBuffer pixels(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Argb colour = y < 2 ? (x < 2 ? kOpaqueRed : kOpaqueGreen) : (x < 2 ? kOpaqueBlue : kOpaqueWhite);
            pixels.at(x, y) = pack(colour);
        }
    }
    // The content scale divides the pixel size: 4 pixels at scale 2 is 2x2 points, as the retina
    // test asserts.
    return fw::Texture::create(std::move(pixels), contentScale);
}

TEST_F(CanvasPixelTest, RectLandsOnPixelsWithYUpFromBottomLeft) {
    // At scale 1 the rect (2, 3, 4, 5) covers x 2..5 and rows 3..7 counted up from the bottom.
    // Every other pixel must stay clear, so any offset or flip shows.
    canvasAt(1.0f)->fillRect(fw::Rect(2, 3, 4, 5), kRed);
    for (int x = 0; x < kWidth; ++x) {
        for (int row = 0; row < kHeight; ++row) {
            const bool inside = x >= 2 && x < 6 && row >= 3 && row < 8;
            ASSERT_EQ(pixelFromBottom(x, row), inside ? kOpaqueRed : kClear) << "x " << x << " row " << row;
        }
    }
}

TEST_F(CanvasPixelTest, ScaleAndTransformMapPointsToPixels) {
    struct Case {
        float scale;
        fw::AffineTransform transform;
        fw::Rect rect;
        int pxMin, pxMax, rowMin, rowMax;  // expected half-open pixel ranges
    };
    // Worked cases. Scale 2 maps points 1..3 to pixels 2..6. Translation (3, 2) at scale 2 puts
    // the origin at pixel (6, 4), and one point spans two pixels, giving 6..8 and 4..6. Scaling
    // (3, 2) maps points 1..3 to x 3..9 and y 2..6.
    const Case cases[] = {
        {2.0f, fw::AffineTransform::identity(), fw::Rect(1, 1, 2, 2), 2, 6, 2, 6},
        {1.0f, fw::AffineTransform::translation(10, 5), fw::Rect(0, 0, 3, 2), 10, 13, 5, 7},
        {2.0f, fw::AffineTransform::translation(3, 2), fw::Rect(0, 0, 1, 1), 6, 8, 4, 6},
        {1.0f, fw::AffineTransform::scaling(3, 2), fw::Rect(1, 1, 2, 2), 3, 9, 2, 6},
    };
    for (const auto& c : cases) {
        target = fw::PixelBuffer(kWidth, kHeight);
        auto canvas = canvasAt(c.scale);
        canvas->setTransform(c.transform);
        canvas->fillRect(c.rect, kBlue);
        // The canvas is dropped before the pixel scan.
        canvas.reset();
        for (int x = 0; x < kWidth; ++x) {
            for (int row = 0; row < kHeight; ++row) {
                const bool inside = x >= c.pxMin && x < c.pxMax && row >= c.rowMin && row < c.rowMax;
                ASSERT_EQ(pixelFromBottom(x, row), inside ? kOpaqueBlue : kClear)
                    << "scale " << c.scale << " x " << x << " row " << row;
            }
        }
    }
}

TEST_F(CanvasPixelTest, RetinaTextureAtScaleTwoIsPixelExactAndUpright) {
    auto texture = quadrantTexture(2.0f);  // 2x2 points
    ASSERT_EQ(texture->contentSize(), fw::Size(2, 2));
    // The destination is 2x2 points at (5, 5), which at scale 2 is pixels 10..13. The source rect
    // is the whole 4x4 pixel image, so each texel maps to exactly one pixel.
    canvasAt(2.0f)->drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(fw::Vec2(5, 5), texture->contentSize()),
                                kWhite, false, false, fw::BlendMode::Normal);
    // Destination pixels 10..13 across, rows 10..13 up from the bottom; image top at the top.
    EXPECT_EQ(pixelFromBottom(10, 13), kOpaqueRed);
    EXPECT_EQ(pixelFromBottom(13, 13), kOpaqueGreen);
    EXPECT_EQ(pixelFromBottom(10, 10), kOpaqueBlue);
    EXPECT_EQ(pixelFromBottom(13, 10), kOpaqueWhite);
    EXPECT_EQ(pixelFromBottom(9, 10), kClear);
    EXPECT_EQ(pixelFromBottom(14, 13), kClear);
    // One pixel past each of the four edges must stay clear, so there is no bleed from filtering.
    EXPECT_EQ(pixelFromBottom(10, 14), kClear);
    EXPECT_EQ(pixelFromBottom(10, 9), kClear);
}

TEST_F(CanvasPixelTest, FlipsMirrorTheImage) {
    struct Case {
        bool flipX, flipY;
        Argb topLeft, bottomRight;
    };
    // Expected colours follow the quadrant layout. A horizontal flip swaps red with green and blue
    // with white, so green becomes the top left. Both flips together turn the image half round,
    // putting white at the top left.
    const Case cases[] = {
        {false, false, kOpaqueRed, kOpaqueWhite},
        {true, false, kOpaqueGreen, kOpaqueBlue},
        {false, true, kOpaqueBlue, kOpaqueGreen},
        {true, true, kOpaqueWhite, kOpaqueRed},
    };
    auto texture = quadrantTexture(1.0f);
    for (const auto& c : cases) {
        target = fw::PixelBuffer(kWidth, kHeight);
        canvasAt(1.0f)->drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(0, 0, 4, 4), kWhite, c.flipX, c.flipY,
                                    fw::BlendMode::Normal);
        // Row 3 from the bottom is the top row of the 4x4 destination, and row 0 with x 3 is its
        // bottom-right pixel.
        EXPECT_EQ(pixelFromBottom(0, 3), c.topLeft) << c.flipX << c.flipY;
        EXPECT_EQ(pixelFromBottom(3, 0), c.bottomRight) << c.flipX << c.flipY;
    }
}

TEST_F(CanvasPixelTest, SourceRegionPicksOneFrameOfASheet) {
    auto texture = quadrantTexture(1.0f);
    // The bottom-right 2x2 pixels of the image (white), stretched to 4x4 points.
    canvasAt(1.0f)->drawTexture(*texture, fw::Rect(2, 2, 2, 2), fw::Rect(0, 0, 4, 4), kWhite, false, false,
                                fw::BlendMode::Normal);
    for (int x = 0; x < 4; ++x) {
        for (int row = 0; row < 4; ++row) EXPECT_EQ(pixelFromBottom(x, row), kOpaqueWhite) << x << "," << row;
    }
    // x 4 is the first pixel past the 4-point destination.
    EXPECT_EQ(pixelFromBottom(4, 0), kClear);
}

TEST_F(CanvasPixelTest, StretchedTexturesKeepSolidEdges) {
    // A one-pixel texture stretched over a box is the box, at full or partial opacity, upright or
    // turned a quarter.
    auto pixel = fw::Texture::create(solid(1, 1, kOpaqueWhite));
    struct Case {
        float opacity;
        fw::AffineTransform transform;
        Argb inside;
    };
    const Case cases[] = {
        {1.0f, fw::AffineTransform::identity(), kOpaqueWhite},
        {0.5f, fw::AffineTransform::identity(), {128, 128, 128, 128}},
        {1.0f, fw::AffineTransform::translation(20, 0).after(fw::AffineTransform::rotation(1.5707963f)), kOpaqueWhite},
    };
    for (const auto& c : cases) {
        target = fw::PixelBuffer(kWidth, kHeight);
        auto canvas = canvasAt(1.0f);
        canvas->setTransform(c.transform);
        canvas->drawTexture(*pixel, fw::Rect(0, 0, 1, 1), fw::Rect(2, 2, 10, 10), {1, 1, 1, c.opacity}, false, false,
                            fw::BlendMode::Normal);
        canvas.reset();
        // Upright the box covers pixels 2..11; turned a quarter about the origin and moved 20 to
        // the right it covers x 8..17, rows 2..11.
        const int left = c.transform.b == 0.0f ? 2 : 8;
        for (int x = left; x < left + 10; ++x) {
            for (int row = 2; row < 12; ++row) {
                // A tolerance of 1 absorbs the rounding of 127.5.
                ASSERT_TRUE(near(pixelFromBottom(x, row), c.inside, 1))
                    << "opacity " << c.opacity << " x " << x << " row " << row << " " << pixelFromBottom(x, row);
            }
        }
        // One pixel past the left, right and top edges must be clear, so a stretched texel leaves
        // no soft fringe.
        EXPECT_EQ(pixelFromBottom(left - 1, 5), kClear);
        EXPECT_EQ(pixelFromBottom(left + 10, 5), kClear);
        EXPECT_EQ(pixelFromBottom(left + 3, 12), kClear);
    }
}

TEST_F(CanvasPixelTest, TurnedTexturesAtTheirSizeStayInside) {
    // A 4x4 texture turned a quarter: its pixels land rotated, nothing spills past its square.
    auto texture = quadrantTexture(1.0f);
    auto canvas = canvasAt(1.0f);
    canvas->setTransform(fw::AffineTransform::translation(10, 10).after(fw::AffineTransform::rotation(1.5707963f)));
    canvas->drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(0, 0, 4, 4), {1, 1, 1, 0.5f}, false, false,
                        fw::BlendMode::Normal);
    canvas.reset();
    // Points (0..4, 0..4) turned anticlockwise a quarter about the origin, then moved by (10, 10):
    // x 6..10, y 10..14. The image's corners: top-left (red) at node (0, 4) -> world (6, 10),
    // bottom-left (blue) at (0, 0) -> (10, 10), top-right (green) at (4, 4) -> (6, 14).
    EXPECT_TRUE(near(pixelFromBottom(6, 10), {128, 128, 0, 0})) << pixelFromBottom(6, 10);
    EXPECT_TRUE(near(pixelFromBottom(9, 10), {128, 0, 0, 128})) << pixelFromBottom(9, 10);
    EXPECT_TRUE(near(pixelFromBottom(6, 13), {128, 0, 128, 0})) << pixelFromBottom(6, 13);
    // One pixel beyond each side of the x 6..9, rows 10..13 square.
    EXPECT_EQ(pixelFromBottom(5, 12), kClear);
    EXPECT_EQ(pixelFromBottom(10, 12), kClear);
    EXPECT_EQ(pixelFromBottom(8, 9), kClear);
    EXPECT_EQ(pixelFromBottom(8, 14), kClear);
}

TEST_F(CanvasPixelTest, TintMultipliesChannelsAndOpacityScalesAll) {
    struct Case {
        Argb texel;
        fw::Color4F tint;
        Argb expected;
    };
    // Worked cases. Tint (0.5, 1, 0, 1) on texel {255, 200, 100, 50} gives red 100, green 100 and
    // blue 0, with alpha kept. Opacity 0.5 scales every channel including alpha, so 255 becomes
    // 128 and 200 becomes 100. A zero alpha in the tint leaves the pixel clear.
    const Case cases[] = {
        {{255, 200, 100, 50}, {1, 1, 1, 1}, {255, 200, 100, 50}},
        {{255, 200, 100, 50}, {0.5f, 1, 0, 1}, {255, 100, 100, 0}},
        {{255, 200, 100, 50}, {1, 1, 1, 0.5f}, {128, 100, 50, 25}},
        {{255, 200, 100, 50}, {0.5f, 1, 0, 0.5f}, {128, 50, 50, 0}},
        // Premultiplied half-transparent texel: tint keeps alpha, scales colour.
        {{128, 128, 64, 0}, {0.5f, 0.5f, 1, 1}, {128, 64, 32, 0}},
        {{255, 255, 255, 255}, {1, 1, 1, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        target = fw::PixelBuffer(kWidth, kHeight);
        auto texture = fw::Texture::create(solid(2, 2, c.texel));
        canvasAt(1.0f)->drawTexture(*texture, fw::Rect(0, 0, 2, 2), fw::Rect(0, 0, 2, 2), c.tint, false, false,
                                    fw::BlendMode::Normal);
        EXPECT_TRUE(near(pixelFromBottom(0, 0), c.expected, 1))
            << pixelFromBottom(0, 0) << " expected " << c.expected << " tint " << c.tint.r << "," << c.tint.g << ","
            << c.tint.b << "," << c.tint.a;
    }
}

TEST_F(CanvasPixelTest, TintCacheFollowsTextureGeneration) {
    auto texture = fw::Texture::create(solid(2, 2, kOpaqueWhite));
    auto canvas = canvasAt(1.0f);
    const fw::Color4F halfRed{0.5f, 0, 0, 1};
    canvas->drawTexture(*texture, fw::Rect(0, 0, 2, 2), fw::Rect(0, 0, 2, 2), halfRed, false, false,
                        fw::BlendMode::Normal);
    // The texture changes between two draws with the same tint. The second copy must come from the
    // new pixels: red 128 at half gives 64, where a tinted copy reused from the first draw would
    // give 128.
    texture->replacePixels(solid(2, 2, {255, 128, 128, 128}));
    canvas->drawTexture(*texture, fw::Rect(0, 0, 2, 2), fw::Rect(4, 0, 2, 2), halfRed, false, false,
                        fw::BlendMode::Normal);
    canvas.reset();
    EXPECT_TRUE(near(pixelFromBottom(0, 0), {255, 128, 0, 0}));
    EXPECT_TRUE(near(pixelFromBottom(4, 0), {255, 64, 0, 0})) << pixelFromBottom(4, 0);
}

TEST_F(CanvasPixelTest, AdditiveBlendAddsAndSaturates) {
    auto canvas = canvasAt(1.0f);
    // The grey backdrop is 128 per channel. The additive copy adds 200 red, which saturates at
    // 255, and adds 0 to green and blue. The normal copy beside it replaces the backdrop with the
    // texel.
    canvas->clear({0.5f, 0.5f, 0.5f, 1});
    auto texture = fw::Texture::create(solid(2, 2, {255, 200, 0, 0}));
    canvas->drawTexture(*texture, fw::Rect(0, 0, 2, 2), fw::Rect(0, 0, 2, 2), kWhite, false, false,
                        fw::BlendMode::Additive);
    canvas->drawTexture(*texture, fw::Rect(0, 0, 2, 2), fw::Rect(4, 0, 2, 2), kWhite, false, false,
                        fw::BlendMode::Normal);
    canvas.reset();
    EXPECT_TRUE(near(pixelFromBottom(0, 0), {255, 255, 128, 128})) << pixelFromBottom(0, 0);
    EXPECT_TRUE(near(pixelFromBottom(4, 0), {255, 200, 0, 0})) << pixelFromBottom(4, 0);
}

TEST_F(CanvasPixelTest, ClipRectLimitsDrawingUntilRestore) {
    auto canvas = canvasAt(1.0f);
    canvas->save();
    // The clip is given under a (5, 5) translation, so it covers pixels 5..14. Setting the
    // identity transform afterwards leaves the clip where it was placed.
    canvas->setTransform(fw::AffineTransform::translation(5, 5));
    canvas->clipRect(fw::Rect(0, 0, 10, 10));
    canvas->setTransform(fw::AffineTransform::identity());
    canvas->fillRect(fw::Rect(0, 0, kWidth, kHeight), kRed);
    // Restore drops the clip, so the green rect at x 30 lands outside the old clip area.
    canvas->restore();
    canvas->fillRect(fw::Rect(30, 0, 2, 2), kGreen);
    canvas.reset();
    EXPECT_EQ(pixelFromBottom(5, 5), kOpaqueRed);
    EXPECT_EQ(pixelFromBottom(14, 14), kOpaqueRed);
    EXPECT_EQ(pixelFromBottom(4, 5), kClear);
    EXPECT_EQ(pixelFromBottom(15, 14), kClear);
    EXPECT_EQ(pixelFromBottom(5, 15), kClear);
    EXPECT_EQ(pixelFromBottom(30, 0), kOpaqueGreen);
}

TEST_F(CanvasPixelTest, StencilKeepsContentInsideOrOutsideTheShape) {
    struct Case {
        float threshold;
        bool inverted;
        fw::Color4F stencilColour;
        bool keepsInside;
        bool keepsOutside;
    };
    // Each case opens clipped content and fills it blue. A stencil of pixels 10..19 then keeps
    // either the inside point (15, 15) or the outside point (2, 2), depending on the threshold and
    // the inversion.
    const Case cases[] = {
        {0.5f, false, kWhite, true, false},
        {0.5f, true, kWhite, false, true},
        {1.0f, false, kWhite, true, false},
        {1.0f, true, kWhite, false, true},
        // A faint stencil is below the threshold, but counts at threshold 1 (no alpha test). The
        // stencil itself is never drawn.
        {0.5f, false, {1, 1, 1, 0.25f}, false, false},
        {1.0f, false, {1, 1, 1, 0.25f}, true, false},
    };
    for (const auto& c : cases) {
        target = fw::PixelBuffer(kWidth, kHeight);
        auto canvas = canvasAt(1.0f);
        canvas->beginClippedContent();
        canvas->fillRect(fw::Rect(0, 0, kWidth, kHeight), kBlue);
        // Call order: beginClippedContent, then the content, then beginStencil, the stencil shape,
        // and endStencil with its threshold and inversion.
        canvas->beginStencil();
        canvas->fillRect(fw::Rect(10, 10, 10, 10), c.stencilColour);
        canvas->endStencil(c.threshold, c.inverted);
        // After endStencil closes the section, later drawing goes to the target unclipped.
        canvas->fillRect(fw::Rect(35, 25, 1, 1), kGreen);  // drawing continues on the screen
        canvas.reset();
        const Argb inside = pixelFromBottom(15, 15), outside = pixelFromBottom(2, 2);
        EXPECT_EQ(inside, c.keepsInside ? kOpaqueBlue : kClear) << "threshold " << c.threshold << " inverted " << c.inverted;
        EXPECT_EQ(outside, c.keepsOutside ? kOpaqueBlue : kClear) << "threshold " << c.threshold << " inverted " << c.inverted;
        EXPECT_EQ(pixelFromBottom(35, 25), kOpaqueGreen);
    }
}

TEST_F(CanvasPixelTest, NestedStencilsIntersect) {
    auto canvas = canvasAt(1.0f);
    canvas->beginClippedContent();
    // Two sections are opened and each stencil closes one. The first stencil keeps x 0..19 and the
    // second keeps x 10..29. Red survives only at x 10..19, where both shapes cover.
    canvas->beginClippedContent();
    canvas->fillRect(fw::Rect(0, 0, kWidth, kHeight), kRed);
    canvas->beginStencil();
    canvas->fillRect(fw::Rect(0, 0, 20, kHeight), kWhite);
    canvas->endStencil(0.5f, false);
    canvas->beginStencil();
    canvas->fillRect(fw::Rect(10, 0, 20, kHeight), kWhite);
    canvas->endStencil(0.5f, false);
    canvas.reset();
    EXPECT_EQ(pixelFromBottom(5, 5), kClear);
    EXPECT_EQ(pixelFromBottom(15, 5), kOpaqueRed);
    EXPECT_EQ(pixelFromBottom(25, 5), kClear);
}

TEST_F(CanvasPixelTest, ShapesCoverTheirGeometry) {
    auto canvas = canvasAt(1.0f);
    // The dot has radius 4 at (10, 10). Pixel (13, 13) is about 4.24 points from the centre, so it
    // lies outside the circle yet inside its box.
    canvas->drawDot({10, 10}, 4, kRed);
    // The segment is 2 wide along y 5. Row 8 is 3 away from the line and stays clear.
    canvas->drawSegment({20, 5}, {30, 5}, 2, kGreen);
    // The border is 1 wide and centred on the x 2 edge, so pixel 2 is white while pixel 0 lies
    // outside both fill and border.
    canvas->drawPolygon({{2, 20}, {12, 20}, {12, 28}, {2, 28}}, kBlue, 1, kWhite);
    canvas.reset();
    EXPECT_EQ(pixelFromBottom(10, 10), kOpaqueRed);
    EXPECT_EQ(pixelFromBottom(10, 14), kClear);
    EXPECT_EQ(pixelFromBottom(13, 13), kClear);  // outside the circle, inside its bounding box
    EXPECT_EQ(pixelFromBottom(25, 5), kOpaqueGreen);
    EXPECT_EQ(pixelFromBottom(30, 5), kOpaqueGreen);  // round cap beyond the end point
    EXPECT_EQ(pixelFromBottom(25, 8), kClear);
    EXPECT_EQ(pixelFromBottom(7, 24), kOpaqueBlue);
    EXPECT_EQ(pixelFromBottom(2, 24), kOpaqueWhite);  // the border straddles the edge
    EXPECT_EQ(pixelFromBottom(0, 24), kClear);
}

TEST_F(CanvasPixelTest, GradientRunsFromStartToEnd) {
    // The gradient runs from x 0 to x 40 across the 4-row rect. Its middle pixel should be about
    // half red and half blue, and row 4 lies above the rect.
    canvasAt(1.0f)->fillGradient(fw::Rect(0, 0, kWidth, 4), kRed, kBlue, {0, 0}, {kWidth, 0});
    const Argb left = pixelFromBottom(0, 1), middle = pixelFromBottom(kWidth / 2, 1), right = pixelFromBottom(kWidth - 1, 1);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_GT(right.b, 240);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
    EXPECT_EQ(pixelFromBottom(0, 4), kClear);
}

TEST_F(CanvasPixelTest, ZeroScaleTransformDrawsNothingAndCanvasKeepsWorking) {
    auto canvas = canvasAt(1.0f);
    canvas->save();
    // Scaling x by 0 collapses the fill to nothing. The clip made under that transform is
    // discarded by restore, so the later green fill still lands.
    canvas->setTransform(fw::AffineTransform::scaling(0, 1));
    canvas->fillRect(fw::Rect(0, 0, kWidth, kHeight), kRed);
    canvas->clipRect(fw::Rect(0, 0, 5, 5));
    canvas->restore();
    canvas->setTransform(fw::AffineTransform::identity());
    canvas->fillRect(fw::Rect(1, 1, 1, 1), kGreen);
    canvas.reset();
    EXPECT_EQ(pixelFromBottom(20, 20), kClear);
    EXPECT_EQ(pixelFromBottom(1, 1), kOpaqueGreen);
}

TEST_F(CanvasPixelTest, UnbalancedCallsAreIgnored) {
    auto canvas = canvasAt(1.0f);
    // This restore has no matching save. The stencil pair has no beginClippedContent before it.
    // After both, the red fill must still draw normally.
    canvas->restore();
    canvas->beginStencil();
    canvas->endStencil(0.5f, false);
    canvas->fillRect(fw::Rect(0, 0, 1, 1), kRed);
    canvas.reset();
    EXPECT_EQ(pixelFromBottom(0, 0), kOpaqueRed);
}

TEST_F(CanvasPixelTest, ClearFillsTheWholeTarget) {
    // The clear covers both corner pixels at scale 2. Half-alpha blue, premultiplied, is alpha 128
    // and blue 128.
    canvasAt(2.0f)->clear({0, 0, 1, 0.5f});
    EXPECT_TRUE(near(pixelFromBottom(0, 0), {128, 0, 0, 128}));
    EXPECT_TRUE(near(pixelFromBottom(kWidth - 1, kHeight - 1), {128, 0, 0, 128}));
}

}  // namespace
