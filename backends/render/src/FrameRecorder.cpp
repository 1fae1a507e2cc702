#include "render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CoveredTiles.h"
#include "ShapePainter.h"

namespace render {
namespace {

fw::Color4F colorAt(const float* v) { return {v[0], v[1], v[2], v[3]}; }
fw::Rect rectAt(const float* v) { return {v[0], v[1], v[2], v[3]}; }

bool allFinite(const fw::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Node points under `t` to the pixels of a target `height` pixels high, as the canvas maps them.
Matrix toPixels(float scale, int height, const fw::AffineTransform& t) {
    return Matrix{scale, 0.0, 0.0, -scale, 0.0, static_cast<double>(height)}.after(Matrix{t.a, t.b, t.c, t.d, t.tx, t.ty});
}

}  // namespace

FrameRecorder::FrameRecorder(int pixelsWide, int pixelsHigh, float scale)
    : width_(pixelsWide), height_(pixelsHigh), scale_(scale > 0.0f ? scale : 1.0f) {
    reset();
}

void FrameRecorder::reset() {
    commands_.clear();
    points_.clear();
    savedClips_.clear();
    clip_ = ClipState{};
    clip_.right = width_;
    clip_.bottom = height_;
    clipsBeforeStencil_.clear();
    looseStencil_ = false;
    firstShown_ = 0;
    covered_ = false;
    clipLinks_.clear();
    units_.clear();
    calls_.clear();
    firstShownUnit_ = 0;
    unitsUnsure_ = false;
    placements_.clear();
    clipPixels_.clear();
}

FrameRecorder::Command& FrameRecorder::add(Op op, std::initializer_list<float> values) {
    Command& command = commands_.emplace_back();
    command.op = op;
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), kValues), command.values);
    return command;
}

bool FrameRecorder::sameCommand(const Command& a, const Command& b) {
    // Values compare as bits: the same computation gives the same bits, and a NaN never matches
    // by value.
    return a.op == b.op && a.flags == b.flags && a.pointCount == b.pointCount && a.textureId == b.textureId &&
           a.generation == b.generation && std::memcmp(a.values, b.values, sizeof a.values) == 0;
}

bool FrameRecorder::sameAs(const FrameRecorder& other) const {
    if (commands_.size() != other.commands_.size() || points_.size() != other.points_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!sameCommand(commands_[i], other.commands_[i])) return false;
    }
    return points_.empty() || std::memcmp(points_.data(), other.points_.data(), points_.size() * sizeof(fw::Vec2)) == 0;
}

void FrameRecorder::save() {
    add(Op::Save, {});
    savedClips_.push_back(clip_);
}

void FrameRecorder::restore() {
    add(Op::Restore, {});
    if (savedClips_.empty()) return;
    clip_ = savedClips_.back();
    savedClips_.pop_back();
}

void FrameRecorder::setTransform(const fw::AffineTransform& t) {
    add(Op::Transform, {t.a, t.b, t.c, t.d, t.tx, t.ty});
    clip_.transform = t;
}

void FrameRecorder::clipRect(const fw::Rect& r) {
    add(Op::Clip, {r.origin.x, r.origin.y, r.size.width, r.size.height});
    clipLinks_.push_back({clip_.link, clip_.transform, r});
    clip_.link = static_cast<int>(clipLinks_.size()) - 1;
    const Matrix m = toPixels(scale_, height_, clip_.transform);
    if (!m.finite() || !std::isfinite(r.size.width) || !std::isfinite(r.size.height) || !std::isfinite(r.origin.x) ||
        !std::isfinite(r.origin.y)) {
        clip_.whole = false;
        return;  // the canvas decides; never called empty on a guess
    }
    clip_.whole = clip_.whole && coversTarget(r);
    // Pixel bounds grown to whole pixels: never smaller than what the canvas keeps.
    const PixelBox box = boundsOf(m, r, 1.0).intersection({clip_.left, clip_.top, clip_.right - clip_.left,
                                                            clip_.bottom - clip_.top});
    clip_.left = box.x;
    clip_.top = box.y;
    clip_.right = box.x + box.w;
    clip_.bottom = box.y + box.h;
    clip_.empty = box.empty();
}

