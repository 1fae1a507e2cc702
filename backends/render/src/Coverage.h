#pragma once
// What of an image region can change the pixels it is drawn on, found once when the region is
// first drawn: a draw of a fully transparent region changes nothing (skipped), a copy of only the
// part that has any alpha changes the same pixels as a copy of the whole, and a fully opaque
// region replaces what is under it (a straight copy, no blending).
//
// A large region is also cut into parts (see CoverageParts): a band picture that is opaque in
// most places and clear in others is copied part by part, its clear parts skipped and its opaque
// ones copied straight, so only the parts with soft edges are blended.
#include <cstdint>
#include <memory>

#include "CoverageParts.h"
#include "ShapePainter.h"

namespace render {

struct Coverage {
    PixelBox visible;     // pixels with any alpha, relative to the region's top-left
    bool opaque = false;  // every pixel of the region has full alpha
    // The region's parts, relative to its top-left; none for a small region (copied whole).
    std::shared_ptr<const CoverageParts> parts;
    // Whether the parts marked opaque are opaque as drawn: not so for a copy at part opacity.
    bool opaquePartsHold = true;
    bool nothingShows() const { return visible.empty(); }
};

// The coverage of the w x h region at x, y of an image whose rows are `stride` words long (any
// layout with the alpha in the top byte, premultiplied or straight).
Coverage coverageOf(const std::uint32_t* pixels, int stride, int x, int y, int w, int h);

// A region nothing is known of: everything may show, nothing is taken as opaque.
inline Coverage unknownCoverage(int w, int h) { return {{0, 0, w, h}, false, nullptr}; }

}  // namespace render
