/*
 * Hands SDL four allocation functions that route its blocks through the pixel block pool. A
 * file-level flag keeps a second install from running and lets sdlAllocatesFromPool report whether
 * the install took.
 */
#include "render/PoolForSdl.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RenderLog.h"
#include "platform/PixelBlockPool.h"

namespace render {
namespace {

using plat::PixelBlockPool;

bool installed = false;

void* sdlMalloc(std::size_t bytes) { return PixelBlockPool::allocateBlock(bytes); }
void* sdlCalloc(std::size_t count, std::size_t bytes) {
    // Guards count * bytes against wrapping, returning null as calloc does on an impossible size.
    if (count != 0 && bytes > SIZE_MAX / count) return nullptr;
    // Small requests are zeroed by the C library; pool blocks need the memset.
    if (count * bytes < PixelBlockPool::kLeastBytes) return std::calloc(count, bytes);
    void* block = PixelBlockPool::allocateBlock(count * bytes);
    if (block != nullptr) std::memset(block, 0, count * bytes);
    return block;
}
void* sdlRealloc(void* memory, std::size_t bytes) {
    const std::size_t held = PixelBlockPool::shared().usableBytes(memory);
    // A block the pool reports no bytes for, kept small, stays with the C library's realloc.
    if (held == 0 && bytes < PixelBlockPool::kLeastBytes) return std::realloc(memory, bytes);
    if (bytes == 0) {
        PixelBlockPool::freeBlock(memory);
        return nullptr;
    }
    // The C library's block grown past the pool's least size, or one of the pool's: moved.
    const std::size_t kept = held != 0 ? held : (memory != nullptr ? malloc_usable_size(memory) : 0);
    void* moved = PixelBlockPool::allocateBlock(bytes);
    if (moved == nullptr) return nullptr;  // the block stays, as realloc leaves it
    // Copies the smaller of old and new sizes: 4096 bytes held, grown to 8192, copies 4096.
    if (memory != nullptr) std::memcpy(moved, memory, std::min(kept, bytes));
    PixelBlockPool::freeBlock(memory);
    return moved;
}
void sdlFree(void* memory) { PixelBlockPool::freeBlock(memory); }

}  // namespace

void installPoolForSdl() {
    if (installed) return;
    // On failure the flag stays false, so a later call tries again.
    if (SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) != 0) {
        logRenderError(std::string("cannot set SDL's memory functions: ") + SDL_GetError());
        return;
    }
    installed = true;
}

bool sdlAllocatesFromPool() { return installed; }

}  // namespace render
