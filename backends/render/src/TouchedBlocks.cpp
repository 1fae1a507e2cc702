#include "render/TouchedBlocks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "RenderLog.h"
#include "platform/Sanitizer.h"
#include "render/HugePageBlocks.h"
#include "render/LargeFrees.h"

namespace render {
namespace {

// Pages are touched one word each: the kernel maps and clears the whole page.
constexpr std::size_t kPageBytes = 4096;

// A block for a texture's pixels: from a mapping of its own in huge pages where it is large
// enough to hold one. Under a sanitizer they stay the C library's, so that it sees a write past
// a texture's pixels.
void* largeBlock(std::size_t bytes) {
    if (!plat::kSanitizedBuild && bytes >= HugePageBlocks::kLeastBytes) {
        if (void* block = HugePageBlocks::shared().allocate(bytes)) return block;
    }
    return std::malloc(bytes);
}

void* sdlMalloc(std::size_t bytes) {
    if (bytes >= TouchedBlocks::kLeastBytes) {
        if (void* block = TouchedBlocks::shared().take(bytes)) return block;
    }
    return largeBlock(bytes);
}
void* sdlCalloc(std::size_t count, std::size_t bytes) { return std::calloc(count, bytes); }
// A large block is unmapped on a thread of its own (LargeFrees).
void sdlFree(void* memory) { LargeFrees::shared().free(memory); }
void* sdlRealloc(void* memory, std::size_t bytes) {
    const std::size_t mapped = HugePageBlocks::shared().usableBytes(memory);
    if (mapped == 0) return std::realloc(memory, bytes);
    if (bytes == 0) {
        sdlFree(memory);
        return nullptr;
    }
    void* moved = sdlMalloc(bytes);
    if (moved == nullptr) return nullptr;  // the block stays, as realloc leaves it
    std::memcpy(moved, memory, std::min(mapped, bytes));
    sdlFree(memory);
    return moved;
}

}  // namespace

TouchedBlocks& TouchedBlocks::shared() {
    // Never destroyed: SDL may free and allocate until the process ends.
    static auto* const blocks = new TouchedBlocks;
    return *blocks;
}

void TouchedBlocks::installForSdl() {
    TouchedBlocks& blocks = shared();
    if (blocks.installed_) return;
    // SDL's own functions are the C library's: memory SDL allocated before is freed alike.
    if (SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) != 0) {
        logRenderError(std::string("cannot set SDL's memory functions: ") + SDL_GetError());
        return;
    }
    blocks.installed_ = true;
}

TouchedBlocks::~TouchedBlocks() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (const Block& block : blocks_) HugePageBlocks::free(block.memory);
}

bool TouchedBlocks::readyFor(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    const auto held =
        std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return fits(b, bytes) && !b.forgotten; });
    if (held != blocks_.end()) return held->memory != nullptr;
    if (blocks_.size() >= kMostBlocks) {
        // Room is made by the oldest ready block; blocks being touched stay.
        const auto oldest = std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.memory != nullptr; });
        if (oldest == blocks_.end()) return false;
        HugePageBlocks::free(oldest->memory);
        blocks_.erase(oldest);
    }
    blocks_.push_back({bytes + kPageBytes, nullptr});
    if (!worker_.joinable()) worker_ = std::thread([this] { touchBlocks(); });
    asked_.notify_one();
    return false;
}

bool TouchedBlocks::touching(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [&](const Block& b) { return b.memory == nullptr && !b.forgotten && fits(b, bytes); });
}

void* TouchedBlocks::take(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    const auto ready = std::find_if(blocks_.begin(), blocks_.end(),
                                    [&](const Block& b) { return b.memory != nullptr && fits(b, bytes); });
    if (ready == blocks_.end()) return nullptr;
    void* memory = ready->memory;
    blocks_.erase(ready);
    return memory;
}

void TouchedBlocks::forget(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    const auto held = std::find_if(blocks_.begin(), blocks_.end(),
                                   [&](const Block& b) { return fits(b, bytes) && !b.forgotten; });
    if (held == blocks_.end()) return;
    if (held->memory == nullptr) {
        held->forgotten = true;  // the worker frees it once touched
        return;
    }
    HugePageBlocks::free(held->memory);
    blocks_.erase(held);
}

std::size_t TouchedBlocks::held() {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

void TouchedBlocks::holdWorker(bool held) {
    {
        std::lock_guard lock(mutex_);
        workerHeld_ = held;
    }
    asked_.notify_all();
}

void TouchedBlocks::touchBlocks() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] {
            const bool waiting =
                std::any_of(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.memory == nullptr; });
            return stopping_ || (waiting && !workerHeld_);
        });
        if (stopping_) return;
        // Only the worker touches: the first block without memory stays first among them, and
        // blocks being touched are never dropped.
        const std::size_t bytes =
            std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.memory == nullptr; })->bytes;
        lock.unlock();
        auto* memory = static_cast<volatile unsigned char*>(largeBlock(bytes));
        if (memory != nullptr) {
            for (std::size_t at = 0; at < bytes; at += kPageBytes) memory[at] = 0;
        }
        lock.lock();
        const auto waiting = std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.memory == nullptr; });
        if (memory == nullptr || waiting->forgotten) {
            // Nothing to hand out (the allocation is made the usual way), or no longer wanted.
            HugePageBlocks::free(const_cast<unsigned char*>(memory));
            blocks_.erase(waiting);
            continue;
        }
        waiting->memory = const_cast<unsigned char*>(memory);
    }
}

}  // namespace render
