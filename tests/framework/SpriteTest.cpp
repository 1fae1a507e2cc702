/*
 * Rendering tests for Sprite. Each builds a sprite from a generated texture, renders it with
 * renderTree, and samples pixels with pixelAtPoint. Most tests anchor the sprite at its
 * bottom-left through atOrigin, so sprite points line up with canvas points. The cases cover
 * flips, sub-rectangles, tint with opacity, retina textures and swapping the displayed frame.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/Sprite.h"
#include "fw/TextureCache.h"

namespace {

using fwtest::kBlue;
using fwtest::kRed;
using fwtest::nearPixel;
using fwtest::pixelAtPoint;

class SpriteTest : public fwtest::AssetFixture {
protected:
    // 20x10 pixels: left half red, right half blue; top half opaque, bottom half transparent
    // when `halfClear` is set.
    std::shared_ptr<fw::Texture> halves(bool halfClear = false) {
        fw::PixelBuffer pixels(20, 10);
        for (int y = 0; y < 10; ++y) {
            // Pixel rows count down from the top, so rows 5..9 become the lower half in points.
            // The flip cases sample that half at y = 2.5.
            for (int x = 0; x < 20; ++x) pixels.at(x, y) = (halfClear && y >= 5) ? 0u : (x < 10 ? kRed : kBlue);
        }
        return fw::Texture::create(std::move(pixels));
    }

    // An anchor of (0, 0) puts the sprite's bottom-left at its position, which by default is the
    // canvas origin.
    static std::shared_ptr<fw::Sprite> atOrigin(std::shared_ptr<fw::Sprite> sprite) {
        sprite->setAnchorPoint({0, 0});
        return sprite;
    }
};

TEST_F(SpriteTest, FlipsMirrorThePictureInPlace) {
    struct Case {
        bool flipX, flipY;
        std::uint32_t leftTop, rightTop, leftBottom;
    };
    // flipX swaps red and blue. flipY moves the clear half to the top, so the top samples become 0
    // and the bottom shows the left colour.
    const Case cases[] = {
        {false, false, kRed, kBlue, 0u},
        {true, false, kBlue, kRed, 0u},
        {false, true, 0u, 0u, kRed},
        {true, true, 0u, 0u, kBlue},
    };
    for (const auto& c : cases) {
        auto sprite = atOrigin(fw::Sprite::createWithTexture(halves(true)));
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        // Flipping mirrors the picture but leaves the content size at 20x10.
        EXPECT_EQ(sprite->contentSize(), fw::Size(20, 10));
        const auto image = fwtest::renderTree(*sprite, 20, 10);
        SCOPED_TRACE(std::to_string(c.flipX) + "," + std::to_string(c.flipY));
        EXPECT_TRUE(nearPixel(pixelAtPoint(image, 5, 7.5f), c.leftTop));
        EXPECT_TRUE(nearPixel(pixelAtPoint(image, 15, 7.5f), c.rightTop));
        EXPECT_TRUE(nearPixel(pixelAtPoint(image, 5, 2.5f), c.leftBottom));
    }
}

TEST_F(SpriteTest, TextureRectTintAndOpacity) {
    // The rectangle (10, 0, 10, 10) picks the blue right half, and the content size follows the
    // rectangle.
    auto sprite = atOrigin(fw::Sprite::createWithTexture(halves(), fw::Rect(10, 0, 10, 10)));
    EXPECT_EQ(sprite->contentSize(), fw::Size(10, 10));
    EXPECT_TRUE(nearPixel(pixelAtPoint(fwtest::renderTree(*sprite, 10, 10), 5, 5), kBlue));

    auto white = atOrigin(fw::Sprite::createWithTexture(fw::Texture::create(fwtest::solidPixels(4, 4, fwtest::kWhite))));
    white->setColor({0, 255, 0});
    // A green tint on white gives pure green. Opacity 0.5 gives alpha about 128, and with
    // premultiplied output green is 255 * 0.5, also about 128.
    white->setOpacity(0.5f);
    const auto pixel = pixelAtPoint(fwtest::renderTree(*white, 4, 4), 2, 2);
    EXPECT_NEAR(fwtest::alphaOf(pixel), 128, 2);
    EXPECT_NEAR(fwtest::greenOf(pixel), 128, 2);  // premultiplied
    EXPECT_EQ(fwtest::redOf(pixel), 0);
}

TEST_F(SpriteTest, RetinaTextureShowsAtItsPointSize) {
    writePng("tile.png", 8, 8, kRed);
    writePng("tile-hd.png", 16, 16, kBlue);
    useDevice(plat::DeviceClass::RetinaPhone);
    // On retina, create("tile.png") picks the blue 16x16 tile-hd.png while the content size stays
    // 8x8 points. Blue near the top-right at scale 2 shows the whole hd picture fills those
    // points.
    auto sprite = atOrigin(fw::Sprite::create("tile.png"));
    EXPECT_EQ(sprite->contentSize(), fw::Size(8, 8));
    const auto image = fwtest::renderTree(*sprite, 8, 8, 2.0f);
    EXPECT_TRUE(nearPixel(pixelAtPoint(image, 7.5f, 7.5f, 2.0f), kBlue));
}

TEST_F(SpriteTest, DisplayFrameSwapsPictureAndSize) {
    auto texture = halves();
    auto left = fw::SpriteFrame::createWithPoints(texture, fw::Rect(0, 0, 10, 10));
    // create(texture) covers the whole 20x10 texture; createWithPoints takes the left 10x10.
    auto whole = fw::SpriteFrame::create(texture);
    auto sprite = fw::Sprite::createWithSpriteFrame(whole);
    EXPECT_EQ(sprite->displayFrame(), whole);
    sprite->setDisplayFrame(left);
    EXPECT_EQ(sprite->displayFrame(), left);
    EXPECT_TRUE(sprite->isFrameDisplayed(*left));
    // isFrameDisplayed matches only the current frame, not one shown earlier on the same texture.
    EXPECT_FALSE(sprite->isFrameDisplayed(*whole));
    EXPECT_EQ(sprite->contentSize(), fw::Size(10, 10));

    // Changing the rectangle by hand: the frame reported is a new one for what is shown.
    sprite->setTextureRect(fw::Rect(10, 0, 10, 10));
    auto shown = sprite->displayFrame();
    EXPECT_NE(shown, left);
    EXPECT_EQ(shown->rect(), fw::Rect(10, 0, 10, 10));
    EXPECT_EQ(shown->texture(), texture);
}

}  // namespace
