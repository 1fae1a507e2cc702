/*
 * Writes blit rows with one of four row writers, mirrored by walking the source rows backwards for
 * a vertical flip and reversing each row into a thread-local scratch row for a horizontal one.
 * RowsWrite holds a prepared copy or fill; writeBand writes a range of its target rows, and
 * writeInBands hands ranges to RowBands, so bands may run on different threads, each with its own
 * scratch row.
 */
#include "MirroredRows.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "render/RowBands.h"

namespace render {

void writeRows(const BlitRows& rows, RowWrite how) {
    switch (how) {
        case RowWrite::Copy: copyRowsOpaque(rows); return;
        case RowWrite::Blend: blendRowsOver(rows); return;
        case RowWrite::BlendOpaque: blendOpaqueRowsOver(rows); return;
        case RowWrite::Fade: fadeRowsOver(rows); return;
    }
}

void writeMirroredRows(const BlitRows& rows, bool flipX, bool flipY, RowWrite how) {
    if (rows.width <= 0 || rows.height <= 0) return;
    BlitRows from = rows;
    if (flipY) {
        // The last source row first: the same rows walked backwards.
        from.source = rows.source + static_cast<std::ptrdiff_t>(rows.height - 1) * rows.sourceStride;
        // A negative stride steps back one row each time, so target row y reads source row height
        // - 1 - y.
        from.sourceStride = -rows.sourceStride;
    }
    if (!flipX) {
        writeRows(from, how);
        return;
    }
    // Reused from copy to copy (the thread that draws keeps it): no allocation per copy.
    thread_local std::vector<std::uint32_t> scratch;
    scratch.resize(static_cast<std::size_t>(rows.width));
    for (int y = 0; y < rows.height; ++y) {
        const std::uint32_t* source = from.source + static_cast<std::ptrdiff_t>(y) * from.sourceStride;
        std::reverse_copy(source, source + rows.width, scratch.begin());
        BlitRows row = rows;
        row.source = scratch.data();
        // The scratch holds a single row, so each reversed row is written as its own band of
        // height 1.
        row.sourceStride = rows.width;
        row.target = rows.target + static_cast<std::ptrdiff_t>(y) * rows.targetStride;
        row.height = 1;
        writeRows(row, how);
    }
}

RowsWrite RowsWrite::fillOf(std::uint32_t* target, int stride, int w, int h, std::uint32_t word, int top) {
    RowsWrite rows;
    rows.fill = true;
    rows.word = word;
    rows.rows.target = target;
    rows.rows.targetStride = stride;
    rows.rows.width = w;
    rows.rows.height = h;
    rows.top = top;
    return rows;
}

void RowsWrite::writeBand(int from, int to) const {
    if (from >= to) return;
    if (fill) {
        fillRows(rows.target + static_cast<std::ptrdiff_t>(from) * rows.targetStride, rows.targetStride, rows.width,
                 to - from, word);
        return;
    }
    // Target rows [from, to); upside down they take the source's rows [height - to, height - from).
    BlitRows band = rows;
    band.target = rows.target + static_cast<std::ptrdiff_t>(from) * rows.targetStride;
    // With height 10, flipY and band [2, 5), the source starts at row 5; writeMirroredRows walks
    // back from its last row 7, giving target rows 2, 3, 4 the source rows 7, 6, 5.
    band.source = rows.source + static_cast<std::ptrdiff_t>(flipY ? rows.height - to : from) * rows.sourceStride;
    band.height = to - from;
    writeMirroredRows(band, flipX, flipY, how);
}

void RowsWrite::writeInBands() const {
    RowBands::shared().runPixelRows(rows.height, rows.width, [this](int from, int to) { writeBand(from, to); });
}

}  // namespace render
