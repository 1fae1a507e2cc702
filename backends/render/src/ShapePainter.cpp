/*
 * Computes the pixel boxes and affine matrices that place shapes, and paints shapes with cairo
 * into pixel buffers. boundsOf turns a rectangle under a matrix, plus a margin, into the integer
 * box that covers it. paintInBox makes a buffer of that box's size and runs a paint callback with
 * the matrix shifted so the box's corner lands on pixel (0,0). The paint helpers draw into
 * whatever context that callback is given, each setting its own source colour or pattern first.
 */
#include "ShapePainter.h"

#include <algorithm>
#include <cmath>

#include "CairoHandles.h"

namespace render {

// Disjoint boxes give zero width or height but keep the clamped corner, e.g. {0,0,10,10} with
// {5,5,10,10} gives {5,5,5,5}, and with {20,0,5,5} gives {20,0,0,10}.
PixelBox PixelBox::intersection(const PixelBox& o) const {
    const int left = std::max(x, o.x), top = std::max(y, o.y);
    const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

PixelBox PixelBox::united(const PixelBox& o) const {
    // A box for which empty() holds is skipped, so its position never widens the union.
    if (empty()) return o;
    if (o.empty()) return *this;
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
    return {left, top, right - left, bottom - top};
}

// Yields the matrix that applies f first and then this one: x' = a·x + c·y + tx, y' = b·x + d·y +
// ty, the same layout cairo_matrix_init takes.
Matrix Matrix::after(const Matrix& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d, b * f.c + d * f.d, a * f.tx + c * f.ty + tx,
            b * f.tx + d * f.ty + ty};
}

bool Matrix::finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
}

bool Matrix::axisAligned() const {
    // The tolerance scales with the diagonal, e.g. a = d = 2 allows skew terms up to 4e-6; with
    // both zero, b and c must be exactly zero.
    const double tolerance = 1e-6 * (std::abs(a) + std::abs(d));
    return std::abs(b) <= tolerance && std::abs(c) <= tolerance;
}

CornerBounds cornerBounds(const Matrix& m, const fw::Rect& rect) {
    // All four corners are mapped, because a rotation or flip can put any of them at an extreme.
    const fw::Vec2 corners[] = {m.apply(rect.minX(), rect.minY()), m.apply(rect.maxX(), rect.minY()),
                                m.apply(rect.minX(), rect.maxY()), m.apply(rect.maxX(), rect.maxY())};
    CornerBounds bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& p : corners) {
        bounds.minX = std::min<double>(bounds.minX, p.x);
        bounds.maxX = std::max<double>(bounds.maxX, p.x);
        bounds.minY = std::min<double>(bounds.minY, p.y);
        bounds.maxY = std::max<double>(bounds.maxY, p.y);
    }
    return bounds;
}

PixelBox boundsOf(const Matrix& m, const fw::Rect& rect, double margin) {
    const auto [minX, minY, maxX, maxY] = cornerBounds(m, rect);
    // Far beyond any target: nothing of it is drawn, and the integers must not overflow.
    static constexpr double kFar = 1 << 24;
    const auto clampFar = [](double v) { return std::clamp(v, -kFar, kFar); };
    // Rounding outward covers partly touched pixels: minX 3.2 with margin 1 gives left 2, maxX 7.1
    // gives right 9, width 7.
    const int left = static_cast<int>(std::floor(clampFar(minX - margin)));
    const int top = static_cast<int>(std::floor(clampFar(minY - margin)));
    const int right = static_cast<int>(std::ceil(clampFar(maxX + margin)));
    const int bottom = static_cast<int>(std::ceil(clampFar(maxY + margin)));
    return {left, top, right - left, bottom - top};
}

fw::PixelBuffer paintInBox(const PixelBox& box, const Matrix& m, const std::function<void(cairo_t*)>& paint) {
    // The cairo surface draws straight into this buffer's pixels, with the buffer's own width,
    // height and stride.
    fw::PixelBuffer image(box.w, box.h);
    SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                           CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                           image.strideBytes()));
    ContextPtr cr(cairo_create(surface.get()));
    cairo_matrix_t matrix;
    // Subtracting the box origin moves drawing into the buffer: with box.x 10 and tx 15, the
    // user-space origin lands in column 5.
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx - box.x, m.ty - box.y);
    cairo_set_matrix(cr.get(), &matrix);
    paint(cr.get());
    // The context is released and the surface flushed before returning, so all drawing has reached
    // the pixels.
    cr.reset();
    cairo_surface_flush(surface.get());
    return image;
}

void setSourceColor(cairo_t* cr, fw::Color4F color) {
    cairo_set_source_rgba(cr, std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                          std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f));
}

void paintRect(cairo_t* cr, const fw::Rect& rect, fw::Color4F color) {
    setSourceColor(cr, color);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
}

void paintGradient(cairo_t* cr, const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) {
    PatternPtr gradient(cairo_pattern_create_linear(from.x, from.y, to.x, to.y));
    // Only alpha is clamped here; the colour channels go to cairo as given.
    cairo_pattern_add_color_stop_rgba(gradient.get(), 0.0, start.r, start.g, start.b, std::clamp(start.a, 0.0f, 1.0f));
    cairo_pattern_add_color_stop_rgba(gradient.get(), 1.0, end.r, end.g, end.b, std::clamp(end.a, 0.0f, 1.0f));
    // PAD repeats the end colours past the from and to points, so the whole rectangle is filled.
    cairo_pattern_set_extend(gradient.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr, gradient.get());
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
}

void paintPolygon(cairo_t* cr, const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                  fw::Color4F border) {
    cairo_new_path(cr);
    // points must not be empty, since front() is read.
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    if (fill.a > 0.0f) {
        setSourceColor(cr, fill);
        // The path is preserved so the border can stroke the same outline.
        cairo_fill_preserve(cr);
    }
    if (borderWidth > 0.0f && border.a > 0.0f && std::isfinite(borderWidth)) {
        setSourceColor(cr, border);
        // The stroke is centred on the outline, so twice the width reaches borderWidth beyond the
        // fill's edge.
        cairo_set_line_width(cr, 2.0 * borderWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // Clears the preserved path so a later drawing on this context starts from nothing.
    cairo_new_path(cr);
}

void paintSegment(cairo_t* cr, fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color) {
    setSourceColor(cr, color);
    // Twice the radius with round caps gives a stroke that reaches radius from every point of the
    // segment, ends included.
    cairo_set_line_width(cr, 2.0 * radius);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
}

void paintDot(cairo_t* cr, fw::Vec2 centre, float radius, fw::Color4F color) {
    setSourceColor(cr, color);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
}

}  // namespace render
