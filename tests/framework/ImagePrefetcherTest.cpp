#include "fw/ImagePrefetcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFixture.h"
#include "FrameworkTestSupport.h"
#include "fw/Director.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "platform/Log.h"

namespace {

using fw::ImagePrefetcher;
using fw::TextureCache;

class ImagePrefetcherTest : public fwtest::AssetFixture {
protected:
    std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }
};

// What a decode asked for ahead gives its asker, by what the file holds, once the worker has
// been at it (one not begun is left to the asker, who would be quicker).
TEST_F(ImagePrefetcherTest, TakeGivesTheDecodeOrLeavesTheFileToTheAsker) {
    writePng("ball.png", 6, 4, fwtest::kGreen);
    // A PNG signature over nothing decodable.
    writeFile("damaged.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of a png");
    writeFile("text.png", "this is not a png");
    struct Case {
        const char* name;
        bool asked;    // the prefetcher tried it
        bool decoded;  // and has its pixels
    };
    const Case cases[] = {
        {"ball.png", true, true},
        {"damaged.png", true, false},   // failed: the asker need not decode it again
        {"text.png", false, false},     // not a PNG: left to the asker
        {"nowhere.png", false, false},  // missing: the asker says so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePrefetcher prefetcher;
        const auto hold = prefetcher.prefetch(c.name, pathOf(c.name));
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(prefetcher.prefetch(c.name, pathOf(c.name)), hold) << "asked once";
        prefetcher.waitWhileBusy();
        const ImagePrefetcher::Taken taken = prefetcher.take(c.name);
        EXPECT_EQ(taken.asked, c.asked);
        EXPECT_EQ(taken.pixels.has_value(), c.decoded);
        if (taken.pixels) {
            EXPECT_EQ(taken.pixels->width, 6);
            EXPECT_TRUE(fwtest::nearPixel(taken.pixels->at(5, 3), fwtest::kGreen));
        }
        EXPECT_EQ(prefetcher.pending(), 0u) << "taken once";
        EXPECT_FALSE(prefetcher.take(c.name).asked);
    }
}

// A move of the map's window that goes the other way drops what was decoded for it.
TEST_F(ImagePrefetcherTest, DroppingTheHoldDropsTheDecode) {
    writePng("ball.png", 64, 64, fwtest::kRed);
    ImagePrefetcher prefetcher;
    auto hold = prefetcher.prefetch("ball", pathOf("ball.png"));
    hold.reset();
    EXPECT_FALSE(prefetcher.take("ball").asked);
    EXPECT_EQ(prefetcher.pending(), 0u);
}

TEST_F(ImagePrefetcherTest, TheCacheTakesAnImageDecodedAhead) {
    writePng("ball.png", 8, 8, fwtest::kBlue);
    const auto hold = TextureCache::shared().prefetchImage("ball.png");
    ASSERT_NE(hold, nullptr);
    ImagePrefetcher::shared().waitWhileBusy();
    EXPECT_EQ(ImagePrefetcher::shared().pending(), 1u);
    const auto texture = TextureCache::shared().addImage("ball.png");
    EXPECT_EQ(ImagePrefetcher::shared().pending(), 0u) << "the decode was taken";
    EXPECT_FALSE(TextureCache::isPlaceholder(*texture));
    EXPECT_TRUE(fwtest::nearPixel(texture->pixels().at(7, 7), fwtest::kBlue));
    EXPECT_EQ(TextureCache::shared().prefetchImage("ball.png"), nullptr) << "cached: nothing to decode ahead";
}

// A world whose sheet cannot be decoded: its placeholder and one line naming the file, and the
// file is not decoded a second time.
// A canvas that prepares images ahead, with time for `budget` of them per draw-ahead.
class PreparingCanvas : public fwtest::RecordingCanvas {
public:
    bool prepareTexture(const fw::Texture& texture) override {
        if (budget <= 0) return false;
        --budget;
        prepared.push_back(texture.key());
        return true;
    }
    int budget = 1;
    std::vector<std::string> prepared;
};

