/*
 * Draws a fw::Canvas's calls with Cairo straight into a PixelBuffer, through a stack of layers
 * whose bottom entry wraps the buffer and whose top entry receives every draw through cr(). Each
 * layer also tracks whether its current transform can be inverted; that flag is saved and restored
 * alongside Cairo's own state, and the draw calls return early while it is set.
 * beginClippedContent and beginStencil push off-screen layers the buffer's size that inherit the
 * current matrix. endStencil pops both layers, turns the stencil's alpha into an A8 mask and
 * composites the content through it onto the layer below. Tinted texture regions are copied once
 * and kept in a map.
 */
#include "CairoCanvas.h"

#include <algorithm>
#include <cmath>

#include "RenderLog.h"

namespace render {
namespace {

// The draw entry points pass their coordinates through this, so a single NaN or infinite value
// makes the whole call draw nothing.
bool allFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

std::uint8_t toByte(float channel) { return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// A tint whose red, green and blue all round to 255 packs to this value, and sourceSurfaceFor then
// uses the texture's own pixels with no copy. Alpha is not part of it, so white at half alpha
// still counts as untinted.
constexpr std::uint32_t kUntinted = 0xFFFFFFu;

// Packs only red, green and blue as 0xRRGGBB, so (1, 0.5, 0) gives 0xFF8000; alpha is applied
// separately as drawTexture's opacity.
std::uint32_t tintBytes(fw::Color4F tint) {
    return (std::uint32_t{toByte(tint.r)} << 16) | (std::uint32_t{toByte(tint.g)} << 8) | toByte(tint.b);
}

// Scales one byte of the word by factor/255, rounded to nearest, and puts it back in place. For
// example, channel 200 with factor 128 gives (25600 + 127) / 255 = 100. Factor 255 returns the
// channel unchanged, and no factor can raise a channel, so a premultiplied channel never exceeds
// its alpha.
std::uint32_t multiplyChannel(std::uint32_t pixel, int shift, std::uint32_t factor) {
    const std::uint32_t channel = (pixel >> shift) & 0xFFu;
    return ((channel * factor + 127u) / 255u) << shift;
}

// Copies a region of the texture, each premultiplied colour channel multiplied by the tint.
SurfacePtr tintedRegion(const fw::PixelBuffer& pixels, int x, int y, int w, int h, std::uint32_t tint) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo needs a flush before its pixel data is written directly, and mark_dirty afterwards.
    cairo_surface_flush(surface.get());
    auto* data = cairo_image_surface_get_data(surface.get());
    // Rows are addressed by Cairo's stride, which can be wider than w * 4 bytes.
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint32_t tr = (tint >> 16) & 0xFFu, tg = (tint >> 8) & 0xFFu, tb = tint & 0xFFu;
    for (int row = 0; row < h; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int col = 0; col < w; ++col) {
            // drawTexture has already clamped the region to the texture, so x + col and y + row
            // stay inside it; alpha is copied unchanged.
            const std::uint32_t p = pixels.at(x + col, y + row);
            out[col] = (p & 0xFF000000u) | multiplyChannel(p, 16, tr) | multiplyChannel(p, 8, tg) | multiplyChannel(p, 0, tb);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Cairo only reads from source surfaces, so wrapping the texture's const pixels is safe.
SurfacePtr wrapPixels(const fw::PixelBuffer& pixels) {
    // No pixels are copied: the surface reads the texture's memory, so it must not outlive it.
    // drawTexture's holder ends with that call, after cairo_restore has dropped the source.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.pixels.data()));
    return SurfacePtr(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, pixels.width, pixels.height,
                                                          pixels.strideBytes()));
}

// A hard mask from the stencil layer's alpha; see the header for the threshold rule.
SurfacePtr stencilMask(cairo_surface_t* stencil, float alphaThreshold, bool inverted) {
    cairo_surface_flush(stencil);
    const int w = cairo_image_surface_get_width(stencil), h = cairo_image_surface_get_height(stencil);
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    cairo_surface_flush(mask.get());
    const auto* in = cairo_image_surface_get_data(stencil);
    auto* out = cairo_image_surface_get_data(mask.get());
    const int inStride = cairo_image_surface_get_stride(stencil), outStride = cairo_image_surface_get_stride(mask.get());
    // A threshold of 1 or more means no alpha test: whatever the stencil touched counts.
    const float cutoff = alphaThreshold < 1.0f ? std::max(alphaThreshold, 0.0f) * 255.0f : 0.0f;
    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(in + static_cast<std::ptrdiff_t>(row) * inStride);
        auto* dst = out + static_cast<std::ptrdiff_t>(row) * outStride;
        for (int col = 0; col < w; ++col) {
            const std::uint32_t alpha = src[col] >> 24;
            // Example: a threshold of 0.5 gives a cutoff of 127.5, so alpha 128 is inside and 127
            // is outside. A negative threshold also gives a cutoff of 0.
            std::uint32_t coverage = static_cast<float>(alpha) > cutoff ? 255u : 0u;
            if (inverted) coverage = 255u - coverage;
            dst[col] = static_cast<unsigned char>(coverage);
        }
    }
    cairo_surface_mark_dirty(mask.get());
    return mask;
}

}  // namespace

// A scale that is zero, negative or NaN fails the test and becomes 1. An empty target gets a 0 x 0
// surface, so cr() always has a context to draw with.
CairoCanvas::CairoCanvas(fw::PixelBuffer& target, float scale) : target_(target), scale_(scale > 0.0f ? scale : 1.0f) {
    Layer screen;
    if (target_.empty()) {
        screen.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    } else {
        screen.surface.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target_.pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, target_.width, target_.height,
                                                                 target_.strideBytes()));
    }
    screen.cr.reset(cairo_create(screen.surface.get()));
    const cairo_matrix_t base = pointsToPixels();
    cairo_set_matrix(screen.cr.get(), &base);
    layers_.push_back(std::move(screen));
}

