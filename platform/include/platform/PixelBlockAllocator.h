#pragma once
// The allocator of pixel word buffers: a buffer of PixelBlockPool::kLeastBytes or more comes from
// the pixel block pool (whose spare pages it reuses), a smaller one from the C library.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/PixelBlockPool.h"

namespace plat {

template <class T>
struct PixelBlockAllocator {
    using value_type = T;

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
    bool operator==(const PixelBlockAllocator<U>&) const noexcept {
        return true;
    }
};

// Pixel words (ARGB) in memory of the pool.
using PixelWordVector = std::vector<std::uint32_t, PixelBlockAllocator<std::uint32_t>>;

}  // namespace plat
