// Blocks mapped on their own for huge pages: each starts at a 2 MB boundary, ends with its mapping
// (nothing beyond it made resident), is unmapped once and only by its own rule, and memory of the
// C library is never taken for one. SDL's memory functions keep a block's words when it grows or
// shrinks, and the shared frees unmap one on their worker.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "render/HugePageBlocks.h"
#include "render/LargeFrees.h"
#include "render/TouchedBlocks.h"

namespace {

using render::HugePageBlocks;

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;

// Whether the page at `address` is mapped in this process (msync refuses unmapped memory).
bool mapped(std::uintptr_t address) {
    return msync(reinterpret_cast<void*>(address), kPage, MS_ASYNC) == 0 || errno != ENOMEM;
}

TEST(HugePageBlocksTest, ABlockStartsAtASpanAndEndsWithItsMapping) {
    HugePageBlocks blocks;
    const std::size_t bytes = 3 * kMegabyte + 100;
    auto* block = static_cast<unsigned char*>(blocks.allocate(bytes));
    ASSERT_NE(block, nullptr);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    EXPECT_EQ(start % HugePageBlocks::kSpanBytes, 0u);
    EXPECT_GE(blocks.usableBytes(block), bytes);
    EXPECT_LT(blocks.usableBytes(block), bytes + kPage);
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_FALSE(mapped(start + blocks.usableBytes(block))) << "what was reserved beyond the block went back";
    EXPECT_TRUE(blocks.release(block));
    EXPECT_FALSE(mapped(start));
    EXPECT_EQ(blocks.held(), 0u);
    EXPECT_EQ(blocks.usableBytes(block), 0u);
    EXPECT_FALSE(blocks.release(block)) << "released once";
    EXPECT_EQ(blocks.allocate(0), nullptr);
}

TEST(HugePageBlocksTest, MemoryOfTheCLibraryIsNeverTakenForABlock) {
    HugePageBlocks& blocks = HugePageBlocks::shared();
    void* memory = std::malloc(3 * kMegabyte);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(blocks.usableBytes(memory), 0u);
    EXPECT_FALSE(blocks.release(memory));
    HugePageBlocks::free(memory);  // the C library's free (a sanitizer's build checks it)
    HugePageBlocks::free(nullptr);
}

TEST(HugePageBlocksTest, TheSharedFreesUnmapABlockOnTheirWorker) {
    HugePageBlocks& blocks = HugePageBlocks::shared();
    const std::size_t before = blocks.held();
    void* block = blocks.allocate(4 * kMegabyte);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(blocks.held(), before + 1);
    render::LargeFrees::shared().free(block);
    render::LargeFrees::shared().drain();
    EXPECT_EQ(blocks.held(), before);
    EXPECT_EQ(blocks.usableBytes(block), 0u);
}

// Through SDL's memory functions a large block keeps its words as it grows and as it shrinks to
// a size the C library holds, whichever of the two made it.
TEST(HugePageBlocksTest, SdlsReallocKeepsTheWordsOfALargeBlock) {
    render::TouchedBlocks::installForSdl();
    ASSERT_TRUE(render::TouchedBlocks::shared().installed());
    const std::size_t bytes = 3 * kMegabyte;
    auto* block = static_cast<unsigned char*>(SDL_malloc(bytes));
    ASSERT_NE(block, nullptr);
    for (std::size_t at = 0; at < bytes; at += kPage) block[at] = static_cast<unsigned char>(at / kPage);
    block = static_cast<unsigned char*>(SDL_realloc(block, 5 * kMegabyte));
    ASSERT_NE(block, nullptr);
    for (std::size_t at = 0; at < bytes; at += kPage) {
        ASSERT_EQ(block[at], static_cast<unsigned char>(at / kPage)) << "grown, at " << at;
    }
    block = static_cast<unsigned char*>(SDL_realloc(block, 64 * kPage));
    ASSERT_NE(block, nullptr);
    for (std::size_t at = 0; at < 64 * kPage; at += kPage) {
        ASSERT_EQ(block[at], static_cast<unsigned char>(at / kPage)) << "shrunk, at " << at;
    }
    SDL_free(block);
}

}  // namespace
