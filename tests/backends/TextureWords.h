#pragma once
// The words of the top-left w x h of a streaming texture (the software renderer's, readable where
// they lie), row after row; none when it cannot be locked.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace testing_support {

inline std::vector<std::uint32_t> textureWords(SDL_Texture* texture, int w, int h) {
    std::vector<std::uint32_t> words;
    const SDL_Rect part{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (texture == nullptr || SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) return words;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) + y * pitch);
        words.insert(words.end(), row, row + w);
    }
    SDL_UnlockTexture(texture);
    return words;
}

}  // namespace testing_support
