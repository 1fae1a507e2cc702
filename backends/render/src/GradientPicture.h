#pragma once
// The picture of a linear gradient filling a rectangle (fw::Canvas::fillGradient), painted into a
// pixel box. A vertical gradient over an upright rectangle whose sides lie on whole pixels (a
// backdrop band's) has rows of one colour each: Cairo paints one column of it and the column is
// spread along each row, the very pixels Cairo makes painting the whole box (its linear gradients
// find a pixel's colour from its place along the gradient alone, and the rectangle covers every
// pixel of a row alike), for the cost of the picture's height instead of its area.
#include <cstdint>
#include <optional>
#include <vector>

#include "Coverage.h"
#include "ShapePainter.h"

namespace render {

struct GradientFill {
    fw::Rect rect;
    fw::Color4F start, end;
    fw::Vec2 from, to;
};

// The columns [first, end) of `box` that the rectangle covers whole under `m`, when every row of
// the picture is one colour there and clear beside it; nothing otherwise.
struct ColumnSpan {
    int first = 0, end = 0;
};
std::optional<ColumnSpan> gradientRowsAlike(const GradientFill& fill, const PixelBox& box, const Matrix& m);

// A picture whose every row is one premultiplied colour over the columns [span.first, span.end)
// and clear beside them, `width` pixels wide and a row for each colour.
struct RowColours {
    int width = 0;
    ColumnSpan span;
    std::vector<std::uint32_t> colours;
};
// A picture of such rows as its texture holds it: each row's word straight (not premultiplied),
// and what coverageOf finds in its image (the rows with any alpha across the span, opaque when
// each of them, and every row between, has full alpha).
struct StraightRows {
    std::vector<std::uint32_t> words;  // a row's, across the span
    int first = 0, end = 0;             // the span, inside the width
    Coverage coverage;
};
StraightRows straightRows(const RowColours& rows);
// The gradient's picture in `box` as such rows, when its rows are alike (gradientRowsAlike) over
// two columns or more; nothing otherwise. Its pixels are paintGradientInBox's.
std::optional<RowColours> gradientRowColours(const GradientFill& fill, const PixelBox& box, const Matrix& m);

// The gradient painted into an image of `box` (node points to target pixels through `m`).
fw::PixelBuffer paintGradientInBox(const GradientFill& fill, const PixelBox& box, const Matrix& m);

}  // namespace render
