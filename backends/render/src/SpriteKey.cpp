#include "SpriteKey.h"

#include <cmath>

namespace render {
namespace {

// `pixels` on the grid of 1/SpriteKey::kPlacementSteps pixel (a NaN or infinity stays as it is).
double onPlacementGrid(double pixels) {
    return std::isfinite(pixels) ? std::round(pixels * SpriteKey::kPlacementSteps) / SpriteKey::kPlacementSteps : pixels;
}

}  // namespace

SpriteKey::SpriteKey(std::uint64_t texture, std::uint64_t generation, const PixelBox& region,
                     const Matrix& imageToPixels, const PixelBox& box, std::uint32_t colour)
    : texture_(texture),
      generation_(generation),
      placement_{imageToPixels.a,
                 imageToPixels.b,
                 imageToPixels.c,
                 imageToPixels.d,
                 onPlacementGrid(imageToPixels.tx - box.x),
                 onPlacementGrid(imageToPixels.ty - box.y)},
      sizes_{region.x, region.y, region.w, region.h, box.w, box.h},
      colour_(colour) {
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
