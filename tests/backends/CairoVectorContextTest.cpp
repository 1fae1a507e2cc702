// The vector context draws shape textures in points, y down, at the device scale.
#include <gtest/gtest.h>

#include "PixelTestSupport.h"
#include "render/CairoRenderBackend.h"

using namespace testing_support;

namespace {

// Each test gets its own fixture, so every vector context here comes from a fresh backend.
class CairoVectorContextTest : public ::testing::Test {
protected:
    render::CairoRenderBackend backend;
};

TEST_F(CairoVectorContextTest, ImageSizeIsPointsTimesScaleRoundedUp) {
    struct Case {
        fw::Size points;
        float scale;
        int width, height;
    };
    // Worked case: 10.25 points at scale 2 is 20.5 pixels, which rounds up to 21. A zero width
    // stays 0 pixels while the height still scales, 5 to 10.
    const Case cases[] = {{{10, 5}, 1, 10, 5}, {{10, 5}, 2, 20, 10}, {{10.25f, 5}, 2, 21, 10}, {{0, 5}, 2, 0, 10}};
    for (const auto& c : cases) {
        const fw::PixelBuffer image = backend.vectorContext(c.points, c.scale)->image();
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
    }
}

TEST_F(CairoVectorContextTest, PathsUsePointsWithYDownAtScale) {
    // The 5x2-point rectangle at scale 2 covers pixels x 0..9 and rows 0..3 counted from the top.
    // Pixel x 10 and row 4 are the first past it, so a missing scale or a y-up mapping fails the
    // last two checks.
    auto context = backend.vectorContext({10, 10}, 2);
    context->moveTo({0, 0});
    context->lineTo({5, 0});
    context->lineTo({5, 2});
    context->lineTo({0, 2});
    context->closePath();
    context->fill(kRed);
    const fw::PixelBuffer image = context->image();
    EXPECT_EQ(unpack(image.at(0, 0)), kOpaqueRed);
    EXPECT_EQ(unpack(image.at(9, 3)), kOpaqueRed);
    EXPECT_EQ(unpack(image.at(10, 0)), kClear);
    EXPECT_EQ(unpack(image.at(0, 4)), kClear);
}

TEST_F(CairoVectorContextTest, RoundedRectRoundsOnlyMaskedCorners) {
    // Corner mask bits as this test passes them: 1 is top left and 8 is bottom right. The other
    // two corners stay square.
    constexpr unsigned kTopLeft = 1, kBottomRight = 8;
    auto context = backend.vectorContext({20, 20}, 1);
    context->addRoundedRect(fw::Rect(0, 0, 20, 20), 8, kTopLeft | kBottomRight);
    context->fill(kBlue);
    const fw::PixelBuffer image = context->image();
    EXPECT_EQ(unpack(image.at(0, 0)), kClear);        // top left, rounded
    EXPECT_EQ(unpack(image.at(19, 19)), kClear);      // bottom right, rounded
    EXPECT_EQ(unpack(image.at(19, 0)), kOpaqueBlue);  // top right, square
    EXPECT_EQ(unpack(image.at(0, 19)), kOpaqueBlue);  // bottom left, square
    EXPECT_EQ(unpack(image.at(10, 10)), kOpaqueBlue);
}

TEST_F(CairoVectorContextTest, EllipseFillAndStrokeKeepThePath) {
    // Stroke follows fill on the same ellipse. If fill consumed the path, the stroke would draw
    // nothing and the red check at the top would fail.
    auto context = backend.vectorContext({20, 10}, 1);
    context->addEllipse(fw::Rect(0, 0, 20, 10));
    context->fill(kGreen);
    context->stroke(kRed, 2);
    const fw::PixelBuffer image = context->image();
    EXPECT_EQ(unpack(image.at(10, 5)), kOpaqueGreen);
    EXPECT_EQ(unpack(image.at(10, 0)).r, 255);  // the stroke runs along the top of the ellipse
    EXPECT_EQ(unpack(image.at(0, 0)), kClear);
}

TEST_F(CairoVectorContextTest, ClockwiseArcTurnsClockwiseOnScreen) {
    // From 3 o'clock clockwise to 9 o'clock passes 6 o'clock (the bottom, y down).
    for (bool clockwise : {true, false}) {
        auto context = backend.vectorContext({20, 20}, 1);
        context->moveTo({10, 10});
        // With y down, the sweep from angle 0 to pi ends at (1, 10). Clockwise passes the bottom
        // point (10, 19). Row 16 lies below the centre and row 3 above it.
        context->arc({10, 10}, 9, 0.0f, 3.14159265f, clockwise);
        context->closePath();
        context->fill(kWhite);
        const fw::PixelBuffer image = context->image();
        const bool bottomFilled = unpack(image.at(10, 16)) == kOpaqueWhite;
        const bool topFilled = unpack(image.at(10, 3)) == kOpaqueWhite;
        // Checking both halves catches a reversed direction as well as a fill that covers the
        // whole disc.
        EXPECT_EQ(bottomFilled, clockwise);
        EXPECT_EQ(topFilled, !clockwise);
    }
}

}  // namespace