bool FrameRecorder::clipIsEmpty() const { return clip_.empty; }

bool FrameRecorder::missesVisibleArea(const fw::AffineTransform& t, const fw::Rect& r) const {
    if (clip_.empty) return true;
    // Asked for every child of every visited node: corners in floats, no pixel matrix.
    const fw::Vec2 corners[] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                                t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const fw::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
    // Two pixels of margin, more than the canvas the frame is replayed on keeps (one, rounded out):
    // never culls what it would draw, float rounding included.
    constexpr float kMargin = 2.0f;
    const auto height = static_cast<float>(height_);
    const float left = minX * scale_ - kMargin, right = maxX * scale_ + kMargin;
    const float top = height - maxY * scale_ - kMargin, bottom = height - minY * scale_ + kMargin;
    return right <= static_cast<float>(clip_.left) || left >= static_cast<float>(clip_.right) ||
           bottom <= static_cast<float>(clip_.top) || top >= static_cast<float>(clip_.bottom);
}

bool FrameRecorder::coversTarget(const fw::Rect& r) const {
    const Matrix m = toPixels(scale_, height_, clip_.transform);
    if (!m.finite() || !m.axisAligned()) return false;
    const fw::Vec2 p = m.apply(r.minX(), r.minY()), q = m.apply(r.maxX(), r.maxY());
    // Exact edges, no rounding relied on: an edge a fraction inside the target does not cover it.
    return std::min(p.x, q.x) <= 0.0f && std::max(p.x, q.x) >= static_cast<float>(width_) &&
           std::min(p.y, q.y) <= 0.0f && std::max(p.y, q.y) >= static_cast<float>(height_);
}

void FrameRecorder::coveredWhole() {
    if (clipsBeforeStencil_.empty() && !looseStencil_ && clip_.whole && !clip_.empty) {
        firstShown_ = commands_.size() - 1;
        // The call's own unit, noted as it was recorded.
        firstShownUnit_ = units_.size() - 1;
        covered_ = true;
    }
}

void FrameRecorder::reach(const fw::Rect& rect, double margin) {
    const Matrix m = toPixels(scale_, height_, clip_.transform);
    if (!m.finite() || !allFinite(rect)) {
        reachClip();  // the canvas decides what it draws: anything inside the clip may change
        return;
    }
    const PixelBox box = boundsOf(m, rect, margin);
    addReach(std::max(box.x, clip_.left), std::max(box.y, clip_.top), std::min(box.x + box.w, clip_.right),
             std::min(box.y + box.h, clip_.bottom));
}

void FrameRecorder::reachClip() { addReach(clip_.left, clip_.top, clip_.right, clip_.bottom); }

void FrameRecorder::addReach(int left, int top, int right, int bottom) {
    // The clip's bounds are never smaller than the canvas's clip: an empty one draws nothing.
    if (clip_.empty || left >= right || top >= bottom) left = top = right = bottom = 0;
    const auto index = static_cast<std::uint32_t>(commands_.size() - 1);
    calls_.push_back({index, index, clip_.link, clip_.transform, left, top, right, bottom});
    if (clipsBeforeStencil_.empty()) {
        units_.push_back(calls_.back());
        return;
    }
    // Inside a stencil clip: the clip's unit, opened by beginClippedContent(), reaches it too.
    Unit& group = units_.back();
    if (left >= right) return;
    if (group.left >= group.right) {
        group.left = left, group.top = top, group.right = right, group.bottom = bottom;
        return;
    }
    group.left = std::min(group.left, left);
    group.top = std::min(group.top, top);
    group.right = std::max(group.right, right);
    group.bottom = std::max(group.bottom, bottom);
}

