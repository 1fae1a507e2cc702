#include "render/HugePageBlocks.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RenderLog.h"

namespace render {
namespace {

constexpr std::size_t kPageBytes = 4096;

std::size_t roundedUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

// A child forked while another thread held the shared blocks' lock would wait on it for ever
// (SDL frees in a forked child: the accelerated renderer's probe).
struct HugePageBlocksForkGuard {
    static void prepare() { HugePageBlocks::shared().mutex_.lock(); }
    static void after() { HugePageBlocks::shared().mutex_.unlock(); }
};

HugePageBlocks& HugePageBlocks::shared() {
    // Never destroyed: SDL may free until the process ends.
    static auto* const blocks = [] {
        auto* made = new HugePageBlocks;
        pthread_atfork(HugePageBlocksForkGuard::prepare, HugePageBlocksForkGuard::after, HugePageBlocksForkGuard::after);
        return made;
    }();
    return *blocks;
}

void HugePageBlocks::free(void* memory) {
    if (memory != nullptr && !shared().release(memory)) std::free(memory);
}

HugePageBlocks::~HugePageBlocks() {
    for (const auto& [block, bytes] : mapped_) munmap(const_cast<void*>(block), bytes);
}

void* HugePageBlocks::allocate(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    const std::size_t length = roundedUp(bytes, kPageBytes);
    // Room for a 2 MB boundary anywhere in the first span; what lies before it and after the
    // block is given back at once.
    const std::size_t reserved = length + kSpanBytes - kPageBytes;
    void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        logRenderError("cannot map a block of " + std::to_string(bytes) + " bytes: " + std::strerror(errno));
        return nullptr;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = roundedUp(first, kSpanBytes);
    if (start > first) munmap(mapped, start - first);
    const std::uintptr_t end = start + length;
    if (first + reserved > end) munmap(reinterpret_cast<void*>(end), first + reserved - end);
    auto* block = reinterpret_cast<void*>(start);
    // Refused where the kernel has no transparent huge pages: the block is made of 4 KB pages then.
    madvise(block, length, MADV_HUGEPAGE);
    std::lock_guard lock(mutex_);
    mapped_.emplace(block, length);
    return block;
}

std::size_t HugePageBlocks::usableBytes(const void* memory) {
    std::lock_guard lock(mutex_);
    const auto found = mapped_.find(memory);
    return found == mapped_.end() ? 0 : found->second;
}

bool HugePageBlocks::release(void* memory) {
    std::size_t length = 0;
    {
        std::lock_guard lock(mutex_);
        const auto found = mapped_.find(memory);
        if (found == mapped_.end()) return false;
        length = found->second;
        mapped_.erase(found);
    }
    munmap(memory, length);
    return true;
}

std::size_t HugePageBlocks::held() {
    std::lock_guard lock(mutex_);
    return mapped_.size();
}

}  // namespace render
