// SDL's memory functions on the pixel block pool: SDL's blocks keep their words as they grow and
// shrink, and frames drawn with the pool at its budget are the frames drawn with room to spare.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "platform/PixelBlockPool.h"
#include "render/PoolForSdl.h"
#include "render/RendererTarget.h"

namespace {

using plat::PixelBlockPool;
using namespace testing_support;

// Block sizes below are whole megabytes.
constexpr std::size_t kMegabyte = std::size_t{1} << 20;
// The stride pagesHolding samples at: one byte per 4096 bytes.
constexpr std::size_t kPage = 4096;

// Reads only the first byte of each page; 3 MB holds 768 such bytes, the count the zeroed check
// expects.
std::size_t pagesHolding(const void* block, std::size_t bytes, unsigned char value) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < bytes; at += kPage) count += static_cast<const unsigned char*>(block)[at] == value;
    return count;
}

TEST(PoolForSdlTest, SdlsBlocksKeepTheirWordsAsTheyGrowAndShrink) {
    // Installed in each test, as either may run first or alone.
    render::installPoolForSdl();
    ASSERT_TRUE(render::sdlAllocatesFromPool());
    PixelBlockPool& pool = PixelBlockPool::shared();
    auto* block = static_cast<unsigned char*>(SDL_malloc(2 * kMegabyte));
    ASSERT_NE(block, nullptr);
    // A usable size equal to the request shows the pool, not the C library, served the block.
    EXPECT_EQ(pool.usableBytes(block), 2 * kMegabyte);
    // The byte pattern at * 7 differs between neighbours, so a block copied from the wrong offset
    // shows up.
    for (std::size_t at = 0; at < 2 * kMegabyte; ++at) block[at] = static_cast<unsigned char>(at * 7);
    auto* grown = static_cast<unsigned char*>(SDL_realloc(block, 5 * kMegabyte));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool.usableBytes(grown), 5 * kMegabyte);
    auto* shrunk = static_cast<unsigned char*>(SDL_realloc(grown, 1000));
    ASSERT_NE(shrunk, nullptr);
    // The 1000-byte block is below the pool's least size and comes from the C library, yet its
    // first 1000 bytes must have moved with it.
    EXPECT_EQ(pool.usableBytes(shrunk), 0u) << "below the least size: the C library's";
    for (std::size_t at = 0; at < 1000; ++at) ASSERT_EQ(shrunk[at], static_cast<unsigned char>(at * 7)) << at;
    // Growing back into the pool has to copy the bytes out of the C library's block.
    auto* again = static_cast<unsigned char*>(SDL_realloc(shrunk, 3 * kMegabyte));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pool.usableBytes(again), 3 * kMegabyte);
    for (std::size_t at = 0; at < 1000; ++at) ASSERT_EQ(again[at], static_cast<unsigned char>(at * 7)) << at;
    SDL_free(again);
    auto* zeroed = static_cast<unsigned char*>(SDL_calloc(3, kMegabyte));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(pagesHolding(zeroed, 3 * kMegabyte, 0), 3 * kMegabyte / kPage) << "cleared, whatever the spare held";
    SDL_free(zeroed);
    // A realloc to zero bytes frees the block and gives null.
    EXPECT_EQ(SDL_realloc(SDL_malloc(2 * kMegabyte), 0), nullptr);
}

// Frames whose large pictures (uploads, stretched and tinted copies, a turned sprite's picture)
// come and go each frame: with the pool at its budget they are made of fresh pages, slower, and
// show what they show with room to spare.
TEST(PoolForSdlTest, FramesAtTheBudgetAreTheFramesWithRoomToSpare) {
    render::installPoolForSdl();
    PixelBlockPool& pool = PixelBlockPool::shared();
    // Restored before the end, so the budget set here does not reach other tests.
    const std::size_t budgetBefore = pool.budgetBytes();
    constexpr int kWidth = 640, kHeight = 480;
    // Draws six frames at the given budget and returns a copy of the target after each.
    const auto framesWithBudget = [&](std::size_t budget) {
        pool.setBudgetBytes(budget);
        fw::PixelBuffer pixels(kWidth, kHeight);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), kWidth, kHeight, 32,
                                                                  pixels.strideBytes(), SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        std::vector<fw::PixelBuffer> frames;
        {
            // Scoped so the target is gone before its renderer is destroyed.
            render::RendererTarget target(renderer, kWidth, kHeight);
            for (int frame = 0; frame < 6; ++frame) {
                // A new image each frame, of another size: the last one's blocks are free.
                const int w = 560 + 40 * frame, h = 500 + 24 * (frame % 3);
                fw::PixelBuffer image(w, h);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        image.at(x, y) = pack(Argb{static_cast<std::uint8_t>(255 - (x + y) % 128),
                                                   static_cast<std::uint8_t>(x * 3 + frame), static_cast<std::uint8_t>(y),
                                                   static_cast<std::uint8_t>(x ^ y)});
                    }
                }
                const auto texture = fw::Texture::create(std::move(image));
                const fw::Rect all(0, 0, static_cast<float>(w), static_cast<float>(h));
                {
                    auto canvas = target.beginFrame(1.0f);
                    canvas->clear({0, 0, 0, 1});
                    canvas->drawTexture(*texture, all, fw::Rect(-30, -20, 1.5f * w, 1.25f * h), kWhite, false, false,
                                        fw::BlendMode::Normal);
                    canvas->drawTexture(*texture, all, fw::Rect(40, 30, static_cast<float>(w), static_cast<float>(h)),
                                        {1, 0.5f, 0.25f, 1}, false, false, fw::BlendMode::Normal);
                    canvas->setTransform(fw::AffineTransform::translation(320, 240).after(fw::AffineTransform::rotation(0.3f)));
                    canvas->drawTexture(*texture, all, fw::Rect(-260, -250, static_cast<float>(w), static_cast<float>(h)),
                                        {1, 1, 1, 0.5f}, false, false, fw::BlendMode::Normal);
                }
                // Copied after the canvas scope has closed, that is, after the frame is finished.
                frames.push_back(pixels);
            }
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return frames;
    };
    // Emptied first, so the spare bytes checked below come from these frames alone.
    pool.releaseSpares();
    const std::vector<fw::PixelBuffer> roomy = framesWithBudget(std::size_t{256} << 20);
    EXPECT_GT(pool.spareBytes(), 0u);
    const struct {
        const char* name;
        std::size_t budget;
    } cases[] = {{"no spare memory at all", 0}, {"a budget of two megabytes", 2 * kMegabyte}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<fw::PixelBuffer> pressed = framesWithBudget(c.budget);
        // The pool keeps no more spare memory than its budget.
        EXPECT_LE(pool.spareBytes(), c.budget);
        ASSERT_EQ(pressed.size(), roomy.size());
        for (std::size_t i = 0; i < roomy.size(); ++i) {
            SCOPED_TRACE(i);
            // Tolerance 0: every pixel must equal its roomy counterpart exactly.
            EXPECT_EQ(pixelsApart(pressed[i], roomy[i], 0), 0);
        }
    }
    pool.setBudgetBytes(budgetBefore);
    // Drained so the spare blocks left by these frames are not kept past the test.
    pool.drain();
}

}  // namespace
