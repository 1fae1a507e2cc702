#pragma once
// A buffer of pixel words that something overwrites whole at once (a layer read back from the
// renderer, a layer in memory): made without zeroing first, which would be a pass over fresh
// memory for nothing, and a large one from the pixel block pool, whose spare pages it reuses.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "render/PixelBlockPool.h"

namespace render {

// Leaves words default-initialised (not zeroed) where a vector would value-initialise them; takes
// its memory through PixelBlockPool::allocateBlock.
template <class T>
struct PixelBlockAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = PixelBlockAllocator<U>;
    };
    PixelBlockAllocator() = default;
    template <class U>
    PixelBlockAllocator(const PixelBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        if (count > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* memory = PixelBlockPool::allocateBlock(count * sizeof(T));
        if (memory == nullptr) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) noexcept { PixelBlockPool::freeBlock(memory); }
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using PixelWords = std::vector<std::uint32_t, PixelBlockAllocator<std::uint32_t>>;

}  // namespace render
