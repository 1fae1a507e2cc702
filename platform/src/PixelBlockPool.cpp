#include "platform/PixelBlockPool.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_POOL_POISONS 1
#endif
#endif
#if defined(ZEL_POOL_POISONS)
#include <sanitizer/asan_interface.h>
#endif

namespace plat {
namespace {

constexpr std::size_t kPageBytes = 4096;

std::size_t roundedUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// Spare memory and a block's bytes past its size are no one's: a sanitizer's build says so when
// they are read or written.
void poison([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes) {
#if defined(ZEL_POOL_POISONS)
    ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}
void unpoison([[maybe_unused]] const void* start, [[maybe_unused]] std::size_t bytes) {
#if defined(ZEL_POOL_POISONS)
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

// Set in a child forked after the shared pool's thread started: no thread runs there.
std::atomic<bool> forkedChild{false};

// A mapping of `bytes` (whole pages) of its own, not yet touched; from a 2 MB boundary and advised
// for huge pages when it holds one, its last part under 2 MB in 4 KB pages (the mapping ends with
// it, so nothing beyond becomes resident). nullptr, logged, when the system refuses.
char* mapFresh(std::size_t bytes) {
    const bool holdsHugePage = bytes >= PixelBlockPool::kHugePageBytes;
    // Room for a 2 MB boundary anywhere in the first span; what lies before it and after the
    // block is given back at once.
    const std::size_t reserved = holdsHugePage ? bytes + PixelBlockPool::kHugePageBytes - kPageBytes : bytes;
    void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        logError("memory: cannot map a block of {} bytes: {}", bytes, std::strerror(errno));
        return nullptr;
    }
    if (!holdsHugePage) return static_cast<char*>(mapped);
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = roundedUp(first, PixelBlockPool::kHugePageBytes);
    if (start > first) munmap(mapped, start - first);
    const std::uintptr_t end = start + bytes;
    if (first + reserved > end) munmap(reinterpret_cast<void*>(end), first + reserved - end);
    auto* block = reinterpret_cast<char*>(start);
    // Refused where the kernel has no transparent huge pages (or the process has them off): the
    // block is made of 4 KB pages then.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void unmap(const void* start, std::size_t bytes) {
    unpoison(start, bytes);
    munmap(const_cast<void*>(start), bytes);
}

}  // namespace

// A child forked while another thread held the shared pool's lock would wait on it for ever (SDL
// frees in a forked child: the accelerated renderer's probe).
struct PixelBlockPoolForkGuard {
    static void prepare() { PixelBlockPool::shared().mutex_.lock(); }
    static void parent() { PixelBlockPool::shared().mutex_.unlock(); }
    static void child() {
        forkedChild.store(true, std::memory_order_relaxed);
        PixelBlockPool::shared().mutex_.unlock();
    }
};

PixelBlockPool& PixelBlockPool::shared() {
    // Never destroyed: SDL may free until the process ends.
    static auto* const pool = [] {
        auto* made = new PixelBlockPool;
        pthread_atfork(PixelBlockPoolForkGuard::prepare, PixelBlockPoolForkGuard::parent, PixelBlockPoolForkGuard::child);
        return made;
    }();
    return *pool;
}

void* PixelBlockPool::allocateBlock(std::size_t bytes) {
    return bytes >= kLeastBytes ? shared().allocate(bytes) : std::malloc(bytes);
}

void PixelBlockPool::freeBlock(void* memory) {
    if (memory != nullptr && !shared().release(memory)) std::free(memory);
}

PixelBlockPool::PixelBlockPool(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

PixelBlockPool::~PixelBlockPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (const Range& range : toUnmap_) unmap(range.start, range.bytes);
    for (const Range& range : spares_) unmap(range.start, range.bytes);
    for (const auto& [start, block] : handedOut_) unmap(start, block.bytes);
}

void* PixelBlockPool::allocate(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    const std::size_t length = roundedUp(bytes, kPageBytes);
    Block block{bytes, length, {}};
    std::lock_guard lock(mutex_);
    // The smallest spare range that holds the whole block is used where it lies; otherwise the
    // block is a fresh mapping into which spare pages are moved, the rest of it fresh pages.
    auto fitting = spares_.end();
    for (auto at = spares_.begin(); at != spares_.end(); ++at) {
        if (at->bytes >= length && (fitting == spares_.end() || at->bytes < fitting->bytes)) fitting = at;
    }
    char* start = nullptr;
    if (fitting != spares_.end()) {
        start = takeSpare(fitting, length).start;
        block.pieces.push_back({start, length});
    } else {
        start = mapFresh(length);
        if (start == nullptr) return nullptr;
        const std::size_t filled = fillFromSpares(start, length, block.pieces);
        if (filled < length) block.pieces.push_back({start + filled, length - filled});
    }
    unpoison(start, bytes);
    poison(start + bytes, length - bytes);
    handedOut_.emplace(start, std::move(block));
    return start;
}

std::size_t PixelBlockPool::fillFromSpares(char* at, std::size_t bytes, std::vector<Range>& pieces) {
    std::size_t filled = 0;
    // The most recently freed first: the least likely to go back to the system next.
    while (filled < bytes && !spares_.empty()) {
        Range& from = spares_.back();
        const std::size_t taken = std::min(from.bytes, bytes - filled);
        unpoison(from.start, taken);
        // Moves the pages, resident as they are, over the fresh ones there.
        if (mremap(from.start, taken, taken, MREMAP_MAYMOVE | MREMAP_FIXED, at + filled) == MAP_FAILED) {
            poison(from.start, taken);
            logError("memory: cannot move spare pixel memory: {}", std::strerror(errno));
            break;
        }
        takeSpare(std::prev(spares_.end()), taken);
        pieces.push_back({at + filled, taken});
        filled += taken;
    }
    return filled;
}

PixelBlockPool::Range PixelBlockPool::takeSpare(std::deque<Range>::iterator range, std::size_t bytes) {
    const Range taken{range->start, bytes};
    spareBytes_ -= bytes;
    if (bytes == range->bytes) {
        spares_.erase(range);
    } else {
        range->start += bytes;
        range->bytes -= bytes;
    }
    return taken;
}

std::size_t PixelBlockPool::usableBytes(const void* memory) {
    if (memory == nullptr) return 0;
    std::lock_guard lock(mutex_);
    const auto found = handedOut_.find(memory);
    return found == handedOut_.end() ? 0 : found->second.asked;
}

bool PixelBlockPool::release(void* memory) {
    std::lock_guard lock(mutex_);
    const auto found = handedOut_.find(memory);
    if (found == handedOut_.end()) return false;
    for (const Range& piece : found->second.pieces) spare(piece);
    handedOut_.erase(found);
    keepWithinBudget();
    return true;
}

void PixelBlockPool::spare(const Range& range) {
    poison(range.start, range.bytes);
    spares_.push_back(range);
    spareBytes_ += range.bytes;
}

void PixelBlockPool::keepWithinBudget() {
    while (spareBytes_ > budgetBytes_) {
        const std::size_t excess = std::min(spares_.front().bytes, spareBytes_ - budgetBytes_);
        unmapOnThread(takeSpare(spares_.begin(), excess));
    }
}

void PixelBlockPool::unmapOnThread(const Range& range) {
    if (forkedChild.load(std::memory_order_relaxed)) {
        unmap(range.start, range.bytes);
        return;
    }
    toUnmap_.push_back(range);
    startThread();
    asked_.notify_one();
}

void PixelBlockPool::startThread() {
    if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
}

void PixelBlockPool::setBudgetBytes(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    budgetBytes_ = bytes;
    keepWithinBudget();
}

std::size_t PixelBlockPool::budgetBytes() {
    std::lock_guard lock(mutex_);
    return budgetBytes_;
}

bool PixelBlockPool::readyFor(std::size_t bytes) {
    const std::size_t length = roundedUp(bytes, kPageBytes);
    std::lock_guard lock(mutex_);
    if (spareBytes_ >= length) return true;
    // Made now, it would push out other spare memory: the whole budget is what the pool holds.
    if (length > budgetBytes_ || wantedBytes_ != 0 || making_ || forkedChild.load(std::memory_order_relaxed)) {
        return false;
    }
    wantedBytes_ = length - spareBytes_;
    startThread();
    asked_.notify_one();
    return false;
}

bool PixelBlockPool::preparing() {
    std::lock_guard lock(mutex_);
    return wantedBytes_ != 0 || making_;
}

void PixelBlockPool::releaseSpares() {
    std::lock_guard lock(mutex_);
    while (!spares_.empty()) {
        unmapOnThread(spares_.front());
        spares_.pop_front();
    }
    spareBytes_ = 0;
}

std::size_t PixelBlockPool::spareBytes() {
    std::lock_guard lock(mutex_);
    return spareBytes_;
}

std::size_t PixelBlockPool::blocksHandedOut() {
    std::lock_guard lock(mutex_);
    return handedOut_.size();
}

void PixelBlockPool::drain() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] {
        return !thread_.joinable() || (toUnmap_.empty() && !unmapping_ && !making_ && (wantedBytes_ == 0 || threadHeld_));
    });
}

