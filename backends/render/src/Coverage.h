#pragma once
// What of an image region can change the pixels it is drawn on, found once when the region is
// first drawn: a draw of a fully transparent region changes nothing (skipped), a copy of only the
// part that has any alpha changes the same pixels as a copy of the whole, and a fully opaque
// region replaces what is under it (a straight copy, no blending).
#include <cstdint>

#include "ShapePainter.h"

namespace render {

struct Coverage {
    PixelBox visible;     // pixels with any alpha, relative to the region's top-left
    bool opaque = false;  // every pixel of the region has full alpha
    bool nothingShows() const { return visible.empty(); }
};

// The coverage of the w x h region at x, y of an image whose rows are `stride` words long (any
// layout with the alpha in the top byte, premultiplied or straight).
Coverage coverageOf(const std::uint32_t* pixels, int stride, int x, int y, int w, int h);

// A region nothing is known of: everything may show, nothing is taken as opaque.
inline Coverage unknownCoverage(int w, int h) { return {{0, 0, w, h}, false}; }

}  // namespace render
