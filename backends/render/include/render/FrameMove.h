#pragma once
// A frame that is the shown one moved by whole pixel rows (the map scrolled), but for a patch: a
// target that keeps its pixels moves them and draws only the patch again.
//
//   if (const auto move = recorder.movedFrom(shown)) {
//       move->applyTo(surface->pixels, surface->pitch, surface->h);
//       recorder.replayInside(*canvas, move->patch, background);
//   }
#include <vector>

#include "render/DirtyRegion.h"

namespace render {

struct FrameMove {
    // Target pixels the shown frame moves down (negative: up); never 0.
    int rows = 0;
    // Where the moved pixels are not the new frame's: the rows that came into view, and the
    // pixels of every draw that does not follow the move, where it was and where it is.
    DirtyRegion patch;
    // Pixels that take the shown frame's `columns` to their left and `rows` above (negative:
    // right, below) rather than those the move brings: the opaque inside of a picture that drifts
    // sideways as it scrolls (a band's parallax), or of one that stays (a bar over the map), where
    // nothing else is drawn over it in either frame. Each box lies on the target, and so do its
    // sources.
    struct Shift {
        DirtyRegion::Box box;
        int columns = 0;
        int rows = 0;
    };
    std::vector<Shift> shifts;

    // Moves the rows of an image `pixelsHigh` rows of `pitchBytes` bytes: rows moved past an edge
    // are dropped; the rows left behind keep their old pixels (they lie in the patch). The
    // shifts, of 4-byte pixels, take their pixels from the image as it was before.
    void applyTo(void* pixels, int pitchBytes, int pixelsHigh) const;
};

}  // namespace render
