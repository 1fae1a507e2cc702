#pragma once
// What decides the pixels of a sprite picture (SpritePictures): the image region, the sprite's
// transform relative to its pixel box, its tint and opacity. Which part of the box is painted is
// not part of it: every part of a picture is the same pixels (TurnedSpriteRaster::paintPart).
// A falling flake asks for a key every frame, twice: the key is a plain value, compared as bytes
// (the same computation gives the same bits; a NaN matches only its own bits) and hashed once.
// The place within the box is held to a grid of 1/kPlacementSteps pixel, and the picture is
// painted at the place the key holds (placement()): a sprite whose transform is composed in single
// precision at another magnitude (the map scrolled on, a strip drawn ahead) lands a ten-thousandth
// of a pixel away, and still finds the picture painted for it, to the bit.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ShapePainter.h"

namespace render {

class SpriteKey {
public:
    // `region` of the image `texture` in its `generation`, painted through `imageToPixels` into
    // `box` (target pixels) with `colour` (opacity << 24 | tint).
    SpriteKey(std::uint64_t texture, std::uint64_t generation, const PixelBox& region, const Matrix& imageToPixels,
              const PixelBox& box, std::uint32_t colour);

    static constexpr double kPlacementSteps = 256.0;

    // The transform from image pixels to box pixels the picture is painted through: the one
    // asked for, its place on the grid.
    Matrix placement() const {
        return {placement_[0], placement_[1], placement_[2], placement_[3], placement_[4], placement_[5]};
    }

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
    double placement_[6] = {};
    [[maybe_unused]] std::int32_t sizes_[6] = {};  // the region, and the box's size
    [[maybe_unused]] std::uint32_t colour_ = 0;
    [[maybe_unused]] std::uint32_t spare_ = 0;  // pairs the colour to 8 bytes
    std::size_t hash_ = 0;
};
static_assert(sizeof(SpriteKey) == 2 * 8 + 6 * sizeof(double) + 6 * 4 + 2 * 4 + sizeof(std::size_t), "no padding");

}  // namespace render