void PixelBlockPool::holdThread(bool held) {
    {
        std::lock_guard lock(mutex_);
        threadHeld_ = held;
    }
    asked_.notify_all();
    done_.notify_all();
}

void PixelBlockPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stopping_ || !toUnmap_.empty() || (wantedBytes_ != 0 && !threadHeld_); });
        if (stopping_) return;
        if (!toUnmap_.empty()) {
            std::vector<Range> taken;
            taken.swap(toUnmap_);
            unmapping_ = true;
            lock.unlock();
            for (const Range& range : taken) unmap(range.start, range.bytes);
            lock.lock();
            unmapping_ = false;
            done_.notify_all();
            continue;
        }
        const std::size_t bytes = wantedBytes_;
        wantedBytes_ = 0;
        making_ = true;
        lock.unlock();
        // Pages are touched one word each: the kernel maps and clears the whole page.
        char* made = mapFresh(bytes);
        if (made != nullptr) {
            auto* words = reinterpret_cast<volatile char*>(made);
            for (std::size_t at = 0; at < bytes; at += kPageBytes) words[at] = 0;
        }
        lock.lock();
        making_ = false;
        if (made != nullptr) {
            spare({made, bytes});
            keepWithinBudget();
        }
        done_.notify_all();
    }
}

}  // namespace plat