bool FrameRecorder::regionIsOpaque(const fw::Texture& texture, const fw::Rect& r) {
    const auto x = static_cast<int>(r.origin.x), y = static_cast<int>(r.origin.y);
    const auto w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
    // Whole pixels inside the image only: a region sampled beyond its pixels may show through.
    if (!allFinite(r) || static_cast<float>(x) != r.origin.x || static_cast<float>(y) != r.origin.y ||
        static_cast<float>(w) != r.size.width || static_cast<float>(h) != r.size.height || x < 0 || y < 0 || w <= 0 ||
        h <= 0 || x + w > texture.pixelsWide() || y + h > texture.pixelsHigh()) {
        return false;
    }
    // Known from the image's colour, its held pixels or the renderer's look at the region when it
    // was drawn; a region not known yet (a released sheet's cell before its first draw) is taken
    // as not opaque: it covers from the frame after the renderer first drew it.
    return texture.regionOpacity(x, y, w, h).value_or(false);
}

bool FrameRecorder::drawsPixels(Op op) {
    switch (op) {
        case Op::Save:
        case Op::Restore:
        case Op::Transform:
        case Op::Clip: return false;
        default: return true;
    }
}

void FrameRecorder::clear(fw::Color4F c) {
    add(Op::Clear, {c.r, c.g, c.b, c.a});
    reachClip();
    coveredWhole();
}

void FrameRecorder::drawTexture(const fw::Texture& texture, const fw::Rect& s, const fw::Rect& d, fw::Color4F tint,
                                bool flipX, bool flipY, fw::BlendMode blend) {
    Command& command = add(Op::Texture, {s.origin.x, s.origin.y, s.size.width, s.size.height, d.origin.x, d.origin.y,
                                         d.size.width, d.size.height, tint.r, tint.g, tint.b, tint.a});
    command.flags = static_cast<std::uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0) |
                                              (blend == fw::BlendMode::Additive ? 4 : 0));
    command.texture = &texture;
    command.imageWide = texture.pixelsWide();
    command.imageHigh = texture.pixelsHigh();
    command.textureId = texture.id();
    command.generation = texture.generation();
    // Two pixels of margin: copies round their edges to whole pixels, painted sprites antialias them.
    reach(d, 2.0);
    if (blend == fw::BlendMode::Normal && tint.a >= 1.0f && allFinite(d) && coversTarget(d) &&
        regionIsOpaque(texture, s)) {
        coveredWhole();
    }
}

void FrameRecorder::fillRect(const fw::Rect& r, fw::Color4F c) {
    add(Op::Rect, {r.origin.x, r.origin.y, r.size.width, r.size.height, c.r, c.g, c.b, c.a});
    reach(r, 2.0);
    const bool opaque = c.a >= 1.0f && std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
    if (opaque && allFinite(r) && coversTarget(r)) coveredWhole();
}

void FrameRecorder::fillGradient(const fw::Rect& r, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) {
    add(Op::Gradient, {r.origin.x, r.origin.y, r.size.width, r.size.height, start.r, start.g, start.b, start.a, end.r,
                       end.g, end.b, end.a, from.x, from.y, to.x, to.y});
    reach(r, 2.0);
}

void FrameRecorder::drawPolygon(const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                                fw::Color4F border) {
    Command& command =
        add(Op::Polygon, {fill.r, fill.g, fill.b, fill.a, border.r, border.g, border.b, border.a, borderWidth});
    command.firstPoint = static_cast<std::uint32_t>(points_.size());
    command.pointCount = static_cast<std::uint32_t>(points.size());
    points_.insert(points_.end(), points.begin(), points.end());
    if (points.empty()) {
        addReach(0, 0, 0, 0);
        return;
    }
    float minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const fw::Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // A NaN anywhere makes the rectangle not finite: the whole clip may change.
    bool finite = std::isfinite(borderWidth);
    for (const fw::Vec2& p : points) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    const float grow = finite ? std::max(borderWidth, 0.0f) : NAN;
    reach(fw::Rect(minX - grow, minY - grow, maxX - minX + 2 * grow, maxY - minY + 2 * grow), 2.0);
}

