// FrameRecorder::movedFrom: a frame that is the shown one moved by whole pixel rows.
//
// After the target's rows move by D, a pixel p holds what the shown frame had at p - D. It is
// this frame's pixel when the calls that reach p now and those that reached p - D then pair up,
// in the same order, each pair putting the same pixels D rows apart: every such pair draws the
// same thing onto the same pixels below it. So the calls are paired in order (a call that entered
// or left, or changed, stays single), a pair only where the canvas's own arithmetic puts the two
// on pixels exactly D rows apart and their pixels depend on nothing else; every single call is
// patched where it was (moved) and where it is, and so are the rows that came into view.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CoveredTiles.h"
#include "PixelPlacement.h"
#include "render/FrameRecorder.h"

namespace render {
namespace {

fw::Rect rectAt(const float* v) { return {v[0], v[1], v[2], v[3]}; }

bool finiteValues(const float* v, int count) {
    return std::all_of(v, v + count, [](float x) { return std::isfinite(x); });
}

DirtyRegion::Box toBox(const PixelBox& b) { return {b.x, b.y, b.w, b.h}; }
PixelBox toPixelBox(const DirtyRegion::Box& b) { return {b.x, b.y, b.w, b.h}; }

DirtyRegion::Box movedBy(DirtyRegion::Box b, int rows) {
    b.y += rows;
    return b;
}

// Adds the pixels of `a` that are not in `b`, inside `within`.
void addDifference(DirtyRegion& region, const DirtyRegion::Box& a, const DirtyRegion::Box& b,
                   const DirtyRegion::Box& within) {
    const PixelBox area = toPixelBox(a).intersection(toPixelBox(within));
    if (area.empty()) return;
    const PixelBox common = area.intersection(toPixelBox(b));
    if (common.empty()) {
        region.add(toBox(area));
        return;
    }
    const int right = area.x + area.w, bottom = area.y + area.h;
    const int commonRight = common.x + common.w, commonBottom = common.y + common.h;
    region.add({area.x, area.y, area.w, common.y - area.y});
    region.add({area.x, commonBottom, area.w, bottom - commonBottom});
    region.add({area.x, common.y, common.x - area.x, common.h});
    region.add({commonRight, common.y, right - commonRight, common.h});
}

void mix(std::uint64_t& hash, const void* data, std::size_t size) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kPrime;
}

// A unit's key and its index, sorted by key then index.
struct Keyed {
    std::uint64_t key;
    std::uint32_t index;
    bool operator<(const Keyed& other) const { return key != other.key ? key < other.key : index < other.index; }
};

}  // namespace

const FrameRecorder::Placement& FrameRecorder::placementOf(const Unit& unit) const {
    const auto index = static_cast<std::size_t>(&unit - units_.data());
    // Units only ever come after those recorded: what was found stays right.
    if (placements_.size() < units_.size()) placements_.resize(units_.size());
    std::optional<Placement>& found = placements_[index];
    if (!found) found = findPlacement(unit);
    return *found;
}

