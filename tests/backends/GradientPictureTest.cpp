// A gradient's picture made from one painted column spread along its rows holds, to the bit, the
// picture Cairo paints over the whole box: upright bands at the map's scales, edges between
// pixels above and below, translucent colours, gradients running either way and stopping short
// of the rectangle. Where rows are not alike (a slanted gradient, sides between pixels, a turn)
// the whole box is painted as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GradientPicture.h"

namespace {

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

TEST(GradientPictureTest, APictureMadeFromOneColumnIsThePictureCairoPaintsWhole) {
    const fw::Color4F sky{0.2f, 0.4f, 0.8f, 1.0f}, dusk{0.9f, 0.3f, 0.2f, 1.0f}, haze{1.0f, 1.0f, 1.0f, 0.35f};
    const std::vector<Case> cases = {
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

}  // namespace