CairoCanvas::~CairoCanvas() {
    // Dropping unfinished layers discards whatever was drawn into them. The flush that follows
    // makes Cairo's pending writes land in the buffer's memory.
    if (layers_.size() > 1) logRenderError("canvas destroyed inside stencil clipping; unfinished layers dropped");
    layers_.resize(1);
    cairo_surface_flush(layers_.front().surface.get());
}

cairo_matrix_t CairoCanvas::pointsToPixels() const {
    cairo_matrix_t m;
    // Example: at scale 2 on a buffer 200 pixels high, point (10, 30) maps to pixel (20, 140).
    cairo_matrix_init(&m, scale_, 0.0, 0.0, -scale_, 0.0, static_cast<double>(target_.height));
    return m;
}

void CairoCanvas::save() {
    Layer& layer = layers_.back();
    // One entry is pushed for each cairo_save, so restore() can also undo a setTransform that made
    // the layer degenerate.
    layer.savedDegenerate.push_back(layer.degenerate);
    cairo_save(layer.cr.get());
}

void CairoCanvas::restore() {
    Layer& layer = layers_.back();
    // An unmatched restore is refused before it reaches cairo_restore, which would otherwise put
    // the context into an error state.
    if (layer.savedDegenerate.empty()) {
        logRenderError("canvas restore() without a matching save(); ignored");
        return;
    }
    layer.degenerate = layer.savedDegenerate.back();
    layer.savedDegenerate.pop_back();
    cairo_restore(layer.cr.get());
}

void CairoCanvas::setTransform(const fw::AffineTransform& t) {
    Layer& layer = layers_.back();
    cairo_matrix_t node;
    cairo_matrix_init(&node, t.a, t.b, t.c, t.d, t.tx, t.ty);
    const cairo_matrix_t base = pointsToPixels();
    cairo_matrix_t combined;
    // The node's matrix is applied first and then points to pixels. Each call replaces the
    // previous node transform instead of composing with it.
    cairo_matrix_multiply(&combined, &node, &base);
    // The probe is a copy because cairo_matrix_invert overwrites its argument.
    cairo_matrix_t probe = combined;
    // A node scaled to zero draws nothing; Cairo would refuse the matrix and stop working.
    layer.degenerate = cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS;
    // When the matrix is degenerate, Cairo keeps its previous matrix; only the flag stops the
    // drawing.
    if (!layer.degenerate) cairo_set_matrix(layer.cr.get(), &combined);
}