FrameRecorder::Placement FrameRecorder::findPlacement(const Unit& unit) const {
    Placement placement;
    if (unit.first != unit.last) return placement;
    const Command& c = commands_[unit.first];
    // A clear paints one colour over its whole clip: the same moved or not.
    if (c.op == Op::Clear) {
        placement.follow = Follow::Uniform;
        return placement;
    }
    if (c.op != Op::Texture && c.op != Op::Rect && c.op != Op::Gradient) return placement;
    const Matrix m = targetMatrix(scale_, height_, unit.transform);
    if (!m.finite() || m.determinant() == 0.0 || !finiteValues(c.values, 8)) return placement;
    if (c.op == Op::Gradient) {
        // Painted for its box (as RendererCanvas::fillGradient finds it): the same picture where
        // the gradient lies the same relative to it.
        if (!finiteValues(c.values, kValues)) return placement;
        const PixelBox box = boundsOf(m, rectAt(c.values), 1.0);
        const double relative[] = {m.a, m.b, m.c, m.d, m.tx - box.x, m.ty - box.y};
        std::copy(std::begin(relative), std::end(relative), placement.relative);
        placement.box = toBox(box);
        placement.follow = Follow::Pictured;
        return placement;
    }
    if (c.op == Op::Rect) {
        if (!m.axisAligned()) return placement;  // painted as a picture
        placement.box = toBox(fillBox(m, rectAt(c.values)));
        placement.follow = Follow::Copied;
        return placement;
    }
    const PixelBox source = sourceRegion(rectAt(c.values), c.imageWide, c.imageHigh);
    const fw::Rect destination = rectAt(c.values + 4);
    if (source.empty() || destination.size.width == 0.0f || destination.size.height == 0.0f) return placement;
    const Matrix image = imageToPixels(m, source.w, source.h, destination, (c.flags & 1) != 0, (c.flags & 2) != 0);
    if (!image.finite()) return placement;
    if (needsPainting(image, source.w, source.h)) {
        // Painted for its box: the same picture where the image lies the same relative to it.
        const PixelBox box = boundsOf(image, fw::Rect(0, 0, static_cast<float>(source.w), static_cast<float>(source.h)), 0.0);
        const double relative[] = {image.a, image.b, image.c, image.d, image.tx - box.x, image.ty - box.y};
        std::copy(std::begin(relative), std::end(relative), placement.relative);
        placement.box = toBox(box);
        placement.follow = Follow::Painted;
        return placement;
    }
    const PixelBox placed = copyBox(image, source.w, source.h);
    if (placed.empty()) return placement;
    placement.box = toBox(placed);
    if (!(image.a > 0.0 && image.d > 0.0)) {
        placement.follow = Follow::Mirrored;
    } else {
        placement.follow = placed.w == source.w && placed.h == source.h ? Follow::Copied : Follow::Stretched;
    }
    return placement;
}

bool FrameRecorder::drawsAlike(const Placement& placement, const DirtyRegion::Box& clip, bool whole) const {
    const PixelBox box = toPixelBox(placement.box);
    PixelBox visible{0, 0, width_, height_};
    if (!whole) visible = visible.intersection(toPixelBox(clip));
    const PixelBox shows = box.intersection(visible);
    const bool uncut = shows.x == box.x && shows.y == box.y && shows.w == box.w && shows.h == box.h;
    switch (placement.follow) {
        case Follow::No: return false;
        // An unscaled copy's pixels are the image's own, cut by an edge or not; so are a clear's.
        case Follow::Copied:
        case Follow::Uniform: return true;
        // SDL flips the whole image, then copies it through the clip: trusted uncut only.
        case Follow::Mirrored: return uncut;
        // SDL stretches only the part a clip lets through, rounded anew, but stretches a copy that
        // the target's edge cuts whole before it cuts it; the canvas draws a copy a clip cuts from
        // a kept stretched copy of the whole (no larger than the target). Either way the cut
        // shows the same stretch wherever it falls.
        case Follow::Stretched:
            return uncut || static_cast<std::int64_t>(box.w) * box.h <= static_cast<std::int64_t>(width_) * height_;
        // Painted whole, the picture is the same; a cut part is painted for its cut.
        case Follow::Painted: return paintsSpriteWhole(box, width_, height_);
        // The same for a gradient's picture, under its own rule.
        case Follow::Pictured: return paintsPictureWhole(box, width_, height_);
    }
    return false;
}

// What decides a call's pixels once its placement is known: a copy's image region, tint,
// opacity, blend and mirroring (not where its values put it: the canvas rounds that to the box
// compared); a fill's colour; a clear's. Painted sprites compare their image's placement too.
void FrameRecorder::lookOf(const Command& c, const float*& values, std::size_t& count) {
    switch (c.op) {
        case Op::Texture:
            values = c.values;  // the source region; the tint follows the destination
            count = 4;
            return;
        case Op::Rect:
            values = c.values + 4;
            count = 4;
            return;
        default:
            values = c.values;
            count = kValues;
            return;
    }
}

