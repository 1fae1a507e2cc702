// Stencil clips made again from a kept composite: a clip whose calls are those of a kept one
// moved whole rows (the map scrolling), or those but for a few (the fish tank's seaweed swaying),
// takes that composite moved and drawn anew only where the calls differ. The rest of a composite
// is the same pixels: each of its pixels depends only on the calls that reach it
// (FrameRecorder::changesWithin).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "RendererCanvas.h"
#include "RenderLog.h"

namespace render {
namespace {

// A composite's parts drawn again each cost a pass over its calls.
constexpr std::size_t kMostParts = 6;

}  // namespace

bool RendererCanvas::writeClearRows(SDL_Texture* layer, const SDL_Rect& r) {
    // SDL's software fill writes past the cache (non-temporal stores): the next clip drawn there
    // reads its pixels back from memory, at several times a copy's cost. Uploaded rows of clear
    // pixels go through the cache, a band of rows at a time.
    constexpr int kRows = 16;
    const std::vector<std::uint32_t>& clearRows = store_.clearRows(static_cast<std::size_t>(r.w) * kRows);
    for (int y = r.y; y < r.y + r.h; y += kRows) {
        const SDL_Rect band{r.x, y, r.w, std::min(kRows, r.y + r.h - y)};
        if (SDL_UpdateTexture(layer, &band, clearRows.data(), r.w * 4) != 0) return false;  // filled whole instead
    }
    return true;
}

bool RendererCanvas::redrawKeptComposite(FrameRecorder& calls, float alphaThreshold, bool inverted,
                                         const SDL_Texture*& followed) {
    followed = nullptr;
    PixelBox kept;
    int rows = 0, reachingElsewhere = -1;
    DirtyRegion changed(width_, height_);
    const int handle = store_.likeComposite(calls, alphaThreshold, inverted, kept, rows, changed, reachingElsewhere);
    if (handle < 0) {
        if (reachingElsewhere >= 0) followed = store_.compositeTexture(reachingElsewhere);
        return false;
    }
    // Redrawn from it or made whole, these calls take the kept composite's place.
    followed = store_.compositeTexture(handle);
    PixelBox box = kept;
    box.y += rows;
    const PixelBox target{0, 0, width_, height_};
    // The target's edge cuts the layers a clip is drawn in: a composite it cuts changes its box
    // as it moves, and is made whole.
    if (rows != 0 && (!target.holds(kept) || !target.holds(box))) return false;
    // The parts drawn again: where the changes fall inside the composite.
    std::vector<PixelBox> parts;
    PixelBox bounds;
    for (const DirtyRegion::Box& r : changed.tightRectangles()) {
        const PixelBox part = PixelBox{r.x, r.y, r.w, r.h}.intersection(box);
        if (part.empty()) continue;
        parts.push_back(part);
        bounds = bounds.united(part);
    }
    // Changed all over: made whole, as cheaply.
    if (bounds.holds(box)) return false;
    // Each part is a pass over the clip's calls: many go as their bounds.
    if (parts.size() > kMostParts) parts.assign(1, bounds);
    // Changes outside it all: one pass that draws nothing still finds the box.
    if (parts.empty() && !changed.empty()) parts.emplace_back();
    // Made whole instead when any pass finds another box: the kept one is touched only after all.
    std::vector<PixelWords> pixels(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!compositePart(calls, alphaThreshold, inverted, parts[i], box, pixels[i])) return false;
    }
    SDL_Texture* composite = store_.remakeComposite(handle, std::move(calls), box);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].empty()) store_.writeComposite(handle, parts[i], pixels[i].data());
    }
    if (composite != nullptr) drawComposite(composite, box);
    return true;
}

bool RendererCanvas::compositePart(const FrameRecorder& calls, float alphaThreshold, bool inverted, const PixelBox& part,
                                   const PixelBox& box, PixelWords& pixels) {
    // The content layer and every layer above it draw only inside the part.
    if (!drawClipCalls(calls, &part)) return false;
    const Layer stencil = popLayer(), content = popLayer();
    // What the calls reach, noted as drawing them whole notes it: the whole composite's box.
    const PixelBox made = compositeBox(content, stencil, inverted);
    const bool same = made.x == box.x && made.y == box.y && made.w == box.w && made.h == box.h;
    if (same) pixels = compositeOf(content, stencil, part.intersection(box), alphaThreshold, inverted);
    dropClipLayers(content, stencil);
    return same;
}

}  // namespace render
