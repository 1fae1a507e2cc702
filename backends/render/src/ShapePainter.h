#pragma once
// Vector content rasterised by Cairo into a small premultiplied image, for the canvas to keep as
// a texture: filled rectangles under turned transforms, gradients, polygons with borders,
// segments with round caps, dots. Shapes keep Cairo's antialiasing.
#include <cairo.h>

#include <functional>
#include <vector>

#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"

namespace render {

// A pixel box of the target: left, top, width, height (y down).
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelBox intersection(const PixelBox& other) const;
    PixelBox united(const PixelBox& other) const;
    // Whether every pixel of `inner` lies in this box.
    bool holds(const PixelBox& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.w <= x + w && inner.y + inner.h <= y + h;
    }
};

// Node points to target pixels.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    fw::Vec2 apply(double x, double y) const {
        return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
    }
    // The transform that applies `first`, then this one.
    Matrix after(const Matrix& first) const;
    double determinant() const { return a * d - b * c; }
    bool finite() const;
    bool axisAligned() const;
};

// Where the four corners of `rect` land under `m`: their least and greatest x and y, unrounded.
struct CornerBounds {
    double minX, minY, maxX, maxY;
};
CornerBounds cornerBounds(const Matrix& m, const fw::Rect& rect);

// The pixels the corners of `rect` cover under `m`, grown by `margin` pixels on every side.
PixelBox boundsOf(const Matrix& m, const fw::Rect& rect, double margin);

// Draws with `paint` (node points, Cairo's current transform set to `m`) into an image of `box`.
fw::PixelBuffer paintInBox(const PixelBox& box, const Matrix& m, const std::function<void(cairo_t*)>& paint);

void setSourceColor(cairo_t* cr, fw::Color4F color);
void paintRect(cairo_t* cr, const fw::Rect& rect, fw::Color4F color);
void paintGradient(cairo_t* cr, const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to);
// The border extends borderWidth to both sides of the outline.
void paintPolygon(cairo_t* cr, const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                  fw::Color4F border);
void paintSegment(cairo_t* cr, fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color);
void paintDot(cairo_t* cr, fw::Vec2 centre, float radius, fw::Color4F color);

}  // namespace render