void FrameRecorder::drawSegment(fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F c) {
    add(Op::Segment, {c.r, c.g, c.b, c.a, from.x, from.y, to.x, to.y, radius});
    const float grow = std::abs(radius);
    reach(fw::Rect(std::min(from.x, to.x) - grow, std::min(from.y, to.y) - grow, std::abs(to.x - from.x) + 2 * grow,
                   std::abs(to.y - from.y) + 2 * grow),
          2.0);
}

void FrameRecorder::drawDot(fw::Vec2 centre, float radius, fw::Color4F c) {
    add(Op::Dot, {c.r, c.g, c.b, c.a, centre.x, centre.y, radius});
    const float grow = std::abs(radius);
    reach(fw::Rect(centre.x - grow, centre.y - grow, 2 * grow, 2 * grow), 2.0);
}

void FrameRecorder::beginClippedContent() {
    add(Op::BeginContent, {});
    if (clipsBeforeStencil_.empty()) {
        // One unit from here to the matching endStencil(); it reaches what its calls reach.
        const auto index = static_cast<std::uint32_t>(commands_.size() - 1);
        units_.push_back({index, index, clip_.link, clip_.transform, 0, 0, 0, 0});
    }
    // The canvas draws the clip's calls into layers of their own and comes back to the state it
    // had here once the clip ends.
    clipsBeforeStencil_.push_back(clip_);
}

void FrameRecorder::beginStencil() {
    add(Op::BeginStencil, {});
    if (clipsBeforeStencil_.empty()) looseStencil_ = unitsUnsure_ = true;
}

void FrameRecorder::endStencil(float alphaThreshold, bool inverted) {
    add(Op::EndStencil, {alphaThreshold}).flags = inverted ? 8 : 0;
    if (clipsBeforeStencil_.empty()) return;
    units_.back().last = static_cast<std::uint32_t>(commands_.size() - 1);
    clip_ = clipsBeforeStencil_.back();
    clipsBeforeStencil_.pop_back();
}

void FrameRecorder::replay(fw::Canvas& canvas) const {
    // Before the last call that covers the whole target only the transform and clip state is
    // replayed: a stencil clip there (its calls record into the clip, not the target) goes whole.
    int hiddenClips = 0;
    for (std::size_t i = 0; i < firstShown_; ++i) {
        const Op op = commands_[i].op;
        if (op == Op::BeginContent) ++hiddenClips;
        if (op == Op::EndStencil && hiddenClips > 0) {
            --hiddenClips;
            continue;
        }
        if (hiddenClips > 0 || drawsPixels(op)) continue;
        replayCommand(commands_[i], canvas);
    }
    for (std::size_t i = firstShown_; i < commands_.size(); ++i) replayCommand(commands_[i], canvas);
}

bool FrameRecorder::sameClips(int a, const FrameRecorder& other, int b) const {
    for (; a >= 0 && b >= 0; a = clipLinks_[a].outer, b = other.clipLinks_[b].outer) {
        const ClipLink& x = clipLinks_[static_cast<std::size_t>(a)];
        const ClipLink& y = other.clipLinks_[static_cast<std::size_t>(b)];
        if (std::memcmp(&x.transform, &y.transform, sizeof x.transform) != 0 ||
            std::memcmp(&x.rect, &y.rect, sizeof x.rect) != 0) {
            return false;
        }
    }
    return a < 0 && b < 0;
}

