#pragma once
// The one pool of large pixel blocks: every block of kLeastBytes or more of the program's pixels,
// images (fw::PixelBuffer: decoded sheets, pictures painted), the renderer's layers in memory, and
// SDL's texture and surface pixels (uploads, composites, stretched copies: the window's host makes
// SDL allocate here, render::installPoolForSdl). Smaller blocks stay the C library's; no setting
// of the C library is changed.
//
// Why: a page written for the first time costs a fault and the kernel's clearing (on a virtual
// machine 11-15 µs per 4 KB page: 100 ms and more for a 32 MB sheet). A block freed here stays
// mapped and resident as spare memory, and the next block is made of it: the spare pages are moved
// to the new block's addresses (mremap), so any size of block takes any spare pages, and no page
// is faulted in again while spare memory lasts.
//
// Contract:
// - Holds: blocks handed out (each its own mapping, one page-aligned address range, from a 2 MB
//   boundary and advised for huge pages where it holds one: local to the mapping, nothing of the
//   process changed) and spare memory, resident, up to the budget.
// - Budget: the spare bytes held, kDefaultBudgetBytes (32 MB) unless set (setBudgetBytes). It is
//   part of the program's peak memory: on the map's path at 1536x2048 twice as much budget made
//   frames little faster and the peak some 40 MB higher. Blocks handed out are not counted and
//   never refused for it: at the budget a block is made partly of fresh pages, slower, never wrong.
// - Gives memory back: the least recently freed spare pages, as soon as the spare bytes pass the
//   budget (a lower budget too), and all of them on releaseSpares() (low memory). The unmapping
//   runs on the pool's thread: a world leaving the window frees tens of megabytes in one frame.
// - Ahead of need: readyFor(bytes) asks the pool's thread to make spare memory of that size,
//   touched there, so a texture made ahead (render::TextureStore::uploadAhead) does not fault
//   its pages in the frame that makes it.
// - Threads: every call is thread-safe (one lock); the pool's thread starts with the first work
//   handed to it. In a child forked after it started there is none: work is done at once there.
// - Under AddressSanitizer spare memory and a block's bytes past its size are poisoned.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace plat {

class PixelBlockPool {
public:
    // Blocks from this size on come from the pool.
    static constexpr std::size_t kLeastBytes = std::size_t{1} << 20;
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{32} << 20;
    // A huge page: blocks holding one start at such a boundary.
    static constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

    // The one every large pixel block comes from (PixelBlockAllocator, SDL's memory functions).
    static PixelBlockPool& shared();
    // A block of the shared pool when at least kLeastBytes, else the C library's (nullptr for 0
    // bytes or when nothing can be mapped, logged); freed with freeBlock.
    static void* allocateBlock(std::size_t bytes);
    // Frees `memory`: a block of the shared pool, or memory of the C library (nullptr does nothing).
    static void freeBlock(void* memory);

    explicit PixelBlockPool(std::size_t budgetBytes = kDefaultBudgetBytes);
    ~PixelBlockPool();
    PixelBlockPool(const PixelBlockPool&) = delete;
    PixelBlockPool& operator=(const PixelBlockPool&) = delete;

    // A block of at least `bytes`, made of spare memory first; nullptr (logged) when it cannot be
    // mapped, or for 0 bytes.
    void* allocate(std::size_t bytes);
    // The usable bytes of one of this pool's blocks; 0 for any other memory.
    std::size_t usableBytes(const void* memory);
    // One of this pool's blocks becomes spare memory; false, and nothing done, for other memory.
    bool release(void* memory);

    void setBudgetBytes(std::size_t bytes);
    std::size_t budgetBytes();
    // Whether spare memory for a block of `bytes` is held; if not, and a block that large fits the
    // budget, the pool's thread is asked to make it (one ask at a time).
    bool readyFor(std::size_t bytes);
    // Whether the pool's thread is making spare memory asked for: ready in bounded time.
    bool preparing();
    // Every spare page goes back to the system (low memory).
    void releaseSpares();

    std::size_t spareBytes();
    std::size_t blocksHandedOut();
    // Returns once the pool's thread has done all it was handed (tests).
    void drain();
    // While held, the pool's thread begins no spare memory (tests: a touch that takes its time).
    void holdThread(bool held);

private:
    struct Range {
        char* start = nullptr;
        std::size_t bytes = 0;
    };
    struct Block {
        std::size_t asked = 0;        // the size asked for
        std::size_t bytes = 0;        // mapped, whole pages
        std::vector<Range> pieces;    // each within one mapping the kernel keeps (moved whole)
    };
    friend struct PixelBlockPoolForkGuard;

    // Moves spare pages into [at, at + bytes), the most recently freed first; the bytes filled.
    std::size_t fillFromSpares(char* at, std::size_t bytes, std::vector<Range>& pieces);
    // The first `bytes` of a spare range, no longer spare: the range shortened, or gone when taken
    // whole.
    Range takeSpare(std::deque<Range>::iterator range, std::size_t bytes);
    void spare(const Range& range);
    void keepWithinBudget();
    void unmapOnThread(const Range& range);
    void startThread();
    void work();

    std::mutex mutex_;
    std::condition_variable asked_;
    std::condition_variable done_;
    std::unordered_map<const void*, Block> handedOut_;
    std::deque<Range> spares_;  // least recently freed first
    std::size_t spareBytes_ = 0;
    std::size_t budgetBytes_;
    std::size_t wantedBytes_ = 0;  // spare memory asked of the thread, not made yet
    std::vector<Range> toUnmap_;
    bool making_ = false;     // the thread is touching spare memory asked for
    bool unmapping_ = false;  // the thread is unmapping what it took
    bool threadHeld_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace plat
