#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/Director.h"
#include "fw/Sprite.h"
#include "fw/TextureCache.h"
#include "platform/Log.h"

namespace {

using fw::TextureCache;

class TextureCacheTest : public fwtest::AssetFixture {};

TEST_F(TextureCacheTest, SameNameGivesTheSameTextureAtTheDeviceScale) {
    writePng("ball.png", 10, 6, fwtest::kRed);
    writePng("ball-hd.png", 20, 12, fwtest::kBlue);
    useDevice(plat::DeviceClass::RetinaPhone);

    auto first = TextureCache::shared().addImage("ball.png");
    auto second = TextureCache::shared().addImage("ball.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(TextureCache::shared().textureForKey("ball.png"), first);
    EXPECT_EQ(first->pixelsWide(), 20);
    EXPECT_FLOAT_EQ(first->contentScale(), 2.0f);
    EXPECT_EQ(first->contentSize(), fw::Size(10.0f, 6.0f));
    EXPECT_TRUE(fwtest::nearPixel(first->pixels().at(0, 0), fwtest::kBlue));
}

// An image is held in memory once, whatever name it is asked by; the same file read at another scale
// is another texture.
TEST_F(TextureCacheTest, NamesOfTheSameFileShareOneDecodedTexture) {
    writePng("ball.png", 10, 6, fwtest::kRed);
    auto byName = TextureCache::shared().addImage("ball.png");
    const std::vector<std::string> otherNames = {(folder_ / "ball.png").string(), "./ball.png",
                                                 (folder_ / "." / "ball.png").string()};
    for (const auto& name : otherNames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TextureCache::shared().addImage(name), byName);
    }
    EXPECT_EQ(TextureCache::shared().removeUnusedTextures(), 0u) << "held here";
    byName.reset();
    EXPECT_EQ(TextureCache::shared().removeUnusedTextures(), otherNames.size() + 1) << "every name of it goes";

    writePng("dot-hd.png", 8, 8, fwtest::kBlue);
    useDevice(plat::DeviceClass::RetinaPhone);
    const auto atDeviceScale = TextureCache::shared().addImage("dot.png");
    const auto atItsOwnScale = TextureCache::shared().addImage("dot-hd.png");
    EXPECT_NE(atDeviceScale, atItsOwnScale);
    EXPECT_EQ(atDeviceScale->contentSize(), fw::Size(4.0f, 4.0f));
    EXPECT_EQ(atItsOwnScale->contentSize(), fw::Size(8.0f, 8.0f));
}

TEST_F(TextureCacheTest, AFileTakenOutOfTheCacheIsReadAgain) {
    writePng("ball.png", 4, 4, fwtest::kRed);
    const auto first = TextureCache::shared().addImage("ball.png");
    TextureCache::shared().removeTextureForKey("ball.png");
    writePng("ball.png", 4, 4, fwtest::kBlue);
    const auto again = TextureCache::shared().addImage("./ball.png");
    EXPECT_NE(again, first);
    EXPECT_TRUE(fwtest::nearPixel(again->pixels().at(0, 0), fwtest::kBlue));
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNothingHolds) {
    writePng("held.png", 4, 4, fwtest::kRed);
    writePng("loose.png", 4, 4, fwtest::kGreen);
    auto sprite = fw::Sprite::create("held.png");
    TextureCache::shared().addImage("loose.png");
    TextureCache::shared().addTexture("generated", fw::Texture::create(fwtest::solidPixels(2, 2, fwtest::kWhite)));
    ASSERT_EQ(TextureCache::shared().textureCount(), 3u);

    fw::Director::shared().purgeCachedData();

    EXPECT_EQ(TextureCache::shared().textureCount(), 1u);
    EXPECT_EQ(TextureCache::shared().textureForKey("held.png"), sprite->texture());
    EXPECT_EQ(TextureCache::shared().textureForKey("loose.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().textureForKey("generated"), nullptr);

    // A purged image loads again on the next request.
    auto again = TextureCache::shared().addImage("loose.png");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(TextureCache::isPlaceholder(*again));

    // Once the sprite lets go, its texture goes too.
    sprite.reset();
    again.reset();
    EXPECT_EQ(TextureCache::shared().removeUnusedTextures(), 2u);
    EXPECT_EQ(TextureCache::shared().textureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingOrDamagedImageGivesPlaceholderAndOneLogLine) {
    writeFile("broken.png", "this is not a png");
    struct Case {
        const char* name;
        const char* logged;
    };
    for (const Case& c : {Case{"nowhere.png", "not found"}, Case{"broken.png", "cannot be decoded"}}) {
        plat::LogCapture log;
        auto texture = TextureCache::shared().addImage(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_TRUE(TextureCache::isPlaceholder(*texture)) << c.name;
        EXPECT_EQ(texture->contentSize(), fw::Size(32.0f, 32.0f));
        // One line names the file and what went wrong (the decoder may add its own detail).
        int naming = 0;
        for (const auto& line : log.lines()) {
            if (line.text.find(c.name) == std::string::npos) continue;
            ++naming;
            EXPECT_EQ(line.level, plat::LogLevel::Error);
            EXPECT_NE(line.text.find(c.logged), std::string::npos) << line.text;
        }
        EXPECT_EQ(naming, 1) << c.name;
        const auto linesBefore = log.lines().size();

        // Asked again: the cached placeholder, no new line.
        EXPECT_EQ(TextureCache::shared().addImage(c.name), texture);
        EXPECT_EQ(log.lines().size(), linesBefore);
    }
    auto sprite = fw::Sprite::create("nowhere.png");
    EXPECT_EQ(sprite->contentSize(), fw::Size(32.0f, 32.0f));
}

TEST_F(TextureCacheTest, AnImageThatAppearsOrIsMendedReplacesItsPlaceholder) {
    writeFile("mended.png", "this is not a png");
    for (const char* name : {"later.png", "mended.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(TextureCache::isPlaceholder(*TextureCache::shared().addImage(name)));
        writePng(name, 6, 4, fwtest::kRed);
        const auto texture = TextureCache::shared().addImage(name);
        EXPECT_FALSE(TextureCache::isPlaceholder(*texture));
        EXPECT_EQ(texture->contentSize(), fw::Size(6.0f, 4.0f));
        EXPECT_EQ(TextureCache::shared().addImage(name), texture);
    }
}

TEST_F(TextureCacheTest, AddTextureReplacesAndRemoveByKeyOrObject) {
    auto a = fw::Texture::create(fwtest::solidPixels(1, 1, fwtest::kRed));
    auto b = fw::Texture::create(fwtest::solidPixels(1, 1, fwtest::kBlue));
    TextureCache::shared().addTexture("shape", a);
    TextureCache::shared().addTexture("shape", b);
    EXPECT_EQ(TextureCache::shared().textureForKey("shape"), b);
    TextureCache::shared().addTexture("other", a);
    TextureCache::shared().removeTexture(a.get());
    EXPECT_EQ(TextureCache::shared().textureForKey("other"), nullptr);
    TextureCache::shared().removeTextureForKey("shape");
    EXPECT_EQ(TextureCache::shared().textureCount(), 0u);
}

// An image drawn is held once: by the renderer, its texture having let go of its own pixels; asked
// for them, the texture reads its file again, and frames stay the same. A file that changed under
// it cannot be read back as it was: it draws transparent, logged, rather than another picture.
TEST_F(TextureCacheTest, AnImageDrawnIsHeldByTheRendererAloneAndReadAgainFromItsFile) {
    writePng("ball.png", 4, 4, fwtest::kRed);
    auto sprite = fw::Sprite::create("ball.png");
    sprite->setPosition({4, 4});
    const auto texture = TextureCache::shared().textureForKey("ball.png");
    ASSERT_EQ(sprite->texture(), texture);
    const fw::PixelBuffer decoded = texture->pixels();
    EXPECT_TRUE(texture->holdsPixels());

    const fw::PixelBuffer first = fwtest::renderTree(*sprite, 8, 8);
    EXPECT_TRUE(fwtest::nearPixel(fwtest::pixelAtPoint(first, 4, 4), fwtest::kRed));
    EXPECT_FALSE(texture->holdsPixels()) << "the renderer's copy is the only one";
    EXPECT_EQ(texture->pixels().pixels, decoded.pixels);
    EXPECT_EQ(fwtest::renderTree(*sprite, 8, 8).pixels, first.pixels);
    EXPECT_FALSE(texture->holdsPixels());

    writePng("ball.png", 2, 2, fwtest::kBlue);
    ASSERT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->pixels().pixels, fw::PixelBuffer(4, 4).pixels);
}

// The windowed game keeps the decoded pixels of large images and reads them back at the next
// start: such an image is not read when it is asked for, only when drawn, and a cell of it (a
// frame of a sprite sheet) is read alone. Asked for its pixels, it reads them whole.
TEST_F(TextureCacheTest, AnImageKeptDecodedIsReadOnlyAsFarAsItIsDrawn) {
    constexpr int kSide = 600;  // decoded, over the size worth keeping
    fw::PixelBuffer picture(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) picture.at(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 131 + y * 7);
    }
    writePng("sheet.png", picture);
    const plat::ScratchFolder kept{"fw-kept"};
    static_cast<render::CairoRenderBackend&>(fw::renderBackend()).keepDecodedImagesIn(kept.path());
    const fw::PixelBuffer decoded = TextureCache::shared().addImage("sheet.png")->pixels();  // decoded and kept
    ASSERT_EQ(decoded.pixels, picture.pixels);
    clearCaches();

    const auto texture = TextureCache::shared().addImage("sheet.png");
    EXPECT_FALSE(texture->holdsPixels()) << "not read when asked for";
    EXPECT_EQ(texture->contentSize(), fw::Size(kSide, kSide));
    auto cell = fw::Sprite::createWithTexture(texture, fw::Rect(100, 120, 40, 30));
    cell->setAnchorPoint({0, 0});
    const fw::PixelBuffer shown = fwtest::renderTree(*cell, 40, 30);
    EXPECT_EQ(shown.at(0, 0), picture.at(100, 120));
    EXPECT_EQ(shown.at(39, 29), picture.at(139, 149));
    EXPECT_FALSE(texture->holdsPixels()) << "a cell is read alone";
    EXPECT_EQ(texture->pixels().pixels, picture.pixels) << "read whole when asked for";
}

}  // namespace
