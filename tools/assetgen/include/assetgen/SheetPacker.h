#pragma once
// Places the frames of a sprite sheet on one texture: shelves of frames sorted by height,
// a roughly square texture, `padding` clear pixels around every frame so that filtering
// never bleeds one frame into the next.
#include <vector>

namespace assetgen {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<PixelRect> frames;  // in the order of the sizes given
};

// `sizes` holds each frame's width and height in pixels (as rects at 0, 0).
PackedSheet packFrames(const std::vector<PixelRect>& sizes, int padding);

}  // namespace assetgen
