#pragma once
// Large blocks SDL frees (the pixels of a texture that goes), given back to the system on a thread
// of their own. A block of a megabyte or more is mapped on its own (the window's host keeps large
// buffers out of the heap), so freeing it unmaps its pages: when the window of loaded worlds moves
// on, the pictures of the world that leaves it go in one frame, and unmapping their tens of
// megabytes took that frame 15 ms at 1536x2048 on the thread that draws.
//
// Thread-safe; the worker starts with the first block handed over. In a child forked after it
// started there is no worker (and its lock may be left as the worker held it): blocks are freed at
// once there.
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

class LargeFrees {
public:
    // Blocks of at least this many usable bytes are freed on the worker.
    static constexpr std::size_t kLeastBytes = std::size_t{1} << 20;

    // The one SDL's memory functions free through (TouchedBlocks::installForSdl).
    static LargeFrees& shared();

    // Blocks go through `release` (std::free; tests watch it). The shared one's releases blocks
    // mapped by HugePageBlocks as well.
    explicit LargeFrees(std::function<void(void*)> release = [](void* memory) { std::free(memory); });
    ~LargeFrees();
    LargeFrees(const LargeFrees&) = delete;
    LargeFrees& operator=(const LargeFrees&) = delete;

    // Frees `memory`, allocated by the C library or mapped by HugePageBlocks (nullptr does
    // nothing): a large block on the worker, anything else at once.
    void free(void* memory);
    // Returns once every block handed over so far is freed.
    void drain();

private:
    void freeBlocks();

    std::function<void(void*)> release_;
    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable drained_;
    std::vector<void*> blocks_;
    bool freeing_ = false;  // the worker is freeing blocks it took
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace render
