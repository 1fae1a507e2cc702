#pragma once
// An image region cut into rectangles that a copy of it can be split into without changing a
// pixel: bands of kBandRows rows, each cut into runs of columns that are opaque in every row of
// the band (copied straight: an opaque pixel replaces what is under it) or not (blended), with
// the columns that are clear in every row of the band left out (they change nothing). Runs
// shorter than kShortestRun join their neighbours as blended parts, since blending an opaque or a
// clear pixel puts what copying it or leaving it out puts, and each part costs a copy call.
// Neighbouring bands cut the same way make one part.
#include <cstdint>
#include <vector>

#include "ShapePainter.h"

namespace render {

struct CoverageParts {
    static constexpr int kBandRows = 16;
    static constexpr int kShortestRun = 32;
    // Regions smaller than this many pixels are copied whole.
    static constexpr std::int64_t kLeastPixels = 128 * 128;

    struct Part {
        PixelBox box;  // relative to the region's top-left
        bool opaque = false;
    };
    std::vector<Part> parts;
};

// The parts of the w x h region at x, y of an image whose rows are `stride` words long, alpha in
// the top byte.
CoverageParts coveragePartsOf(const std::uint32_t* pixels, int stride, int x, int y, int w, int h);
// The same of the w x h image at `pixels`, found in runs of bands beside the caller (RowBands):
// parts do not join across the runs' edges, which changes no pixel a copy in parts puts.
CoverageParts coveragePartsInBands(const std::uint32_t* pixels, int stride, int w, int h);

}  // namespace render
