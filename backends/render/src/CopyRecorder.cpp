/*
 * Records a frame's drawing as a log of copies an SDL renderer could replay: each frame holds
 * copies (clear, image copy, solid fill, triangles) and the vertices its triangles use, and the
 * log holds each image's premultiplied pixels once. Points from the caller are y up; toPixels
 * turns them into pixels, y down from the top-left, at scale_ pixels a point. The recorder keeps
 * the current transform, a pixel clip with a save/restore stack, and a stencil depth. beginFrame
 * resets them, and each copy takes the clip in force when it is added. clear and the draws record
 * nothing while a stencil is open, and takeLog hands over the log and forgets the image caches.
 */
#include "render/CopyRecorder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ColourBytes.h"
#include "PixelPlacement.h"
#include "fw/Texture.h"

namespace render {
namespace {

// Channels become clamped, rounded bytes through toByte, as the other canvases compute tints.
RecordedVertex vertex(fw::Vec2 at, fw::Color4F color) {
    return {at.x, at.y, toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

}  // namespace

// Only the target's pixel size is set here; frames come from beginFrame or, failing that, from the
// first record (see frame).
CopyRecorder::CopyRecorder(int pixelsWide, int pixelsHigh, float scale) : scale_(scale) {
    log_.pixelsWide = pixelsWide;
    log_.pixelsHigh = pixelsHigh;
}

// Each frame starts with no transform, no clip, an empty save stack and no open stencil, whatever
// the last one left.
void CopyRecorder::beginFrame() {
    log_.frames.emplace_back();
    transform_ = fw::AffineTransform::identity();
    clip_ = {};
    saved_.clear();
    stencilDepth_ = 0;
}

// The target size survives so later frames record at the same size; the image caches are cleared
// because their indices point into the log just handed over.
CopyLog CopyRecorder::takeLog() {
    CopyLog taken = std::move(log_);
    log_ = CopyLog{};
    log_.pixelsWide = taken.pixelsWide;
    log_.pixelsHigh = taken.pixelsHigh;
    images_.clear();
    named_.clear();
    opaqueRegions_.clear();
    return taken;
}

RecordedFrame& CopyRecorder::frame() {
    // Records made before any beginFrame still land in a frame.
    if (log_.frames.empty()) log_.frames.emplace_back();
    return log_.frames.back();
}

// Only the clip is saved, not the transform.
void CopyRecorder::save() { saved_.push_back(clip_); }

void CopyRecorder::restore() {
    // A restore without a matching save is ignored.
    if (saved_.empty()) return;
    clip_ = saved_.back();
    saved_.pop_back();
}

fw::Vec2 CopyRecorder::toPixels(fw::Vec2 point) const {
    // Flips y: with pixelsHigh 600 and scale 2, point (10, 50) lands on pixel (20, 500).
    return {point.x * scale_, static_cast<float>(log_.pixelsHigh) - point.y * scale_};
}

// Writes left, top, right and bottom in pixels, the box around all four transformed corners, so a
// turned rect gets its bounding box.
void CopyRecorder::pixelBox(const fw::AffineTransform& toPoints, const fw::Rect& rect, float box[4]) const {
    const fw::Vec2 corners[4] = {
        {rect.origin.x, rect.origin.y},
        {rect.origin.x + rect.size.width, rect.origin.y},
        {rect.origin.x, rect.origin.y + rect.size.height},
        {rect.origin.x + rect.size.width, rect.origin.y + rect.size.height},
    };
    box[0] = box[1] = INFINITY;
    box[2] = box[3] = -INFINITY;
    for (const fw::Vec2 corner : corners) {
        const fw::Vec2 p = toPixels(toPoints.apply(corner));
        box[0] = std::min(box[0], p.x);
        box[1] = std::min(box[1], p.y);
        box[2] = std::max(box[2], p.x);
        box[3] = std::max(box[3], p.y);
    }
}

bool CopyRecorder::boxMisses(const float box[4]) const {
    const float left = clip_.any ? static_cast<float>(clip_.left) : 0.0f;
    const float top = clip_.any ? static_cast<float>(clip_.top) : 0.0f;
    const float right = clip_.any ? static_cast<float>(clip_.right) : static_cast<float>(log_.pixelsWide);
    const float bottom = clip_.any ? static_cast<float>(clip_.bottom) : static_cast<float>(log_.pixelsHigh);
    // The tests are strict: a box that only touches the visible area's edge, such as a right edge
    // at 0, counts as a miss.
    return !(box[0] < right && box[2] > left && box[1] < bottom && box[3] > top);
}

void CopyRecorder::clipRect(const fw::Rect& rect) {
    float box[4];
    pixelBox(transform_, rect, box);
    Clip next;
    next.any = true;
    // Rounded outward so every pixel the rect touches stays inside. The result is cut to the
    // current clip, so clips only shrink until a restore. Disjoint clips can leave right below
    // left.
    next.left = static_cast<int>(std::floor(box[0]));
    next.top = static_cast<int>(std::floor(box[1]));
    next.right = static_cast<int>(std::ceil(box[2]));
    next.bottom = static_cast<int>(std::ceil(box[3]));
    if (clip_.any) {
        next.left = std::max(next.left, clip_.left);
        next.top = std::max(next.top, clip_.top);
        next.right = std::min(next.right, clip_.right);
        next.bottom = std::min(next.bottom, clip_.bottom);
    }
    clip_ = next;
}

bool CopyRecorder::clipIsEmpty() const {
    // No clip is never empty; otherwise the clip is also cut to the target, so a clip wholly off
    // the target is empty.
    if (!clip_.any) return false;
    return std::min(clip_.right, log_.pixelsWide) <= std::max(clip_.left, 0) ||
           std::min(clip_.bottom, log_.pixelsHigh) <= std::max(clip_.top, 0);
}

bool CopyRecorder::missesVisibleArea(const fw::AffineTransform& toPoints, const fw::Rect& rect) const {
    float box[4];
    pixelBox(toPoints, rect, box);
    return boxMisses(box);
}

// The returned reference lives in the frame's copy list and is filled in before another copy is
// added. A clip whose edges cross records zero width or height.
RecordedCopy& CopyRecorder::add(RecordedCopy::Kind kind) {
    RecordedCopy& copy = frame().copies.emplace_back();
    copy.kind = kind;
    if (clip_.any) {
        copy.clipped = true;
        copy.clipX = clip_.left;
        copy.clipY = clip_.top;
        copy.clipW = std::max(0, clip_.right - clip_.left);
        copy.clipH = std::max(0, clip_.bottom - clip_.top);
    }
    return copy;
}

void CopyRecorder::clear(fw::Color4F color) {
    // Dropped inside a stencil.
    if (stencilDepth_ > 0) return;
    RecordedCopy& copy = add(RecordedCopy::Kind::Clear);
    copy.clipped = false;  // a clear ignores the clip, as SDL_RenderClear does
    copy.r = toByte(color.r);
    copy.g = toByte(color.g);
    copy.b = toByte(color.b);
    copy.a = toByte(color.a);
}

int CopyRecorder::imageIndex(const fw::Texture& texture) {
    // Cached per texture id and generation, so each picture's pixels enter a log once.
    auto& generations = images_[texture.id()];
    const auto known = generations.find(texture.generation());
    if (known != generations.end()) return known->second;
    // An image read again from its file (a world's sheet loaded once more) is the same picture.
    const std::string named = texture.key().empty() || texture.generation() != 0
                                  ? std::string()
                                  : texture.key() + "#" + std::to_string(texture.pixelsWide()) + "x" +
                                        std::to_string(texture.pixelsHigh());
    if (!named.empty()) {
        const auto same = named_.find(named);
        if (same != named_.end()) {
            generations.emplace(texture.generation(), same->second);
            return same->second;
        }
    }
    RecordedImage image;
    // Read without changing what the image holds: one that dropped its pixels drops them again.
    const bool held = texture.holdsPixels();
    image.premultiplied = texture.pixels();
    if (!held) texture.releasePixels();
    // Indices are positions in log_.images, which takeLog empties along with these caches.
    const int index = static_cast<int>(log_.images.size());
    log_.images.push_back(std::move(image));
    generations.emplace(texture.generation(), index);
    if (!named.empty()) named_.emplace(named, index);
    return index;
}

bool CopyRecorder::regionIsOpaque(int image, int x, int y, int w, int h) {
    // Memoised per image and region, so a region drawn again is not scanned again.
    const auto key = std::make_tuple(image, x, y, w, h);
    if (const auto known = opaqueRegions_.find(key); known != opaqueRegions_.end()) return known->second;
    const fw::PixelBuffer& pixels = log_.images[static_cast<std::size_t>(image)].premultiplied;
    // An image with no pixels, or a region reaching past it, is never taken as opaque.
    bool opaque = !pixels.empty() && x >= 0 && y >= 0 && x + w <= pixels.width && y + h <= pixels.height;
    for (int row = y; opaque && row < y + h; ++row) {
        const std::uint32_t* words = pixels.pixels.data() + static_cast<std::size_t>(row) * pixels.width;
        opaque = std::all_of(words + x, words + x + w, [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
    }
    opaqueRegions_.emplace(key, opaque);
    return opaque;
}

void CopyRecorder::drawTexture(const fw::Texture& texture, const fw::Rect& sourcePixels, const fw::Rect& destination,
                               fw::Color4F tint, bool flipX, bool flipY, fw::BlendMode blend) {
    // A fully transparent tint draws nothing, so it records nothing.
    if (stencilDepth_ > 0 || tint.a <= 0.0f) return;
    float box[4];
    pixelBox(transform_, destination, box);
    if (boxMisses(box)) return;
    const PixelBox source = sourceRegion(sourcePixels, texture.pixelsWide(), texture.pixelsHigh());
    if (source.empty() || destination.size.width == 0.0f || destination.size.height == 0.0f) return;
    // m maps the source region's pixels onto target pixels, with the transform and the y flip
    // included; a singular or non-finite m has nowhere to draw.
    const Matrix m = imageToPixels(targetMatrix(scale_, log_.pixelsHigh, transform_), source.w, source.h, destination,
                                   flipX, flipY);
    if (!m.finite() || m.determinant() == 0.0) return;

    RecordedCopy& copy = add(RecordedCopy::Kind::Copy);
    copy.image = imageIndex(texture);
    copy.srcX = source.x;
    copy.srcY = source.y;
    copy.srcW = source.w;
    copy.srcH = source.h;
    if (m.axisAligned()) {
        // Upright: on the pixels the canvas puts it on, mirrored by flips.
        const PixelBox onTarget = copyBox(m, source.w, source.h);
        copy.dstX = static_cast<float>(onTarget.x);
        copy.dstY = static_cast<float>(onTarget.y);
        copy.dstW = static_cast<float>(onTarget.w);
        copy.dstH = static_cast<float>(onTarget.h);
        // Negative scales on m are the flips, whether they came from flipX/flipY or from the
        // transform.
        copy.flipHorizontal = m.a < 0.0;
        copy.flipVertical = m.d < 0.0;
        // Nearest only for a copy at its own pixel size; anything scaled is filtered.
        const bool atItsSize = onTarget.w == source.w && onTarget.h == source.h;
        copy.filter = atItsSize ? RecordedCopy::Filter::Nearest : RecordedCopy::Filter::Linear;
    } else {
        recordTurned(copy, m, source.w, source.h);
    }
    copy.r = toByte(tint.r);
    copy.g = toByte(tint.g);
    copy.b = toByte(tint.b);
    copy.a = toByte(tint.a);
    const bool additive = blend == fw::BlendMode::Additive;
    // A straight copy needs full tint alpha and a source region whose every pixel is opaque; an
    // additive draw always adds.
    const bool straight = !additive && copy.a == 255 && regionIsOpaque(copy.image, source.x, source.y, source.w, source.h);
    copy.blend = additive ? RecordedCopy::Blend::Add : straight ? RecordedCopy::Blend::None : RecordedCopy::Blend::Blend;
}

void CopyRecorder::recordTurned(RecordedCopy& copy, const Matrix& m, int w, int h) {
    // The image's axes on the target: right along its top edge, down along its left edge.
    const fw::Vec2 topLeft = m.apply(0, 0), topRight = m.apply(w, 0), bottomLeft = m.apply(0, h);
    const fw::Vec2 across{topRight.x - topLeft.x, topRight.y - topLeft.y};
    const fw::Vec2 down{bottomLeft.x - topLeft.x, bottomLeft.y - topLeft.y};
    // wide and high are the image's sizes on the target; angle is its top edge's direction in
    // radians, with y down.
    const double wide = std::hypot(across.x, across.y), high = std::hypot(down.x, down.y);
    const double angle = std::atan2(across.y, across.x);
    // SDL's down axis at that angle; the image's runs against it when it is mirrored.
    const double downX = -std::sin(angle), downY = std::cos(angle);
    // along is the cosine between the image's down edge and SDL's: 1 upright, -1 mirrored,
    // anything between is a skew that a turned rect can't show, so it is only counted. A quarter
    // turn gives across (0, w), angle 90 degrees, SDL down (-1, 0), down (-h, 0) and along 1.
    const double along = high > 0.0 ? (down.x * downX + down.y * downY) / high : 1.0;
    if (std::abs(along) < 0.999) ++log_.skewed;
    // SDL turns a rect about its centre, here the midpoint of the parallelogram's diagonal, so the
    // rect is laid around it at its unturned size.
    const double centreX = (topRight.x + bottomLeft.x) / 2.0, centreY = (topRight.y + bottomLeft.y) / 2.0;
    copy.dstX = static_cast<float>(centreX - wide / 2.0);
    copy.dstY = static_cast<float>(centreY - high / 2.0);
    copy.dstW = static_cast<float>(wide);
    copy.dstH = static_cast<float>(high);
    copy.angle = angle * 180.0 / std::numbers::pi;
    copy.flipVertical = along < 0.0;
    copy.filter = RecordedCopy::Filter::Linear;  // a turned picture is filtered, as the canvas paints it
}

void CopyRecorder::fillRect(const fw::Rect& rect, fw::Color4F color) {
    if (stencilDepth_ > 0 || color.a <= 0.0f) return;
    float box[4];
    pixelBox(transform_, rect, box);
    if (boxMisses(box)) return;
    // A rotated or sheared transform makes the rect a quad of triangles; otherwise its unrounded
    // pixel box is the fill.
    if (transform_.b != 0.0f || transform_.c != 0.0f) {
        const fw::Vec2 a = rect.origin, b{rect.origin.x + rect.size.width, rect.origin.y},
                       c{rect.origin.x + rect.size.width, rect.origin.y + rect.size.height},
                       d{rect.origin.x, rect.origin.y + rect.size.height};
        addQuad(a, b, c, d, color, color, color, color);
        return;
    }
    RecordedCopy& copy = add(RecordedCopy::Kind::Fill);
    copy.dstX = box[0];
    copy.dstY = box[1];
    copy.dstW = box[2] - box[0];
    copy.dstH = box[3] - box[1];
    copy.r = toByte(color.r);
    copy.g = toByte(color.g);
    copy.b = toByte(color.b);
    copy.a = toByte(color.a);
    // Only a fully opaque colour replaces what is under it.
    copy.blend = color.a >= 1.0f ? RecordedCopy::Blend::None : RecordedCopy::Blend::Blend;
}

void CopyRecorder::addQuad(fw::Vec2 a, fw::Vec2 b, fw::Vec2 c, fw::Vec2 d, fw::Color4F ca, fw::Color4F cb,
                           fw::Color4F cc, fw::Color4F cd) {
    RecordedFrame& into = frame();
    RecordedCopy& copy = add(RecordedCopy::Kind::Triangles);
    // firstVertex indexes the frame's vertex list, which all its Triangles copies share.
    copy.firstVertex = static_cast<std::uint32_t>(into.vertices.size());
    const RecordedVertex va = vertex(toPixels(transform_.apply(a)), ca), vb = vertex(toPixels(transform_.apply(b)), cb),
                         vc = vertex(toPixels(transform_.apply(c)), cc), vd = vertex(toPixels(transform_.apply(d)), cd);
    // Two triangles, a-b-c and a-c-d, each corner keeping its own colour.
    into.vertices.insert(into.vertices.end(), {va, vb, vc, va, vc, vd});
    copy.vertexCount = 6;
}

void CopyRecorder::fillGradient(const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) {
    if (stencilDepth_ > 0) return;
    float box[4];
    pixelBox(transform_, rect, box);
    if (boxMisses(box)) return;
    // The colour at each corner, along the gradient's line.
    const float dx = to.x - from.x, dy = to.y - from.y, length = dx * dx + dy * dy;
    const auto at = [&](fw::Vec2 p) {
        const float t = length > 0.0f ? std::clamp(((p.x - from.x) * dx + (p.y - from.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
        return start.interpolateTo(end, t);
    };
    const fw::Vec2 a = rect.origin, b{rect.origin.x + rect.size.width, rect.origin.y},
                   c{rect.origin.x + rect.size.width, rect.origin.y + rect.size.height},
                   d{rect.origin.x, rect.origin.y + rect.size.height};
    addQuad(a, b, c, d, at(a), at(b), at(c), at(d));
}

void CopyRecorder::addTriangles(const std::vector<fw::Vec2>& points, fw::Color4F color) {
    // Fewer than three points make no triangle and record nothing.
    if (points.size() < 3) return;
    RecordedFrame& into = frame();
    RecordedCopy& copy = add(RecordedCopy::Kind::Triangles);
    copy.firstVertex = static_cast<std::uint32_t>(into.vertices.size());
    // A fan from the first point: the shapes drawn are convex or star-shaped from it.
    const RecordedVertex first = vertex(toPixels(transform_.apply(points[0])), color);
    // n points make n - 2 triangles of three vertices each.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        into.vertices.push_back(first);
        into.vertices.push_back(vertex(toPixels(transform_.apply(points[i])), color));
        into.vertices.push_back(vertex(toPixels(transform_.apply(points[i + 1])), color));
    }
    copy.vertexCount = static_cast<std::uint32_t>(into.vertices.size()) - copy.firstVertex;
}

void CopyRecorder::drawPolygon(const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                               fw::Color4F border) {
    if (stencilDepth_ > 0) return;
    if (fill.a > 0.0f) addTriangles(points, fill);
    if (borderWidth <= 0.0f || border.a <= 0.0f) return;
    // Each edge, the last one back to the first, becomes a segment reaching half the border width
    // to each side; corners get no joins.
    for (std::size_t i = 0; i < points.size(); ++i) drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2.0f, border);
}

void CopyRecorder::drawSegment(fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color) {
    if (stencilDepth_ > 0 || color.a <= 0.0f) return;
    const float dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    if (length <= 0.0f) {
        // A zero-length segment is drawn as a dot of the same radius.
        drawDot(from, radius, color);
        return;
    }
    // The unit normal times radius: from (0,0) to (4,0) with radius 1 gives (0, 1), a quad from y
    // -1 to 1.
    const float nx = -dy / length * radius, ny = dx / length * radius;
    addQuad({from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}, color,
            color, color, color);
}

void CopyRecorder::drawDot(fw::Vec2 centre, float radius, fw::Color4F color) {
    if (stencilDepth_ > 0 || color.a <= 0.0f) return;
    // The dot is a 16-sided ring, which as a fan makes 14 triangles and 42 vertices.
    constexpr int kSides = 16;
    std::vector<fw::Vec2> ring;
    for (int i = 0; i < kSides; ++i) {
        const double turn = 2.0 * std::numbers::pi * i / kSides;
        ring.push_back({centre.x + radius * static_cast<float>(std::cos(turn)), centre.y + radius * static_cast<float>(std::sin(turn))});
    }
    addTriangles(ring, color);
}

// Only counts, in log_.unmaskedClips; nothing is masked or recorded.
void CopyRecorder::beginClippedContent() { ++log_.unmaskedClips; }
// Nested stencils count up, and while any is open the draws record nothing.
void CopyRecorder::beginStencil() { ++stencilDepth_; }
// Never below zero, so an unmatched end leaves the depth at zero; the arguments are not used.
void CopyRecorder::endStencil(float, bool) { stencilDepth_ = std::max(0, stencilDepth_ - 1); }

}  // namespace render
