// The pixel block pool: a block freed is spare memory the next block of any size is made of (its
// pages moved, not faulted in again), spare memory stays within the budget and goes back to the
// system past it, and memory asked for ahead is made on the pool's thread.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/PixelBlockPool.h"

namespace {

using plat::PixelBlockPool;

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;

// Whether the page at `address` is mapped in this process (msync refuses unmapped memory).
bool mapped(std::uintptr_t address) {
    return msync(reinterpret_cast<void*>(address), kPage, MS_ASYNC) == 0 || errno != ENOMEM;
}

void fill(void* block, std::size_t bytes, unsigned char value) { std::memset(block, value, bytes); }

// Bytes of the block that hold `value`, counted one a page.
std::size_t pagesHolding(const void* block, std::size_t bytes, unsigned char value) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < bytes; at += kPage) count += static_cast<const unsigned char*>(block)[at] == value;
    return count;
}

TEST(PixelBlockPoolTest, AFreshBlockStartsAtAHugePageAndEndsWithItsMapping) {
    PixelBlockPool pool(0);
    const std::size_t bytes = 3 * kMegabyte + 100;
    auto* block = static_cast<unsigned char*>(pool.allocate(bytes));
    ASSERT_NE(block, nullptr);
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    EXPECT_EQ(start % PixelBlockPool::kHugePageBytes, 0u);
    EXPECT_EQ(pool.usableBytes(block), bytes);
    block[0] = 1;
    block[bytes - 1] = 2;
    const std::uintptr_t end = start + (bytes + kPage - 1) / kPage * kPage;
    EXPECT_TRUE(mapped(end - kPage));
    EXPECT_FALSE(mapped(end)) << "what was reserved beyond the block went back";
    EXPECT_EQ(pool.blocksHandedOut(), 1u);
    EXPECT_TRUE(pool.release(block));
    pool.drain();
    EXPECT_FALSE(mapped(start)) << "no budget: unmapped";
    EXPECT_EQ(pool.blocksHandedOut(), 0u);
    EXPECT_EQ(pool.usableBytes(block), 0u);
    EXPECT_FALSE(pool.release(block)) << "released once";
    EXPECT_EQ(pool.allocate(0), nullptr);
}

TEST(PixelBlockPoolTest, MemoryOfTheCLibraryIsNeverTakenForABlock) {
    void* memory = std::malloc(3 * kMegabyte);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(PixelBlockPool::shared().usableBytes(memory), 0u);
    EXPECT_FALSE(PixelBlockPool::shared().release(memory));
    PixelBlockPool::freeBlock(memory);  // the C library's free (a sanitizer's build checks it)
    PixelBlockPool::freeBlock(nullptr);
    void* small = PixelBlockPool::allocateBlock(PixelBlockPool::kLeastBytes - 1);
    EXPECT_EQ(PixelBlockPool::shared().usableBytes(small), 0u) << "below the least size: the C library's";
    PixelBlockPool::freeBlock(small);
}

// Spare pages keep what they held: a block whose pages hold the freed blocks' bytes was made of
// them, not of fresh (zero) pages.
TEST(PixelBlockPoolTest, TheNextBlockOfAnySizeIsMadeOfSpareMemoryFirst) {
    struct Case {
        const char* name;
        std::vector<std::size_t> freed;  // megabytes
        std::size_t asked;               // megabytes
        std::size_t reusedPages;         // of the block's
    };
    constexpr std::size_t kPagesAMegabyte = kMegabyte / kPage;
    const Case cases[] = {
        {"the same size", {4}, 4, 4 * kPagesAMegabyte},
        {"smaller: the spare used where it lies", {8}, 3, 3 * kPagesAMegabyte},
        {"two spares moved into one block", {3, 5}, 8, 8 * kPagesAMegabyte},
        {"larger than all spares: the rest fresh", {2, 3}, 9, 5 * kPagesAMegabyte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBlockPool pool(64 * kMegabyte);
        std::vector<void*> blocks;
        for (std::size_t megabytes : c.freed) {
            blocks.push_back(pool.allocate(megabytes * kMegabyte));
            ASSERT_NE(blocks.back(), nullptr);
            fill(blocks.back(), megabytes * kMegabyte, 0x5a);
        }
        for (void* block : blocks) EXPECT_TRUE(pool.release(block));
        std::size_t spare = 0;
        for (std::size_t megabytes : c.freed) spare += megabytes * kMegabyte;
        EXPECT_EQ(pool.spareBytes(), spare);
        const std::size_t bytes = c.asked * kMegabyte;
        void* block = pool.allocate(bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(pagesHolding(block, bytes, 0x5a), c.reusedPages);
        EXPECT_EQ(pagesHolding(block, bytes, 0), bytes / kPage - c.reusedPages);
        EXPECT_EQ(pool.spareBytes(), spare - c.reusedPages * kPage);
        fill(block, bytes, 1);  // every page of it is the block's
        EXPECT_TRUE(pool.release(block));
    }
}

TEST(PixelBlockPoolTest, SpareMemoryStaysWithinTheBudgetTheLeastRecentlyFreedGoingFirst) {
    PixelBlockPool pool(6 * kMegabyte);
    void* first = pool.allocate(4 * kMegabyte);
    void* second = pool.allocate(4 * kMegabyte);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    fill(first, 4 * kMegabyte, 1);
    fill(second, 4 * kMegabyte, 2);
    pool.release(first);
    pool.release(second);
    EXPECT_EQ(pool.spareBytes(), 6 * kMegabyte);
    pool.drain();
    // Two megabytes of the first block went back; the second is spare whole.
    const auto firstStart = reinterpret_cast<std::uintptr_t>(first);
    EXPECT_FALSE(mapped(firstStart));
    EXPECT_TRUE(mapped(firstStart + 2 * kMegabyte));
    void* next = pool.allocate(6 * kMegabyte);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(pagesHolding(next, 6 * kMegabyte, 2) + pagesHolding(next, 6 * kMegabyte, 1), 6 * kMegabyte / kPage);
    pool.release(next);
    // A lower budget, and low memory, give spare memory back at once.
    pool.setBudgetBytes(kMegabyte);
    EXPECT_EQ(pool.spareBytes(), kMegabyte);
    pool.releaseSpares();
    EXPECT_EQ(pool.spareBytes(), 0u);
    pool.drain();
}

TEST(PixelBlockPoolTest, MemoryAskedForAheadIsMadeOnThePoolsThread) {
    PixelBlockPool pool(16 * kMegabyte);
    const std::size_t bytes = 5 * kMegabyte;
    pool.holdThread(true);
    EXPECT_FALSE(pool.readyFor(bytes));
    EXPECT_TRUE(pool.preparing()) << "asked of the thread, held";
    EXPECT_FALSE(pool.readyFor(2 * bytes)) << "one ask at a time";
    pool.holdThread(false);
    pool.drain();
    EXPECT_FALSE(pool.preparing());
    EXPECT_EQ(pool.spareBytes(), bytes);
    EXPECT_TRUE(pool.readyFor(bytes));
    void* block = pool.allocate(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pool.spareBytes(), 0u);
    pool.release(block);
    // More than the budget holds is never made ahead.
    pool.releaseSpares();
    EXPECT_FALSE(pool.readyFor(17 * kMegabyte));
    EXPECT_FALSE(pool.preparing());
    pool.drain();
}

}  // namespace
