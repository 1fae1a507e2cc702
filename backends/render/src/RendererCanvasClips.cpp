// Stencil clips: the layers a clip's content and stencil are drawn in, their composite, and a
// clip made again from a kept composite. A clip whose calls are those of a kept one moved whole rows
// (the map scrolling), or those but for a few (the fish tank's seaweed swaying), takes that
// composite moved and drawn anew only where the calls differ. The rest of a composite is the same
// pixels: each of its pixels depends only on the calls that reach it (FrameRecorder::changesWithin).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PixelFormats.h"
#include "RendererCanvas.h"
#include "RenderLog.h"
#include "render/RowBands.h"

namespace render {
namespace {

// A composite's parts drawn again each cost a pass over its calls.
constexpr std::size_t kMostParts = 6;

}  // namespace

// ---- Stencil clipping -----------------------------------------------------------------------

void RendererCanvas::setTarget(const Layer& layer) {
    if (layer.memory != nullptr) return;  // the renderer's target stays the frame's
    SDL_SetRenderTarget(renderer_, layer.target);
    applyClip();
}

void RendererCanvas::pushLayer(bool isStencil) {
    Layer layer;
    layer.isStencil = isStencil;
    layer.state.m = state().m;
    layer.state.degenerate = state().degenerate;
    layer.partOnly = layers_.back().partOnly;
    layer.only = layers_.back().only;
    if (layersInMemory_) {
        // Kept clear as a layer texture is; the renderer's target and held draws stay as they are.
        layer.memory = store_.memoryLayer(layers_.size() - 1, width_, height_);
        layers_.push_back(layer);
        return;
    }
    // What the frame drew so far is made before the renderer turns to another target.
    flushHeldDraws();
    bool created = false;
    layer.target = store_.layer(layers_.size() - 1, width_, height_, created);
    if (layer.target == nullptr) layer.state.degenerate = true;  // logged; the content is lost
    layers_.push_back(layer);
    SDL_SetRenderTarget(renderer_, layer.target != nullptr ? layer.target : initialTarget_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (layer.partOnly) applyClip();
    // A kept layer is clear: each use clears what it drew when it is done (clearLayer), which is
    // a clip's box rather than the whole target (a window's worth of pixels per layer and clip).
    if (layer.target != nullptr && created) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
    }
}

void RendererCanvas::clearLayer(const Layer& layer) {
    if ((layer.target == nullptr && layer.memory == nullptr) || layer.drawn.empty()) return;
    // Grown by a margin: a draw's pixels may stray past the box it was noted under (rounding of
    // the geometry call), and anything left would show through a later clip's box.
    constexpr int kMargin = 2;
    PixelBox grown =
        PixelBox{layer.drawn.x - kMargin, layer.drawn.y - kMargin, layer.drawn.w + 2 * kMargin, layer.drawn.h + 2 * kMargin}
            .intersection({0, 0, width_, height_});
    if (layer.partOnly) grown = grown.intersection(layer.only);  // nothing was drawn outside it
    if (grown.empty()) return;
    if (layer.memory != nullptr) {
        if (!layer.written) return;  // still clear: an unwritten copy never reached it
        RowsWrite::fillOf(layer.memory + static_cast<std::ptrdiff_t>(grown.y) * width_ + grown.x, width_, grown.w,
                          grown.h, 0u)
            .writeInBands();
        return;
    }
    const SDL_Rect r{grown.x, grown.y, grown.w, grown.h};
    if (store_.software() && writeClearRows(layer.target, r)) return;
    SDL_SetRenderTarget(renderer_, layer.target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &r);
}

void RendererCanvas::dropLayersDownTo(std::size_t count) {
    while (layers_.size() > count) {
        clearLayer(layers_.back());
        layers_.pop_back();
    }
    setTarget(layers_.back());
}

void RendererCanvas::beginClippedContent() {
    if (recording_) {
        ++recordingDepth_;
        recording_->beginClippedContent();
        return;
    }
    if (replaying_) {
        pushLayer(false);
        return;
    }
    // The calls start from the transform in force, so equal calls mean an equal composite.
    recording_ = std::make_unique<FrameRecorder>(width_, height_, scale_);
    recordingDepth_ = 0;
    recording_->setTransform(pointsTransform());
}

fw::AffineTransform RendererCanvas::pointsTransform() const {
    // m = (scale, 0, 0, -scale, 0, height) after t
    const Matrix& m = layers_.back().state.m;
    const double s = scale_;
    return {static_cast<float>(m.a / s), static_cast<float>(-m.b / s), static_cast<float>(m.c / s),
            static_cast<float>(-m.d / s), static_cast<float>(m.tx / s), static_cast<float>((height_ - m.ty) / s)};
}

void RendererCanvas::beginStencil() {
    if (recording_) {
        recording_->beginStencil();
        return;
    }
    if (layers_.size() < 2 || layers_.back().isStencil) {
        logRenderError("beginStencil() without beginClippedContent(); ignored");
        return;
    }
    pushLayer(true);
}

PixelWords RendererCanvas::readLayer(const Layer& layer, const PixelBox& box) {
    PixelWords pixels(box.empty() ? 0 : static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
    if (layer.target == nullptr || box.empty()) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        return pixels;
    }
    // SDL writes only the part on the layer: anything beyond stays clear.
    if (box.x < 0 || box.y < 0 || box.x + box.w > width_ || box.y + box.h > height_) std::fill(pixels.begin(), pixels.end(), 0u);
    SDL_SetRenderTarget(renderer_, layer.target);
    const SDL_Rect r{box.x, box.y, box.w, box.h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, pixels.data(), box.w * 4) != 0) {
        logRenderError(std::string("cannot read a layer back: ") + SDL_GetError());
        std::fill(pixels.begin(), pixels.end(), 0u);  // nothing of it shows
    }
    return pixels;
}