void CairoCanvas::clipRect(const fw::Rect& rect) {
    Layer& layer = layers_.back();
    if (layer.degenerate || !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) {
        // Nothing of a degenerate rectangle is visible: clip everything until restore(). The path
        // is not part of the saved state, so the empty device rectangle survives the restore.
        cairo_new_path(layer.cr.get());
        cairo_save(layer.cr.get());
        // With the identity matrix, the zero-sized rectangle sits at the device origin whatever
        // the current transform is.
        cairo_identity_matrix(layer.cr.get());
        cairo_rectangle(layer.cr.get(), 0, 0, 0, 0);
        cairo_restore(layer.cr.get());
    } else {
        cairo_rectangle(layer.cr.get(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    }
    // The clip intersects with any earlier clip, consumes the path, and lasts until the matching
    // restore().
    cairo_clip(layer.cr.get());
}

void CairoCanvas::clear(fw::Color4F color) {
    cairo_save(cr());
    // SOURCE replaces pixels, alpha included, instead of blending, so a transparent colour erases
    // everything inside the current clip. Since no transform is involved, clear runs even on a
    // degenerate layer.
    cairo_set_operator(cr(), CAIRO_OPERATOR_SOURCE);
    setSourceColor(color);
    cairo_paint(cr());
    cairo_restore(cr());
}

void CairoCanvas::setSourceColor(fw::Color4F color) const {
    // Cairo takes colour here without premultiplication; each component is clamped to [0, 1].
    cairo_set_source_rgba(cr(), std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                          std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f));
}

cairo_surface_t* CairoCanvas::sourceSurfaceFor(const fw::Texture& texture, int x, int y, int w, int h,
                                               fw::Color4F tint, SurfacePtr& holder) {
    // The pointer returned is borrowed. Tinted copies are owned by tinted_; untinted wrappers are
    // owned by holder, which the caller must keep alive while drawing.
    const std::uint32_t bytes = tintBytes(tint);
    if (bytes != kUntinted) {
        // The key includes the texture's generation, so pixels that changed get a fresh tinted
        // copy; earlier entries are not removed here.
        const TintKey key{&texture, texture.generation(), x, y, w, h, bytes};
        auto found = tinted_.find(key);
        if (found == tinted_.end()) {
            found = tinted_.emplace(key, tintedRegion(texture.pixels(), x, y, w, h, bytes)).first;
        }
        return found->second.get();
    }
    holder = wrapPixels(texture.pixels());
    // The whole texture needs no sub-surface.
    if (x == 0 && y == 0 && w == texture.pixelsWide() && h == texture.pixelsHigh()) return holder.get();
    // The sub-surface holds its own reference to the texture surface.
    holder.reset(cairo_surface_create_for_rectangle(holder.get(), x, y, w, h));
    return holder.get();
}

void CairoCanvas::drawTexture(const fw::Texture& texture, const fw::Rect& sourcePixels, const fw::Rect& destination,
                              fw::Color4F tint, bool flipX, bool flipY, fw::BlendMode blend) {
    // An empty texture or a degenerate layer draws nothing.
    if (layers_.back().degenerate || texture.pixels().empty()) return;
    if (!allFinite({sourcePixels.origin.x, sourcePixels.origin.y, sourcePixels.size.width, sourcePixels.size.height,
                    destination.origin.x, destination.origin.y, destination.size.width, destination.size.height})) {
        return;
    }
    // Frames of loaded sheets sit on whole pixels; rounding keeps neighbouring frames out.
    const int x0 = std::clamp(static_cast<int>(std::lround(sourcePixels.minX())), 0, texture.pixelsWide());
    const int y0 = std::clamp(static_cast<int>(std::lround(sourcePixels.minY())), 0, texture.pixelsHigh());
    const int x1 = std::clamp(static_cast<int>(std::lround(sourcePixels.maxX())), 0, texture.pixelsWide());
    const int y1 = std::clamp(static_cast<int>(std::lround(sourcePixels.maxY())), 0, texture.pixelsHigh());
    // Example: a source at x 10.4 with width 31.9 rounds to x0 10 and x1 42, so w is 32. A source
    // reaching past the texture's right edge is cut at pixelsWide.
    const int w = x1 - x0, h = y1 - y0;
    const float dw = destination.size.width, dh = destination.size.height;
    const float opacity = std::clamp(tint.a, 0.0f, 1.0f);
    // Negative destination sizes pass this check and mirror the image.
    if (w <= 0 || h <= 0 || dw == 0.0f || dh == 0.0f || opacity <= 0.0f) return;

    cairo_t* c = cr();
    cairo_save(c);
    // Image space (y down from the region's top-left) to the destination (y up).
    cairo_translate(c, flipX ? destination.maxX() : destination.minX(), flipY ? destination.minY() : destination.maxY());
    // Example: a 32 x 16 region drawn into destination (0, 0, 64, 32) translates to (0, 32) and
    // scales by (2, -2), so image row 0 lands on the destination's top edge. A flip moves the
    // origin to the opposite side and negates that axis.
    cairo_scale(c, (flipX ? -dw : dw) / w, (flipY ? dh : -dh) / h);
    cairo_matrix_t toPixels;
    cairo_get_matrix(c, &toPixels);
    // Screen pixels per image pixel along each image axis (above 1: stretched).
    const double magnificationX = std::hypot(toPixels.xx, toPixels.yx);
    const double magnificationY = std::hypot(toPixels.xy, toPixels.yy);
    const bool magnified = magnificationX > 1.0001 || magnificationY > 1.0001;

    SurfacePtr holder;
    cairo_surface_t* source = sourceSurfaceFor(texture, x0, y0, w, h, tint, holder);
    // The operator change is undone by the cairo_restore at the end, together with the matrix.
    if (blend == fw::BlendMode::Additive) cairo_set_operator(c, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(c, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(c);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (!magnified) {
        // Nothing is sampled beyond the region, so a paint covers exactly the image, edges
        // antialiased by the filter: the cheapest way, with no path or clip (a clip would cost
        // a mask for a turned image).
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
        cairo_paint_with_alpha(c, opacity);
    } else {
        // Stretched, the filter would fade the edge pixels into the transparency beyond them (a
        // one-pixel texture stretched over a box would become a blur). Padding keeps them solid
        // and the region's path keeps the padding from showing beyond it.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_rectangle(c, 0, 0, w, h);
        // A fill has no alpha parameter, so partial opacity clips to the region and paints with
        // alpha instead.
        if (opacity >= 1.0f) {
            cairo_fill(c);
        } else {
            cairo_clip(c);
            cairo_paint_with_alpha(c, opacity);
        }
    }
    cairo_restore(c);
}

void CairoCanvas::fillRect(const fw::Rect& rect, fw::Color4F color) {
    // No save here: the colour stays set on the context, and the fill consumes the path.
    if (layers_.back().degenerate || !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return;
    setSourceColor(color);
    cairo_rectangle(cr(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr());
}

void CairoCanvas::fillGradient(const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) {
    if (layers_.back().degenerate ||
        !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, from.x, from.y, to.x, to.y})) {
        return;
    }
    // from and to are in the same node space as rect. cairo_set_source takes its own reference to
    // the pattern, so it can be released on return.
    PatternPtr gradient(cairo_pattern_create_linear(from.x, from.y, to.x, to.y));
    cairo_pattern_add_color_stop_rgba(gradient.get(), 0.0, start.r, start.g, start.b, std::clamp(start.a, 0.0f, 1.0f));
    cairo_pattern_add_color_stop_rgba(gradient.get(), 1.0, end.r, end.g, end.b, std::clamp(end.a, 0.0f, 1.0f));
    // With padding, parts of rect beyond from or to take the start or end colour.
    cairo_pattern_set_extend(gradient.get(), CAIRO_EXTEND_PAD);
    cairo_set_source(cr(), gradient.get());
    cairo_rectangle(cr(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr());
}

void CairoCanvas::drawPolygon(const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                              fw::Color4F border) {
    // Two points make a closed, zero-area path: nothing is filled, but a border still strokes it
    // as a line. One non-finite point drops the whole polygon.
    if (layers_.back().degenerate || points.size() < 2) return;
    for (const auto& p : points) {
        if (!allFinite({p.x, p.y})) return;
    }
    cairo_t* c = cr();
    cairo_new_path(c);
    cairo_move_to(c, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(c, points[i].x, points[i].y);
    cairo_close_path(c);
    if (fill.a > 0.0f) {
        setSourceColor(fill);
        // The path is preserved so the border can stroke the same outline over the fill; the final
        // new_path clears it.
        cairo_fill_preserve(c);
    }
    // The border extends borderWidth to both sides of the outline.
    if (borderWidth > 0.0f && border.a > 0.0f && std::isfinite(borderWidth)) {
        setSourceColor(border);
        cairo_set_line_width(c, 2.0 * borderWidth);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(c);
    }
    cairo_new_path(c);
}

void CairoCanvas::drawSegment(fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color) {
    // !(radius > 0) also rejects NaN. Round caps make the stroke a capsule, and a segment with
    // from equal to to draws a dot of that radius.
    if (layers_.back().degenerate || !(radius > 0.0f) || !allFinite({from.x, from.y, to.x, to.y, radius})) return;
    cairo_t* c = cr();
    cairo_save(c);
    setSourceColor(color);
    cairo_set_line_width(c, 2.0 * radius);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(c);
    cairo_move_to(c, from.x, from.y);
    cairo_line_to(c, to.x, to.y);
    cairo_stroke(c);
    cairo_restore(c);
}

void CairoCanvas::drawDot(fw::Vec2 centre, float radius, fw::Color4F color) {
    if (layers_.back().degenerate || !(radius > 0.0f) || !allFinite({centre.x, centre.y, radius})) return;
    cairo_t* c = cr();
    setSourceColor(color);
    cairo_new_path(c);
    // A full turn around the centre, filled with the colour.
    cairo_arc(c, centre.x, centre.y, radius, 0.0, 2.0 * M_PI);
    cairo_fill(c);
}

CairoCanvas::Layer CairoCanvas::makeLayer(bool isStencil) const {
    Layer layer;
    layer.isStencil = isStencil;
    // Each layer is the buffer's full pixel size and starts transparent, which is why endStencil
    // can composite it with the identity matrix.
    layer.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target_.width, target_.height));
    layer.cr.reset(cairo_create(layer.surface.get()));
    cairo_matrix_t current;
    cairo_get_matrix(cr(), &current);
    // The layer inherits the current matrix and degenerate flag, but not the clip. Its own save
    // stack starts empty, so restore() inside the layer cannot pop saves made outside it.
    cairo_set_matrix(layer.cr.get(), &current);
    layer.degenerate = layers_.back().degenerate;
    return layer;
}

void CairoCanvas::beginClippedContent() { layers_.push_back(makeLayer(false)); }

void CairoCanvas::beginStencil() {
    // A stencil must follow a content layer, never the screen or another stencil.
    if (layers_.size() < 2 || layers_.back().isStencil) {
        logRenderError("beginStencil() without beginClippedContent(); ignored");
        return;
    }
    layers_.push_back(makeLayer(true));
}

void CairoCanvas::endStencil(float alphaThreshold, bool inverted) {
    // Three or more layers with a stencil on top means a content layer lies beneath it and
    // something lies beneath that to receive the result.
    if (layers_.size() < 3 || !layers_.back().isStencil) {
        logRenderError("endStencil() without beginStencil(); ignored");
        return;
    }
    SurfacePtr stencil = std::move(layers_.back().surface);
    layers_.pop_back();
    SurfacePtr content = std::move(layers_.back().surface);
    layers_.pop_back();
    // The flush makes everything drawn into the content layer readable before it becomes a source.
    cairo_surface_flush(content.get());
    SurfacePtr mask = stencilMask(stencil.get(), alphaThreshold, inverted);

    cairo_t* c = cr();
    cairo_save(c);
    // Both layers are device-sized, so the identity matrix lines their pixel (0, 0) up with the
    // receiving layer's. That layer's clip still applies.
    cairo_identity_matrix(c);
    cairo_set_source_surface(c, content.get(), 0, 0);
    cairo_mask_surface(c, mask.get(), 0, 0);
    cairo_restore(c);
}

}  // namespace render
