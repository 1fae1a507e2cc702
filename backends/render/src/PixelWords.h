#pragma once
// A buffer of pixel words that something overwrites whole at once (a layer read back from the
// renderer, a layer in memory): made without zeroing first, which would be a pass over fresh
// memory for nothing; a large one from the pixel block pool.
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/PixelBlockAllocator.h"

namespace render {

// Leaves words default-initialised (not zeroed) where a vector would value-initialise them.
template <class T>
struct UninitialisedAllocator : plat::PixelBlockAllocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using PixelWords = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

}  // namespace render
