// Blocks of memory touched on a thread of their own, taken by SDL's allocation of a large
// texture: a block is made only when asked for, serves only an allocation of about its size, is
// taken once, and at most two are held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "render/HugePageBlocks.h"
#include "render/TouchedBlocks.h"

namespace {

using render::HugePageBlocks;
using render::TouchedBlocks;

constexpr std::size_t kSheet = std::size_t{4096} * 2048 * 4;

// Asks until the worker made the block (it touches a page at a time, well under a second).
bool becomesReady(TouchedBlocks& blocks, std::size_t bytes) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!blocks.readyFor(bytes)) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(TouchedBlocksTest, ABlockAskedForIsTakenOnceByAnAllocationOfItsSize) {
    TouchedBlocks blocks;
    EXPECT_EQ(blocks.take(kSheet), nullptr) << "none was asked for";
    EXPECT_FALSE(blocks.readyFor(kSheet)) << "the first ask only asks";
    ASSERT_TRUE(becomesReady(blocks, kSheet));
    EXPECT_EQ(blocks.take(kSheet / 2), nullptr) << "far smaller than the block";
    EXPECT_EQ(blocks.take(kSheet + (std::size_t{1} << 20)), nullptr) << "larger than the block";
    // SDL asks for a few bytes more than the pixels, for alignment.
    void* block = blocks.take(kSheet + 72);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(blocks.take(kSheet + 72), nullptr) << "taken once";
    EXPECT_EQ(blocks.held(), 0u);
    HugePageBlocks::free(block);
}

TEST(TouchedBlocksTest, AtMostTwoAreHeldTheOldestReadyOneGoingFirst) {
    TouchedBlocks blocks;
    ASSERT_TRUE(becomesReady(blocks, kSheet));
    ASSERT_TRUE(becomesReady(blocks, kSheet / 2));
    ASSERT_TRUE(becomesReady(blocks, kSheet / 4));
    EXPECT_EQ(blocks.held(), 2u);
    EXPECT_EQ(blocks.take(kSheet), nullptr) << "the oldest went";
    void* half = blocks.take(kSheet / 2);
    void* quarter = blocks.take(kSheet / 4);
    EXPECT_NE(half, nullptr);
    EXPECT_NE(quarter, nullptr);
    HugePageBlocks::free(half);
    HugePageBlocks::free(quarter);
}

// A block whose allocation was made without it goes: at once when ready, once touched otherwise.
TEST(TouchedBlocksTest, AForgottenBlockIsFreedReadyOrNot) {
    TouchedBlocks blocks;
    ASSERT_TRUE(becomesReady(blocks, kSheet));
    blocks.forget(kSheet);
    EXPECT_EQ(blocks.held(), 0u);
    EXPECT_EQ(blocks.take(kSheet), nullptr);
    EXPECT_FALSE(blocks.readyFor(kSheet)) << "asked for again";
    blocks.forget(kSheet);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (blocks.held() != 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    EXPECT_EQ(blocks.held(), 0u) << "freed once touched";
    EXPECT_EQ(blocks.take(kSheet), nullptr);
}

// Installed for SDL, a texture of the size asked for is made in the block; any other allocation
// is the C library's, and everything SDL frees goes back to it.
TEST(TouchedBlocksTest, SdlMakesALargeTextureInTheBlockAskedForIt) {
    TouchedBlocks::installForSdl();
    TouchedBlocks& blocks = TouchedBlocks::shared();
    ASSERT_TRUE(blocks.installed());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_TRUE(becomesReady(blocks, kSheet));
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 4096, 2048);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    EXPECT_EQ(blocks.held(), 0u) << "the texture took the block";
    // Its pixels are SDL's cleared words, as in memory of its own.
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect corner{4095, 2047, 1, 1};
    ASSERT_EQ(SDL_LockTexture(texture, &corner, &pixels, &pitch), 0) << SDL_GetError();
    EXPECT_EQ(*static_cast<const Uint32*>(pixels), 0u);
    SDL_UnlockTexture(texture);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