bool FrameRecorder::sameUnit(const Unit& a, const FrameRecorder& other, const Unit& b) const {
    if (a.last - a.first != b.last - b.first || a.left != b.left || a.top != b.top || a.right != b.right ||
        a.bottom != b.bottom || std::memcmp(&a.transform, &b.transform, sizeof a.transform) != 0) {
        return false;
    }
    for (std::uint32_t k = 0; k <= a.last - a.first; ++k) {
        const Command& x = commands_[a.first + k];
        const Command& y = other.commands_[b.first + k];
        if (!sameCommand(x, y)) return false;
        if (x.pointCount > 0 && std::memcmp(&points_[x.firstPoint], &other.points_[y.firstPoint],
                                            x.pointCount * sizeof(fw::Vec2)) != 0) {
            return false;
        }
    }
    return sameClips(a.clip, other, b.clip);
}

DirtyRegion FrameRecorder::changesFrom(const FrameRecorder& shown) const {
    DirtyRegion changed(width_, height_);
    if (width_ != shown.width_ || height_ != shown.height_ || scale_ != shown.scale_ || unitsUnsure_ ||
        shown.unitsUnsure_ || !clipsBeforeStencil_.empty() || !shown.clipsBeforeStencil_.empty()) {
        changed.addWhole();
        return changed;
    }
    const auto mark = [&](const Unit& u) { changed.add({u.left, u.top, u.right - u.left, u.bottom - u.top}); };
    // Hidden calls take no part: a pixel is made by the calls from the first one that shows on.
    const Unit* now = units_.data() + firstShownUnit_;
    const Unit* before = shown.units_.data() + shown.firstShownUnit_;
    const std::size_t nowCount = units_.size() - firstShownUnit_, beforeCount = shown.units_.size() - shown.firstShownUnit_;
    if (nowCount == beforeCount) {
        std::vector<std::uint8_t> same(nowCount, 0);
        std::size_t firstDiffering = nowCount;
        // The bounds of every unit that differs, in both frames' places: only a unit that reaches
        // them can hide one.
        int left = width_, top = height_, right = 0, bottom = 0;
        const auto widen = [&](const Unit& u) {
            if (u.left >= u.right || u.top >= u.bottom) return;
            left = std::min(left, u.left), top = std::min(top, u.top);
            right = std::max(right, u.right), bottom = std::max(bottom, u.bottom);
        };
        for (std::size_t i = nowCount; i-- > 0;) {
            same[i] = sameUnit(now[i], shown, before[i]) ? 1 : 0;
            if (same[i] != 0) continue;
            firstDiffering = i;
            widen(now[i]);
            widen(before[i]);
        }
        const auto meetsDiffering = [&](const Unit& u) {
            return u.left < right && left < u.right && u.top < bottom && top < u.bottom;
        };
        // From the last unit back: a pixel that a later unit, the same in both frames, replaces
        // with its own opaque colours is that unit's in both frames, whatever differs under it
        // (motion under an opaque bar is neither drawn nor compared). Only whole tiles count.
        CoveredTiles covered(width_, height_);
        const auto markUncovered = [&](const DirtyRegion::Box& box) {
            if (covered.none()) {
                changed.add(box);
            } else {
                covered.addUncoveredPart(changed, box);
            }
        };
        for (std::size_t i = nowCount; i-- > firstDiffering;) {
            if (same[i] != 0) {
                if (meetsDiffering(now[i])) covered.cover(opaquePixels(now[i]));
                continue;
            }
            // A stencil clip whose calls pair up changed only where those that differ draw (the
            // fish tank's seaweed, not the whole tank).
            const bool clip = commands_[now[i].first].op == Op::BeginContent &&
                              shown.commands_[before[i].first].op == Op::BeginContent;
            if (clip && now[i].last - now[i].first == before[i].last - before[i].first) {
                if (covered.none()) {
                    if (pairCalls(now[i].first, now[i].last, shown, before[i].first, 0, changed)) continue;
                } else {
                    DirtyRegion inClip(width_, height_);
                    if (pairCalls(now[i].first, now[i].last, shown, before[i].first, 0, inClip)) {
                        for (const DirtyRegion::Box& box : inClip.tightRectangles()) markUncovered(box);
                        continue;
                    }
                }
            }
            markUncovered({now[i].left, now[i].top, now[i].right - now[i].left, now[i].bottom - now[i].top});
            markUncovered({before[i].left, before[i].top, before[i].right - before[i].left, before[i].bottom - before[i].top});
        }
        return changed;
    }
    // A unit came or went (a particle born or gone): the units are paired in drawing order, a unit
    // with no same unit within a few places on the other side marked where it draws. Outside the
    // marks every pixel is made by paired units, the same calls in the same order, so it is the
    // shown one; a unit added in the middle marks itself, not every unit after it.
    constexpr std::size_t kLookAhead = 4;
    std::size_t i = 0, j = 0;
    while (i < nowCount && j < beforeCount) {
        if (sameUnit(now[i], shown, before[j])) {
            ++i, ++j;
            continue;
        }
        bool paired = false;
        for (std::size_t skip = 1; skip <= kLookAhead && !paired; ++skip) {
            if (i + skip < nowCount && sameUnit(now[i + skip], shown, before[j])) {
                for (const std::size_t added = i + skip; i < added; ++i) mark(now[i]);
                paired = true;
            } else if (j + skip < beforeCount && sameUnit(now[i], shown, before[j + skip])) {
                for (const std::size_t gone = j + skip; j < gone; ++j) mark(before[j]);
                paired = true;
            }
        }
        if (!paired) {
            mark(now[i++]);
            mark(before[j++]);
        }
    }
    for (; i < nowCount; ++i) mark(now[i]);
    for (; j < beforeCount; ++j) mark(before[j]);
    return changed;
}

