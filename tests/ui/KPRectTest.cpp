/*
 * Checks KPRect, a node of a given content size and stroke width whose child sprite draws the
 * rectangle. The sprite's texture comes from KPPolyTexture::makeRectOfSize, and its colour follows
 * the rect's colour setters. Colour indices are resolved against the shared theme manager's
 * current theme.
 */
#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "platform/Log.h"
#include "ui/ColorFromHex.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPRect.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

using KPRectTest = zeltest::ShapeFixture;

TEST_F(KPRectTest, InnerSpriteSitsAtTheOriginAndReachesTwoStrokesBeyond) {
    const auto rect = KPRect::kpRect({50, 30}, 2);
    EXPECT_EQ(rect->contentSize(), fw::Size(50, 30));
    const auto& sprite = rect->rectSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->parent(), rect.get());
    EXPECT_EQ(sprite->texture(), KPPolyTexture::makeRectOfSize({50, 30}, 2));
    // The sprite grows by twice the stroke on each axis: 50 + 2·2 = 54 and 30 + 2·2 = 34. It
    // starts at the rect's origin, so the box ends at those sizes.
    EXPECT_EQ(sprite->contentSize(), fw::Size(54, 34));
    const fw::Rect box = sprite->boundingBox();
    EXPECT_EQ(box.origin, fw::Vec2(0, 0));
    EXPECT_EQ(box.maxX(), 54.0f);
    EXPECT_EQ(box.maxY(), 34.0f);
}

TEST_F(KPRectTest, RectanglesOfOneSizeShareTheirTexture) {
    // Two separately built rects of equal size and stroke get equal textures, so the texture is
    // shared per size rather than made anew for each rect.
    EXPECT_EQ(KPRect::kpRect({20, 8}, 0)->rectSprite()->texture(), KPRect::kpRect({20, 8}, 0)->rectSprite()->texture());
}

TEST_F(KPRectTest, RemembersAndShowsTheColourGiven) {
    const auto rect = KPRect::kpRect({10, 10}, 0);
    EXPECT_EQ(rect->rectColor(), (fw::Color4F{1, 1, 1, 1}));
    rect->setColorToRed(255, 102, 0);
    // Byte components map to floats by dividing by 255, so 102 / 255 = 0.4, and alpha stays 1.
    EXPECT_EQ(rect->rectColor(), (fw::Color4F{1.0f, 0.4f, 0.0f, 1.0f}));
    EXPECT_EQ(rect->rectSprite()->color(), (fw::Color3B{255, 102, 0}));

    rect->setColorToRGBA({0.0f, 0.5f, 1.0f, 0.25f});
    EXPECT_EQ(rect->rectColor(), (fw::Color4F{0.0f, 0.5f, 1.0f, 0.25f}));
    // 0.5 · 255 = 127.5 reaches the sprite as 128, so the conversion rounds. The 0.25 alpha has no
    // place in the three-byte sprite colour and is kept only in rectColor.
    EXPECT_EQ(rect->rectSprite()->color(), (fw::Color3B{0, 128, 255}));
}

TEST_F(KPRectTest, ColourIndexTakesTheCurrentThemeColour) {
    // The shared manager is global, so the theme chosen here is put back to 0 at the end of the
    // test to keep other tests on the default.
    KPThemeManager::sharedManager().switchToTheme(1);
    const auto rect = KPRect::kpRect({10, 10}, 0);
    rect->setToColorIndex(1);
    EXPECT_EQ(rect->colorIndex(), 1);
    // In theme 1, index 1 is the dot blue, which the palette table lists as 0x7BBDC9 for type 1.
    EXPECT_EQ(rect->rectColor(), colorFromHex(0x7BBDC9));

    plat::LogCapture log;
    // Index 7 has no dot colour: the index is still stored, the previous colour is kept, and a log
    // line names the index.
    rect->setToColorIndex(7);
    EXPECT_EQ(rect->colorIndex(), 7);
    EXPECT_EQ(rect->rectColor(), colorFromHex(0x7BBDC9));
    EXPECT_TRUE(log.contains("dot colour index 7"));
    KPThemeManager::sharedManager().switchToTheme(0);
}

}  // namespace
}  // namespace zel
