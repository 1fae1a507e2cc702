#pragma once
// A frame that is the shown one moved by whole pixel rows (the map scrolled), but for a patch: a
// target that keeps its pixels moves them and draws only the patch again.
//
//   if (const auto move = recorder.movedFrom(shown)) {
//       move->applyTo(surface->pixels, surface->pitch, surface->h);
//       recorder.replayInside(*canvas, move->patch, background);
//   }
#include "render/DirtyRegion.h"

namespace render {

struct FrameMove {
    // Target pixels the shown frame moves down (negative: up); never 0.
    int rows = 0;
    // Where the moved pixels are not the new frame's: the rows that came into view, and the
    // pixels of every draw that does not follow the move, where it was and where it is.
    DirtyRegion patch;

    // Moves the rows of an image `pixelsHigh` rows of `pitchBytes` bytes: rows moved past an edge
    // are dropped; the rows left behind keep their old pixels (they lie in the patch).
    void applyTo(void* pixels, int pitchBytes, int pixelsHigh) const;
};

}  // namespace render
