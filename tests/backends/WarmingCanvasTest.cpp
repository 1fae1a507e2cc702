// Drawing ahead on a warming canvas (RendererTarget::warm): what a draw needs from the renderer is
// made before the frame that shows it, which then makes nothing new and puts the same pixels;
// nothing is made once the deadline passed; a large image is uploaded a band of rows at a time
// (TextureStore::uploadAhead), and a draw or a change before it ends leaves the words a plain
// upload makes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "TextureStore.h"
#include "TextureWords.h"
#include "platform/PixelBlockPool.h"
#include "render/PoolForSdl.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

using testing_support::textureWords;

using Clock = std::chrono::steady_clock;
using Draw = std::function<void(fw::Canvas&)>;

class WarmingCanvasTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void SetUp() override { open(); }
    void TearDown() override { close(); }

    void open() {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), kWidth, kHeight, 32, pixels.strideBytes(),
                                                     SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        target = std::make_unique<render::RendererTarget>(renderer, kWidth, kHeight);
    }
    void close() {
        target.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
    // A renderer and target of their own, as a program starts with.
    void reopen() {
        close();
        open();
    }

    fw::PixelBuffer frame(const Draw& draw) {
        {
            auto canvas = target->beginFrame(1.0f);
            canvas->clear({0, 0, 0, 0});
            draw(*canvas);
        }
        return pixels;
    }
    // Warms `draw` with time to spare, as the host does after a frame; the draws left over.
    int warm(const Draw& draw, Clock::time_point deadline = Clock::now() + std::chrono::seconds(10)) {
        return target->warm(1.0f, deadline, draw);
    }

    fw::PixelBuffer pixels{kWidth, kHeight};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<render::RendererTarget> target;
};

// A w x h image of coloured stripes, some half clear.
std::shared_ptr<fw::Texture> stripes(int w, int h) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Argb colours[] = {kOpaqueRed, kOpaqueGreen, kOpaqueBlue, Argb{128, 64, 0, 64}};
            image.at(x, y) = pack(colours[(x / 3 + y / 2) % 4]);
        }
    }
    return fw::Texture::create(std::move(image));
}

