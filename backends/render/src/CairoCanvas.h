#pragma once
// A canvas over a PixelBuffer, drawn with Cairo.
//
// The buffer's layout (premultiplied 0xAARRGGBB words, rows top to bottom) is Cairo's ARGB32, so
// Cairo draws straight into the buffer's memory. Points map to pixels as
//   px = x * scale, py = heightInPixels - y * scale
// which puts the origin at the bottom-left with y up.
//
// Stencil clipping renders the clipped content and the stencil into layers of the canvas's size
// and composites the content through a mask made from the stencil's alpha: with a threshold below
// 1 a pixel is inside where the stencil's alpha is above the threshold; a threshold of 1 or more
// means no alpha test, so any pixel the stencil touched is inside (as a stencil buffer without
// alpha test would be). Inverted swaps inside and outside.
//
// Tinting multiplies each premultiplied colour channel by the tint; tinted copies of texture
// regions are cached for the canvas's lifetime, keyed by texture, generation, region and tint.
//
// Textures drawn at their size or smaller are painted with nothing sampled beyond their region
// (edges antialiased by the filter); stretched ones pad their edge pixels and are cut to the
// region, so that a stretched one-pixel texture stays a solid box.
#include <cairo.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "CairoHandles.h"
#include "fw/Canvas.h"
#include "fw/PixelBuffer.h"
#include "fw/Texture.h"

namespace render {

class CairoCanvas final : public fw::Canvas {
public:
    CairoCanvas(fw::PixelBuffer& target, float scale);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    int pixelsWide() const override { return target_.width; }
    int pixelsHigh() const override { return target_.height; }

    void save() override;
    void restore() override;
    void setTransform(const fw::AffineTransform& nodeToPoints) override;
    void clipRect(const fw::Rect& rect) override;

    void clear(fw::Color4F color) override;

    void drawTexture(const fw::Texture& texture, const fw::Rect& sourcePixels, const fw::Rect& destination,
                     fw::Color4F tint, bool flipX, bool flipY, fw::BlendMode blend) override;

    void fillRect(const fw::Rect& rect, fw::Color4F color) override;
    void fillGradient(const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) override;
    void drawPolygon(const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth,
                     fw::Color4F border) override;
    void drawSegment(fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color) override;
    void drawDot(fw::Vec2 centre, float radius, fw::Color4F color) override;

    void beginClippedContent() override;
    void beginStencil() override;
    void endStencil(float alphaThreshold, bool inverted) override;

private:
    // One drawing target: the buffer itself, or an off-screen layer of stencil clipping.
    struct Layer {
        SurfacePtr surface;
        ContextPtr cr;
        bool isStencil = false;
        // The current transform cannot be inverted (a node scaled to zero): drawing is skipped.
        bool degenerate = false;
        std::vector<bool> savedDegenerate;  // one entry per open save()
    };
    // Texture, generation, source region and tint bytes.
    using TintKey = std::tuple<const fw::Texture*, std::uint64_t, int, int, int, int, std::uint32_t>;

    cairo_t* cr() const { return layers_.back().cr.get(); }
    Layer makeLayer(bool isStencil) const;
    cairo_matrix_t pointsToPixels() const;
    // The region as a surface: the texture's own pixels, or a cached copy multiplied by the tint.
    cairo_surface_t* sourceSurfaceFor(const fw::Texture& texture, int x, int y, int w, int h, fw::Color4F tint,
                                      SurfacePtr& holder);
    void setSourceColor(fw::Color4F color) const;

    fw::PixelBuffer& target_;
    float scale_;
    std::vector<Layer> layers_;
    std::map<TintKey, SurfacePtr> tinted_;
};

}  // namespace render