void FrameRecorder::replayInside(fw::Canvas& canvas, const DirtyRegion& area, fw::Color4F background) const {
    // The units that reach each band of rows, in drawing order: a rectangle looks only at those
    // reaching its bands, not at every unit of the frame (falling snow makes a hundred small
    // rectangles over a few hundred units).
    constexpr int kBand = DirtyRegion::kTile;
    const int bands = std::max(1, (height_ + kBand - 1) / kBand);
    const auto bandsOf = [bands](int top, int bottom, int& from, int& to) {
        from = std::clamp(top / kBand, 0, bands - 1);
        to = std::clamp((bottom - 1) / kBand, from, bands - 1);
    };
    std::vector<std::uint32_t> bandStarts(static_cast<std::size_t>(bands) + 1, 0u), members;
    const auto reachesRows = [](const Unit& u) { return u.left < u.right && u.top < u.bottom; };
    for (std::size_t i = firstShownUnit_; i < units_.size(); ++i) {
        if (!reachesRows(units_[i])) continue;
        int from = 0, to = 0;
        bandsOf(units_[i].top, units_[i].bottom, from, to);
        for (int b = from; b <= to; ++b) ++bandStarts[static_cast<std::size_t>(b) + 1];
    }
    for (int b = 0; b < bands; ++b) bandStarts[static_cast<std::size_t>(b) + 1] += bandStarts[static_cast<std::size_t>(b)];
    members.resize(bandStarts.back());
    std::vector<std::uint32_t> filled(bandStarts.begin(), bandStarts.end() - 1);
    for (std::size_t i = firstShownUnit_; i < units_.size(); ++i) {
        if (!reachesRows(units_[i])) continue;
        int from = 0, to = 0;
        bandsOf(units_[i].top, units_[i].bottom, from, to);
        for (int b = from; b <= to; ++b) members[filled[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(i);
    }

    constexpr std::uint32_t kNotSeen = ~0u;
    std::vector<std::uint32_t> seenFor(units_.size(), kNotSeen), candidates;
    std::uint32_t rectangle = 0;
    for (const DirtyRegion::Box& box : area.tightRectangles()) {
        canvas.save();
        // The rectangle in points: it maps back onto whole pixels.
        canvas.setTransform(fw::AffineTransform::identity());
        canvas.clipRect(fw::Rect(static_cast<float>(box.x) / scale_, static_cast<float>(height_ - box.y - box.h) / scale_,
                                 static_cast<float>(box.w) / scale_, static_cast<float>(box.h) / scale_));
        if (!covered_) canvas.clear(background);
        const int right = box.x + box.w, bottom = box.y + box.h;
        int from = 0, to = 0;
        bandsOf(box.y, bottom, from, to);
        candidates.clear();
        for (std::uint32_t m = bandStarts[static_cast<std::size_t>(from)]; m < bandStarts[static_cast<std::size_t>(to) + 1]; ++m) {
            const std::uint32_t i = members[m];
            if (seenFor[i] == rectangle) continue;
            seenFor[i] = rectangle;
            candidates.push_back(i);
        }
        // A unit in several bands came once per band: back in drawing order.
        if (from != to) std::sort(candidates.begin(), candidates.end());
        for (const std::uint32_t i : candidates) {
            const Unit& u = units_[i];
            if (u.left < right && u.right > box.x && u.top < bottom && u.bottom > box.y) replayUnit(u, canvas);
        }
        canvas.restore();
        ++rectangle;
    }
}

void FrameRecorder::applyClips(int link, fw::Canvas& canvas) const {
    if (link < 0) return;
    const ClipLink& clip = clipLinks_[static_cast<std::size_t>(link)];
    applyClips(clip.outer, canvas);  // outermost first
    canvas.setTransform(clip.transform);
    canvas.clipRect(clip.rect);
}

void FrameRecorder::replayUnit(const Unit& unit, fw::Canvas& canvas) const {
    canvas.save();
    applyClips(unit.clip, canvas);
    canvas.setTransform(unit.transform);
    for (std::uint32_t i = unit.first; i <= unit.last; ++i) replayCommand(commands_[i], canvas);
    canvas.restore();
}

void FrameRecorder::replayCommand(const Command& c, fw::Canvas& canvas) const {
    const float* v = c.values;
    {
        switch (c.op) {
            case Op::Save: canvas.save(); break;
            case Op::Restore: canvas.restore(); break;
            case Op::Transform: canvas.setTransform({v[0], v[1], v[2], v[3], v[4], v[5]}); break;
            case Op::Clip: canvas.clipRect(rectAt(v)); break;
            case Op::Clear: canvas.clear(colorAt(v)); break;
            case Op::Texture:
                canvas.drawTexture(*c.texture, rectAt(v), rectAt(v + 4), colorAt(v + 8), (c.flags & 1) != 0,
                                   (c.flags & 2) != 0, (c.flags & 4) != 0 ? fw::BlendMode::Additive : fw::BlendMode::Normal);
                break;
            case Op::Rect: canvas.fillRect(rectAt(v), colorAt(v + 4)); break;
            case Op::Gradient:
                canvas.fillGradient(rectAt(v), colorAt(v + 4), colorAt(v + 8), {v[12], v[13]}, {v[14], v[15]});
                break;
            case Op::Polygon: {
                const auto first = points_.begin() + c.firstPoint;
                canvas.drawPolygon(std::vector<fw::Vec2>(first, first + c.pointCount), colorAt(v), v[8], colorAt(v + 4));
                break;
            }
            case Op::Segment: canvas.drawSegment({v[4], v[5]}, {v[6], v[7]}, v[8], colorAt(v)); break;
            case Op::Dot: canvas.drawDot({v[4], v[5]}, v[6], colorAt(v)); break;
            case Op::BeginContent: canvas.beginClippedContent(); break;
            case Op::BeginStencil: canvas.beginStencil(); break;
            case Op::EndStencil: canvas.endStencil(v[0], (c.flags & 8) != 0); break;
        }
    }
}

}  // namespace render
