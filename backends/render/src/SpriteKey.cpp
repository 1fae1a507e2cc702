#include "SpriteKey.h"

namespace render {

SpriteKey::SpriteKey(std::uint64_t texture, std::uint64_t generation, const PixelBox& region,
                     const Matrix& imageToPixels, const PixelBox& box, const PixelBox& painted, std::uint32_t colour)
    : texture_(texture),
      generation_(generation),
      placement_{imageToPixels.a, imageToPixels.b, imageToPixels.c, imageToPixels.d, imageToPixels.tx - box.x,
                 imageToPixels.ty - box.y},
      sizes_{region.x, region.y, region.w, region.h, box.w, box.h},
      colour_(colour) {
    if (painted.x != box.x || painted.y != box.y || painted.w != box.w || painted.h != box.h) {
        // The part painted, relative to the box: a box moved by whole pixels with the same part
        // painted is the same picture; the same cut of a moved box is another part.
        isCut_ = 1;
        const std::int32_t cut[] = {painted.w, painted.h, painted.x - box.x, painted.y - box.y, 0, 0};
        std::memcpy(cut_, cut, sizeof cut_);
    }
    // Word by word over everything before the hash, each word multiplied in and folded.
    std::uint64_t words[offsetof(SpriteKey, hash_) / 8];
    std::memcpy(words, this, sizeof words);
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t word : words) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    hash_ = static_cast<std::size_t>(h);
}

}  // namespace render
