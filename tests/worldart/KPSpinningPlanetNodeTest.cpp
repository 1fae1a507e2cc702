// The spinning planet: a surface sliding behind a mask, between an optional base and overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WorldTestSupport.h"
#include "fw/PixelBuffer.h"
#include "fw/SpriteFrame.h"
#include "fw/SpriteFrameCache.h"
#include "fw/Texture.h"
#include "worldart/KPSpinningPlanetNode.h"

namespace zeltest {
namespace {

using zel::KPSpinningPlanetNode;

class SpinningPlanetTest : public WorldFixture {
protected:
    void TearDown() override {
        // Each test registers its frames under these fixed names in the shared sprite frame cache;
        // removing them here means a later test never finds a frame left over from an earlier one
        // with a different size.
        for (const char* name : {"test_mask.png", "test_surface.png", "test_base.png", "test_overlay.png"}) {
            fw::SpriteFrameCache::shared().removeSpriteFrameByName(name);
        }
        WorldFixture::TearDown();
    }
    // A plain white frame of that size under that name.
    static void addFrame(const std::string& name, int width, int height) {
        fw::PixelBuffer pixels(width, height);
        // Every bit set gives an opaque white pixel whatever the channel order, so the frame's
        // alpha clears the clipping node's threshold everywhere.
        for (auto& pixel : pixels.pixels) pixel = 0xFFFFFFFFu;
        fw::SpriteFrameCache::shared().addSpriteFrame(fw::SpriteFrame::create(fw::Texture::create(std::move(pixels))),
                                                      name);
    }
};

TEST_F(SpinningPlanetTest, BaseUnderTheMaskedSurfaceUnderTheOverlay) {
    // The four sizes differ (mask and surface 40, base 44, overlay 42), so each child can be told
    // apart by its content width alone.
    addFrame("test_mask.png", 40, 40);
    addFrame("test_surface.png", 40, 40);
    addFrame("test_base.png", 44, 44);
    addFrame("test_overlay.png", 42, 42);
    const auto planet = KPSpinningPlanetNode::create("test_mask.png", "test_surface.png", "test_base.png",
                                                     "test_overlay.png");
    const auto& children = planet->children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_FLOAT_EQ(children[0]->contentSize().width, 44.0f) << "the base is drawn first";
    EXPECT_EQ(children[1], planet->clippingNode());
    EXPECT_FLOAT_EQ(children[2]->contentSize().width, 42.0f) << "the overlay is drawn last";
    EXPECT_FLOAT_EQ(planet->clippingNode()->alphaThreshold(), 0.01f);
    ASSERT_TRUE(planet->clippingNode()->stencil());
    EXPECT_FLOAT_EQ(planet->clippingNode()->stencil()->contentSize().width, 40.0f);
    EXPECT_EQ(planet->textureSprite()->parent(), planet->clippingNode().get());

    // With neither base nor overlay, the clipping node is left as the only child.
    const auto bare = KPSpinningPlanetNode::create("test_mask.png", "test_surface.png", std::nullopt, std::nullopt);
    ASSERT_EQ(bare->children().size(), 1u);
    EXPECT_EQ(bare->children()[0], bare->clippingNode());
}

TEST_F(SpinningPlanetTest, TheSurfaceSlidesRightToLeftInTenSecondsAndJumpsBack) {
    addFrame("test_mask.png", 40, 40);
    // A 100-wide surface behind a 40-wide mask starts at 50 - 20 = 30 and slides to -30 over 10 s,
    // 6 units a second: near 0 at 5 s, 30 - 59.4 = -29.4 at 9.9 s, and 0.1 s into the next pass,
    // about 29.4, at 10.1 s; 0.6 covers a frame's step.
    addFrame("test_surface.png", 100, 40);
    const auto planet = KPSpinningPlanetNode::create("test_mask.png", "test_surface.png", std::nullopt, std::nullopt);
    scene->addChild(planet);
    const auto& surface = planet->textureSprite();
    EXPECT_FLOAT_EQ(surface->positionX(), 30.0f);  // half the surface less half the mask
    harness->advance(5.0);
    EXPECT_NEAR(surface->positionX(), 0.0f, 0.6f);
    harness->advance(4.9);
    EXPECT_NEAR(surface->positionX(), -29.5f, 0.6f);
    harness->advance(0.2);
    EXPECT_NEAR(surface->positionX(), 29.5f, 0.6f) << "back at the start and sliding again";
    EXPECT_FLOAT_EQ(surface->positionY(), 0.0f);
}

TEST_F(SpinningPlanetTest, ASurfaceAsWideAsItsMaskStandsStill) {
    addFrame("test_mask.png", 40, 40);
    // Equal widths give a start of 20 - 20 = 0 and no room to slide; 8 × 1.5 = 12 s runs past a
    // full 10 s pass and x never leaves 0.
    addFrame("test_surface.png", 40, 40);
    const auto planet = KPSpinningPlanetNode::create("test_mask.png", "test_surface.png", std::nullopt, std::nullopt);
    scene->addChild(planet);
    for (int i = 0; i < 8; ++i) {
        harness->advance(1.5);
        ASSERT_FLOAT_EQ(planet->textureSprite()->positionX(), 0.0f);
    }
}

}  // namespace
}  // namespace zeltest
