#pragma once
// What decides the pixels of a sprite picture (SpritePictures): the image region, the sprite's
// transform relative to its pixel box, its tint and opacity, and where the target's edge cuts it.
// A falling flake asks for a key every frame, twice: the key is a plain value, compared as bytes
// (the same computation gives the same bits; a NaN matches only its own bits) and hashed once.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ShapePainter.h"

namespace render {

class SpriteKey {
public:
    // `region` of the image `texture` in its `generation`, painted through `imageToPixels` into
    // `box` (target pixels) with `colour` (opacity << 24 | tint), and only `painted` of the box
    // (the part on the target, or the whole box).
    SpriteKey(std::uint64_t texture, std::uint64_t generation, const PixelBox& region, const Matrix& imageToPixels,
              const PixelBox& box, const PixelBox& painted, std::uint32_t colour);

    bool operator==(const SpriteKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
    std::size_t hash() const { return hash_; }
    struct Hash {
        std::size_t operator()(const SpriteKey& key) const { return key.hash(); }
    };

private:
    // Every member 8 bytes wide or paired to 8: no padding, so bytes compare as values do. Most are
    // read only through those bytes, which clang does not count as a use.
    [[maybe_unused]] std::uint64_t texture_ = 0, generation_ = 0;
    // the transform relative to the box: moved by whole pixels it is the same picture
    [[maybe_unused]] double placement_[6] = {};
    [[maybe_unused]] std::int32_t sizes_[6] = {};  // the region, and the box's size
    std::int32_t cut_[6] = {};  // the painted part's size and place in the box (two spare); zeros when painted whole
    [[maybe_unused]] std::uint32_t colour_ = 0;
    std::uint32_t isCut_ = 0;
    std::size_t hash_ = 0;
};
static_assert(sizeof(SpriteKey) == 2 * 8 + 6 * sizeof(double) + 12 * 4 + 2 * 4 + sizeof(std::size_t), "no padding");

}  // namespace render
