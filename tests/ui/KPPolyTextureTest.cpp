/*
 * Checks the shape textures KPPolyTexture builds: rectangles, rounded rectangles, circles, button
 * backgrounds and polygons. They are drawn at the device's screen scale and cached in the shared
 * TextureCache under a key built from their parameters. Tests cover pixel and point sizes,
 * identical textures for equal parameters, how corner masks, strokes and colours show in the
 * pixels, logging of bad geometry, and a purge that drops only textures nobody holds. ShapeFixture
 * supplies useDevice and the alpha and colour helpers for reading pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ShapeTestSupport.h"
#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/VectorContext.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "platform/Log.h"
#include "ui/KPPolyTexture.h"

namespace zel {
namespace {

using zeltest::alphaOf;

// One row of the size table: a device class, a factory for the texture, and the pixel and point
// sizes the texture must have.
struct SizeCase {
    const char* name;
    plat::DeviceClass device;
    std::function<std::shared_ptr<fw::Texture>()> make;
    int pixelsWide, pixelsHigh;
    fw::Size points;
};
// Prints only the case name, so a failing case is identified by name.
std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class ShapeSizeTest : public zeltest::ShapeFixture, public ::testing::WithParamInterface<SizeCase> {};

// A stroke of width s adds s on every side, so a 30 by 20 rect with stroke 3 becomes 36 by 26
// points. Pixels are points times the screen scale: on a retina pad the 40 by 20 rounded rect with
// stroke 2 is 44 by 24 points and 88 by 48 pixels. A polygon's size comes from its box argument.
TEST_P(ShapeSizeTest, ImageGrowsByTheStrokeOnEverySideAtTheScreenScale) {
    const SizeCase c = GetParam();
    useDevice(c.device);
    const auto texture = c.make();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelsWide(), c.pixelsWide);
    EXPECT_EQ(texture->pixelsHigh(), c.pixelsHigh);
    EXPECT_EQ(texture->contentSize(), c.points);
}

using plat::DeviceClass;
// The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeSizeTest,
    ::testing::Values(
        SizeCase{"rect_no_stroke", DeviceClass::Phone, [] { return KPPolyTexture::makeRectOfSize({30, 20}, 0); }, 30,
                 20, {30, 20}},
        SizeCase{"rect_stroke_3", DeviceClass::Phone, [] { return KPPolyTexture::makeRectOfSize({30, 20}, 3); }, 36,
                 26, {36, 26}},
        SizeCase{"retina_circle", DeviceClass::RetinaPhone,
                 [] { return KPPolyTexture::makeCircleOfSize({10, 10}, 0); }, 20, 20, {10, 10}},
        SizeCase{"retina_rounded_rect_stroke_2", DeviceClass::RetinaPad,
                 [] { return KPPolyTexture::makeRoundedRectOfSize({40, 20}, 5, 2, kAllCorners); }, 88, 48, {44, 24}},
        SizeCase{"button_background", DeviceClass::Phone,
                 [] { return KPPolyTexture::makeButtonBackgroundOfSize({200, 60}); }, 200, 60, {200, 60}},
        SizeCase{"retina_polygon", DeviceClass::RetinaPhone,
                 [] { return KPPolyTexture::makePolygonWithVerts({0, 10, -10, -10, 10, -10}, "tri", {30, 40}); }, 60,
                 80, {30, 40}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

using ShapeTextureTest = zeltest::ShapeFixture;

// makeRectOfSize goes through the rounded-rect path with radius 0 and corner mask 0. Both calls
// therefore return one cached texture under the key that spells out stroke, width, height, radius
// and mask with six decimals.
TEST_F(ShapeTextureTest, RectIsTheRoundedRectOfRadiusZero) {
    const auto rect = KPPolyTexture::makeRectOfSize({30, 20}, 1);
    EXPECT_EQ(KPPolyTexture::makeRoundedRectOfSize({30, 20}, 0, 1, 0), rect);
    EXPECT_EQ(fw::TextureCache::shared().textureForKey(
                  "RoundedRect_StrokeWeight:1.000000_W:30.000000_H:20.000000_EdgeRadius:0.000000_RoundingCorners:0"),
              rect);
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 1u);
}

// Rectangles filled without a vector context where that gives the same pixels, and through one
// otherwise: either way every pixel is the one the outline filled by a vector context gives.
TEST_F(ShapeTextureTest, FilledRectanglesHaveThePixelsOfTheirFilledOutline) {
    struct Case {
        const char* name;
        plat::DeviceClass device;
        fw::Size size;
        float radius;
        unsigned corners;
    };
    const Case cases[] = {
        {"a full retina screen", plat::DeviceClass::RetinaPhone, {320, 568}, 0, 0},
        {"whole points", plat::DeviceClass::Phone, {30, 20}, 0, 0},
        {"a half point, whole pixels at twice", plat::DeviceClass::RetinaPhone, {10.5f, 20}, 0, 0},
        {"a half point at once", plat::DeviceClass::Phone, {10.5f, 20.25f}, 0, 0},
        {"a radius on no corner", plat::DeviceClass::RetinaPad, {40, 30}, 6, 0},
        {"a radius on every corner", plat::DeviceClass::Phone, {40, 30}, 6, kAllCorners},
        {"one rounded corner", plat::DeviceClass::RetinaPhone, {40, 30}, 6, kCornerTopLeft},
    };
    // For each case the cache is emptied, so the texture is drawn afresh on the chosen device. It
    // is then compared pixel for pixel with a vector-context fill of the same outline at the same
    // scale.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.device);
        fw::TextureCache::shared().removeAllTextures();
        const auto texture = KPPolyTexture::makeRoundedRectOfSize(c.size, c.radius, 0, c.corners);
        ASSERT_NE(texture, nullptr);
        const float scale = KPDeviceHelper::screenScale();
        const auto context = fw::renderBackend().vectorContext(c.size, scale);
        context->newPath();
        // The radius given to the reference is clamped to half the shorter side. For 40 by 30 with
        // radius 6 the clamp leaves 6, and a corner mask of 0 leaves every corner square.
        context->addRoundedRect(fw::Rect(0, 0, c.size.width, c.size.height),
                                std::min(c.radius, std::min(c.size.width, c.size.height) / 2.0f), c.corners);
        context->fill(fw::Color4F{1.0f, 1.0f, 1.0f, 1.0f});
        const fw::PixelBuffer want = context->image();
        const fw::PixelBuffer& got = texture->pixels();
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_TRUE(got.pixels == want.pixels);
    }
}

TEST_F(ShapeTextureTest, ButtonBackgroundGetsFullyRoundEnds) {
    // The key shows that the background asks for radius 100, half its 200 width. The pixels show
    // ends of radius 30, half its 60 height.
    const auto button = KPPolyTexture::makeButtonBackgroundOfSize({200, 60});
    EXPECT_EQ(fw::TextureCache::shared().textureForKey(
                  "RoundedRect_StrokeWeight:0.000000_W:200.000000_H:60.000000_EdgeRadius:100.000000_RoundingCorners:15"),
              button);
    const fw::PixelBuffer& image = button->pixels();
    // Round ends of radius 30 centred 30 points in: outside the arc near the corner, inside nearer
    // the centre, solid along the middle.
    for (const auto& [x, y] : {std::pair{6, 6}, {193, 6}, {6, 53}, {193, 53}}) EXPECT_EQ(alphaOf(image.at(x, y)), 0);
    for (const auto& [x, y] : {std::pair{12, 12}, {187, 12}, {12, 47}, {187, 47}}) EXPECT_EQ(alphaOf(image.at(x, y)), 255);
    // The middle row is filled at x = 1 and the top row at x = 100, so the round ends reach the
    // sides at mid-height and the flat middle reaches the top edge.
    EXPECT_EQ(alphaOf(image.at(1, 30)), 255);
    EXPECT_EQ(alphaOf(image.at(100, 0)), 255);
}

TEST_F(ShapeTextureTest, CornerMaskRoundsOnlyTheNamedCorners) {
    // Only the top-left corner is rounded, with radius 10. Its pixel (1,1) is clear while the
    // other three corners stay filled, which also shows that rows count from the top.
    const fw::PixelBuffer& image = KPPolyTexture::makeRoundedRectOfSize({40, 40}, 10, 0, kCornerTopLeft)->pixels();
    EXPECT_EQ(alphaOf(image.at(1, 1)), 0);
    EXPECT_EQ(alphaOf(image.at(38, 1)), 255);
    EXPECT_EQ(alphaOf(image.at(1, 38)), 255);
    EXPECT_EQ(alphaOf(image.at(38, 38)), 255);
}

TEST_F(ShapeTextureTest, StrokeIsCentredOnTheOutlineOverAWhiteFill) {
    // Stroke 2 adds 2 on each side, giving 24 by 24 with the outline 2 pixels in. Pixels hold
    // alpha in the top byte, as opaque black 0xFF000000 shows.
    const fw::PixelBuffer& image = KPPolyTexture::makeRectOfSize({20, 20}, 2)->pixels();
    EXPECT_EQ(alphaOf(image.at(0, 12)), 0);         // beyond half the stroke
    EXPECT_EQ(image.at(2, 12), 0xFF000000u);       // on the outline: black
    EXPECT_EQ(image.at(12, 12), 0xFFFFFFFFu);      // inside: white
}

// The outline colour counts toward a texture's identity only when there is an outline. Red and
// blue rings of stroke 2 are separate textures and a repeated red call returns the cached one.
TEST_F(ShapeTextureTest, CircleOutlinesOfDifferentColoursDoNotShareATexture) {
    const fw::Color4F red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const auto redRing = KPPolyTexture::makeCircleOfSize({20, 20}, 2, red);
    const auto blueRing = KPPolyTexture::makeCircleOfSize({20, 20}, 2, blue);
    ASSERT_NE(redRing, blueRing);
    // Left end of the outline, on the middle row.
    EXPECT_GT(zeltest::redOf(redRing->pixels().at(2, 12)), 200);
    EXPECT_GT(zeltest::blueOf(blueRing->pixels().at(2, 12)), 200);
    EXPECT_EQ(KPPolyTexture::makeCircleOfSize({20, 20}, 2, red), redRing);
    // Without an outline the colour changes nothing, so fills share.
    EXPECT_EQ(KPPolyTexture::makeCircleOfSize({20, 20}, 0, red), KPPolyTexture::makeCircleOfSize({20, 20}, 0, blue));
}

TEST_F(ShapeTextureTest, BadGeometryIsLoggedAndGivesAnEmptyTexture) {
    // LogCapture records log output while it lives. A negative width still returns a texture
    // object with zero pixel width and logs the reason. Five coordinates do not make whole x,y
    // pairs and are logged as well.
    plat::LogCapture log;
    const auto circle = KPPolyTexture::makeCircleOfSize({-5, 10}, 0);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->pixelsWide(), 0);
    EXPECT_TRUE(log.contains("negative size or stroke"));
    log.clear();
    KPPolyTexture::makePolygonWithVerts({0, 10, -10, -10, 10}, "odd", {20, 20});
    EXPECT_TRUE(log.contains("odd number of coordinates"));
}

TEST_F(ShapeTextureTest, PolygonsShareTheFirstTextureOfTheirId) {
    // The polygon id alone selects the cached texture. A different vertex list and size under the
    // same id "arrow" return the first texture, still 30 pixels wide.
    const auto first = KPPolyTexture::makePolygonWithVerts({0, 10, -10, -10, 10, -10}, "arrow", {30, 30});
    const auto second = KPPolyTexture::makePolygonWithVerts({-5, -5, 5, -5, 5, 5, -5, 5}, "arrow", {60, 60});
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->pixelsWide(), 30);
}

TEST_F(ShapeTextureTest, PolygonVerticesAreCentredWithYUp) {
    // A triangle pointing up, its apex at the top edge of the box.
    const fw::PixelBuffer& image =
        KPPolyTexture::makePolygonWithVerts({0, 15, -15, -15, 15, -15}, "up", {30, 30})->pixels();
    EXPECT_EQ(alphaOf(image.at(15, 4)), 255);
    EXPECT_EQ(alphaOf(image.at(3, 4)), 0);
    EXPECT_EQ(alphaOf(image.at(26, 4)), 0);
    EXPECT_EQ(alphaOf(image.at(3, 28)), 255);
    EXPECT_EQ(alphaOf(image.at(26, 28)), 255);
}

TEST_F(ShapeTextureTest, DrawnOnceThenRedrawnAfterAPurgeWhenNothingHeldIt) {
    auto held = KPPolyTexture::makeCircleOfSize({12, 12}, 0);
    KPPolyTexture::makeRectOfSize({12, 12}, 0);  // nobody keeps it
    // The key of the rect nobody keeps is computed with roundedRectKey so that the test can look
    // it up after the purge.
    const std::string looseKey = KPPolyTexture::roundedRectKey({12, 12}, 0, 0, 0);
    EXPECT_EQ(KPPolyTexture::makeCircleOfSize({12, 12}, 0), held);
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 2u);

    // The purge drops the rect nobody holds but keeps the held circle, which the cache still
    // returns. Asking for the rect again redraws it at 12 pixels and brings the count back to 2.
    fw::Director::shared().purgeCachedData();

    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 1u);
    EXPECT_EQ(KPPolyTexture::makeCircleOfSize({12, 12}, 0), held);
    EXPECT_EQ(fw::TextureCache::shared().textureForKey(looseKey), nullptr);
    const auto redrawn = KPPolyTexture::makeRectOfSize({12, 12}, 0);
    EXPECT_EQ(redrawn->pixelsWide(), 12);
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 2u);
}

}  // namespace
}  // namespace zel
