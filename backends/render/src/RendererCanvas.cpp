#include "RendererCanvas.h"

#include <algorithm>
#include <cmath>

#include "GradientPicture.h"
#include "ColourBytes.h"
#include "MirroredRows.h"
#include "PixelFormats.h"
#include "PixelPlacement.h"
#include "RenderLog.h"
#include "SpriteKey.h"
#include "TurnedSpriteRaster.h"
#include "render/SurfaceBlit.h"

namespace render {
namespace {

// See copyBox (PixelPlacement.h).
SDL_Rect copyRect(const Matrix& m, int w, int h) {
    const PixelBox box = copyBox(m, w, h);
    return {box.x, box.y, box.w, box.h};
}

void appendBytes(std::string& key, const void* data, std::size_t size) {
    key.append(static_cast<const char*>(data), size);
}

}  // namespace

namespace {

// Whether the renderer draws its current target (w x h logical pixels) unscaled, from the origin:
// its pixels are then the canvas's own.
bool drawsUnscaled(SDL_Renderer* renderer, int w, int h) {
    float scaleX = 0.0f, scaleY = 0.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    return scaleX == 1.0f && scaleY == 1.0f && viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h;
}

// SDL 2.26's software renderer moves a flipped copy, and a geometry call, by its viewport's offset
// once more after scaling it: drawing the window letterboxed and scaled (the window's shape not
// the frame's), they land (scale - 1) x offset away from where a plain copy of the same rectangle
// does, 10-15 pixels on a window of a few hundred.
bool misplacesFlippedCopies(SDL_Renderer* renderer) {
    float scaleX = 0.0f, scaleY = 0.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    return (viewport.x != 0 || viewport.y != 0) && (scaleX != 1.0f || scaleY != 1.0f);
}

// The pixel format of `target` (the window where null); ARGB8888 where neither says.
Uint32 targetFormat(SDL_Renderer* renderer, SDL_Texture* target) {
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (target != nullptr) {
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    } else if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
        format = SDL_GetWindowPixelFormat(window);
    }
    return format;
}

// Whether copies may be written straight into `surface`, the pixels the renderer's current target
// (w x h logical pixels) draws into: the same size, unscaled, at the origin, in a layout SurfaceBlit
// writes as SDL does.
bool writableDirectly(SDL_Renderer* renderer, SDL_Surface* surface, int w, int h) {
    if (surface == nullptr || SDL_GetRenderTarget(renderer) != nullptr || SDL_MUSTLOCK(surface) ||
        surface->w != w || surface->h != h || surface->format == nullptr ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888)) {
        return false;
    }
    return drawsUnscaled(renderer, w, h) && sdlBlitsTheSameWay();
}

// Makes ready the part of an unscaled copy of `source` onto `destination` that lands on
// `onTarget` (inside the destination) for `target` (the word at onTarget's top-left, rows
// `targetStride` apart), mirrored as `flip` says; false when the texture's pixels cannot be read.
// A software renderer's streaming texture is its surface: its pixels stay where the lock found
// them while it lives.
bool copyRowsOf(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination, const PixelBox& onTarget,
                SDL_RendererFlip flip, std::uint32_t* target, int targetStride, bool targetHasAlpha, RowWrite how,
                RowsWrite& out) {
    // The source pixels of the part on the target (a mirrored copy's from the other side).
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    const int skipX = flipX ? destination.x + destination.w - (onTarget.x + onTarget.w) : onTarget.x - destination.x;
    const int skipY = flipY ? destination.y + destination.h - (onTarget.y + onTarget.h) : onTarget.y - destination.y;
    const SDL_Rect part{source.x + skipX, source.y + skipY, onTarget.w, onTarget.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(texture);
    out = {};
    out.rows = {static_cast<const std::uint32_t*>(pixels), pitch / 4, target, targetStride, onTarget.w, onTarget.h,
                targetHasAlpha};
    out.flipX = flipX;
    out.flipY = flipY;
    out.how = how;
    out.top = onTarget.y;
    return true;
}

}  // namespace

RendererCanvas::RendererCanvas(TextureStore& store, int pixelsWide, int pixelsHigh, float scale, bool modulationIsSlow,
                               SDL_Surface* drawnInto)
    : store_(store),
      renderer_(store.renderer()),
      initialTarget_(SDL_GetRenderTarget(store.renderer())),
      width_(pixelsWide),
      height_(pixelsHigh),
      scale_(scale > 0.0f ? scale : 1.0f),
      modulationIsSlow_(modulationIsSlow) {
    store_.beginFrame();
    // Layer textures are drawn unscaled from their origin; only the renderer's own target can be.
    flippedCopiesMisplaced_ = modulationIsSlow_ && misplacesFlippedCopies(renderer_);
    Layer screen;
    screen.target = initialTarget_;
    screen.state.m = {scale_, 0.0, 0.0, -scale_, 0.0, static_cast<double>(height_)};
    layers_.push_back(screen);
    applyClip();
    // Every renderer pays for the pixels it writes (the software one and OpenGL on the processor
    // most): draws a later one replaces are left out. Only on an unscaled target, whose pixels
    // are the canvas's.
    if (drawsUnscaled(renderer_, width_, height_)) {
        held_ = std::make_unique<HiddenDrawFilter>(renderer_, width_, height_);
        store_.setBeforeTextureChanges([this] {
            writeUnwrittenCopies();
            flushHeldDraws();
        });
    }
    // Held copies at their size, unmodulated, and fills without blending are written straight into
    // the surface when they are made; each piece already lies inside its clip and the target.
    if (held_ && writableDirectly(renderer_, drawnInto, width_, height_)) {
        directSurface_ = drawnInto;
        held_->setDirectCopy([this](SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination, bool blended,
                                    bool opaque, std::uint8_t opacity, SDL_RendererFlip flip, RowsWrite& rows) {
            return surfaceCopyRows(texture, source, destination, blended, opaque, opacity, flip, rows);
        });
        held_->setDirectFill(
            [this](const SDL_Rect& rect, SDL_Color colour, RowsWrite& rows) { return surfaceFillRows(rect, colour, rows); });
    }
    // A copy without blending is a plain memory copy only into a target of the textures' own
    // format; SDL converts each pixel into a window surface of another (XRGB), or a frame texture
    // in the window's format, where blending opaque pixels (copied as they are) costs less.
    if (modulationIsSlow_ && targetFormat(renderer_, initialTarget_) != SDL_PIXELFORMAT_ARGB8888) {
        opaqueCopyMode_ = SDL_BLENDMODE_BLEND;
    }
}

