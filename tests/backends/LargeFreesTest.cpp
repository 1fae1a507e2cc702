// Large blocks SDL frees are given back on a thread of their own: a block of a megabyte or more
// is freed by the worker, a smaller one at once by the caller, every one exactly once, and none is
// left once the frees are drained or the owner goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "render/LargeFrees.h"

namespace {

using render::LargeFrees;

// Frees each block it is handed and notes which thread freed it.
struct Released {
    std::mutex mutex;
    std::vector<std::pair<void*, std::thread::id>> blocks;

    auto release() {
        return [this](void* memory) {
            {
                std::lock_guard lock(mutex);
                blocks.emplace_back(memory, std::this_thread::get_id());
            }
            std::free(memory);
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return blocks.size();
    }
};

TEST(LargeFreesTest, ALargeBlockIsFreedOnTheWorkerAndASmallOneAtOnce) {
    Released released;
    LargeFrees frees(released.release());
    void* small = std::malloc(LargeFrees::kLeastBytes / 2);
    frees.free(small);
    ASSERT_EQ(released.count(), 1u) << "freed at once";
    EXPECT_EQ(released.blocks[0].second, std::this_thread::get_id());

    std::set<void*> large;
    for (int i = 0; i < 8; ++i) {
        void* block = std::malloc(LargeFrees::kLeastBytes + static_cast<std::size_t>(i) * 4096);
        ASSERT_NE(block, nullptr);
        large.insert(block);
        frees.free(block);
    }
    frees.free(nullptr);  // nothing to free
    frees.drain();
    ASSERT_EQ(released.count(), 9u);
    std::set<void*> freed;
    for (std::size_t i = 1; i < released.blocks.size(); ++i) {
        EXPECT_NE(released.blocks[i].second, std::this_thread::get_id()) << "freed by the worker";
        freed.insert(released.blocks[i].first);
    }
    EXPECT_EQ(freed, large) << "each block exactly once";
}

TEST(LargeFreesTest, BlocksStillHandedOverAreFreedWhenTheOwnerGoes) {
    Released released;
    {
        LargeFrees frees(released.release());
        for (int i = 0; i < 16; ++i) frees.free(std::malloc(LargeFrees::kLeastBytes * 2));
    }
    EXPECT_EQ(released.count(), 16u);
}

TEST(LargeFreesTest, DrainingWithoutAnyBlockReturnsAtOnce) {
    Released released;
    LargeFrees frees(released.release());
    frees.drain();
    EXPECT_EQ(released.count(), 0u);
}

}  // namespace