void RendererCanvas::endStencil(float alphaThreshold, bool inverted) {
    if (recording_) {
        if (recordingDepth_ > 0) {
            --recordingDepth_;
            recording_->endStencil(alphaThreshold, inverted);
            return;
        }
        std::unique_ptr<FrameRecorder> calls = std::move(recording_);
        drawRecordedClip(std::move(*calls), alphaThreshold, inverted);
        return;
    }
    if (layers_.size() < 3 || !layers_.back().isStencil) {
        logRenderError("endStencil() without beginStencil(); ignored");
        return;
    }
    PixelBox box;
    const PixelWords pixels = compositeLayers(alphaThreshold, inverted, box);
    if (box.empty()) return;
    SDL_Texture* composite = store_.scratch(box.w, box.h);
    if (composite == nullptr) return;
    SDL_UpdateTexture(composite, nullptr, pixels.data(), box.w * 4);
    drawComposite(composite, box);
}

void RendererCanvas::drawRecordedClip(FrameRecorder calls, float alphaThreshold, bool inverted) {
    PixelBox box;
    if (SDL_Texture* kept = store_.keptComposite(calls, alphaThreshold, inverted, box)) {
        drawComposite(kept, box);
        return;
    }
    const SDL_Texture* followed = nullptr;
    if (redrawKeptComposite(calls, alphaThreshold, inverted, followed)) return;
    // Not inverted, only content inside the stencil can show: the layers are drawn only inside
    // what the stencil's calls reach (a conveyor's segments waiting outside it cost nothing). The
    // composite's box and pixels are those of layers drawn whole.
    if (!inverted) {
        const DirtyRegion::Box reach = calls.clipReach(false);
        stencilReach_ = {reach.x, reach.y, reach.w, reach.h};
    }
    const PixelBox insideStencil = stencilReach_;
    const bool drawn = drawClipCalls(calls, inverted ? nullptr : &insideStencil);
    stencilReach_ = {};
    if (!drawn) return;
    // Composited straight into the texture kept for it.
    const Layer stencil = popLayer(), content = popLayer();
    box = compositeBox(content, stencil, inverted);
    // The clip in full view, as large as the target at most.
    const PixelBox whole = inverted ? content.whole : content.whole.intersection(stencil.whole);
    SDL_Texture* kept = nullptr;
    if (!box.empty()) {
        kept = store_.keepComposite(
            std::move(calls), alphaThreshold, inverted, box,
            [&](std::uint32_t* out, int pitchWords) {
                compositeInto(content, stencil, box, alphaThreshold, inverted, out, pitchWords);
            },
            {std::min(whole.w, width_), std::min(whole.h, height_), followed});
    }
    dropClipLayers(content, stencil);
    if (kept != nullptr) drawComposite(kept, box);
}