bool RendererCanvas::holdsDraws() const { return held_ && layers_.size() == 1; }

void RendererCanvas::flushHeldDraws() {
    if (held_) held_->flush();
}

void RendererCanvas::renderCopy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination,
                                SDL_RendererFlip flip, bool opaque) {
    if (holdsDraws()) {
        held_->copy(texture, source, destination, flip, opaque);
    } else if (layers_.back().memory != nullptr) {
        if (!copyIntoMemory(texture, source, destination, flip, opaque)) memoryMissed_ = true;
    } else if (flip != SDL_FLIP_NONE) {
        SDL_RenderCopyEx(renderer_, texture, source, destination, 0.0, nullptr, flip);
    } else {
        SDL_RenderCopy(renderer_, texture, source, destination);
    }
}

void RendererCanvas::renderFill(const SDL_Rect& rect) {
    if (holdsDraws()) {
        held_->fill(rect);
    } else if (layers_.back().memory != nullptr) {
        if (!fillInMemory(rect)) memoryMissed_ = true;
    } else {
        SDL_RenderFillRect(renderer_, &rect);
    }
}

void RendererCanvas::renderClear() {
    if (holdsDraws()) {
        held_->clear();
    } else if (layers_.back().memory != nullptr) {
        clearInMemory();
    } else {
        SDL_RenderClear(renderer_);
    }
}

