#pragma once
// A mirrored copy at its size written as SDL's software renderer writes it: SDL flips the source
// region into a fresh surface (allocated, and zeroed, for every copy: page faults for each one
// over glibc's mapping threshold), then blits that surface with the copy's blend. The same
// words come from blitting the source rows in reverse order, each row reversed into a reused
// scratch row when mirrored across.
#include <cstdint>

#include "render/SurfaceBlit.h"

namespace render {

// How the rows of `rows` are written: copied without blending, blended, blended with every
// pixel opaque, or blended faded to rows.opacity (see SurfaceBlit.h).
enum class RowWrite : std::uint8_t { Copy, Blend, BlendOpaque, Fade };
// How a copy blended or not (`blended`: its blend mode is SDL's blend) writes its rows; `opaque`:
// every pixel copied has full alpha, written whole as the blend writes it.
inline RowWrite rowWriteOf(bool blended, bool opaque) {
    return !blended ? RowWrite::Copy : opaque ? RowWrite::BlendOpaque : RowWrite::Blend;
}

void writeRows(const BlitRows& rows, RowWrite how);
// The word a write of `source` as `how` says (faded: to `opacity`) leaves on a clear word of a
// target with alpha.
inline std::uint32_t wordOnClear(std::uint32_t source, RowWrite how, std::uint8_t opacity = 255) {
    if (how == RowWrite::Fade) return fadeWordOver(source, 0u, opacity);
    return how == RowWrite::Blend ? blendWordOver(source, 0u) : source;
}

// `rows.source` points at the source region's top-left pixel, as for an upright copy; the
// region is written mirrored across (`flipX`) and/or upside down (`flipY`) onto the target.
void writeMirroredRows(const BlitRows& rows, bool flipX, bool flipY, RowWrite how);
// A copy's rows (or a fill's) made ready on the drawing thread, to be written whole or a band of
// its rows at a time, by any thread, while its source and target stay as they are.
struct RowsWrite {
    BlitRows rows;  // a fill reads no source
    bool flipX = false, flipY = false;
    RowWrite how = RowWrite::Copy;
    bool fill = false;
    std::uint32_t word = 0;  // a fill's, in the target's layout
    int top = 0;             // the target row its first row lies on
    // A fill of w x h words (rows `stride` apart from `target`, whose first row is the target's
    // row `top`) with `word`.
    static RowsWrite fillOf(std::uint32_t* target, int stride, int w, int h, std::uint32_t word, int top = 0);
    // Its rows [from, to), counted from its first.
    void writeBand(int from, int to) const;
    // All of it, cut into bands of rows that RowBands' helpers write beside the caller when large.
    void writeInBands() const;
};

}  // namespace render
