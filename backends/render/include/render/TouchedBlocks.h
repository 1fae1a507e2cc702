#pragma once
// Large blocks of memory whose pages a thread of their own touched, for SDL's allocation of a
// large texture's pixels. SDL clears a texture's pixels as it makes it; in memory the process
// never touched, each page first costs a fault and the kernel's clearing, some 15-25 ms for a
// 32 MB sheet on the thread that makes it, against 4-5 ms in touched memory (on a virtual machine
// whose faults exit to its host, 100-125 ms against 3). The store asks for a block as it starts
// making a large texture ahead of need, and makes it once the block is ready
// (TextureStore::uploadAhead): SDL's allocation of that size then takes the block.
//
// At most kMostBlocks are held, ready or being touched; a block not taken goes when its
// allocation was made without it, or when another is asked for in its place. Thread-safe; the
// worker starts with the first ask.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace render {

class TouchedBlocks {
public:
    // Blocks are asked for only for allocations at least this large: a phone's sheets of 2-4 MB
    // made in fresh memory took their frames 10-14 ms on a virtual machine.
    static constexpr std::size_t kLeastBytes = std::size_t{1} << 20;
    static constexpr std::size_t kMostBlocks = 2;
    // A block serves an allocation up to this much smaller than it (SDL adds a few bytes for
    // alignment to a texture's pixels).
    static constexpr std::size_t kSlackBytes = std::size_t{64} << 10;

    static TouchedBlocks& shared();
    // Makes SDL allocate through the blocks (every other allocation through the C library, as
    // SDL's own functions do): call before SDL allocates anything. Until then no block is made.
    static void installForSdl();
    bool installed() const { return installed_; }

    ~TouchedBlocks();
    TouchedBlocks(const TouchedBlocks&) = delete;
    TouchedBlocks& operator=(const TouchedBlocks&) = delete;

    // Whether a block for an allocation of `bytes` is ready; when none is ready or being touched,
    // one is asked for.
    bool readyFor(std::size_t bytes);
    // A ready block for an allocation of `bytes` (to be freed with HugePageBlocks::free), or nullptr.
    void* take(std::size_t bytes);
    // Whether a block for an allocation of `bytes` was asked for and is not ready yet (waiting
    // for the worker or being touched): it will be, each block in bounded time.
    bool touching(std::size_t bytes);
    // The block asked for an allocation of `bytes` is no longer wanted (the allocation was made
    // without it): freed, at once or once touched.
    void forget(std::size_t bytes);
    // Blocks held, ready or not (for tests).
    std::size_t held();
    // While held, the worker begins no further block (for tests: a touch that takes its time).
    void holdWorker(bool held);

    // A pool of its own (tests); shared() is the one SDL allocates from.
    TouchedBlocks() = default;

private:
    struct Block {
        std::size_t bytes = 0;
        void* memory = nullptr;  // nullptr while it is being touched
        bool forgotten = false;  // freed once touched
    };
    static bool fits(const Block& block, std::size_t bytes) {
        return block.bytes >= bytes && block.bytes - bytes <= kSlackBytes;
    }
    void touchBlocks();

    std::mutex mutex_;
    std::condition_variable asked_;
    std::deque<Block> blocks_;  // oldest first
    std::thread worker_;
    bool stopping_ = false;
    bool workerHeld_ = false;
    bool installed_ = false;
};

}  // namespace render
