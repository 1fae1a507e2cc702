/*
 * Renders colour layers, gradient layers and draw nodes into pixel images with fwtest::renderTree,
 * then samples single points to check colour, alpha and coverage. Each test builds its node,
 * renders it, and then changes it and renders again.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/DrawNode.h"
#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"

namespace {

using fwtest::nearPixel;
using fwtest::pixelAtPoint;

class LayerAndDrawNodeTest : public fwtest::AssetFixture {};

TEST_F(LayerAndDrawNodeTest, ColourLayerFillsItsSizeWithColourAndOpacity) {
    // The 20x10 layer sits in a 40x20 image: point (10,5) is inside it, (30,5) is to its right and
    // (10,15) is above it.
    auto layer = fw::LayerColor::create({255, 0, 0}, 0.5f, {20, 10});
    const auto image = fwtest::renderTree(*layer, 40, 20);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 10, 5), 0x80800000u));  // premultiplied half red
    EXPECT_EQ(pixelAtPoint(image, 30, 5), fwtest::kClear);
    EXPECT_EQ(pixelAtPoint(image, 10, 15), fwtest::kClear);

    // A layer created without a size takes the director's window size.
    fw::Director::shared().setWinSize({64, 32});
    EXPECT_EQ(fw::LayerColor::create({0, 0, 0})->contentSize(), fw::Size(64, 32));
}

TEST_F(LayerAndDrawNodeTest, GradientDefaultRunsFromStartAtTheBottomToEndAtTheTop) {
    auto gradient = fw::LayerGradient::create({255, 0, 0}, {0, 0, 255});
    gradient->setContentSize({10, 100});
    auto image = fwtest::renderTree(*gradient, 10, 100);
    // Samples at 0.5 and 99.5 hit the centres of the bottom and top rows, away from any edge
    // blending.
    const auto bottom = pixelAtPoint(image, 5, 0.5f);
    const auto top = pixelAtPoint(image, 5, 99.5f);
    EXPECT_GT(fwtest::redOf(bottom), 245);
    EXPECT_LT(fwtest::blueOf(bottom), 10);
    EXPECT_GT(fwtest::blueOf(top), 245);
    EXPECT_LT(fwtest::redOf(top), 10);
    const auto middle = pixelAtPoint(image, 5, 50);
    // Halfway up, the red channel has fallen to about half of 255.
    EXPECT_NEAR(fwtest::redOf(middle), 128, 8);

    // Sideways, with the end colour fading out.
    gradient->setVector({1, 0});
    // With the end opacity at 0, alpha falls from full at the left edge to nothing at the right
    // edge.
    gradient->setEndOpacity(0.0f);
    gradient->setContentSize({100, 10});
    image = fwtest::renderTree(*gradient, 100, 10);
    EXPECT_GT(fwtest::alphaOf(pixelAtPoint(image, 0.5f, 5)), 245);
    EXPECT_LT(fwtest::alphaOf(pixelAtPoint(image, 99.5f, 5)), 10);
}

TEST_F(LayerAndDrawNodeTest, DrawNodeDrawsItsShapesUntilCleared) {
    auto node = fw::DrawNode::create();
    node->drawDot({10, 10}, 4, {0, 1, 0, 1});
    node->drawSegment({20, 2}, {38, 2}, 1.5f, {0, 0, 1, 1});
    node->drawPolygon({{20, 10}, {38, 10}, {38, 18}, {20, 18}}, {1, 0, 0, 1}, 0, {});
    node->drawPolygon({{0, 0}, {1, 1}}, {1, 0, 0, 1}, 0, {});  // not a polygon: ignored
    // A count of 3 shows that the two-point polygon was not stored.
    EXPECT_EQ(node->shapeCount(), 3u);

    auto image = fwtest::renderTree(*node, 40, 20);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 10, 10), fwtest::kGreen));
    // The point (10,16) is 6 from the dot's centre, outside its radius of 4.
    EXPECT_EQ(pixelAtPoint(image, 10, 16), fwtest::kClear);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 30, 2), fwtest::kBlue));
    // The point (30,2) lies on the segment along y = 2, and (30,14) lies inside the rectangle
    // spanning x 20..38 and y 10..18.
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 30, 14), fwtest::kRed));

    node->setOpacity(0.5f);
    image = fwtest::renderTree(*node, 40, 20);
    // Node opacity 0.5 halves the alpha of its shapes to about 128.
    EXPECT_NEAR(fwtest::alphaOf(pixelAtPoint(image, 30, 14)), 128, 2);

    node->clear();
    image = fwtest::renderTree(*node, 40, 20);
    for (auto pixel : image.pixels) ASSERT_EQ(pixel, fwtest::kClear);
}

}  // namespace
