#pragma once
// The pixels of a few boxes of a picture, kept before a frame is drawn over them, so that once it
// is drawn the boxes' pixels that really changed are known: a frame that changed no pixel is not
// handed to the window system, and one that changed a few hands over only the boxes around them
// (a frame's calls may differ from the shown one's and still put the very same pixels: a picture
// moved by part of a pixel that the canvas places on the same whole pixels, a colour that changed
// below what a byte holds).
//
//   render::ChangedPixels before;
//   before.keep(boxes, readWindow);
//   ...draw inside the boxes...
//   const auto changed = before.changed(readWindow);  // boxes around the pixels that differ
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "render/DirtyRegion.h"

namespace render {

class ChangedPixels {
public:
    using Box = DirtyRegion::Box;
    // Reads `box`'s pixels into `into`, row after row, `box.w` 32-bit words a row; false when
    // they cannot be read.
    using Reader = std::function<bool(const Box& box, std::uint32_t* into)>;

    // A reader of the pixels of a picture in memory: 32-bit words, `pitchBytes` a row, `width` x
    // `height` (a box must lie inside it).
    static Reader ofWords(const void* pixels, int pitchBytes, int width, int height);

    // Keeps the pixels of `boxes` (empty ones left out) as `read` gives them; false (nothing kept)
    // when one cannot be read.
    bool keep(const std::vector<Box>& boxes, const Reader& read);
    // For each kept box whose pixels now differ from those kept, the least box around the pixels
    // that differ; none when no pixel changed. Nothing (the kept boxes must count as changed) when
    // nothing was kept or they cannot be read again.
    std::optional<std::vector<Box>> changed(const Reader& read) const;
    bool holds() const { return !boxes_.empty(); }
    void clear();

private:
    std::vector<Box> boxes_;
    std::vector<std::uint32_t> words_;  // each kept box's pixels in turn
};

}  // namespace render