std::uint64_t FrameRecorder::unitKey(const Unit& unit) const {
    std::uint64_t hash = 1469598103934665603ull;
    if (unit.first != unit.last) {
        // A stencil clip: its calls, but for where its transforms put them.
        for (std::uint32_t i = unit.first; i <= unit.last; ++i) {
            const Command& c = commands_[i];
            mix(hash, &c.op, sizeof c.op);
            mix(hash, &c.flags, sizeof c.flags);
            mix(hash, &c.textureId, sizeof c.textureId);
            if (c.op != Op::Transform) mix(hash, c.values, sizeof c.values);
        }
        return hash;
    }
    const Command& c = commands_[unit.first];
    mix(hash, &c.op, sizeof c.op);
    mix(hash, &c.flags, sizeof c.flags);
    mix(hash, &c.textureId, sizeof c.textureId);
    mix(hash, &c.generation, sizeof c.generation);
    const float* values = nullptr;
    std::size_t count = 0;
    lookOf(c, values, count);
    mix(hash, values, count * sizeof(float));
    if (c.op == Op::Texture) mix(hash, c.values + 8, 4 * sizeof(float));
    return hash;
}

bool FrameRecorder::sameLook(const Unit& a, const FrameRecorder& other, const Unit& b) const {
    if (a.first != a.last || b.first != b.last) return false;
    const Command& x = commands_[a.first];
    const Command& y = other.commands_[b.first];
    if (x.op != y.op || x.flags != y.flags || x.pointCount != 0 || y.pointCount != 0 || x.textureId != y.textureId ||
        x.generation != y.generation || x.imageWide != y.imageWide || x.imageHigh != y.imageHigh) {
        return false;
    }
    const float *p = nullptr, *q = nullptr;
    std::size_t count = 0;
    lookOf(x, p, count);
    lookOf(y, q, count);
    if (std::memcmp(p, q, count * sizeof(float)) != 0) return false;
    return x.op != Op::Texture || std::memcmp(x.values + 8, y.values + 8, 4 * sizeof(float)) == 0;
}

bool FrameRecorder::clipPixels(int link, DirtyRegion::Box& box, bool& whole) const {
    whole = link < 0;
    if (whole) return true;
    if (clipPixels_.size() < clipLinks_.size()) clipPixels_.resize(clipLinks_.size());
    std::optional<ClipPixels>& found = clipPixels_[static_cast<std::size_t>(link)];
    if (!found) {
        found = ClipPixels{};
        found->known = findClipPixels(link, found->box);
    }
    box = found->box;
    return found->known;
}

bool FrameRecorder::findClipPixels(int link, DirtyRegion::Box& box) const {
    PixelBox through;
    bool first = true;
    for (; link >= 0; link = clipLinks_[static_cast<std::size_t>(link)].outer) {
        const ClipLink& clip = clipLinks_[static_cast<std::size_t>(link)];
        const Matrix m = targetMatrix(scale_, height_, clip.transform);
        const float rect[] = {clip.rect.origin.x, clip.rect.origin.y, clip.rect.size.width, clip.rect.size.height};
        if (!m.finite() || m.determinant() == 0.0 || !finiteValues(rect, 4)) return false;
        const PixelBox one = clipBox(m, clip.rect);
        through = first ? one : through.intersection(one);
        first = false;
    }
    box = toBox(through);
    return true;
}

bool FrameRecorder::movedRowsApart(const fw::AffineTransform& now, const fw::AffineTransform& before, int rows) const {
    const Matrix m = targetMatrix(scale_, height_, now), n = targetMatrix(scale_, height_, before);
    return m.finite() && n.finite() && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx &&
           m.ty == n.ty + rows;
}

