#include "MirroredRows.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace render {

void writeRows(const BlitRows& rows, RowWrite how) {
    switch (how) {
        case RowWrite::Copy: copyRowsOpaque(rows); return;
        case RowWrite::Blend: blendRowsOver(rows); return;
        case RowWrite::BlendOpaque: blendOpaqueRowsOver(rows); return;
    }
}

void writeMirroredRows(const BlitRows& rows, bool flipX, bool flipY, RowWrite how) {
    if (rows.width <= 0 || rows.height <= 0) return;
    BlitRows from = rows;
    if (flipY) {
        // The last source row first: the same rows walked backwards.
        from.source = rows.source + static_cast<std::ptrdiff_t>(rows.height - 1) * rows.sourceStride;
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
        row.sourceStride = rows.width;
        row.target = rows.target + static_cast<std::ptrdiff_t>(y) * rows.targetStride;
        row.height = 1;
        writeRows(row, how);
    }
}

}  // namespace render
