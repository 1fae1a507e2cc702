/*
 * Checks render textures and screenshots. Nodes drawn between begin and end land in the texture at
 * the director's content scale. A clear first replaces what was there, while a plain begin keeps
 * it. The render texture shows its texture centred on its position. Screenshots of the running
 * scene and of a single node come back sized in target pixels.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/RenderTexture.h"
#include "fw/Scene.h"
#include "fw/Screenshot.h"
#include "fw/TestHarness.h"

namespace {

using fwtest::kBlue;
using fwtest::kRed;
using fwtest::nearPixel;
using fwtest::pixelAtPoint;

class RenderTextureTest : public fwtest::AssetFixture {};

TEST_F(RenderTextureTest, DrawsNodesIntoItsTextureAtTheContentScale) {
    // At scale 2 a 20 x 10 point target is 40 x 20 pixels, so pixelAtPoint below is given 2 as
    // well.
    fw::Director::shared().setContentScaleFactor(2.0f);
    auto target = fw::RenderTexture::create({20, 10});
    ASSERT_EQ(target->texture()->pixelsWide(), 40);
    ASSERT_EQ(target->texture()->pixelsHigh(), 20);
    EXPECT_EQ(target->texture()->contentSize(), fw::Size(20, 10));

    auto square = fw::LayerColor::create({255, 0, 0}, 1.0f, {5, 5});
    square->setPosition(2, 3);
    // Taken before drawing, so the check below sees that the draw advanced it.
    const auto generation = target->texture()->generation();
    target->beginWithClear({0, 0, 1, 1});
    target->render(*square);
    target->end();
    EXPECT_GT(target->texture()->generation(), generation);

    const auto image = target->image();
    // The square spans (2, 3) to (7, 8) points, so (4, 5) is red, while (1, 1) and (15, 8) keep
    // the blue clear.
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 4, 5, 2.0f), kRed));
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 1, 1, 2.0f), kBlue));
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 15, 8, 2.0f), kBlue));

    // Drawing again without clearing keeps what was there.
    square->setPosition(12, 3);
    target->begin();
    target->render(*square);
    target->end();
    EXPECT_TRUE(nearPixel(pixelAtPoint(target->image(), 4, 5, 2.0f), kRed));
    EXPECT_TRUE(nearPixel(pixelAtPoint(target->image(), 14, 5, 2.0f), kRed));

    // Its sprite shows the texture where the render texture stands (centred on its position).
    target->setPosition(10, 5);
    // A 20 x 10 node centred at (10, 5) fills the rendered area exactly, so its points line up
    // with the texture's.
    const auto shown = fwtest::renderTree(*target, 20, 10, 2.0f);
    EXPECT_TRUE(nearPixel(pixelAtPoint(shown, 4, 5, 2.0f), kRed));
    EXPECT_TRUE(nearPixel(pixelAtPoint(shown, 1, 1, 2.0f), kBlue));
}

TEST_F(RenderTextureTest, ScreenshotOfTheRunningSceneAndOfOneNode) {
    // With no scene running, the screenshot is empty.
    EXPECT_TRUE(fw::Screenshot::ofRunningScene().empty());

    fw::TestHarness harness({40, 30}, 2.0f);
    auto scene = fw::Scene::create();
    auto panel = fw::LayerColor::create({255, 0, 0}, 1.0f, {10, 10});
    panel->setPosition(30, 20);
    panel->setScale(0.5f);
    panel->setCascadeColorEnabled(false);  // the blue child stays blue over the red panel
    panel->addChild(fw::LayerColor::create({0, 0, 255}, 1.0f, {5, 5}));
    scene->addChild(panel);
    harness.runScene(scene);

    const auto screen = fw::Screenshot::ofRunningScene();
    ASSERT_EQ(screen.width, 80);
    ASSERT_EQ(screen.height, 60);
    EXPECT_TRUE(nearPixel(pixelAtPoint(screen, 1, 1, 2.0f), 0xFF000000u));  // opaque black background
    // The panel at (30, 20), halved, covers 30..35 each way and its blue child 30..32.5, so (30.5,
    // 20.5) is blue and (34, 24) is red.
    EXPECT_TRUE(nearPixel(pixelAtPoint(screen, 30.5f, 20.5f, 2.0f), kBlue));
    EXPECT_TRUE(nearPixel(pixelAtPoint(screen, 34, 24, 2.0f), kRed));

    // The node alone, at its own size, without its position and scale.
    const auto card = fw::Screenshot::ofNode(*panel);
    // 10 x 10 points at scale 2 gives 20 x 20 pixels; unscaled, the child covers 0..5 points, so
    // (2, 2) is blue and (8, 8) is red.
    ASSERT_EQ(card.width, 20);
    ASSERT_EQ(card.height, 20);
    EXPECT_TRUE(nearPixel(pixelAtPoint(card, 2, 2, 2.0f), kBlue));
    EXPECT_TRUE(nearPixel(pixelAtPoint(card, 8, 8, 2.0f), kRed));
}

}  // namespace
