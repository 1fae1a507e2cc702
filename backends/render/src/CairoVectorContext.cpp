/*
 * Builds paths in point units on a Cairo image surface sized to the points times the scale, fills
 * or strokes them, and copies the pixels out as a PixelBuffer. The constructor scales the context
 * once, so later coordinates are in points, with y growing downwards. A path call given a
 * non-finite value is dropped on its own, and the rest of the path keeps building. fill and stroke
 * keep the path, so newPath must come before an unrelated shape.
 */
#include "CairoVectorContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {
namespace {

// Pixel size for a point size: rounded up, and nothing for sizes that are not positive numbers.
int pixelExtent(float points, float scale) {
    const float pixels = points * scale;
    if (!std::isfinite(pixels) || pixels <= 0.0f) return 0;
    // Example: 10.2 points at scale 2 is 20.4 pixels, which rounds up to 21. Sides are capped at
    // 16384, and NaN, infinite, zero or negative sizes give 0, which makes an empty surface.
    return static_cast<int>(std::ceil(std::min(pixels, 16384.0f)));
}

bool finite(fw::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };

}  // namespace

CairoVectorContext::CairoVectorContext(fw::Size points, float scale) {
    // A non-finite or non-positive scale falls back to 1.
    const float s = (std::isfinite(scale) && scale > 0.0f) ? scale : 1.0f;
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelExtent(points.width, s),
                                              pixelExtent(points.height, s)));
    cr_.reset(cairo_create(surface_.get()));
    cairo_scale(cr_.get(), s, s);
}

void CairoVectorContext::moveTo(fw::Vec2 p) {
    if (finite(p)) cairo_move_to(cr_.get(), p.x, p.y);
}

void CairoVectorContext::lineTo(fw::Vec2 p) {
    if (finite(p)) cairo_line_to(cr_.get(), p.x, p.y);
}

void CairoVectorContext::curveTo(fw::Vec2 control1, fw::Vec2 control2, fw::Vec2 end) {
    if (finite(control1) && finite(control2) && finite(end)) {
        cairo_curve_to(cr_.get(), control1.x, control1.y, control2.x, control2.y, end.x, end.y);
    }
}

void CairoVectorContext::arc(fw::Vec2 centre, float radius, float startRadians, float endRadians, bool clockwise) {
    if (!finite(centre) || !std::isfinite(radius) || !std::isfinite(startRadians) || !std::isfinite(endRadians)) return;
    // With y growing downwards, cairo_arc's increasing angles sweep clockwise on screen. A
    // negative radius is drawn as 0.
    if (clockwise) {
        cairo_arc(cr_.get(), centre.x, centre.y, std::max(radius, 0.0f), startRadians, endRadians);
    } else {
        cairo_arc_negative(cr_.get(), centre.x, centre.y, std::max(radius, 0.0f), startRadians, endRadians);
    }
}

void CairoVectorContext::closePath() { cairo_close_path(cr_.get()); }

void CairoVectorContext::addEllipse(const fw::Rect& box) {
    if (!finite(box.origin) || !std::isfinite(box.size.width) || !std::isfinite(box.size.height)) return;
    if (box.size.width == 0.0f || box.size.height == 0.0f) return;
    cairo_t* c = cr_.get();
    // The new sub-path keeps Cairo from joining the current point to the ellipse's start with a
    // line.
    cairo_new_sub_path(c);
    cairo_save(c);
    cairo_translate(c, box.midX(), box.midY());
    // Scaling a unit circle makes the ellipse. Cairo stores path points in device space as they
    // are added, so the restore that follows leaves the ellipse's shape in place.
    cairo_scale(c, box.size.width / 2.0, box.size.height / 2.0);
    cairo_arc(c, 0.0, 0.0, 1.0, 0.0, 2.0 * M_PI);
    cairo_restore(c);
    cairo_close_path(c);
}

void CairoVectorContext::addRoundedRect(const fw::Rect& box, float radius, unsigned cornerMask) {
    if (!finite(box.origin) || !std::isfinite(box.size.width) || !std::isfinite(box.size.height) ||
        !std::isfinite(radius)) {
        return;
    }
    const double x = box.minX(), y = box.minY(), w = box.size.width, h = box.size.height;
    // Example: a 40 x 20 box with radius 15 gets r = 10, half the shorter side. Corners whose bit
    // is clear in cornerMask get 0 and stay square.
    const double r = std::clamp(static_cast<double>(radius), 0.0, std::min(std::abs(w), std::abs(h)) / 2.0);
    auto cornerRadius = [&](unsigned corner) { return (cornerMask & corner) != 0 ? r : 0.0; };
    cairo_t* c = cr_.get();
    cairo_new_sub_path(c);
    // Clockwise on screen from the top-left corner's end; y grows downwards here.
    const double tl = cornerRadius(TopLeft), tr = cornerRadius(TopRight);
    const double br = cornerRadius(BottomRight), bl = cornerRadius(BottomLeft);
    cairo_move_to(c, x + tl, y);
    cairo_line_to(c, x + w - tr, y);
    if (tr > 0) cairo_arc(c, x + w - tr, y + tr, tr, -M_PI / 2.0, 0.0);
    cairo_line_to(c, x + w, y + h - br);
    if (br > 0) cairo_arc(c, x + w - br, y + h - br, br, 0.0, M_PI / 2.0);
    cairo_line_to(c, x + bl, y + h);
    if (bl > 0) cairo_arc(c, x + bl, y + h - bl, bl, M_PI / 2.0, M_PI);
    cairo_line_to(c, x, y + tl);
    if (tl > 0) cairo_arc(c, x + tl, y + tl, tl, M_PI, 3.0 * M_PI / 2.0);
    cairo_close_path(c);
}

void CairoVectorContext::newPath() { cairo_new_path(cr_.get()); }

void CairoVectorContext::setColor(fw::Color4F color) {
    cairo_set_source_rgba(cr_.get(), std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                          std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f));
}

void CairoVectorContext::fill(fw::Color4F color) {
    setColor(color);
    // The path is kept so that a stroke can follow on the same outline.
    cairo_fill_preserve(cr_.get());
}

void CairoVectorContext::stroke(fw::Color4F color, float lineWidth) {
    // Widths that are non-positive or not finite draw nothing.
    if (!std::isfinite(lineWidth) || lineWidth <= 0.0f) return;
    setColor(color);
    cairo_set_line_width(cr_.get(), lineWidth);
    cairo_stroke_preserve(cr_.get());
}

fw::PixelBuffer CairoVectorContext::image() const {
    cairo_surface_t* surface = surface_.get();
    cairo_surface_flush(surface);
    fw::PixelBuffer out(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because Cairo's stride can differ from the buffer's row
    // length. A zero-width surface copies nothing.
    for (int row = 0; out.width > 0 && row < out.height; ++row) {
        std::memcpy(&out.at(0, row), data + static_cast<std::ptrdiff_t>(row) * stride,
                    static_cast<std::size_t>(out.strideBytes()));
    }
    return out;
}

}  // namespace render
