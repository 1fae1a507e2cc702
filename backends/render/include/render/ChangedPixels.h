#pragma once
// The pixels of a few boxes of a picture, kept before a frame is drawn over them, so that once it
// is drawn the boxes' pixels that really changed are known: a frame that changed no pixel is not
// handed to the window system, and one that changed a few hands over only the boxes around them
// (a frame's calls may differ from the shown one's and still put the very same pixels: a picture
// moved by part of a pixel that the canvas places on the same whole pixels, a colour that changed
// below what a byte holds).
//
//   render::ChangedPixels before;
//   const auto window = render::ChangedPixels::ofWords(surface->pixels, surface->pitch, w, h);
//   before.keep(boxes, window);
//   ...draw inside the boxes...
//   const auto changed = before.changed(window);  // boxes around the pixels that differ
//
// Its cost beside drawing the boxes: one copy of their pixels as kept, and one pass comparing
// them where they lie once drawn (a picture in memory is read in place; one that must be read
// back, a texture's, is copied once more to be compared). Nothing is cleared first: the kept
// words are written over whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/DirtyRegion.h"

namespace render {

class ChangedPixels {
public:
    using Box = DirtyRegion::Box;
    // Where a box's pixels lie: its top row's first word, the words from one row to the next; no
    // words when they cannot be read.
    struct Rows {
        const std::uint32_t* first = nullptr;
        std::size_t pitchWords = 0;
        bool readable() const { return first != nullptr; }
    };
    // Gives where `box`'s pixels lie: in place where they are in memory, or copied into `room`
    // (room for `box.w` x `box.h` words, `box.w` a row) where they must be read out.
    using Reader = std::function<Rows(const Box& box, std::uint32_t* room)>;

    // A reader of the pixels of a picture in memory, in place: 32-bit words, `pitchBytes` a row,
    // `width` x `height` (a box must lie inside it).
    static Reader ofWords(const void* pixels, int pitchBytes, int width, int height);
    // A reader that copies: `copy` writes `box`'s pixels into `into`, `box.w` words a row; false
    // when they cannot be read.
    static Reader copiedBy(std::function<bool(const Box& box, std::uint32_t* into)> copy);

    // Keeps the pixels of `boxes` (empty ones left out) as `read` gives them; false (nothing kept)
    // when one cannot be read.
    bool keep(const std::vector<Box>& boxes, const Reader& read);
    // For each kept box whose pixels now differ from those kept, the least box around the pixels
    // that differ; none when no pixel changed. Nothing (the kept boxes must count as changed) when
    // nothing was kept or they cannot be read again.
    std::optional<std::vector<Box>> changed(const Reader& read);
    bool holds() const { return !boxes_.empty(); }
    void clear() { boxes_.clear(); }

private:
    // Words of room that keep their capacity from frame to frame and are never cleared.
    class Room {
    public:
        std::uint32_t* atLeast(std::size_t words);

    private:
        std::unique_ptr<std::uint32_t[]> words_;
        std::size_t capacity_ = 0;
    };

    std::vector<Box> boxes_;
    Room kept_;     // each kept box's pixels in turn, `box.w` words a row
    Room readOut_;  // a box read out to be compared, for a reader that copies
};

}  // namespace render