RendererCanvas::~RendererCanvas() {
    if (recording_) logRenderError("canvas destroyed inside stencil clipping; the clip is dropped");
    if (layers_.size() > 1) {
        logRenderError("canvas destroyed inside stencil clipping; unfinished layers dropped");
        dropLayersDownTo(1);
    }
    flushHeldDraws();
    store_.setBeforeTextureChanges(nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    store_.endFrame();
}

// ---- State ----------------------------------------------------------------------------------

void RendererCanvas::save() {
    if (recording_) {
        recording_->save();
        return;
    }
    Layer& layer = layers_.back();
    layer.saved.push_back(layer.state);
}

void RendererCanvas::restore() {
    if (recording_) {
        recording_->restore();
        return;
    }
    Layer& layer = layers_.back();
    if (layer.saved.empty()) {
        logRenderError("canvas restore() without a matching save(); ignored");
        return;
    }
    const bool clipChanged = layer.saved.back().clipped != layer.state.clipped ||
                             layer.saved.back().clip.x != layer.state.clip.x || layer.saved.back().clip.w != layer.state.clip.w ||
                             layer.saved.back().clip.y != layer.state.clip.y || layer.saved.back().clip.h != layer.state.clip.h;
    layer.state = layer.saved.back();
    layer.saved.pop_back();
    if (clipChanged) applyClip();
}

Matrix RendererCanvas::toPixels(const fw::AffineTransform& t) const {
    return targetMatrix(scale_, height_, t);
}

void RendererCanvas::setTransform(const fw::AffineTransform& t) {
    if (recording_) {
        recording_->setTransform(t);
        return;
    }
    State& s = state();
    s.m = toPixels(t);
    s.degenerate = !s.m.finite() || s.m.determinant() == 0.0;
}

void RendererCanvas::clipRect(const fw::Rect& rect) {
    if (recording_) {
        recording_->clipRect(rect);
        return;
    }
    State& s = state();
    PixelBox box;  // empty: nothing of a degenerate rectangle is visible
    if (!s.degenerate && allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) {
        box = clipBox(s.m, rect);
    }
    s.clip = s.clipped ? s.clip.intersection(box) : box.intersection({0, 0, width_, height_});
    s.clipped = true;
    applyClip();
}

bool RendererCanvas::clipIsEmpty() const {
    if (recording_) return recording_->clipIsEmpty();
    const State& s = layers_.back().state;
    return s.clipped && s.clip.intersection({0, 0, width_, height_}).empty();
}

bool RendererCanvas::missesVisibleArea(const fw::AffineTransform& t, const fw::Rect& rect) const {
    if (recording_) return recording_->missesVisibleArea(t, rect);
    const Matrix m = toPixels(t);
    if (!m.finite() || !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return false;
    // A pixel of margin holds every draw inside the rectangle: rounded copies and antialiased edges.
    return boundsOf(m, rect, 1.0).intersection(visible()).empty();
}

PixelBox RendererCanvas::clipArea() const {
    const State& s = layers_.back().state;
    const PixelBox all{0, 0, width_, height_};
    return s.clipped ? s.clip.intersection(all) : all;
}

PixelBox RendererCanvas::visible() const {
    const Layer& layer = layers_.back();
    return layer.partOnly ? clipArea().intersection(layer.only) : clipArea();
}

void RendererCanvas::applyClip() {
    // A layer in memory is written inside visible() by the canvas; the renderer keeps the frame's clip.
    if (layers_.back().memory != nullptr) return;
    if (!state().clipped && !layers_.back().partOnly) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty clip draws nothing; the draws check it themselves (SDL may read an empty rectangle
    // as "no clip").
    const PixelBox clip = visible();
    const SDL_Rect r{clip.x, clip.y, std::max(clip.w, 1), std::max(clip.h, 1)};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool RendererCanvas::reaches(const PixelBox& box) {
    const PixelBox seen = box.intersection(clipArea());
    if (seen.empty()) return false;
    Layer& layer = layers_.back();
    layer.drawn = layer.drawn.united(seen);
    layer.whole = layer.whole.united(box);
    return !layer.partOnly || !seen.intersection(layer.only).empty();
}

// ---- Drawing --------------------------------------------------------------------------------

void RendererCanvas::clear(fw::Color4F color) {
    if (recording_) {
        recording_->clear(color);
        return;
    }
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    // Written as they are: premultiplied, like every pixel of the target.
    SDL_SetRenderDrawColor(renderer_, toByte(color.r * a), toByte(color.g * a), toByte(color.b * a), toByte(a));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!reaches(clipArea())) return;
    const PixelBox area = visible();
    if (!state().clipped && !layers_.back().partOnly) {
        renderClear();
    } else {
        renderFill({area.x, area.y, area.w, area.h});
    }
}

void RendererCanvas::copyTexture(SDL_Texture* texture, const SDL_Rect& source, int textureW, int textureH,
                                 const Matrix& imageToPixels, SDL_Color modulation, bool additive,
                                 const Coverage& coverage) {
    if (coverage.nothingShows()) return;
    SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const Matrix& m = imageToPixels;
    if (m.axisAligned() && m.a > 0.0 && m.d > 0.0) {
        SDL_SetTextureColorMod(texture, modulation.r, modulation.g, modulation.b);
        SDL_SetTextureAlphaMod(texture, modulation.a);
        SDL_Rect from = source;
        SDL_Rect destination = copyRect(m, source.w, source.h);
        if (destination.w <= 0 || destination.h <= 0) return;
        if (destination.w == source.w && destination.h == source.h && coverage.parts && modulationIsSlow_) {
            copyInParts(texture, source, {destination.x, destination.y}, additive, modulation.a, coverage);
            return;
        }
        if (destination.w == source.w && destination.h == source.h) {
            // Unscaled: only the part with any alpha is copied; the rest would leave the target as it is.
            from = {source.x + coverage.visible.x, source.y + coverage.visible.y, coverage.visible.w, coverage.visible.h};
            destination = {destination.x + coverage.visible.x, destination.y + coverage.visible.y, coverage.visible.w,
                           coverage.visible.h};
            // Every pixel opaque and nothing to blend it with: a straight copy puts the same pixels.
            if (coverage.opaque && !additive && modulation.a == 255) {
                SDL_SetTextureBlendMode(texture, opaqueCopyMode_);
                renderCopy(texture, &from, &destination, SDL_FLIP_NONE, true);
                return;
            }
        }
        renderCopy(texture, &from, &destination);
        return;
    }
    if (modulationIsSlow_ && m.axisAligned()) {
        // Mirrored at its size (whatever else needs filtering was painted): flipped as it is copied,
        // onto the pixels the unmirrored copy takes. As fast as the geometry call here.
        SDL_SetTextureColorMod(texture, modulation.r, modulation.g, modulation.b);
        SDL_SetTextureAlphaMod(texture, modulation.a);
        const int flip = (m.a < 0.0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0.0 ? SDL_FLIP_VERTICAL : 0);
        const SDL_Rect destination = copyRect(m, source.w, source.h);
        renderCopy(texture, &source, &destination, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned, skewed or mirrored: two triangles carry the full transform.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const float u0 = static_cast<float>(source.x) / static_cast<float>(textureW);
    const float v0 = static_cast<float>(source.y) / static_cast<float>(textureH);
    const float u1 = static_cast<float>(source.x + source.w) / static_cast<float>(textureW);
    const float v1 = static_cast<float>(source.y + source.h) / static_cast<float>(textureH);
    const auto vertex = [&](int x, int y, float u, float v) {
        const fw::Vec2 p = m.apply(x, y);
        return SDL_Vertex{{p.x, p.y}, modulation, {u, v}};
    };
    const SDL_Vertex vertices[] = {vertex(0, 0, u0, v0), vertex(source.w, 0, u1, v0), vertex(0, source.h, u0, v1),
                                   vertex(source.w, source.h, u1, v1)};
    static constexpr int kIndices[] = {0, 1, 2, 1, 3, 2};
    if (layers_.back().memory != nullptr) {
        memoryMissed_ = true;  // the renderer's triangles: drawn through its layers instead
        return;
    }
    flushHeldDraws();
    SDL_RenderGeometry(renderer_, texture, vertices, 4, kIndices, 6);
}

void RendererCanvas::copyInParts(SDL_Texture* texture, const SDL_Rect& source, SDL_Point at, bool additive,
                                 std::uint8_t opacity, const Coverage& coverage) {
    const PixelBox seen = visible();
    // Opaque parts first, straight; then the rest with the copy's blend mode. Parts never overlap,
    // so the order changes no pixel, and the texture changes its blend mode only twice.
    const bool straight = !additive && opacity == 255 && coverage.opaquePartsHold;
    for (const bool opaquePass : {true, false}) {
        if (opaquePass && !straight) continue;
        SDL_SetTextureBlendMode(texture, opaquePass ? opaqueCopyMode_ : additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        for (const CoverageParts::Part& part : coverage.parts->parts) {
            if (straight && part.opaque != opaquePass) continue;
            const PixelBox onTarget{at.x + part.box.x, at.y + part.box.y, part.box.w, part.box.h};
            if (onTarget.intersection(seen).empty()) continue;
            const SDL_Rect from{source.x + part.box.x, source.y + part.box.y, part.box.w, part.box.h};
            const SDL_Rect to{onTarget.x, onTarget.y, onTarget.w, onTarget.h};
            renderCopy(texture, &from, &to, SDL_FLIP_NONE, opaquePass);
        }
    }
}

bool RendererCanvas::surfaceCopyRows(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination,
                                     bool blended, bool opaque, std::uint8_t opacity, SDL_RendererFlip flip,
                                     RowsWrite& rows) {
    if (directSurface_ == nullptr) return false;
    // A fade's copy: SDL writes it a pixel at a time through its generic blitter.
    const bool faded = opacity != 255;
    if (faded && (!blended || !sdlFadesTheSameWay())) return false;
    const PixelBox onTarget =
        PixelBox{destination.x, destination.y, destination.w, destination.h}.intersection({0, 0, width_, height_});
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING) {
        return false;
    }
    // What the renderer still holds goes onto the surface first: the copy lands in call order.
    SDL_RenderFlush(renderer_);
    rows = {};
    if (onTarget.empty()) return true;  // nothing to write
    SDL_Surface& surface = *directSurface_;
    auto* const target =
        reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) + onTarget.y * surface.pitch) + onTarget.x;
    // Opaque pixels blended (into a window surface without alpha, see opaqueCopyMode_) are the
    // restored backdrop under moving sprites: written whole, as the blend writes them.
    const RowWrite how = faded ? RowWrite::Fade : rowWriteOf(blended, opaque);
    if (!copyRowsOf(texture, source, destination, onTarget, flip, target, surface.pitch / 4,
                    surface.format->format == SDL_PIXELFORMAT_ARGB8888, how, rows)) {
        return false;
    }
    rows.rows.opacity = opacity;
    return true;
}

bool RendererCanvas::surfaceFillRows(const SDL_Rect& rect, SDL_Color colour, RowsWrite& rows) {
    if (directSurface_ == nullptr) return false;
    const PixelBox onTarget = PixelBox{rect.x, rect.y, rect.w, rect.h}.intersection({0, 0, width_, height_});
    // What the renderer still holds goes onto the surface first: the fill lands in call order.
    SDL_RenderFlush(renderer_);
    rows = {};
    if (onTarget.empty()) return true;
    SDL_Surface& surface = *directSurface_;
    // The word SDL's fill writes: the colour in the surface's layout.
    rows = RowsWrite::fillOf(
        reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) + onTarget.y * surface.pitch) + onTarget.x,
        surface.pitch / 4, onTarget.w, onTarget.h, SDL_MapRGBA(surface.format, colour.r, colour.g, colour.b, colour.a),
        onTarget.y);
    return true;
}

bool RendererCanvas::copyIntoMemory(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination,
                                    SDL_RendererFlip flip, bool opaque) {
    Uint32 format = 0;
    int access = 0, textureW = 0, textureH = 0;
    if (SDL_QueryTexture(texture, &format, &access, &textureW, &textureH) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING) {
        return false;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    if ((mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND) || (r & g & b) != 255) return false;
    // A faded copy (its alpha modulated) is written as SDL's blitter writes it, where it is known to.
    const bool faded = a != 255;
    if (faded && (mode != SDL_BLENDMODE_BLEND || !sdlFadesTheSameWay())) return false;
    const SDL_Rect from = source != nullptr ? *source : SDL_Rect{0, 0, textureW, textureH};
    const SDL_Rect to = destination != nullptr ? *destination : SDL_Rect{0, 0, width_, height_};
    // Scaled, or reaching past the texture (SDL cuts the source and scales the rest): SDL's.
    if (from.w != to.w || from.h != to.h || from.x < 0 || from.y < 0 || from.x + from.w > textureW ||
        from.y + from.h > textureH) {
        return false;
    }
    const PixelBox onLayer = PixelBox{to.x, to.y, to.w, to.h}.intersection(visible());
    if (onLayer.empty()) return true;
    Layer& layer = layers_.back();
    std::uint32_t* const target = layer.memory + static_cast<std::ptrdiff_t>(onLayer.y) * width_ + onLayer.x;
    RowsWrite rows;
    if (!copyRowsOf(texture, from, to, onLayer, flip, target, width_, true,
                    faded ? RowWrite::Fade : rowWriteOf(mode != SDL_BLENDMODE_NONE, opaque), rows)) {
        return false;
    }
    rows.rows.opacity = a;
    // A composite's texture may be taken again for the next composite within the frame: its
    // copies are written at once.
    if (layer.isStencil && !layer.written && !layer.unwritten && flip == SDL_FLIP_NONE && !copyingComposite_) {
        layer.unwritten = rows;
        return true;
    }
    writeUnwritten(layer);
    rows.writeInBands();
    layer.written = true;
    return true;
}

void RendererCanvas::writeUnwritten(Layer& layer) {
    if (!layer.unwritten) return;
    layer.unwritten->writeInBands();
    layer.unwritten.reset();
    layer.written = true;
}

void RendererCanvas::writeUnwrittenCopies() {
    for (Layer& layer : layers_) writeUnwritten(layer);
}

std::uint32_t RendererCanvas::drawColourWord() const {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

bool RendererCanvas::fillInMemory(const SDL_Rect& rect) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    const std::uint32_t word = drawColourWord();
    // Blended at full alpha, a fill writes its colour as one without blending does.
    if (mode != SDL_BLENDMODE_NONE && !(mode == SDL_BLENDMODE_BLEND && (word >> 24) == 255u)) return false;
    const PixelBox onLayer = PixelBox{rect.x, rect.y, rect.w, rect.h}.intersection(visible());
    if (onLayer.empty()) return true;
    Layer& layer = layers_.back();
    writeUnwritten(layer);
    fillRows(layer.memory + static_cast<std::ptrdiff_t>(onLayer.y) * width_ + onLayer.x, width_, onLayer.w, onLayer.h,
             word);
    layer.written = true;
    return true;
}

void RendererCanvas::clearInMemory() {
    // As SDL clears a target: all of it, whatever the clip (an unwritten copy goes with the rest).
    Layer& layer = layers_.back();
    layer.unwritten.reset();
    fillRows(layer.memory, width_, width_, height_, drawColourWord());
    layer.written = true;
}

void RendererCanvas::drawTexture(const fw::Texture& texture, const fw::Rect& sourcePixels, const fw::Rect& destination,
                                 fw::Color4F tint, bool flipX, bool flipY, fw::BlendMode blend) {
    if (recording_) {
        recording_->drawTexture(texture, sourcePixels, destination, tint, flipX, flipY, blend);
        return;
    }
    if (state().degenerate || texture.pixelsWide() <= 0 || texture.pixelsHigh() <= 0) return;
    if (!allFinite({sourcePixels.origin.x, sourcePixels.origin.y, sourcePixels.size.width, sourcePixels.size.height,
                    destination.origin.x, destination.origin.y, destination.size.width, destination.size.height})) {
        return;
    }
    const PixelBox source = sourceRegion(sourcePixels, texture.pixelsWide(), texture.pixelsHigh());
    const int x0 = source.x, y0 = source.y, w = source.w, h = source.h;
    const float dw = destination.size.width, dh = destination.size.height;
    const std::uint8_t opacity = toByte(tint.a);
    if (w <= 0 || h <= 0 || dw == 0.0f || dh == 0.0f || opacity == 0) return;

    const Matrix imageToPixels = render::imageToPixels(state().m, w, h, destination, flipX, flipY);
    const PixelBox box = boundsOf(imageToPixels, fw::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0.0);
    if (!reaches(box)) return;

    const std::uint32_t tinted = tintBytes(tint);
    const bool additive = blend == fw::BlendMode::Additive;
    if (fillUniformCopy(texture, imageToPixels, w, h, tinted, opacity, additive)) return;
    const Coverage region = store_.coverage(texture, x0, y0, w, h);
    if (region.nothingShows()) return;
    if (modulationIsSlow_ && needsPainting(imageToPixels, w, h)) {
        paintSprite(texture, {x0, y0, w, h}, imageToPixels, box, tinted, opacity, additive);
        return;
    }
    if (flippedCopiesMisplaced_ && layers_.size() == 1 && mirrorsUpright(imageToPixels)) {
        // Painted onto the very pixels the flipped copy belongs on, which the renderer misses here.
        const Matrix placed = flippedCopyMatrix(imageToPixels, w, h);
        paintSprite(texture, {x0, y0, w, h}, placed, copyBox(placed, w, h), tinted, opacity, additive);
        return;
    }
    // What a copy with its alpha multiplied by `alpha` covers.
    const auto faded = [&](std::uint8_t alpha) {
        return Coverage{region.visible, region.opaque && alpha == 255, region.parts, alpha == 255};
    };
    if (modulationIsSlow_ && drawScaledCopy(texture, {x0, y0, w, h}, imageToPixels, tinted, opacity, additive)) return;
    // Every copy is drawn at full opacity with its opacity modulated as it blends: a copy faded
    // beforehand would round apart from that, and so from the frames (or the parts of a frame)
    // drawn before the copy was made.
    if (modulationIsSlow_ && tinted != kUntinted) {
        if (SDL_Texture* copy = store_.tinted(texture, x0, y0, w, h, tinted)) {
            copyTexture(copy, {0, 0, w, h}, w, h, imageToPixels, {255, 255, 255, opacity}, additive, faded(opacity));
        }
        return;
    }
    const SDL_Color modulation{static_cast<Uint8>(tinted >> 16), static_cast<Uint8>((tinted >> 8) & 0xFFu),
                               static_cast<Uint8>(tinted & 0xFFu), opacity};
    if (store_.drawsInParts(texture, w, h)) {
        // The region alone, as a tinted copy is drawn: the rest of the image stays unread.
        if (SDL_Texture* part = store_.tinted(texture, x0, y0, w, h, kUntinted)) {
            copyTexture(part, {0, 0, w, h}, w, h, imageToPixels, modulation, additive, faded(opacity));
        }
        return;
    }
    SDL_Texture* whole = store_.plain(texture);
    if (whole == nullptr) return;
    copyTexture(whole, {x0, y0, w, h}, texture.pixelsWide(), texture.pixelsHigh(), imageToPixels, modulation, additive,
                faded(opacity));
}

bool RendererCanvas::fillUniformCopy(const fw::Texture& texture, const Matrix& imageToPixels, int w, int h,
                                     std::uint32_t tint, std::uint8_t opacity, bool additive) {
    const std::optional<std::uint32_t> pixel = texture.uniformPixel();
    if (!pixel || (*pixel >> 24) != 0xFFu || additive) return false;
    // A layer in memory takes fills that replace what is under them only.
    if (opacity != 255 && layers_.back().memory != nullptr) return false;
    const Matrix& m = imageToPixels;
    if (!m.axisAligned() || !(m.a > 0.0) || !(m.d > 0.0)) return false;
    // The pixels of the copy, stretched or not: every one the tinted copy's one pixel. Faded, the
    // copy blends that pixel at the opacity over what is under it, as a blended fill of the colour
    // at that alpha does (SDL rounds both alike).
    const SDL_Rect destination = copyRect(m, w, h);
    if (destination.w <= 0 || destination.h <= 0) return true;
    const std::uint32_t colour = unpremultiplied(tint == kUntinted ? *pixel : tintedPixel(*pixel, tint));
    SDL_SetRenderDrawBlendMode(renderer_, opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                           static_cast<Uint8>(colour), opacity);
    renderFill(destination);
    return true;
}

bool RendererCanvas::drawScaledCopy(const fw::Texture& texture, const SDL_Rect& region, const Matrix& imageToPixels,
                                    std::uint32_t tint, std::uint8_t opacity, bool additive) {
    const Matrix& m = imageToPixels;
    if (!m.axisAligned() || !(m.a > 0.0) || !(m.d > 0.0)) return false;
    const SDL_Rect destination = copyRect(m, region.w, region.h);
    if (destination.w <= 0 || destination.h <= 0 || (destination.w == region.w && destination.h == region.h)) return false;
    // A copy larger than the target would hold more pixels than it can ever show.
    if (static_cast<std::int64_t>(destination.w) * destination.h > static_cast<std::int64_t>(width_) * height_) return false;
    // The renderer stretches only the part of a scaled copy its clip rectangle lets through, from
    // a source part rounded to whole pixels: the picture inside the clip shifts by up to a source
    // pixel as the copy moves across the clip's edge. A stretched copy cut by the clip is exact.
    const PixelBox onTarget{destination.x, destination.y, destination.w, destination.h};
    const PixelBox shown = onTarget.intersection(visible());
    const bool cutByClip = (state().clipped || layers_.back().partOnly) && (shown.w != onTarget.w || shown.h != onTarget.h);
    // A layer in memory takes only copies at their size: the stretched copy is made at once
    // rather than the clip drawn again through the renderer's layers.
    const bool now = cutByClip || layers_.back().memory != nullptr;
    // The stretch at full opacity, faded as it blends: SDL's scaled copy stretches first and fades
    // after, so the frames before the copy is kept put the same pixels.
    const TextureStore::Scaled copy =
        store_.scaled(texture, region.x, region.y, region.w, region.h, tint, destination.w, destination.h, now);
    if (copy.texture == nullptr) return false;
    const Matrix placed{1.0, 0.0, 0.0, 1.0, static_cast<double>(destination.x), static_cast<double>(destination.y)};
    const Coverage faded{copy.coverage.visible, copy.coverage.opaque && opacity == 255, copy.coverage.parts,
                         opacity == 255};
    copyTexture(copy.texture, {0, 0, destination.w, destination.h}, destination.w, destination.h, placed,
                {255, 255, 255, opacity}, additive, faded);
    return true;
}

std::string RendererCanvas::pictureKey(char kind, const PixelBox& box, std::initializer_list<float> values) const {
    const Matrix& m = layers_.back().state.m;
    // The shape relative to its box: a picture moved by whole pixels is the same picture.
    const double placement[] = {m.a, m.b, m.c, m.d, m.tx - box.x, m.ty - box.y};
    std::string key(1, kind);
    appendBytes(key, &box.w, sizeof box.w);
    appendBytes(key, &box.h, sizeof box.h);
    appendBytes(key, placement, sizeof placement);
    for (const float v : values) appendBytes(key, &v, sizeof v);
    return key;
}

PixelBox RendererCanvas::pictureOnTarget(const PixelBox& shapeBox, std::string& key) const {
    // Pictures larger than the target are cut to it.
    const PixelBox box = shapeBox.intersection({0, 0, width_, height_});
    if (box.x != shapeBox.x || box.y != shapeBox.y || box.w != shapeBox.w || box.h != shapeBox.h) {
        // Where the cut lies on the shape too: a shape moved under an unchanged cut shows another part.
        const int cutInShape[] = {box.x - shapeBox.x, box.y - shapeBox.y};
        appendBytes(key, &box, sizeof box);
        appendBytes(key, cutInShape, sizeof cutInShape);
    }
    return box;
}

void RendererCanvas::copyPicture(SDL_Texture* picture, const PixelBox& box, bool additive) {
    SDL_SetTextureBlendMode(picture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    const SDL_Rect destination{box.x, box.y, box.w, box.h};
    renderCopy(picture, nullptr, &destination);
}

void RendererCanvas::drawPicture(const PixelBox& shapeBox, std::string key, const std::function<void(cairo_t*)>& paint,
                                 const PictureMaker& make, const RowsMaker& rows) {
    const PictureMaker made = make ? make : [&paint](const PixelBox& b, const Matrix& m) { return paintInBox(b, m, paint); };
    if (drawWholePictureCut(shapeBox, key, made, rows)) return;
    const PixelBox box = pictureOnTarget(shapeBox, key);
    if (!reaches(box)) return;
    if (paintRowsStraight(key, box, box, rows)) return;
    Coverage ignored;
    SDL_Texture* picture = pictureOf(key, box, state().m, made, rows, ignored);
    if (picture != nullptr) copyPicture(picture, box, false);
}

bool RendererCanvas::paintRowsStraight(const std::string& key, const PixelBox& box, const PixelBox& part,
                                       const RowsMaker& rows) {
    if (!rows || directSurface_ == nullptr || !holdsDraws()) return false;
    std::shared_ptr<const StraightRows> straight = store_.straightRowsOf(key, [&]() -> std::optional<RowColours> {
        std::optional<RowColours> made = rows(box, state().m);
        if (!made || made->width != box.w || static_cast<int>(made->colours.size()) != box.h) return std::nullopt;
        return made;
    });
    if (!straight) return false;
    const Coverage& coverage = straight->coverage;
    // Only what shows is written, as only that of the picture is copied.
    const PixelBox shows = PixelBox{box.x + coverage.visible.x, box.y + coverage.visible.y, coverage.visible.w,
                                    coverage.visible.h}
                               .intersection(part)
                               .intersection({0, 0, width_, height_});
    if (shows.empty()) return true;
    // As the copy of an opaque picture (opaqueCopyMode_) or of another writes it.
    const RowWrite how = rowWriteOf(!coverage.opaque || opaqueCopyMode_ != SDL_BLENDMODE_NONE, coverage.opaque);
    const auto index = rowsPaints_.size();
    rowsPaints_.push_back({std::move(straight), box, how});
    held_->paint({shows.x, shows.y, shows.w, shows.h}, [this, index](const SDL_Rect& piece) {
        const RowsPaint& paint = rowsPaints_[index];
        SDL_Surface& surface = *directSurface_;
        const bool targetHasAlpha = surface.format->format == SDL_PIXELFORMAT_ARGB8888;
        // One row of the piece's width, filled with each row's word in turn (the thread that
        // writes keeps it).
        thread_local std::vector<std::uint32_t> row;
        row.resize(static_cast<std::size_t>(piece.w));
        for (int y = piece.y; y < piece.y + piece.h; ++y) {
            std::fill(row.begin(), row.end(), paint.rows->words[static_cast<std::size_t>(y - paint.box.y)]);
            auto* target = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch) + piece.x;
            writeRows({row.data(), 0, target, surface.pitch / 4, piece.w, 1, targetHasAlpha}, paint.how);
        }
    }, coverage.opaque);  // opaque rows hide what lies under them, as the picture's opaque copy did
    return true;
}

SDL_Texture* RendererCanvas::pictureOf(const std::string& key, const PixelBox& box, const Matrix& m,
                                       const PictureMaker& make, const RowsMaker& rows, Coverage& coverage) {
    const auto draw = [&] { return make(box, m); };
    if (!rows) return store_.picture(key, draw, coverage);
    return store_.picture(key, [&] { return rows(box, m); }, draw, coverage);
}

bool RendererCanvas::drawWholePictureCut(const PixelBox& shapeBox, const std::string& key, const PictureMaker& make,
                                         const RowsMaker& rows) {
    const PixelBox onTarget = shapeBox.intersection({0, 0, width_, height_});
    const bool cut = onTarget.x != shapeBox.x || onTarget.y != shapeBox.y || onTarget.w != shapeBox.w || onTarget.h != shapeBox.h;
    if (!cut || !paintsPictureWhole(shapeBox, width_, height_)) return false;
    if (!reaches(onTarget)) return true;
    if (paintRowsStraight(key, shapeBox, onTarget, rows)) return true;
    Coverage coverage;
    SDL_Texture* picture = pictureOf(key, shapeBox, state().m, make, rows, coverage);
    if (picture == nullptr) return true;
    // Only what shows is copied; an opaque picture (a band layer) replaces what is under it, which
    // on the software renderer costs half a blend. The same pixels as a picture of the cut box:
    // both lie on the whole-pixel grid of the box.
    const PixelBox visible{shapeBox.x + coverage.visible.x, shapeBox.y + coverage.visible.y, coverage.visible.w,
                           coverage.visible.h};
    const PixelBox part = visible.intersection(onTarget);
    if (part.empty()) return true;
    SDL_SetTextureBlendMode(picture, coverage.opaque ? opaqueCopyMode_ : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    const SDL_Rect source{part.x - shapeBox.x, part.y - shapeBox.y, part.w, part.h};
    const SDL_Rect destination{part.x, part.y, part.w, part.h};
    renderCopy(picture, &source, &destination, SDL_FLIP_NONE, coverage.opaque);
    return true;
}

void RendererCanvas::paintSprite(const fw::Texture& texture, const SDL_Rect& region, const Matrix& imageToPixels,
                                 const PixelBox& box, std::uint32_t tint, std::uint8_t opacity, bool additive) {
    const PixelBox onTarget = box.intersection({0, 0, width_, height_});
    if (onTarget.empty()) return;
    // A sprite that reaches past the target's edge is painted whole once at least half of it
    // shows, else for its part on the target grown to whole quarters of it (see
    // spritePaintedPart), where a picture of the cut part would be painted anew at every step it
    // scrolls.
    // Inside a clip's layers drawn only inside its stencil's reach, only that can show.
    const bool inStencil = layers_.size() > 1 && !stencilReach_.empty();
    const PixelBox painted = inStencil ? spritePaintedPart(box, stencilReach_, width_, height_)
                                       : spritePaintedPart(box, width_, height_);
    if (painted.empty()) return;
    const Matrix& m = imageToPixels;
    // The blend mode is the copy's, not the picture's.
    const SpriteKey key(texture.id(), texture.generation(), {region.x, region.y, region.w, region.h}, m, box,
                        (std::uint32_t{opacity} << 24) | tint);
    const auto rasterFor = [&](bool heldForTheFrame) {
        PixelBox from;
        const fw::PixelBuffer& image =
            store_.sampledPixels(texture, {region.x, region.y, region.w, region.h}, heldForTheFrame, from);
        // From the values the key holds (the place relative to the box): a picture found again
        // by its key is the one painted for it, to the bit, whichever part of it was painted.
        return TurnedSpriteRaster{&image, from, key.placement(), tint, opacity};
    };
    // A picture that will likely not be asked for again (a flake turning as it falls) is not
    // made: its pixels are blended onto the target's as the picture's copy would blend them.
    if (paintsStraight(additive) && !store_.spritePictureWorthKeeping(key)) {
        paintStraight(rasterFor(true), box, painted.intersection(onTarget));
        return;
    }
    const PixelBox part{painted.x - box.x, painted.y - box.y, painted.w, painted.h};
    const SpritePictures::Picture picture =
        store_.spritePicture(key, box.w, box.h, part, [&](std::uint32_t* out, int pitchWords, const PixelBox& inBox) {
            // Every part of the box is the same words: the part is painted band by band.
            rasterFor(false).paintPartInBands(out, pitchWords, box.w, box.h, inBox);
        });
    if (picture.texture == nullptr) return;
    // Only the part asked for that lies on the target and has any alpha: the rest would leave the
    // target as it is. The picture may hold more of the box than was asked for.
    const PixelBox wanted = painted.intersection(onTarget);
    const PixelBox shows = picture.visible.intersection({wanted.x - box.x, wanted.y - box.y, wanted.w, wanted.h});
    if (shows.empty()) return;
    SDL_SetTextureBlendMode(picture.texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    const SDL_Rect source{shows.x - picture.originX, shows.y - picture.originY, shows.w, shows.h};
    const SDL_Rect destination{box.x + shows.x, box.y + shows.y, shows.w, shows.h};
    renderCopy(picture.texture, &source, &destination);
}

void RendererCanvas::paintStraight(const TurnedSpriteRaster& raster, const PixelBox& box, const PixelBox& reach) {
    if (reach.empty()) return;
    const auto index = straightPaints_.size();
    straightPaints_.push_back({raster, box});
    held_->paint({reach.x, reach.y, reach.w, reach.h}, [this, index](const SDL_Rect& piece) {
        const StraightPaint& paint = straightPaints_[index];
        SDL_Surface& surface = *directSurface_;
        paint.raster.blendOnto(static_cast<std::uint32_t*>(surface.pixels), surface.pitch / 4, paint.box,
                               {piece.x, piece.y, piece.w, piece.h});
    });
}

void RendererCanvas::fillRect(const fw::Rect& rect, fw::Color4F color) {
    if (recording_) {
        recording_->fillRect(rect, color);
        return;
    }
    const State& s = state();
    if (s.degenerate || !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    if (!(color.a > 0.0f)) return;
    if (!s.m.axisAligned()) {
        const PixelBox box = boundsOf(s.m, rect, 1.0);
        drawPicture(box,
                    pictureKey('r', box, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, color.r,
                                          color.g, color.b, color.a}),
                    [&](cairo_t* cr) { paintRect(cr, rect, color); });
        return;
    }
    const PixelBox box = fillBox(s.m, rect);
    if (!reaches(box)) return;
    // An opaque fill replaces what is under it: written straight, it puts the same pixels as a
    // blend without reading the target (on the software renderer a blended fill costs twice as much).
    const Uint8 alpha = toByte(color.a);
    SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, toByte(color.r), toByte(color.g), toByte(color.b), alpha);
    renderFill({box.x, box.y, box.w, box.h});
}

void RendererCanvas::fillGradient(const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) {
    if (recording_) {
        recording_->fillGradient(rect, start, end, from, to);
        return;
    }
    if (state().degenerate ||
        !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, from.x, from.y, to.x, to.y})) {
        return;
    }
    const PixelBox box = boundsOf(state().m, rect, 1.0);
    const GradientFill fill{rect, start, end, from, to};
    drawPicture(box,
                pictureKey('g', box, {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, start.r, start.g,
                                      start.b, start.a, end.r, end.g, end.b, end.a, from.x, from.y, to.x, to.y}),
                [&](cairo_t* cr) { paintGradient(cr, rect, start, end, from, to); },
                [&](const PixelBox& b, const Matrix& m) { return paintGradientInBox(fill, b, m); },
                [&](const PixelBox& b, const Matrix& m) { return gradientRowColours(fill, b, m); });
}

void RendererCanvas::drawPolygon(const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                                 fw::Color4F border) {
    if (recording_) {
        recording_->drawPolygon(points, fill, borderWidth, border);
        return;
    }
    if (state().degenerate || points.size() < 2) return;
    float minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const auto& p : points) {
        if (!allFinite({p.x, p.y})) return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float grow = std::isfinite(borderWidth) ? std::max(borderWidth, 0.0f) : 0.0f;
    const PixelBox box = boundsOf(state().m, fw::Rect(minX - grow, minY - grow, maxX - minX + 2 * grow, maxY - minY + 2 * grow), 1.0);
    std::string key = pictureKey('p', box, {fill.r, fill.g, fill.b, fill.a, borderWidth, border.r, border.g, border.b, border.a});
    appendBytes(key, points.data(), points.size() * sizeof(fw::Vec2));
    drawPicture(box, std::move(key), [&](cairo_t* cr) { paintPolygon(cr, points, fill, borderWidth, border); });
}

void RendererCanvas::drawSegment(fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color) {
    if (recording_) {
        recording_->drawSegment(from, to, radius, color);
        return;
    }
    if (state().degenerate || !(radius > 0.0f) || !allFinite({from.x, from.y, to.x, to.y, radius})) return;
    const fw::Rect bounds(std::min(from.x, to.x) - radius, std::min(from.y, to.y) - radius,
                          std::abs(to.x - from.x) + 2 * radius, std::abs(to.y - from.y) + 2 * radius);
    const PixelBox box = boundsOf(state().m, bounds, 1.0);
    drawPicture(box, pictureKey('s', box, {from.x, from.y, to.x, to.y, radius, color.r, color.g, color.b, color.a}),
                [&](cairo_t* cr) { paintSegment(cr, from, to, radius, color); });
}

void RendererCanvas::drawDot(fw::Vec2 centre, float radius, fw::Color4F color) {
    if (recording_) {
        recording_->drawDot(centre, radius, color);
        return;
    }
    if (state().degenerate || !(radius > 0.0f) || !allFinite({centre.x, centre.y, radius})) return;
    const PixelBox box =
        boundsOf(state().m, fw::Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius), 1.0);
    drawPicture(box, pictureKey('d', box, {centre.x, centre.y, radius, color.r, color.g, color.b, color.a}),
                [&](cairo_t* cr) { paintDot(cr, centre, radius, color); });
}

}  // namespace render