bool FrameRecorder::clipFollowsMove(const Unit& now, const FrameRecorder& shown, const Unit& before, int rows) const {
    if (now.first == now.last || before.first == before.last || now.last - now.first != before.last - before.first) {
        return false;
    }
    // Wholly inside the target in both frames (the reach has margins for rounding and
    // antialiasing): nothing of it is cut by the target's edge, where its pictures would be
    // painted for their cut and its layers end.
    const auto inside = [](const Unit& u, int width, int height) {
        return u.left > 0 && u.top > 0 && u.right < width && u.bottom < height && u.left < u.right && u.top < u.bottom;
    };
    if (!inside(now, width_, height_) || !inside(before, width_, height_) || now.left != before.left ||
        now.right != before.right || now.top != before.top + rows || now.bottom != before.bottom + rows) {
        return false;
    }
    if (!movedRowsApart(now.transform, before.transform, rows)) return false;
    // The same calls, each transform moved by exactly the rows: every call lands on the pixels it
    // took before, moved (placement rounds a whole-pixel move alike), with the same look, into
    // layers that are composited pixel by pixel.
    for (std::uint32_t k = 0; k <= now.last - now.first; ++k) {
        const Command& x = commands_[now.first + k];
        const Command& y = shown.commands_[before.first + k];
        if (x.op == Op::Transform && y.op == Op::Transform) {
            if (!movedRowsApart({x.values[0], x.values[1], x.values[2], x.values[3], x.values[4], x.values[5]},
                                {y.values[0], y.values[1], y.values[2], y.values[3], y.values[4], y.values[5]}, rows)) {
                return false;
            }
            continue;
        }
        if (!sameCommand(x, y) || x.imageWide != y.imageWide || x.imageHigh != y.imageHigh) return false;
        if (x.pointCount > 0 && std::memcmp(&points_[x.firstPoint], &shown.points_[y.firstPoint],
                                            x.pointCount * sizeof(fw::Vec2)) != 0) {
            return false;
        }
    }
    return true;
}

bool FrameRecorder::followsMove(const Unit& now, const FrameRecorder& shown, const Unit& before, int rows,
                                DirtyRegion& patch) const {
    const bool stencilClip = now.first != now.last || before.first != before.last;
    if (stencilClip && !clipFollowsMove(now, shown, before, rows)) return false;
    const Placement placedNow = stencilClip ? Placement{} : placementOf(now);
    const Placement placedBefore = stencilClip ? Placement{} : shown.placementOf(before);
    if (!stencilClip) {
        if (placedNow.follow == Follow::No || placedBefore.follow != placedNow.follow || !sameLook(now, shown, before)) {
            return false;
        }
        if (placedNow.follow != Follow::Uniform && !(placedNow.box == movedBy(placedBefore.box, rows))) return false;
        if (std::memcmp(placedNow.relative, placedBefore.relative, sizeof placedNow.relative) != 0) return false;
    }
    DirtyRegion::Box clipNow, clipBefore;
    bool wholeNow = true, wholeBefore = true;
    if (!clipPixels(now.clip, clipNow, wholeNow) || !shown.clipPixels(before.clip, clipBefore, wholeBefore) ||
        wholeNow != wholeBefore) {
        return false;
    }
    if (!stencilClip && (!drawsAlike(placedNow, clipNow, wholeNow) || !shown.drawsAlike(placedBefore, clipBefore, wholeBefore))) {
        return false;
    }
    const DirtyRegion::Box clipMoved = movedBy(clipBefore, rows);
    if (!wholeNow && !(clipNow == clipMoved)) {
        // A clip that stays while what it clips moves (a scroll view's): the moved pixels are
        // right where both clips let the call through; patched where only one does.
        const PixelBox reach = PixelBox{now.left, now.top, now.right - now.left, now.bottom - now.top}.united(
            {before.left, before.top + rows, before.right - before.left, before.bottom - before.top});
        addDifference(patch, clipNow, clipMoved, toBox(reach));
        addDifference(patch, clipMoved, clipNow, toBox(reach));
    }
    return true;
}

DirtyRegion::Box FrameRecorder::drawnPixels(const Unit& unit, int rows) const {
    DirtyRegion::Box drawn{unit.left, unit.top, unit.right - unit.left, unit.bottom - unit.top};
    DirtyRegion::Box clip;
    bool whole = true;
    // Exact where the canvas's placement is known: the reach has margins for rounding.
    const Placement placed = placementOf(unit);
    if (placed.follow != Follow::No && clipPixels(unit.clip, clip, whole)) {
        PixelBox exact = toPixelBox(drawn);
        if (placed.follow != Follow::Uniform) exact = exact.intersection(toPixelBox(placed.box));
        if (!whole) exact = exact.intersection(toPixelBox(clip));
        drawn = exact.empty() ? DirtyRegion::Box{} : toBox(exact);
    }
    return movedBy(drawn, rows);
}