bool RendererCanvas::drawClipCalls(const FrameRecorder& calls, const PixelBox* only) {
    // On a surface the canvas writes itself, the layers are words in memory it writes too: no
    // layer texture is drawn by SDL's blitters, read back or cleared through the renderer, and
    // the frame's held draws stay held. A clip with a draw it cannot write so is drawn again
    // through the renderer's layers.
    if (directSurface_ != nullptr) {
        layersInMemory_ = true;
        memoryMissed_ = false;
        const std::size_t base = layers_.size();
        const bool drawn = replayClipCalls(calls, only);
        layersInMemory_ = false;
        if (!memoryMissed_) return drawn;
        dropLayersDownTo(base);
    }
    return replayClipCalls(calls, only);
}

bool RendererCanvas::replayClipCalls(const FrameRecorder& calls, const PixelBox* only) {
    const std::size_t base = layers_.size();
    pushLayer(false);
    if (only != nullptr) {
        layers_.back().partOnly = true;
        layers_.back().only = *only;
        applyClip();
    }
    replaying_ = true;
    calls.replay(*this);
    replaying_ = false;
    if (layers_.size() != base + 2 || !layers_.back().isStencil) {
        logRenderError("endStencil() without beginStencil(); the clipped content is dropped");
        dropLayersDownTo(base);
        return false;
    }
    return true;
}

RendererCanvas::Layer RendererCanvas::popLayer() {
    Layer top = layers_.back();
    layers_.pop_back();
    return top;
}

void RendererCanvas::dropClipLayers(const Layer& content, const Layer& stencil) {
    clearLayer(stencil);
    clearLayer(content);
    setTarget(layers_.back());
}

PixelBox RendererCanvas::compositeBox(const Layer& content, const Layer& stencil, bool inverted) {
    // Only content can show: outside what the content drew everything is transparent; not
    // inverted, outside what the stencil drew nothing is inside either.
    return inverted ? content.drawn : content.drawn.intersection(stencil.drawn);
}

PixelWords RendererCanvas::compositeLayers(float alphaThreshold, bool inverted, PixelBox& box) {
    const Layer stencil = popLayer(), content = popLayer();
    box = compositeBox(content, stencil, inverted);
    PixelWords pixels = compositeOf(content, stencil, box, alphaThreshold, inverted);
    dropClipLayers(content, stencil);
    return pixels;
}

PixelWords RendererCanvas::compositeOf(const Layer& content, const Layer& stencil, const PixelBox& area,
                                       float alphaThreshold, bool inverted) {
    PixelWords pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    compositeInto(content, stencil, area, alphaThreshold, inverted, pixels.data(), area.w);
    return pixels;
}