// Once decoded, an image asked for ahead is taken into the cache in a frame with time to spare
// and handed to the host's canvas for its upload, before anything draws it; the purge at a load
// keeps it while the hold lives.
TEST_F(ImagePrefetcherTest, AnImageDecodedAheadIsTakenAndPreparedBeforeItsFirstUse) {
    writePng("ball.png", 8, 8, fwtest::kBlue);
    writePng("cube.png", 4, 4, fwtest::kRed);
    auto ball = TextureCache::shared().prefetchImage("ball.png");
    auto cube = TextureCache::shared().prefetchImage("cube.png");
    ImagePrefetcher::shared().waitWhileBusy();
    EXPECT_EQ(TextureCache::shared().prefetchImage("ball.png"), ball) << "the same hold while not used";

    PreparingCanvas canvas;
    fw::Director::shared().drawAhead(canvas);
    EXPECT_EQ(canvas.prepared, std::vector<std::string>{"ball.png"}) << "time for one";
    EXPECT_EQ(ImagePrefetcher::shared().pending(), 0u) << "both taken";
    canvas.budget = 5;
    fw::Director::shared().drawAhead(canvas);
    EXPECT_EQ(canvas.prepared, (std::vector<std::string>{"ball.png", "cube.png"}));
    fw::Director::shared().drawAhead(canvas);
    EXPECT_EQ(canvas.prepared.size(), 2u) << "each handed over once";

    const auto taken = TextureCache::shared().textureForKey("ball.png");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(TextureCache::shared().prefetchImage("ball.png"), ball) << "kept by the hold";
    fw::Director::shared().purgeCachedData();
    EXPECT_EQ(TextureCache::shared().addImage("ball.png"), taken) << "the purge kept it";
    EXPECT_TRUE(fwtest::nearPixel(taken->pixels().at(7, 7), fwtest::kBlue));

    // The other hold dropped (the window went another way): the next draw ahead lets it go.
    cube.reset();
    fw::Director::shared().drawAhead(canvas);
    EXPECT_EQ(TextureCache::shared().textureForKey("cube.png"), nullptr);
    // One in use stays when its hold goes.
    ball.reset();
    fw::Director::shared().drawAhead(canvas);
    EXPECT_EQ(TextureCache::shared().textureForKey("ball.png"), taken);
}

// A hold dropped before its decode was taken leaves nothing; one that failed is left to its asker.
TEST_F(ImagePrefetcherTest, NothingIsTakenAheadForADroppedHoldOrAFailedDecode) {
    writePng("ball.png", 8, 8, fwtest::kBlue);
    writeFile("damaged.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of a png");
    auto ball = TextureCache::shared().prefetchImage("ball.png");
    const auto damaged = TextureCache::shared().prefetchImage("damaged.png");
    ImagePrefetcher::shared().waitWhileBusy();
    ball.reset();
    PreparingCanvas canvas;
    canvas.budget = 5;
    plat::LogCapture log;
    fw::Director::shared().drawAhead(canvas);
    EXPECT_TRUE(canvas.prepared.empty());
    EXPECT_EQ(TextureCache::shared().textureForKey("ball.png"), nullptr);
    EXPECT_EQ(TextureCache::shared().textureForKey("damaged.png"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "the first use says it once";
}

TEST_F(ImagePrefetcherTest, ASheetThatFailsToDecodeGivesItsPlaceholderAndOneLine) {
    writeFile("strip.png", std::string("\x89PNG\r\n\x1a\n", 8) + "damaged");
    writeFile("strip.plist", R"({"texture": "strip.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 10, "h": 10}}})");
    const auto hold = fw::SpriteFrameCache::shared().prefetchSheetTexture("strip.plist");
    ASSERT_NE(hold, nullptr);
    ImagePrefetcher::shared().waitWhileBusy();
    plat::LogCapture log;
    ASSERT_TRUE(fw::SpriteFrameCache::shared().addSpriteFramesWithFile("strip.plist"));
    const auto frame = fw::SpriteFrameCache::shared().spriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(TextureCache::isPlaceholder(*frame->texture()));
    int naming = 0;
    for (const auto& line : log.lines()) naming += line.text.find("strip.png") != std::string::npos ? 1 : 0;
    EXPECT_EQ(naming, 1);
    EXPECT_EQ(ImagePrefetcher::shared().pending(), 0u);
    EXPECT_EQ(fw::SpriteFrameCache::shared().prefetchSheetTexture("strip.plist"), nullptr) << "loaded";
}

}  // namespace
