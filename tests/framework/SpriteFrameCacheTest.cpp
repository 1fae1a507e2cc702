/*
 * Tests for the shared sprite-frame cache. Each test writes sheet images and JSON-shaped plist
 * files through the asset fixture, loads them with SpriteFrameCache::shared(), and checks frame
 * rectangles, the texture pixels behind them, log lines, and when frames and textures are
 * released. writeSheet builds a three-colour strip and a double-size "-hd" variant, so one plist
 * name can be checked on both phone and retina devices. The cache and the texture cache are
 * reached through shared(), so tests that need a given device call clearCaches and useDevice
 * before loading. Later tests cover sheets registered for lazy decoding, and SheetHold claims that
 * keep a sheet's frames alive after its owner removes them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AssetFixture.h"
#include "fw/Director.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "platform/Log.h"

namespace {

using fw::SpriteFrameCache;

// Adds sheet-writing helpers to AssetFixture; every file is written under the plain names the
// tests then load.
class SpriteFrameCacheTest : public fwtest::AssetFixture {
protected:
    // A 30x10 sheet: red 0..9, green 10..19, blue 20..29 (pixels); the "-hd" variant twice as big.
    void writeSheet() {
        // The same picture twice: 30x10 pixels at scale 1 and 60x20 at scale 2.
        writeStrip("dots.png", 1);
        writeStrip("dots-hd.png", 2);
        writeFile("dots.plist", R"({"texture": "dots.png", "frames": {
            "red.png": {"x": 0, "y": 0, "w": 10, "h": 10},
            "green.png": {"x": 10, "y": 0, "w": 10, "h": 10},
            "blue.png": {"x": 20, "y": 0, "w": 10, "h": 10}}})");
        // Pixel rectangles here are exactly double those in dots.plist, and "scale": 2 maps them
        // back to the same points. For green, x 20 / 2 = 10 and w 20 / 2 = 10.
        writeFile("dots-hd.plist", R"({"texture": "dots-hd.png", "scale": 2, "frames": {
            "red.png": {"x": 0, "y": 0, "w": 20, "h": 20},
            "green.png": {"x": 20, "y": 0, "w": 20, "h": 20},
            "blue.png": {"x": 40, "y": 0, "w": 20, "h": 20}}})");
    }

    // Colours each column by the third of the width it lies in. At scale 2 the strip is 60 wide,
    // so x = 25 gives 25 / 20 = 1, which is green.
    void writeStrip(const std::string& name, int scale) {
        fw::PixelBuffer strip(30 * scale, 10 * scale);
        for (int y = 0; y < strip.height; ++y) {
            for (int x = 0; x < strip.width; ++x) {
                const int third = x / (10 * scale);
                strip.at(x, y) = third == 0 ? fwtest::kRed : third == 1 ? fwtest::kGreen : fwtest::kBlue;
            }
        }
        writePng(name, strip);
    }
};

// Loads the plain name "dots.plist" on both devices. Point rectangles stay the same, while pixel
// rectangles and pixel sampling double on the retina pass, which is how the test sees that the -hd
// sheet was chosen.
TEST_F(SpriteFrameCacheTest, LoadsFramesByNameFromTheDeviceSheet) {
    writeSheet();
    for (auto device : {plat::DeviceClass::Phone, plat::DeviceClass::RetinaPhone}) {
        // Emptying the caches for each device keeps frames from the phone pass from answering the
        // retina pass.
        clearCaches();
        useDevice(device);
        const float scale = device == plat::DeviceClass::Phone ? 1.0f : 2.0f;
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("dots.plist"));
        EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 3u);

        auto green = SpriteFrameCache::shared().spriteFrameByName("green.png");
        ASSERT_NE(green, nullptr);
        EXPECT_EQ(green->rect(), fw::Rect(10, 0, 10, 10));
        // On retina, green's pixel rectangle is (20, 0, 20, 20).
        EXPECT_EQ(green->rectInPixels(), fw::Rect(10 * scale, 0, 10 * scale, 10 * scale));
        // 15 * scale is the middle of the green band in pixels: column 15 on the phone, column 30
        // on retina.
        EXPECT_TRUE(fwtest::nearPixel(green->texture()->pixels().at(static_cast<int>(15 * scale), 0), fwtest::kGreen));

        // The sprite's content size is in points, so it is 10x10 on both devices. It must show the
        // very frame the cache returns for "blue.png".
        auto sprite = fw::Sprite::createWithSpriteFrameName("blue.png");
        EXPECT_EQ(sprite->contentSize(), fw::Size(10, 10));
        EXPECT_TRUE(sprite->isFrameDisplayed(*SpriteFrameCache::shared().spriteFrameByName("blue.png")));
    }
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsLoggedOnceAndShowsThePlaceholder) {
    plat::LogCapture log;
    // Two lookups of the same unknown name, but only one log line is expected, so a miss is
    // reported once per name.
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("ghost.png"));
    // A sprite made from an unknown frame name still gets a texture, and that texture is the
    // placeholder.
    auto sprite = fw::Sprite::createWithSpriteFrameName("ghost.png");
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_TRUE(fw::TextureCache::isPlaceholder(*sprite->texture()));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothingAndBadFramesAreSkipped) {
    // strip.png is 20x10, so a valid frame must lie within x 0..20 and y 0..10.
    writePng("strip.png", 20, 10, fwtest::kRed);
    // The JSON is cut off after the opening brace of "frames", so it cannot parse.
    writeFile("damaged.plist", "{\"texture\": \"strip.png\", \"frames\": {");
    // A texture path that climbs out with ".." is refused, and the log names the path.
    writeFile("escape.plist", R"({"texture": "../strip.png", "frames": {}})");
    // outside.png ends at x 15 + 10 = 25, past the width of 20. negative.png starts at -1.
    // text.png gives x as a string rather than a number.
    writeFile("mixed.plist", R"({"texture": "strip.png", "frames": {
        "good.png": {"x": 0, "y": 0, "w": 10, "h": 10},
        "outside.png": {"x": 15, "y": 0, "w": 10, "h": 10},
        "negative.png": {"x": -1, "y": 0, "w": 10, "h": 10},
        "text.png": {"x": "0", "y": 0, "w": 10, "h": 10}}})");
    // lost.png is never written. The frame lies past any texture, yet it is kept with its 8x24
    // size.
    writeFile("lost.plist", R"({"texture": "lost.png", "frames": {"a.png": {"x": 40, "y": 0, "w": 8, "h": 24}}})");

    plat::LogCapture log;
    // Missing, unparsable and escaping sheets each return false and log the file or path.
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("absent.plist"));
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("damaged.plist"));
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("escape.plist"));
    // A failed load adds no frames at all.
    EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 0u);
    EXPECT_TRUE(log.contains("absent.plist"));
    EXPECT_TRUE(log.contains("damaged.plist"));
    EXPECT_TRUE(log.contains("../strip.png"));

    // A sheet with some bad frames still loads. Only the valid ones are added, and each bad one is
    // logged by name.
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("mixed.plist"));
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("good.png"));
    for (const char* bad : {"outside.png", "negative.png", "text.png"}) {
        EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame(bad)) << bad;
        EXPECT_TRUE(log.contains(bad)) << bad;
    }

    // A missing texture: the frames keep their sizes on a placeholder.
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("lost.plist"));
    auto lost = SpriteFrameCache::shared().spriteFrameByName("a.png");
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(fw::TextureCache::isPlaceholder(*lost->texture()));
    // Only the size is checked; the frame is not placed at its sheet position on the placeholder.
    EXPECT_EQ(lost->rectInPixels().size, fw::Size(8, 24));
}

TEST_F(SpriteFrameCacheTest, FramesOfAMissingTextureShareOneSmallPlaceholder) {
    // Frames far out on a huge sheet whose texture is missing: the placeholder stays as small as
    // the biggest frame allows, and rectangles beyond any texture are refused.
    writeFile("vast.plist", R"({"texture": "vast.png", "frames": {
        "far.png": {"x": 8000, "y": 8000, "w": 100, "h": 50},
        "wide.png": {"x": 0, "y": 0, "w": 3000, "h": 20},
        "corner.png": {"x": 8191, "y": 0, "w": 1, "h": 1},
        "beyond.png": {"x": 8100, "y": 0, "w": 100, "h": 10},
        "huge.png": {"x": 0, "y": 0, "w": 1000000, "h": 1000000}}})");
    plat::LogCapture log;
    // Loading succeeds even though two frames are refused. corner ends exactly at 8192 and is
    // kept; beyond ends at 8100 + 100 = 8200 and is refused, as is huge.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("vast.plist"));
    for (const char* refused : {"beyond.png", "huge.png"}) {
        EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame(refused)) << refused;
        EXPECT_TRUE(log.contains(refused)) << refused;
    }
    auto far = SpriteFrameCache::shared().spriteFrameByName("far.png");
    auto wide = SpriteFrameCache::shared().spriteFrameByName("wide.png");
    auto corner = SpriteFrameCache::shared().spriteFrameByName("corner.png");
    ASSERT_TRUE(far && wide && corner);
    const auto& placeholder = *far->texture();
    EXPECT_TRUE(fw::TextureCache::isPlaceholder(placeholder));
    // Every kept frame shares one placeholder object.
    EXPECT_EQ(wide->texture().get(), &placeholder);
    // The width is capped: wide asks for 3000 but gets 1024. The height 50 is the tallest kept
    // frame (far), not 8000 + 50.
    EXPECT_EQ(placeholder.pixelsWide(), 1024);
    EXPECT_EQ(placeholder.pixelsHigh(), 50);
    // Frames move to the placeholder's origin and keep their sizes. wide is the exception: it is
    // clipped to the 1024-pixel width.
    EXPECT_EQ(far->rectInPixels(), fw::Rect(0, 0, 100, 50));
    EXPECT_EQ(wide->rectInPixels(), fw::Rect(0, 0, 1024, 20));
    EXPECT_EQ(corner->rectInPixels(), fw::Rect(0, 0, 1, 1));
}

TEST_F(SpriteFrameCacheTest, FramesSurviveThePurgeAndGoWhenRemoved) {
    writeSheet();
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("dots.plist"));
    // A purge leaves the frames and the texture they use.
    fw::Director::shared().purgeCachedData();
    EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 3u);
    EXPECT_NE(fw::TextureCache::shared().textureForKey("dots.png"), nullptr);

    auto held = SpriteFrameCache::shared().spriteFrameByName("red.png");
    // green and blue are removed, so the count is 2. red survives because `held` still shares it.
    EXPECT_EQ(SpriteFrameCache::shared().removeUnusedSpriteFrames(), 2u);
    EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("red.png"));
    // The sheet lost frames, so loading it again brings them back.
    EXPECT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("dots.plist"));
    EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 3u);

    // Removing the sheet's frames; a frame replaced by another source stays.
    SpriteFrameCache::shared().addSpriteFrame(held, "blue.png");
    // Only frames that still came from the sheet go (red and green). The replaced blue stays, and
    // the sheet no longer counts as loaded.
    SpriteFrameCache::shared().removeSpriteFramesFromFile("dots.plist");
    EXPECT_EQ(SpriteFrameCache::shared().frameCount(), 1u);
    EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName("blue.png"), held);
    EXPECT_FALSE(SpriteFrameCache::shared().isSheetLoaded("dots.plist"));

    // Only after the last outside reference and all frames are gone does the purge empty the
    // texture cache.
    held.reset();
    SpriteFrameCache::shared().removeSpriteFrames();
    fw::Director::shared().purgeCachedData();
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 0u);
}

}  // namespace

namespace {

// Start-up registers its sheets: nothing is decoded until a frame of a sheet is asked for, and
// then only that sheet.
TEST_F(SpriteFrameCacheTest, ASheetRegisteredWhenNeededIsDecodedAtItsFirstFrame) {
    writeSheet();
    // A second sheet is registered beside dots.plist, so the test can show that only the sheet
    // owning the requested frame gets decoded.
    writeStrip("more.png", 1);
    writeFile("more.plist", R"({"texture": "more.png", "frames": {"cyan.png": {"x": 0, "y": 0, "w": 10, "h": 10}}})");
    clearCaches();
    useDevice(plat::DeviceClass::Phone);
    auto& cache = SpriteFrameCache::shared();
    // Registration decodes no texture, yet frame names answer hasSpriteFrame and the sheet already
    // counts as loaded.
    ASSERT_TRUE(cache.addSpriteFramesWithFileWhenNeeded("dots.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFileWhenNeeded("more.plist"));
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 0u) << "nothing decoded yet";
    EXPECT_TRUE(cache.hasSpriteFrame("green.png"));
    EXPECT_TRUE(cache.isSheetLoaded("dots.plist"));

    // Asking for green decodes dots.png alone: one texture and dots' three frames. more.png stays
    // undecoded.
    auto sprite = fw::Sprite::createWithSpriteFrameName("green.png");
    EXPECT_EQ(sprite->contentSize(), fw::Size(10, 10));
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 1u) << "only the sheet of the frame";
    EXPECT_EQ(cache.frameCount(), 3u);
    const auto green = cache.spriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    // Sampling pixel 15 of the decoded texture checks that the real sheet image arrived, not a
    // placeholder.
    EXPECT_TRUE(fwtest::nearPixel(green->texture()->pixels().at(15, 0), fwtest::kGreen));
    // more.plist is still reported loaded while its texture is undecoded.
    EXPECT_TRUE(cache.isSheetLoaded("more.plist"));
    EXPECT_EQ(cache.spriteFrameByName("yellow.png"), nullptr) << "a name no sheet has";

    // Loading it now, as before, loads it once.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("more.plist"));
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), 2u);
    EXPECT_NE(cache.spriteFrameByName("cyan.png"), nullptr);
}

}  // namespace

namespace {

// A page showing another owner's pictures holds their sheet: the owner's removal ends only its
// own claim, and the frames go with the last hold unless the owner loaded the sheet again.
TEST_F(SpriteFrameCacheTest, AHeldSheetOutlivesItsOwnersRemovalUntilTheLastHoldGoes) {
    writeSheet();
    auto& cache = SpriteFrameCache::shared();
    // Both end frames are checked, so a partial removal would also fail.
    const auto framesIn = [&cache] { return cache.hasSpriteFrame("red.png") && cache.hasSpriteFrame("blue.png"); };

    ASSERT_TRUE(cache.addSpriteFramesWithFile("dots.plist"));  // the owner
    // Held through unique_ptr so that reset() ends this hold at a chosen point.
    auto page = std::make_unique<SpriteFrameCache::SheetHold>("dots.plist");
    {
        // The second hold ends with the block, after the owner's removal.
        const SpriteFrameCache::SheetHold second("dots.plist");
        // With two holds left, the owner's removal ends only its own claim and the frames remain.
        cache.removeSpriteFramesFromFile("dots.plist");  // the owner goes
        EXPECT_TRUE(framesIn());
    }
    EXPECT_TRUE(framesIn()) << "one hold is left";
    // The last hold ends with no owner claim left, so the frames go and the sheet is no longer
    // loaded.
    page.reset();
    EXPECT_FALSE(framesIn()) << "nothing claims the sheet any more";
    EXPECT_FALSE(cache.isSheetLoaded("dots.plist"));

    // Held before the owner loads it, and loaded again after a removal: the owner's claim stays.
    page = std::make_unique<SpriteFrameCache::SheetHold>("dots.plist");
    EXPECT_TRUE(framesIn()) << "the hold loads the sheet";
    ASSERT_TRUE(cache.addSpriteFramesWithFile("dots.plist"));
    cache.removeSpriteFramesFromFile("dots.plist");
    // The owner's reload after its removal restores its claim, so the end of the hold below does
    // not remove the frames.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("dots.plist"));
    page.reset();
    EXPECT_TRUE(framesIn()) << "the owner has it loaded";
    // With no hold outstanding, the owner's removal removes the frames.
    cache.removeSpriteFramesFromFile("dots.plist");
    EXPECT_FALSE(framesIn()) << "unheld, a removal removes";
}

}  // namespace