TEST_F(WarmingCanvasTest, AWarmedDrawIsMadeAheadAndTheFrameThatShowsItMakesNothingNew) {
    const auto image = stripes(8, 6);
    const fw::Rect all(0, 0, 8, 6);
    struct Case {
        const char* name;
        Draw draw;
        bool madeAhead;  // a turned sprite is painted by the frame that shows it
    };
    const std::vector<Case> cases = {
        {"plain copy", [&](fw::Canvas& c) { c.drawTexture(*image, all, fw::Rect(3, 4, 8, 6), kWhite, false, false, fw::BlendMode::Normal); }, true},
        {"tinted", [&](fw::Canvas& c) { c.drawTexture(*image, all, fw::Rect(3, 4, 8, 6), {1, 0.5f, 0.25f, 1}, false, false, fw::BlendMode::Normal); }, true},
        {"faded", [&](fw::Canvas& c) { c.drawTexture(*image, all, fw::Rect(3, 4, 8, 6), {1, 1, 1, 0.5f}, false, false, fw::BlendMode::Normal); }, true},
        {"stretched", [&](fw::Canvas& c) { c.drawTexture(*image, all, fw::Rect(3, 4, 16, 12), kWhite, false, false, fw::BlendMode::Normal); }, true},
        {"mirrored", [&](fw::Canvas& c) { c.drawTexture(*image, all, fw::Rect(3, 4, 8, 6), kWhite, true, false, fw::BlendMode::Normal); }, true},
        {"part of it", [&](fw::Canvas& c) { c.drawTexture(*image, fw::Rect(2, 1, 4, 4), fw::Rect(20, 10, 4, 4), kWhite, false, false, fw::BlendMode::Additive); }, true},
        {"turned", [&](fw::Canvas& c) {
             c.setTransform(fw::AffineTransform::translation(15, 15).after(fw::AffineTransform::rotation(0.5f)));
             c.drawTexture(*image, all, fw::Rect(0, 0, 8, 6), kWhite, false, false, fw::BlendMode::Normal);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        // What the frame shows without warming, once it is steady (a stretched copy is made on
        // the second frame that asks for it).
        frame(c.draw);
        frame(c.draw);
        const fw::PixelBuffer cold = frame(c.draw);

        reopen();
        // Two frames of warming, as a strip scrolling in gets (a faded sprite's upload is made, its
        // opacity left to the frame's blend; a stretched copy is left to the frames that show it).
        EXPECT_EQ(warm(c.draw), 0);
        frame([](fw::Canvas&) {});
        EXPECT_EQ(warm(c.draw), 0);
        const std::size_t madeAhead = target->texturesHeld();
        EXPECT_EQ(madeAhead > 0, c.madeAhead);
        const fw::PixelBuffer warmed = frame(c.draw);
        if (c.madeAhead) {
            EXPECT_EQ(target->texturesHeld(), madeAhead);
        }
        EXPECT_EQ(pixelsApart(warmed, cold, 0), 0);
    }
}

// A turned piece of a stencil clip (a band of moving clips has no time to paint the pieces
// entering view) gets its picture ahead, from a strip drawn a ten-thousandth of a pixel away (the
// container moved on in single precision): the frame that shows the clip paints no picture, makes
// only its composite and shows the pixels it shows cold.
TEST_F(WarmingCanvasTest, ATurnedPieceOfAClipIsPaintedAheadAndFoundByTheFrameThatShowsIt) {
    const auto image = stripes(8, 6);
    const auto clip = [&](float y) {
        return [&, y](fw::Canvas& c) {
            c.beginClippedContent();
            c.setTransform(fw::AffineTransform::translation(15, y).after(fw::AffineTransform::rotation(0.5f)));
            c.drawTexture(*image, fw::Rect(0, 0, 8, 6), fw::Rect(0, 0, 8, 6), kWhite, false, false, fw::BlendMode::Normal);
            c.beginStencil();
            c.setTransform(fw::AffineTransform::identity());
            c.fillRect(fw::Rect(10, 10, 12, 9), kWhite);
            c.endStencil(1.0f, false);
        };
    };
    frame(clip(15.0f));
    const fw::PixelBuffer cold = frame(clip(15.0f));

    reopen();
    EXPECT_EQ(warm(clip(15.0001f)), 0);
    EXPECT_EQ(target->texturesHeld(), 1u) << "the piece's picture";
    const fw::PixelBuffer warmed = frame(clip(15.0f));
    EXPECT_EQ(target->texturesHeld(), 2u) << "the picture and the clip's composite";
    EXPECT_EQ(pixelsApart(warmed, cold, 0), 0);

    // Drawn by no frame, it goes after a while.
    for (int i = 0; i < 70; ++i) frame([](fw::Canvas&) {});
    EXPECT_EQ(target->texturesHeld(), 0u);
}

TEST_F(WarmingCanvasTest, NothingIsMadeOnceTheDeadlinePassed) {
    const auto image = stripes(8, 6);
    const Draw twoDraws = [&](fw::Canvas& c) {
        c.drawTexture(*image, fw::Rect(0, 0, 8, 6), fw::Rect(3, 4, 8, 6), kWhite, false, false, fw::BlendMode::Normal);
        c.drawTexture(*image, fw::Rect(0, 0, 4, 4), fw::Rect(20, 4, 4, 4), kRed, false, false, fw::BlendMode::Normal);
    };
    EXPECT_EQ(warm(twoDraws, Clock::now() - std::chrono::milliseconds(1)), 2);
    EXPECT_EQ(target->texturesHeld(), 0u);
    // What misses the target is no draw to make.
    const Draw offTarget = [&](fw::Canvas& c) {
        c.drawTexture(*image, fw::Rect(0, 0, 8, 6), fw::Rect(100, 4, 8, 6), kWhite, false, false, fw::BlendMode::Normal);
    };
    EXPECT_EQ(warm(offTarget, Clock::now() - std::chrono::milliseconds(1)), 0);
}

TEST_F(WarmingCanvasTest, ALargeImageIsUploadedABandOfRowsAtATime) {
    constexpr int kWide = 24, kRows = 200;  // 7 bands of 32 rows
    const auto past = Clock::now() - std::chrono::milliseconds(1);
    std::vector<std::uint32_t> expected;
    {
        render::TextureStore store(renderer, true);
        expected = textureWords(store.plain(*stripes(kWide, kRows)), kWide, kRows);
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWide * kRows));
    struct Case {
        const char* name;
        int stepsAhead;  // steps of uploading ahead (one band each: the deadline has passed) before the draw
        bool changedAfterTwo;  // the image's pixels are replaced (by the same ones) after two steps
        int stepsToUpload;     // steps after which it is uploaded whole; 0: not before the draw
    };
    const Case cases[] = {
        {"uploaded whole ahead", 20, false, 7},
        {"drawn halfway through", 3, false, 0},
        {"changed during its upload", 20, true, 9},
        {"never ahead", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::TextureStore store(renderer, true);
        const auto image = stripes(kWide, kRows);
        // Read again from its file when asked for, as a decoded image is.
        image->setPixelSource([=] { return std::optional<fw::PixelBuffer>(stripes(kWide, kRows)->pixels()); });
        int uploadedAfter = 0;
        for (int step = 1; step <= c.stepsAhead && uploadedAfter == 0; ++step) {
            if (store.uploadAhead(*image, past)) uploadedAfter = step;
            if (c.changedAfterTwo && step == 2) image->replacePixels(stripes(kWide, kRows)->pixels());
        }
        EXPECT_EQ(uploadedAfter, c.stepsToUpload);
        // The renderer holds the pixels once uploaded whole, as a first draw leaves them (pixels
        // replaced have no file to be read from again: they stay).
        EXPECT_EQ(image->holdsPixels(), uploadedAfter == 0 || c.changedAfterTwo);
        EXPECT_EQ(textureWords(store.plain(*image), kWide, kRows), expected);
        // Asked again once made: nothing more to do.
        EXPECT_TRUE(store.uploadAhead(*image, past));
    }
}

// Where SDL allocates from the pixel block pool (a window's program), a large image made ahead
// waits, frame after frame, until the pool's thread made spare memory for it, and is made there
// with the words a plain upload has.
TEST_F(WarmingCanvasTest, ALargeImageMadeAheadWaitsForSpareMemory) {
    render::installPoolForSdl();
    plat::PixelBlockPool& pool = plat::PixelBlockPool::shared();
    const std::size_t budgetBefore = pool.budgetBytes();
    pool.releaseSpares();
    pool.drain();
    constexpr int kSide = 1024;  // 4 MB of pixels: a block of the pool
    const std::size_t bytes = std::size_t{4} * kSide * kSide;
    pool.setBudgetBytes(4 * bytes);
    const auto image = stripes(kSide, kSide);
    std::vector<std::uint32_t> expected;
    {
        render::TextureStore store(renderer, true);
        expected = textureWords(store.plain(*stripes(kSide, kSide)), kSide, kSide);
    }
    pool.releaseSpares();
    pool.drain();
    const auto later = Clock::now() + std::chrono::seconds(10);
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    {
        render::TextureStore store(renderer, true);
        EXPECT_FALSE(store.uploadAhead(*image, later)) << "the first look only asks for spare memory";
        pool.drain();
        EXPECT_GE(pool.spareBytes(), bytes) << "made on the pool's thread";
        store.beginFrame();
        EXPECT_TRUE(store.uploadAhead(*image, later));
        EXPECT_LT(pool.spareBytes(), bytes) << "the texture took the spare memory";
        EXPECT_EQ(textureWords(store.plain(*image), kSide, kSide), expected);
    }
    pool.releaseSpares();
    pool.drain();
    // Waited for while the pool's thread makes the memory (on a virtual machine a sheet's took
    // longer than a few frames), then made in it.
    {
        pool.holdThread(true);
        render::TextureStore store(renderer, true);
        const auto slow = stripes(kSide, kSide);
        for (std::uint64_t frame = 0; frame < 4 * render::TextureStore::kFramesWaitedForMemory; ++frame) {
            ASSERT_FALSE(store.uploadAhead(*slow, later)) << "made in fresh memory after " << frame << " frames";
            store.beginFrame();
        }
        pool.holdThread(false);
        while (!store.uploadAhead(*slow, later) && Clock::now() < giveUp) store.beginFrame();
        EXPECT_EQ(textureWords(store.plain(*slow), kSide, kSide), expected);
    }
    pool.releaseSpares();
    pool.drain();
    // Larger than the budget: never made ahead (it would push out what the pool holds), made at once.
    pool.setBudgetBytes(bytes / 2);
    {
        render::TextureStore store(renderer, true);
        const auto other = stripes(kSide, kSide);
        EXPECT_TRUE(store.uploadAhead(*other, later));
        EXPECT_FALSE(pool.preparing());
        EXPECT_EQ(textureWords(store.plain(*other), kSide, kSide), expected);
    }
    pool.setBudgetBytes(budgetBefore);
}

TEST_F(WarmingCanvasTest, AnUploadUnderWayStaysWhileOtherImagesAreDrawn) {
    const auto past = Clock::now() - std::chrono::milliseconds(1);
    render::TextureStore store(renderer, true);
    const auto large = stripes(24, 200);
    const auto small = stripes(8, 6);
    EXPECT_FALSE(store.uploadAhead(*large, past));
    ASSERT_NE(store.plain(*small), nullptr);
    int steps = 1;  // the one above
    bool uploaded = false;
    while (!uploaded && steps < 20) {
        uploaded = store.uploadAhead(*large, past);
        ++steps;
    }
    EXPECT_EQ(steps, 7);
}

// A large shape drawn in its colour (a band's shape, megapixels) has its tinted copy made ahead
// a band of rows at a time, so the warming keeps to its time; a draw halfway finishes it, and a
// copy under way of pixels that changed is made afresh: every way, the words tinted() makes.
TEST_F(WarmingCanvasTest, ALargeShapesTintedCopyIsMadeABandOfRowsAtATime) {
    constexpr int kWide = 320, kRows = 230;
    constexpr int kX = 4, kY = 3, kW = 310, kH = 222;  // 7 bands of 32 rows, above the size made in parts
    constexpr std::uint32_t kTint = 0x3C9FE0u;
    static_assert(static_cast<std::int64_t>(kW) * kH >= render::TextureStore::kTintedInPartsPixels);
    const auto past = Clock::now() - std::chrono::milliseconds(1);
    std::vector<std::uint32_t> expected;
    {
        render::TextureStore store(renderer, true);
        expected = textureWords(store.tinted(*stripes(kWide, kRows), kX, kY, kW, kH, kTint), kW, kH);
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kW * kH));
    struct Case {
        const char* name;
        int stepsAhead;        // steps made ahead (one band each: the deadline has passed) before the draw
        bool changedAfterTwo;  // the image's pixels are replaced (by the same ones) after two steps
        int stepsToMake;       // steps after which it is made whole; 0: not before the draw
    };
    const Case cases[] = {
        {"made whole ahead", 20, false, 7},
        {"drawn halfway through", 3, false, 0},
        {"changed while made", 20, true, 9},
        {"never ahead", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::TextureStore store(renderer, true);
        const auto image = stripes(kWide, kRows);
        int madeAfter = 0;
        for (int step = 1; step <= c.stepsAhead && madeAfter == 0; ++step) {
            if (store.tintedAhead(*image, kX, kY, kW, kH, kTint, past)) madeAfter = step;
            if (c.changedAfterTwo && step == 2) image->replacePixels(stripes(kWide, kRows)->pixels());
        }
        EXPECT_EQ(madeAfter, c.stepsToMake);
        EXPECT_EQ(textureWords(store.tinted(*image, kX, kY, kW, kH, kTint), kW, kH), expected);
        // Asked again once made: nothing more to do.
        EXPECT_TRUE(store.tintedAhead(*image, kX, kY, kW, kH, kTint, past));
    }
}

// A large shape warmed (its copy made in bands, as above): the frame that shows it makes nothing
// new and draws what it draws unwarmed.
TEST_F(WarmingCanvasTest, AWarmedLargeShapesFrameMakesNothingNew) {
    reopen();
    const auto shape = stripes(300, 260);
    const Draw draw = [&](fw::Canvas& c) {
        c.drawTexture(*shape, fw::Rect(0, 0, 300, 260), fw::Rect(-100, -100, 300, 260), {1, 0.5f, 0.25f, 1}, false, false,
                      fw::BlendMode::Normal);
    };
    frame(draw);
    frame(draw);
    const fw::PixelBuffer cold = frame(draw);

    reopen();
    EXPECT_EQ(warm(draw), 0);
    const std::size_t madeAhead = target->texturesHeld();
    EXPECT_GT(madeAhead, 0u);
    const fw::PixelBuffer warmed = frame(draw);
    EXPECT_EQ(target->texturesHeld(), madeAhead);
    EXPECT_EQ(pixelsApart(warmed, cold, 0), 0);
}

}  // namespace