void RendererCanvas::compositeInto(const Layer& content, const Layer& stencil, const PixelBox& area,
                                   float alphaThreshold, bool inverted, std::uint32_t* out, int pitchWords) {
    if (area.empty()) return;
    // Layers in memory are read where they lie; textures are read back first.
    const PixelBox onTarget = area.intersection({0, 0, width_, height_});
    const bool inMemory = content.memory != nullptr && stencil.memory != nullptr && onTarget.w == area.w &&
                          onTarget.h == area.h;
    PixelWords mask, pixels;
    if (!inMemory) {
        mask = readLayer(stencil, area);
        pixels = readLayer(content, area);
    }
    const auto rowOf = [&](const Layer& layer, const PixelWords& read, int row) -> const std::uint32_t* {
        if (inMemory) return layer.memory + static_cast<std::ptrdiff_t>(area.y + row) * width_ + area.x;
        return read.data() + static_cast<std::ptrdiff_t>(row) * area.w;
    };
    // Whether a stencil pixel of each alpha lets the content through. A threshold of 1 or more
    // means no alpha test: whatever the stencil touched counts.
    const float cutoff = alphaThreshold < 1.0f ? std::max(alphaThreshold, 0.0f) * 255.0f : 0.0f;
    std::array<bool, 256> passes{};
    for (std::uint32_t a = 0; a < 256; ++a) passes[a] = (static_cast<float>(a) > cutoff) != inverted;
    // A stencil's unwritten copy: inside its rows the mask is what the copy would leave of its
    // source on the clear layer; elsewhere the layer is clear.
    const RowsWrite* copy = inMemory && stencil.unwritten ? &*stencil.unwritten : nullptr;
    std::array<bool, 256> passesCopied{};
    PixelBox copied;
    if (copy != nullptr) {
        const std::ptrdiff_t offset = copy->rows.target - stencil.memory;
        copied = {static_cast<int>(offset % width_), static_cast<int>(offset / width_), copy->rows.width,
                  copy->rows.height};
        for (std::uint32_t a = 0; a < 256; ++a) passesCopied[a] = passes[wordOnClear(a << 24, copy->how, copy->rows.opacity) >> 24];
    }
    RowBands::shared().runPixelRows(area.h, area.w, [&](int from, int to) {
        // Clip content is mostly runs of one word (a flat shape): each run is made straight once.
        std::uint32_t lastIn = 0u, lastOut = 0u;  // a clear word stays clear
        const auto compositeRun = [&](std::uint32_t* line, const std::uint32_t* contentRow, int begin, int end,
                                      const auto& inside) {
            for (int i = begin; i < end; ++i) {
                if (!inside(i)) {
                    line[i] = 0u;
                    continue;
                }
                const std::uint32_t word = contentRow[i];
                if (word != lastIn) {
                    lastIn = word;
                    lastOut = unpremultiplied(lastIn);
                }
                line[i] = lastOut;
            }
        };
        for (int row = from; row < to; ++row) {
            const std::uint32_t* contentRow = rowOf(content, pixels, row);
            std::uint32_t* line = out + static_cast<std::ptrdiff_t>(row) * pitchWords;
            if (copy == nullptr) {
                const std::uint32_t* maskRow = rowOf(stencil, mask, row);
                compositeRun(line, contentRow, 0, area.w, [&](int i) { return passes[maskRow[i] >> 24]; });
                continue;
            }
            // The copy's columns on this row, as indices into the area's row.
            const int y = area.y + row;
            const bool copiedRow = y >= copied.y && y < copied.y + copied.h;
            const int begin = copiedRow ? std::clamp(copied.x - area.x, 0, area.w) : 0;
            const int end = copiedRow ? std::clamp(copied.x + copied.w - area.x, 0, area.w) : 0;
            const bool clearPasses = passes[0];
            const auto onClear = [clearPasses](int) { return clearPasses; };
            compositeRun(line, contentRow, 0, begin, onClear);
            if (begin < end) {
                const std::uint32_t* source = copy->rows.source + static_cast<std::ptrdiff_t>(y - copied.y) * copy->rows.sourceStride;
                const int shift = area.x - copied.x;  // begin + shift >= 0
                compositeRun(line, contentRow, begin, end, [&](int i) { return passesCopied[source[i + shift] >> 24]; });
            }
            compositeRun(line, contentRow, std::max(begin, end), area.w, onClear);
        }
    });
}

void RendererCanvas::drawComposite(SDL_Texture* composite, const PixelBox& box) {
    if (!reaches(box)) return;
    SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
    // The composite is the texture's top-left part (a texture reused may be larger).
    const SDL_Rect source{0, 0, box.w, box.h};
    const SDL_Rect destination{box.x, box.y, box.w, box.h};
    copyingComposite_ = true;
    if (std::shared_ptr<const CoverageParts> parts = store_.compositeParts(composite)) {
        // Its clear parts left out, its opaque ones copied straight: the same pixels.
        const Coverage coverage{{0, 0, box.w, box.h}, false, std::move(parts)};
        copyInParts(composite, source, {box.x, box.y}, false, 255, coverage);
    } else {
        renderCopy(composite, &source, &destination);
    }
    copyingComposite_ = false;
}

// ---- Kept composites -----------------------------------------------------------------------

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
