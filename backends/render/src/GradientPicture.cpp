/*
 * Paints a Cairo gradient into a pixel box, with a shortcut for when every row is one colour
 * across a whole-pixel column span. gradientRowsAlike finds that span from an upright matrix and a
 * vertical gradient. gradientRowColours paints one column to learn each row's colour, and
 * paintGradientInBox spreads those colours over the span or, failing that, paints the whole box.
 * straightRows converts the row colours to straight words and finds their coverage box.
 */
#include "GradientPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ColourBytes.h"
#include "PixelFormats.h"

namespace render {
namespace {

bool whole(double v) { return std::isfinite(v) && std::floor(v) == v; }

// Paints the whole gradient through Cairo.
std::function<void(cairo_t*)> painterOf(const GradientFill& fill) {
    // The lambda holds fill by reference, so fill must outlive every call of the returned painter.
    return [&fill](cairo_t* cr) { paintGradient(cr, fill.rect, fill.start, fill.end, fill.from, fill.to); };
}

}  // namespace

std::optional<ColumnSpan> gradientRowsAlike(const GradientFill& fill, const PixelBox& box, const Matrix& m) {
    // Upright and unturned: x in the picture depends on x in points alone, and the gradient's
    // direction is vertical there too.
    if (m.b != 0.0 || m.c != 0.0 || !(m.a != 0.0) || !m.finite() || fill.from.x != fill.to.x) return std::nullopt;
    // The sides where Cairo puts them in the picture (its matrix is `m` moved to the box).
    const double left = m.a * fill.rect.minX() + (m.tx - box.x), right = m.a * fill.rect.maxX() + (m.tx - box.x);
    // The sides must fall on whole pixels. For example, m.a = 2, rect x from 3 to 10 and tx -
    // box.x = -4 give sides 2 and 16, which with box.w = 12 clamp to span [2, 12).
    if (!whole(left) || !whole(right)) return std::nullopt;
    const double first = std::clamp(std::min(left, right), 0.0, static_cast<double>(box.w));
    const double end = std::clamp(std::max(left, right), 0.0, static_cast<double>(box.w));
    if (!(first < end)) return std::nullopt;
    return ColumnSpan{static_cast<int>(first), static_cast<int>(end)};
}

std::optional<RowColours> gradientRowColours(const GradientFill& fill, const PixelBox& box, const Matrix& m) {
    const std::optional<ColumnSpan> span = gradientRowsAlike(fill, box, m);
    // Spans under two columns and empty boxes return nothing here, so paintGradientInBox paints
    // the whole box instead.
    if (!span || span->end - span->first < 2 || box.h <= 0) return std::nullopt;
    // Only the span's first column is painted; the rest of the span takes the same row colours.
    fw::PixelBuffer column = paintInBox({box.x + span->first, box.y, 1, box.h}, m, painterOf(fill));
    if (column.pixels.size() != static_cast<std::size_t>(box.h)) return std::nullopt;
    return RowColours{box.w, *span, std::vector<std::uint32_t>(column.pixels.begin(), column.pixels.end())};
}

fw::PixelBuffer paintGradientInBox(const GradientFill& fill, const PixelBox& box, const Matrix& m) {
    const std::optional<RowColours> rows = gradientRowColours(fill, box, m);
    if (!rows) return paintInBox(box, m, painterOf(fill));
    fw::PixelBuffer image(box.w, box.h);
    for (int y = 0; y < box.h; ++y) {
        const std::uint32_t colour = rows->colours[static_cast<std::size_t>(y)];
        if (colour == 0) continue;  // clear, as the image starts
        auto* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(box.w);
        // Columns outside the span keep the buffer's zero.
        std::fill(row + rows->span.first, row + rows->span.end, colour);
    }
    return image;
}

StraightRows straightRows(const RowColours& rows) {
    StraightRows out;
    const int w = rows.width, h = static_cast<int>(rows.colours.size());
    // The span is clamped to 0..w, with end never before first, even when the function returns
    // early below.
    out.first = std::clamp(rows.span.first, 0, std::max(w, 0));
    out.end = std::clamp(rows.span.end, out.first, std::max(w, 0));
    if (w <= 0 || h <= 0) return out;
    // Each row's word made straight as the image's pixels would be.
    fw::PixelBuffer column(1, h);
    column.pixels.assign(rows.colours.begin(), rows.colours.end());
    out.words.resize(static_cast<std::size_t>(h));
    writeStraightRegion(column, 0, 0, 1, h, kUntinted, 255, out.words.data(), 1);
    // top and bottom are the first and last rows whose top byte, the alpha, is nonzero.
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        if ((rows.colours[static_cast<std::size_t>(y)] >> 24) == 0u) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    if (top >= 0 && out.end > out.first) {
        bool opaque = true;
        // Opaque only if every row from top to bottom, including any transparent rows between
        // them, has alpha 0xFF.
        for (int y = top; y <= bottom; ++y) opaque = opaque && (rows.colours[static_cast<std::size_t>(y)] >> 24) == 0xFFu;
        out.coverage = {{out.first, top, out.end - out.first, bottom - top + 1}, opaque, nullptr};
    }
    return out;
}

}  // namespace render
