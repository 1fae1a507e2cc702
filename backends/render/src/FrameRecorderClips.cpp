// The calls of two stencil clips paired one by one: where a clip's composite can differ from one
// made before.
//
// A composited clip's pixel depends only on the calls that reach it: the content's calls make the
// content there, the stencil's its alpha there. So when two clips hold the same calls but for a
// few (the same stencil, the same clips and nesting), their composites differ only where those
// few draw, in either clip. The same holds for a clip moved whole rows down when every other pair
// lands exactly that many rows apart with the same pixels, and nothing cuts either (a clip's layer
// is the target's size: the target's edge would).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "PixelPlacement.h"
#include "render/FrameRecorder.h"

namespace render {
namespace {

PixelBox toPixelBox(const DirtyRegion::Box& b) { return {b.x, b.y, b.w, b.h}; }
DirtyRegion::Box toBox(const PixelBox& b) { return {b.x, b.y, b.w, b.h}; }

}  // namespace

std::vector<FrameRecorder::Unit>::const_iterator FrameRecorder::callsFrom(std::uint32_t first) const {
    return std::lower_bound(calls_.begin(), calls_.end(), first, [](const Unit& u, std::uint32_t at) { return u.first < at; });
}

bool FrameRecorder::callFollows(const Unit& now, const FrameRecorder& other, const Unit& before, int rows) const {
    if (rows == 0) return sameUnit(now, other, before);
    const Placement placedNow = findPlacement(now);
    const Placement placedBefore = other.findPlacement(before);
    // A clear fills its whole clip, cut by the target's edge: never moved.
    if (placedNow.follow == Follow::No || placedNow.follow == Follow::Uniform || placedNow.follow != placedBefore.follow ||
        !sameLook(now, other, before)) {
        return false;
    }
    DirtyRegion::Box moved = placedBefore.box;
    moved.y += rows;
    if (!(placedNow.box == moved) ||
        std::memcmp(placedNow.relative, placedBefore.relative, sizeof placedNow.relative) != 0) {
        return false;
    }
    // Wholly on the target in both places: the target's edge cuts neither.
    const PixelBox target{0, 0, width_, height_};
    const PixelBox a = toPixelBox(placedNow.box), b = toPixelBox(placedBefore.box);
    const PixelBox aOn = a.intersection(target), bOn = b.intersection(target);
    if (aOn.x != a.x || aOn.y != a.y || aOn.w != a.w || aOn.h != a.h || bOn.x != b.x || bOn.y != b.y || bOn.w != b.w ||
        bOn.h != b.h) {
        return false;
    }
    // Clips moved with it, cutting the same part.
    DirtyRegion::Box clipNow, clipBefore;
    bool wholeNow = true, wholeBefore = true;
    if (!clipPixels(now.clip, clipNow, wholeNow) || !other.clipPixels(before.clip, clipBefore, wholeBefore) ||
        wholeNow != wholeBefore) {
        return false;
    }
    clipBefore.y += rows;
    if (!wholeNow && !(clipNow == clipBefore)) return false;
    return drawsAlike(placedNow, clipNow, wholeNow) && other.drawsAlike(placedBefore, clipBefore, wholeBefore);
}

bool FrameRecorder::pairCalls(std::uint32_t first, std::uint32_t last, const FrameRecorder& other,
                              std::uint32_t otherFirst, int rows, DirtyRegion& changed) const {
    if (last < first || otherFirst + (last - first) >= other.commands_.size() || last >= commands_.size()) return false;
    auto mine = callsFrom(first);
    auto theirs = other.callsFrom(otherFirst);
    for (std::uint32_t k = 0; k <= last - first; ++k) {
        const Command& x = commands_[first + k];
        const Command& y = other.commands_[otherFirst + k];
        if (x.op != y.op) return false;
        // Where clips and stencils begin and end, and how they composite, shape every pixel.
        if (x.op == Op::BeginContent || x.op == Op::BeginStencil || x.op == Op::EndStencil) {
            if (!sameCommand(x, y)) return false;
            continue;
        }
        // The transform and clip rectangles each call is drawn under are its unit's own.
        if (!drawsPixels(x.op)) continue;
        if (mine == calls_.end() || mine->first != first + k || theirs == other.calls_.end() ||
            theirs->first != otherFirst + k) {
            return false;
        }
        if (!callFollows(*mine, other, *theirs, rows)) {
            changed.add({mine->left, mine->top, mine->right - mine->left, mine->bottom - mine->top});
            changed.add({theirs->left, theirs->top + rows, theirs->right - theirs->left, theirs->bottom - theirs->top});
        }
        ++mine;
        ++theirs;
    }
    return true;
}

bool FrameRecorder::changesWithin(const FrameRecorder& kept, int rows, DirtyRegion& changed) const {
    if (width_ != kept.width_ || height_ != kept.height_ || scale_ != kept.scale_ || commands_.empty() ||
        commands_.size() != kept.commands_.size()) {
        return false;
    }
    return pairCalls(0, static_cast<std::uint32_t>(commands_.size() - 1), kept, 0, rows, changed);
}

int FrameRecorder::rowsMovedFrom(const FrameRecorder& kept) const {
    if (calls_.size() != kept.calls_.size()) return 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (!sameLook(calls_[i], kept, kept.calls_[i])) continue;
        const Placement now = findPlacement(calls_[i]);
        if (now.follow == Follow::No || now.follow == Follow::Uniform) continue;
        const Placement before = kept.findPlacement(kept.calls_[i]);
        if (before.follow == now.follow && now.box.x == before.box.x && now.box.w == before.box.w &&
            now.box.h == before.box.h) {
            return now.box.y - before.box.y;
        }
    }
    return 0;
}

DirtyRegion::Box FrameRecorder::clipReach(bool inverted) const {
    // The clip's own stencil begins where no clip inside it is open.
    std::uint32_t stencilFrom = static_cast<std::uint32_t>(commands_.size());
    int open = 0;
    for (std::uint32_t i = 0; i < commands_.size(); ++i) {
        const Op op = commands_[i].op;
        if (op == Op::BeginContent) ++open;
        if (op == Op::EndStencil) --open;
        if (op == Op::BeginStencil && open == 0) {
            stencilFrom = i;
            break;
        }
    }
    PixelBox content, stencil;
    for (const Unit& call : calls_) {
        const PixelBox reach{call.left, call.top, call.right - call.left, call.bottom - call.top};
        if (reach.empty()) continue;
        PixelBox& part = call.first < stencilFrom ? content : stencil;
        part = part.empty() ? reach : part.united(reach);
    }
    const PixelBox covered = inverted ? content : content.intersection(stencil);
    return covered.empty() ? DirtyRegion::Box{} : toBox(covered);
}

}  // namespace render
