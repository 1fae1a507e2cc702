#pragma once
// A rectangle of a texture that a sprite can show: one picture of a sprite sheet, or a whole
// image. Frames are shared (std::shared_ptr) and never change once made.
#include <memory>

#include "fw/Geometry.h"
#include "fw/Texture.h"

namespace fw {

class SpriteFrame {
public:
    // `rectInPixels`: x and y from the top-left of the texture image. A null texture gives the
    // standard placeholder picture.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture, const Rect& rectInPixels);
    // The whole texture.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture> texture);
    // A rectangle given in points (the texture's content scale converts it).
    static std::shared_ptr<SpriteFrame> createWithPoints(std::shared_ptr<Texture> texture, const Rect& rectInPoints);

    SpriteFrame(std::shared_ptr<Texture> texture, const Rect& rectInPixels);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rectInPixels() const { return rectInPixels_; }
    // The same rectangle in points.
    Rect rect() const;
    // The size of the picture in points.
    Size originalSize() const { return rect().size; }
    // Whether a sprite showing `other` instead shows the very same pixels: the same place of the
    // same texture (a sheet's frames whose pictures are alike name one place).
    bool showsSamePictureAs(const SpriteFrame& other) const {
        return texture_ == other.texture_ && rectInPixels_ == other.rectInPixels_;
    }

private:
    std::shared_ptr<Texture> texture_;
    Rect rectInPixels_;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace fw
