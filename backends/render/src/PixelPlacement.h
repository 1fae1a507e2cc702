#pragma once
// Where the canvas puts a draw's pixels on its target: the arithmetic of RendererCanvas, shared
// with FrameRecorder, which must tell from the recorded values alone whether a draw lands on
// exactly the same pixels as another one moved by whole pixels. Both compute with these very
// functions, so a placement found equal here is the placement the canvas draws.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ShapePainter.h"
#include "fw/Geometry.h"

namespace render {

inline int roundEdge(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e7, 1e7))); }

// Node points under `t` to the pixels of a target `height` pixels high at `scale` pixels per point.
inline Matrix targetMatrix(float scale, int height, const fw::AffineTransform& t) {
    const Matrix base{scale, 0.0, 0.0, -scale, 0.0, static_cast<double>(height)};
    return base.after(Matrix{t.a, t.b, t.c, t.d, t.tx, t.ty});
}

// The whole source pixels a draw reads from an image of imageW x imageH pixels: frames of loaded
// sheets sit on whole pixels, and rounding keeps neighbouring frames out.
inline PixelBox sourceRegion(const fw::Rect& sourcePixels, int imageW, int imageH) {
    const int x0 = std::clamp(static_cast<int>(std::lround(sourcePixels.minX())), 0, imageW);
    const int y0 = std::clamp(static_cast<int>(std::lround(sourcePixels.minY())), 0, imageH);
    const int x1 = std::clamp(static_cast<int>(std::lround(sourcePixels.maxX())), 0, imageW);
    const int y1 = std::clamp(static_cast<int>(std::lround(sourcePixels.maxY())), 0, imageH);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Image pixels of a w x h region (y down from its top-left) to the destination (node points, y
// up), then through `nodeToPixels` to the target.
inline Matrix imageToPixels(const Matrix& nodeToPixels, int w, int h, const fw::Rect& destination, bool flipX,
                            bool flipY) {
    const float dw = destination.size.width, dh = destination.size.height;
    const Matrix imageToNode{(flipX ? -dw : dw) / w, 0.0, 0.0, (flipY ? dh : -dh) / h,
                             flipX ? destination.maxX() : destination.minX(),
                             flipY ? destination.minY() : destination.maxY()};
    return nodeToPixels.after(imageToNode);
}

// The pixels an axis-aligned matrix puts the w x h image on: the near edges rounded to the pixel
// grid, the extent rounded on its own. A sprite keeps its size wherever it stands (no one-pixel
// wobble as it moves), and an unscaled one stays an unscaled copy, the renderer's fastest path.
inline PixelBox copyBox(const Matrix& m, int w, int h) {
    const double width = std::abs(m.a * w), height = std::abs(m.d * h);
    const int left = roundEdge(std::min(m.tx, m.tx + m.a * w)), top = roundEdge(std::min(m.ty, m.ty + m.d * h));
    return {left, top, roundEdge(width), roundEdge(height)};
}

// Whether the software renderer's copies cannot carry a w x h image through `m`: it is turned or
// skewed, or mirrored and scaled (a flipped copy samples the nearest pixel where a plain one filters).
inline bool needsPainting(const Matrix& m, int w, int h) {
    if (!m.axisAligned()) return true;
    if (m.a > 0.0 && m.d > 0.0) return false;
    const PixelBox onTarget = copyBox(m, w, h);
    return onTarget.w != w || onTarget.h != h;
}

// Whether `m` mirrors the image without turning it (a flipped copy could carry it at its size).
inline bool mirrorsUpright(const Matrix& m) { return m.axisAligned() && (m.a < 0.0 || m.d < 0.0); }

// An image mirrored at its size (see needsPainting) through `m`, moved onto exactly the pixels its
// flipped copy takes: a whole-pixel mirror, so painting it filters nothing.
inline Matrix flippedCopyMatrix(const Matrix& m, int w, int h) {
    const PixelBox box = copyBox(m, w, h);
    const double a = m.a < 0.0 ? -1.0 : 1.0, d = m.d < 0.0 ? -1.0 : 1.0;
    return {a, 0.0, 0.0, d, static_cast<double>(a < 0.0 ? box.x + w : box.x),
            static_cast<double>(d < 0.0 ? box.y + h : box.y)};
}

// Pictures that reach past the target's edge are painted whole while at most this many times the
// target's size.
constexpr std::int64_t kWholePictureTargets = 2;

// Whether a sprite painted into `box` (turned, skewed, or mirrored and scaled) is painted whole
// where only `area` of a targetW x targetH target shows: once at least half of it lies in the
// area, so a sprite scrolled across the edge by whole pixels stays the same picture. Mostly
// outside, a sprite that changes every frame would cost more than twice its part that shows.
inline bool paintsSpriteWhole(const PixelBox& box, const PixelBox& area, int targetW, int targetH) {
    const PixelBox inArea = box.intersection(area);
    if (inArea.empty()) return false;
    const std::int64_t size = static_cast<std::int64_t>(box.w) * box.h;
    const bool mostlyShown = size <= 2 * static_cast<std::int64_t>(inArea.w) * inArea.h;
    return mostlyShown && size <= kWholePictureTargets * static_cast<std::int64_t>(targetW) * targetH;
}

// The same where all of the target shows.
inline bool paintsSpriteWhole(const PixelBox& box, int targetW, int targetH) {
    return paintsSpriteWhole(box, {0, 0, targetW, targetH}, targetW, targetH);
}

// The part of `box` a sprite painted into it (turned, skewed, or mirrored and scaled) is painted
// for, where only `area` (inside a targetW x targetH target) can show: the whole box once at least
// half of it lies in the area (see paintsSpriteWhole), else its part in the area grown outward to
// whole steps of a quarter of the box (of the target, when that is less; counted from the box's
// top-left corner), so a sprite scrolled across the edge by whole pixels is painted again only as
// the edge crosses a step rather than at every row. The steps depend on nothing but the box's and
// the target's sizes: an area that changes size as it scrolls (a stencil's reach cut by the
// target's edge) moves its edges across them, not them. At most a step more than its part in the
// area on each side the area cuts. Empty when none of it is in the area.
inline PixelBox spritePaintedPart(const PixelBox& box, const PixelBox& area, int targetW, int targetH) {
    const PixelBox inArea = box.intersection(area);
    if (inArea.empty()) return inArea;
    if (paintsSpriteWhole(box, area, targetW, targetH)) return box;
    // [from, to) of a side of `length` from `origin`, grown out to whole steps inside it.
    const auto grown = [](int origin, int length, int targetLength, int from, int to, int& outFrom, int& outTo) {
        const std::int64_t step = std::max<std::int64_t>(1, (std::min(length, targetLength) + 3) / 4);
        const std::int64_t first = (static_cast<std::int64_t>(from) - origin) / step * step;
        const std::int64_t last = (static_cast<std::int64_t>(to) - origin + step - 1) / step * step;
        outFrom = static_cast<int>(origin + first);
        outTo = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(origin) + length, origin + last));
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    grown(box.x, box.w, targetW, inArea.x, inArea.x + inArea.w, left, right);
    grown(box.y, box.h, targetH, inArea.y, inArea.y + inArea.h, top, bottom);
    return {left, top, right - left, bottom - top};
}

// The same where all of the target can show.
inline PixelBox spritePaintedPart(const PixelBox& box, int targetW, int targetH) {
    return spritePaintedPart(box, {0, 0, targetW, targetH}, targetW, targetH);
}

// Whether vector content whose picture takes `box` (a gradient's, a polygon's) is painted as one
// picture of the whole box on a targetW x targetH target, the same picture wherever whole-pixel
// moves put it: while all of it shows, or cut by the target's edge while at most
// kWholePictureTargets times the target's size (larger, the cut part is painted for its cut).
inline bool paintsPictureWhole(const PixelBox& box, int targetW, int targetH) {
    const PixelBox onTarget = box.intersection({0, 0, targetW, targetH});
    if (onTarget.empty()) return false;
    const bool cut = onTarget.x != box.x || onTarget.y != box.y || onTarget.w != box.w || onTarget.h != box.h;
    return !cut || static_cast<std::int64_t>(box.w) * box.h <= kWholePictureTargets * static_cast<std::int64_t>(targetW) * targetH;
}

// The pixels an axis-aligned fill of `rect` (node points) covers: its edges rounded.
inline PixelBox fillBox(const Matrix& m, const fw::Rect& rect) {
    const fw::Vec2 p = m.apply(rect.minX(), rect.minY()), q = m.apply(rect.maxX(), rect.maxY());
    const int left = roundEdge(std::min(p.x, q.x)), right = roundEdge(std::max(p.x, q.x));
    const int top = roundEdge(std::min(p.y, q.y)), bottom = roundEdge(std::max(p.y, q.y));
    return {left, top, right - left, bottom - top};
}

// The pixels a clip rectangle (node points) lets through: its corners' bounds, edges rounded.
inline PixelBox clipBox(const Matrix& m, const fw::Rect& rect) {
    const auto [minX, minY, maxX, maxY] = cornerBounds(m, rect);
    const int left = roundEdge(minX), top = roundEdge(minY);
    return {left, top, std::max(0, roundEdge(maxX) - left), std::max(0, roundEdge(maxY) - top)};
}

}  // namespace render
