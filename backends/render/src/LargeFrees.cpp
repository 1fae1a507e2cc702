/*
 * Frees large blocks on a background worker so the caller does not wait for the release; small
 * blocks, and all blocks in a child forked after the fork hook was set, are released at once. free
 * queues a block under the mutex and starts the worker on first use; freeBlocks takes the whole
 * queue, releases it with the lock dropped, and wakes drain once nothing is queued or being freed.
 */
#include "render/LargeFrees.h"

#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>

#include "render/HugePageBlocks.h"

namespace render {
namespace {

// Set in a child forked after any worker started: no worker runs there.
std::atomic<bool> forkedChild{false};

void noteForkedChild() { forkedChild.store(true, std::memory_order_relaxed); }

std::size_t usableBytes(void* memory) {
    const std::size_t mapped = HugePageBlocks::shared().usableBytes(memory);
    return mapped != 0 ? mapped : malloc_usable_size(memory);
}

}  // namespace

LargeFrees& LargeFrees::shared() {
    // Never destroyed: SDL may free until the process ends.
    static auto* const frees = new LargeFrees([](void* memory) { HugePageBlocks::free(memory); });
    return *frees;
}

LargeFrees::LargeFrees(std::function<void(void*)> release) : release_(std::move(release)) {}

LargeFrees::~LargeFrees() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    handed_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (void* block : blocks_) release_(block);
}

void LargeFrees::free(void* memory) {
    if (memory == nullptr) return;
    // usableBytes asks HugePageBlocks first and falls back to malloc_usable_size when it reports
    // 0.
    if (forkedChild.load(std::memory_order_relaxed) || usableBytes(memory) < kLeastBytes) {
        release_(memory);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(memory);
        if (!worker_.joinable()) {
            static std::once_flag registered;
            // The fork hook is registered once per process, before the first worker starts, so any
            // later child releases blocks directly.
            std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, noteForkedChild); });
            worker_ = std::thread([this] { freeBlocks(); });
        }
    }
    handed_.notify_one();
}

void LargeFrees::drain() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return (blocks_.empty() && !freeing_) || !worker_.joinable(); });
}

void LargeFrees::freeBlocks() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return stopping_ || !blocks_.empty(); });
        if (stopping_) return;
        std::vector<void*> taken;
        taken.swap(blocks_);
        // freeing_ keeps drain waiting while the taken blocks are released outside the lock.
        freeing_ = true;
        lock.unlock();
        for (void* block : taken) release_(block);
        lock.lock();
        freeing_ = false;
        if (blocks_.empty()) drained_.notify_all();
    }
}

}  // namespace render
