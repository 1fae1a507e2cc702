/*
 * Renders small clipping trees off screen and samples single pixels to check which content a
 * stencil-based or rectangle clipping node lets through. Most tests give a ClippingNode or
 * ClippingRectangleNode a red LayerColor child, render it with fwtest::renderTree at a fixed size,
 * and compare sampled points against red or clear. Settings are changed on the same node between
 * renders, so the results before and after can be compared. One test runs the node inside a scene
 * through TestHarness instead, to check that the stencil's running state and actions follow the
 * clipping node.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/ClippingNode.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/DrawNode.h"
#include "fw/LayerColor.h"
#include "fw/Scene.h"
#include "fw/ScaleTo.h"
#include "fw/Sprite.h"
#include "fw/TestHarness.h"

namespace {

using fwtest::kClear;
using fwtest::kRed;
using fwtest::nearPixel;
using fwtest::pixelAtPoint;

class ClippingTest : public fwtest::AssetFixture {
protected:
    // Covers x and y from 0 to 10 with an opaque white fill and no border, which is the left half
    // of the 20 by 10 area the first test renders.
    static std::shared_ptr<fw::DrawNode> leftHalfSquare() {
        auto stencil = fw::DrawNode::create();
        stencil->drawPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1}, 0, {});
        return stencil;
    }
};

TEST_F(ClippingTest, StencilKeepsContentInsideOrOutsideWhenInverted) {
    // Both modes share one body; the point (5,5) lies inside the stencil and (15,5) outside it, so
    // the expected colours simply swap.
    for (bool inverted : {false, true}) {
        auto clip = fw::ClippingNode::create(leftHalfSquare());
        clip->setInverted(inverted);
        clip->addChild(fw::LayerColor::create({255, 0, 0}, 1.0f, {20, 10}));
        const auto image = fwtest::renderTree(*clip, 20, 10);
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        EXPECT_TRUE(nearPixel(pixelAtPoint(image, 5, 5), inverted ? kClear : kRed));
        EXPECT_TRUE(nearPixel(pixelAtPoint(image, 15, 5), inverted ? kRed : kClear));
    }
}

TEST_F(ClippingTest, AlphaThresholdIgnoresNearlyClearStencilPixels) {
    // Stencil picture: left half faint (alpha 2/255), right half opaque.
    fw::PixelBuffer mask(20, 10);
    for (int y = 0; y < 10; ++y) {
        // A faint pixel's alpha of 2/255 is about 0.0078.
        for (int x = 0; x < 20; ++x) mask.at(x, y) = x < 10 ? 0x02020202u : fwtest::kWhite;
    }
    auto stencil = fw::Sprite::createWithTexture(fw::Texture::create(std::move(mask)));
    // Puts the texture's corner at the clip's origin so its two halves line up with the sampled
    // points at x 5 and x 15.
    stencil->setAnchorPoint({0, 0});
    auto clip = fw::ClippingNode::create(stencil);
    // 0.0078 is below 0.01, so the faint half does not count as stencil and only the opaque half
    // shows the red layer.
    clip->setAlphaThreshold(0.01f);
    clip->addChild(fw::LayerColor::create({255, 0, 0}, 1.0f, {20, 10}));
    auto image = fwtest::renderTree(*clip, 20, 10);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 5, 5), kClear));
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 15, 5), kRed));

    // With a zero threshold the faint pixels count as stencil too, so the left sample turns red.
    clip->setAlphaThreshold(0.0f);
    image = fwtest::renderTree(*clip, 20, 10);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 5, 5), kRed));
}

TEST_F(ClippingTest, NoStencilDrawsNothingUnlessInverted) {
    // Created without a stencil: in plain mode nothing passes, and once inverted everything does.
    auto clip = fw::ClippingNode::create();
    clip->addChild(fw::LayerColor::create({255, 0, 0}, 1.0f, {4, 4}));
    EXPECT_EQ(pixelAtPoint(fwtest::renderTree(*clip, 4, 4), 2, 2), kClear);
    clip->setInverted(true);
    EXPECT_TRUE(nearPixel(pixelAtPoint(fwtest::renderTree(*clip, 4, 4), 2, 2), kRed));
}

TEST_F(ClippingTest, StencilRunsItsActionsWithTheClippingNode) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    auto stencil = leftHalfSquare();
    auto clip = fw::ClippingNode::create(stencil);
    scene->addChild(clip);
    harness.runScene(scene);
    EXPECT_TRUE(stencil->isRunning());
    // 0.2 s is twice the 0.1 s duration, so the scale must already have settled exactly on 2.
    stencil->runAction(fw::ScaleTo::create(0.1, 2.0f));
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(stencil->scale(), 2.0f);
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

// The clip area is the 10 by 10 content rect placed at (5,5), so 5 to 15 on both axes; the 40 by
// 40 child at (-10,-10) spans -5 to 35 and would otherwise fill the whole image.
TEST_F(ClippingTest, RectangleNodeClipsToItsContentRectWhereverItIs) {
    auto clip = fw::ClippingRectangleNode::create();
    clip->setContentSize({10, 10});
    clip->setPosition(5, 5);
    auto content = fw::LayerColor::create({255, 0, 0}, 1.0f, {40, 40});
    content->setPosition(-10, -10);
    clip->addChild(content);
    auto image = fwtest::renderTree(*clip, 30, 30);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 10, 10), kRed));
    EXPECT_EQ(pixelAtPoint(image, 3, 10), kClear);
    EXPECT_EQ(pixelAtPoint(image, 16, 10), kClear);
    EXPECT_EQ(pixelAtPoint(image, 10, 16), kClear);

    // The clip scales with the node; an explicit region replaces the content rect.
    clip->setScale(2.0f);
    // Five points wide at scale 2 gives 10 points from x 5, so 12 falls inside and 17 outside; ten
    // high gives 20 points, which keeps y 20 inside.
    clip->setClippingRegion({0, 0, 5, 10});
    image = fwtest::renderTree(*clip, 30, 30);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 12, 20), kRed));
    EXPECT_EQ(pixelAtPoint(image, 17, 20), kClear);

    // Unclipped, the child reaches 35 on both axes, so even the far corner (28,28) is red.
    clip->setClippingEnabled(false);
    image = fwtest::renderTree(*clip, 30, 30);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 28, 28), kRed));
}

}  // namespace