DirtyRegion::Box FrameRecorder::replacedPixels(const Unit& now, const FrameRecorder& shown, const Unit& before,
                                                int rows) const {
    const Command& c = commands_[now.first];
    // A clear writes its colour as it is; an opaque axis-aligned fill too (the canvas fills it
    // without blending). Anything else may let what is under it show.
    const bool opaqueFill = c.op == Op::Rect && c.values[7] >= 1.0f && finiteValues(c.values + 4, 3);
    if (now.first != now.last || (c.op != Op::Clear && !opaqueFill)) return {};
    PixelBox replaced{0, 0, width_, height_};
    if (opaqueFill) replaced = replaced.intersection(toPixelBox(placementOf(now).box));
    DirtyRegion::Box clipNow, clipBefore;
    bool wholeNow = true, wholeBefore = true;
    if (!clipPixels(now.clip, clipNow, wholeNow) || !shown.clipPixels(before.clip, clipBefore, wholeBefore)) return {};
    // Where both frames' clips let it through (what only one does is patched anyway).
    if (!wholeNow) replaced = replaced.intersection(toPixelBox(clipNow));
    if (!wholeBefore) replaced = replaced.intersection(toPixelBox(movedBy(clipBefore, rows)));
    return replaced.empty() ? DirtyRegion::Box{} : toBox(replaced);
}

DirtyRegion::Box FrameRecorder::opaquePixels(const Unit& unit) const {
    if (unit.first != unit.last) return {};
    const Command& c = commands_[unit.first];
    PixelBox replaced{0, 0, width_, height_};
    if (c.op == Op::Rect || c.op == Op::Texture) {
        // An opaque axis-aligned fill, or an opaque region of an image copied upright (at its
        // size, stretched or mirrored) at full alpha and blended normally: every pixel it lands
        // on takes the call's own colour, whatever was under it. A painted sprite antialiases its
        // edges; an added copy lets what is under it show.
        const float* tint = c.values + (c.op == Op::Rect ? 4 : 8);
        if (!(tint[3] >= 1.0f) || !finiteValues(tint, 3) || (c.flags & 4) != 0) return {};
        const Placement& placement = placementOf(unit);
        const bool upright = placement.follow == Follow::Copied || placement.follow == Follow::Stretched ||
                             placement.follow == Follow::Mirrored;
        if (!upright) return {};
        replaced = replaced.intersection(toPixelBox(placement.box));
    } else if (c.op != Op::Clear) {
        return {};
    }
    DirtyRegion::Box clip;
    bool whole = true;
    if (!clipPixels(unit.clip, clip, whole)) return {};
    if (!whole) replaced = replaced.intersection(toPixelBox(clip));
    // Less than a tile each way covers no tile whole: the image's pixels need not be looked at.
    if (replaced.w < DirtyRegion::kTile || replaced.h < DirtyRegion::kTile) return {};
    if (c.op == Op::Texture && (c.texture == nullptr || !regionIsOpaque(*c.texture, rectAt(c.values)))) return {};
    return toBox(replaced);
}

std::optional<FrameMove> FrameRecorder::movedFrom(const FrameRecorder& shown) const {
    if (width_ != shown.width_ || height_ != shown.height_ || scale_ != shown.scale_ || unitsUnsure_ ||
        shown.unitsUnsure_ || !clipsBeforeStencil_.empty() || !shown.clipsBeforeStencil_.empty() ||
        covered_ != shown.covered_) {
        return std::nullopt;
    }
    const auto reaches = [](const Unit& u) { return u.left < u.right && u.top < u.bottom; };
    // The units that draw anything, from the first that shows, keyed by what a move keeps.
    const auto keyed = [&reaches](const FrameRecorder& frame) {
        std::vector<Keyed> keys;
        for (std::size_t i = frame.firstShownUnit_; i < frame.units_.size(); ++i) {
            if (reaches(frame.units_[i])) keys.push_back({frame.unitKey(frame.units_[i]), static_cast<std::uint32_t>(i)});
        }
        return keys;
    };
    std::vector<Keyed> now = keyed(*this), before = keyed(shown);
    const std::vector<Keyed> nowInOrder = now, beforeInOrder = before;
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());

    // The move: what calls drawn once in each frame and placed exactly say, weighed by their area.
    std::vector<std::pair<int, std::int64_t>> votes;
    for (std::size_t i = 0, j = 0; i < now.size() && j < before.size();) {
        if (now[i].key != before[j].key) {
            (now[i].key < before[j].key ? i : j)++;
            continue;
        }
        std::size_t iEnd = i, jEnd = j;
        while (iEnd < now.size() && now[iEnd].key == now[i].key) ++iEnd;
        while (jEnd < before.size() && before[jEnd].key == before[j].key) ++jEnd;
        const Placement p = iEnd - i == 1 && jEnd - j == 1 ? placementOf(units_[now[i].index]) : Placement{};
        const Placement q = p.follow == Follow::Copied ? shown.placementOf(shown.units_[before[j].index]) : Placement{};
        const DirtyRegion::Box a = p.box, b = q.box;
        if (q.follow == Follow::Copied && a.x == b.x && a.y != b.y && std::abs(a.y - b.y) < height_ / 2) {
            const int rows = a.y - b.y;
            const PixelBox seen = toPixelBox(a).intersection({0, 0, width_, height_});
            const std::int64_t area = seen.empty() ? 0 : static_cast<std::int64_t>(seen.w) * seen.h;
            auto vote = std::find_if(votes.begin(), votes.end(), [rows](const auto& v) { return v.first == rows; });
            if (vote == votes.end()) vote = votes.insert(votes.end(), {rows, 0});
            vote->second += area;
        }
        i = iEnd;
        j = jEnd;
    }
    const auto best = std::max_element(votes.begin(), votes.end(),
                                       [](const auto& x, const auto& y) { return x.second < y.second; });
    if (best == votes.end() || best->second == 0) return std::nullopt;

    FrameMove move{best->first, DirtyRegion(width_, height_)};
    const int rows = move.rows;
    // Pairs in drawing order: each call of this frame takes the first call of the shown frame
    // after the last one taken that it follows (among a few with its key).
    constexpr int kTries = 4;
    constexpr std::uint32_t kSingle = ~0u;
    std::vector<std::uint32_t> partnerOfNow(units_.size(), kSingle);
    std::vector<bool> pairedBefore(shown.units_.size(), false);
    std::uint32_t cursor = 0;
    for (const Keyed& unit : nowInOrder) {
        auto candidate = std::lower_bound(before.begin(), before.end(), Keyed{unit.key, cursor});
        for (int tries = 0; tries < kTries && candidate != before.end() && candidate->key == unit.key; ++tries, ++candidate) {
            if (!followsMove(units_[unit.index], shown, shown.units_[candidate->index], rows, move.patch)) continue;
            partnerOfNow[unit.index] = candidate->index;
            pairedBefore[candidate->index] = true;
            cursor = candidate->index + 1;
            break;
        }
    }
    // A single call's pixels need drawing again only where no pair drawn after it replaces them
    // in both frames (the map's opaque band fills hide its backdrop): walked from the last call
    // back, the pairs' replaced pixels (in this frame's place) cover the singles before them.
    std::vector<DirtyRegion::Box> coverOfBefore(shown.units_.size());
    CoveredTiles covered(width_, height_);
    for (auto unit = nowInOrder.rbegin(); unit != nowInOrder.rend(); ++unit) {
        const std::uint32_t partner = partnerOfNow[unit->index];
        if (partner == kSingle) {
            covered.addUncovered(move.patch, drawnPixels(units_[unit->index], 0));
            continue;
        }
        const DirtyRegion::Box cover = replacedPixels(units_[unit->index], shown, shown.units_[partner], rows);
        coverOfBefore[partner] = cover;
        covered.cover(cover);
    }
    CoveredTiles coveredBefore(width_, height_);
    for (auto unit = beforeInOrder.rbegin(); unit != beforeInOrder.rend(); ++unit) {
        if (pairedBefore[unit->index]) {
            coveredBefore.cover(coverOfBefore[unit->index]);
        } else {
            coveredBefore.addUncovered(move.patch, shown.drawnPixels(shown.units_[unit->index], rows));
        }
    }
    // The rows that came into view.
    move.patch.add(rows > 0 ? DirtyRegion::Box{0, 0, width_, rows} : DirtyRegion::Box{0, height_ + rows, width_, -rows});
    return move;
}

}  // namespace render
