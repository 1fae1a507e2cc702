#pragma once
// A canvas drawn through an SDL renderer onto its current target (a window, a software surface,
// or a target texture). Points map to target pixels as
//   px = x * scale, py = heightInPixels - y * scale
// which puts the origin at the bottom-left with y up.
//
// Each sprite takes the cheapest path that puts it on the right pixels: an axis-aligned unmirrored
// one is a plain copy; a turned, skewed or mirrored one goes through the geometry call with its
// full transform. A sprite with no alpha anywhere is not drawn; an unscaled copy copies only the
// part of its region with any alpha, and on the software renderer a fully opaque one is copied
// without blending, and a large one part by part (CoverageParts: clear parts skipped, opaque ones
// copied straight, the rest blended). On the software renderer a scaled sprite whose size comes back (a pulse) is a
// plain copy of a kept stretched copy: the renderer would stretch it into a new surface each time.
// Tints are the renderer's colour modulation, except where modulation is slow (the software
// renderer): there a tinted copy of the region is kept per texture and tint. Opacity
// is alpha modulation, of kept copies too (they hold full-opacity pixels: a faded sprite puts the
// same pixels before and after its copies are kept), additive blending the renderer's additive
// blend mode. Draws whose pixels
// miss the visible part of the target are skipped before any work.
//
// The software renderer's geometry call samples the nearest pixel and leaves jagged edges. There a
// turned or skewed sprite, or a mirrored and scaled one, is painted through its full transform
// (TurnedSpriteRaster: bilinear, edge pixels repeated so nothing beyond its region is sampled,
// antialiased outline, as Cairo paints it) with its tint and opacity straight into a streaming
// texture of its pixel box, kept while it is drawn frame after frame, and copied with the sprite's
// blend mode; a spinning sprite paints over the texture of a picture that went. On a surface the
// canvas writes itself, a sprite blended (not added) whose picture is neither kept nor was
// asked for in the frame before is painted straight onto the surface's pixels instead, when its
// held draw is made: the same words, no picture. A sprite mirrored at its size needs no
// filtering: it is flipped as it is copied, onto the pixels its unmirrored copy would take (painted
// onto them where the renderer draws the window letterboxed and scaled, and misplaces flipped copies).
//
// Vector content (polygons, segments, dots, gradients, rectangles under a turned transform) is
// rasterised by Cairo into a picture once and kept while it stays the same relative to the pixel
// grid. Rectangle clips are the renderer's clip rectangle (the bounding box of a turned one).
//
// Stencil clipping first only writes down the calls of the clip (content and stencil). When the
// same calls drew a composite that is still kept, that composite is drawn again as it is; when they
// are a kept composite's calls moved whole pixel rows, or those but for a few (a leaf swaying in a
// fish tank), that composite is moved and made again only where the differing calls draw, its
// layers drawn only there (RendererCanvasClips.cpp). Its box must come out the same: a clip the
// target's edge cuts as it moves is composited whole.
// Otherwise the calls draw the content and the stencil into layer textures of the target's size
// (a clip that is not inverted only inside what its stencil's calls reach: nothing else can show;
// kept, and kept clear: each clip clears only what it drew once it is read, on the software
// renderer by writing clear rows, which SDL's fill would write past the cache), the drawn part is
// read back and the content composited through the stencil's alpha (and kept). On a surface the
// canvas writes itself, the layers are words in memory it writes with the surface's own blits
// and reads where they lie (a clip with a draw only the renderer makes is drawn again through
// layer textures), and the composite is written straight into its texture. A stencil of one copy
// (a beam's shape) is not written at all: its mask is read from the copy's source.
// With a threshold below 1 a pixel is inside where the stencil's alpha is above the threshold; a
// threshold of 1 or more means no alpha test, so any pixel the stencil touched is inside.
// Inverted swaps inside and outside.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HiddenDrawFilter.h"
#include "MirroredRows.h"
#include "PixelPlacement.h"
#include "PixelWords.h"
#include "ShapePainter.h"
#include "TextureStore.h"
#include "TurnedSpriteRaster.h"
#include "fw/Canvas.h"
#include "render/FrameRecorder.h"

namespace render {

class RendererCanvas final : public fw::Canvas {
public:
    // Draws onto the renderer's current target, pixelsWide x pixelsHigh. `modulationIsSlow`
    // chooses cached tinted copies over colour modulation. `drawnInto`: the surface a software
    // renderer's current target is, or nullptr.
    RendererCanvas(TextureStore& store, int pixelsWide, int pixelsHigh, float scale, bool modulationIsSlow,
                   SDL_Surface* drawnInto = nullptr);
    ~RendererCanvas() override;
    RendererCanvas(const RendererCanvas&) = delete;
    RendererCanvas& operator=(const RendererCanvas&) = delete;

    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }

    void save() override;
    void restore() override;
    void setTransform(const fw::AffineTransform& nodeToPoints) override;
    void clipRect(const fw::Rect& rect) override;
    bool clipIsEmpty() const override;
    bool missesVisibleArea(const fw::AffineTransform& toPoints, const fw::Rect& rect) const override;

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
    struct State {
        Matrix m;
        bool degenerate = false;  // the transform cannot be inverted: nothing is drawn
        bool clipped = false;
        PixelBox clip;  // in target pixels, when clipped
    };
    // One drawing target: the renderer's own, or a layer of stencil clipping (a texture, or words
    // in memory the canvas writes itself).
    struct Layer {
        SDL_Texture* target = nullptr;
        // A layer in memory (width_ x height_ words, rows width_ apart) the canvas writes itself;
        // then no texture.
        std::uint32_t* memory = nullptr;
        bool isStencil = false;
        State state;
        std::vector<State> saved;
        PixelBox drawn;  // what was drawn into a layer texture so far
        PixelBox whole;  // the same, cut by no clip or edge: what a clip would show in full view
        // A layer in memory: whether the canvas wrote into it (else it is still clear), and a
        // stencil's first copy onto it while clear, not yet written. A copy onto clear words
        // leaves a function of its source's alpha (wordOnClear), so a composite reads the
        // mask from the source and nothing needs clearing; it is written once anything else
        // draws on the layer or a texture the frame drew may change.
        bool written = false;
        std::optional<RowsWrite> unwritten;
        // Only this part of a layer is drawn (a kept composite made again where it changed);
        // `drawn` still notes all that the calls reach, as drawing it whole would.
        bool partOnly = false;
        PixelBox only;
    };

    // Copies, fills and clears of the target go through these: on an unscaled target they are
    // held back while the canvas draws on its own target and made without what later draws
    // replace (HiddenDrawFilter), before the renderer turns to a layer and when the frame ends.
    // `opaque`: every pixel copied is opaque and the copy is at full opacity, not additive: it
    // replaces what is under it whatever its blend mode.
    void renderCopy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination,
                    SDL_RendererFlip flip = SDL_FLIP_NONE, bool opaque = false);
    void renderFill(const SDL_Rect& rect);
    void renderClear();
    bool holdsDraws() const;
    void flushHeldDraws();

    State& state() { return layers_.back().state; }
    // The part of the target drawing reaches now.
    PixelBox visible() const;
    // The same but for a layer drawn in part only: what its calls would reach drawn whole.
    PixelBox clipArea() const;
    // Node points under `t` to target pixels.
    Matrix toPixels(const fw::AffineTransform& t) const;
    void applyClip();
    // Notes what a draw covers; false when it covers nothing visible.
    bool reaches(const PixelBox& box);
    void setTarget(const Layer& layer);
    void pushLayer(bool isStencil);
    // Leaves a layer's texture clear again where it was drawn.
    void clearLayer(const Layer& layer);
    // Clears `r` of a layer by writing clear rows into it; false when the renderer refuses.
    bool writeClearRows(SDL_Texture* layer, const SDL_Rect& r);
    // Pops layers (their textures left clear) until `count` remain, and draws on the last.
    void dropLayersDownTo(std::size_t count);
    // Vector content under the current transform, kept as a picture keyed by `key`: painted by
    // `paint` through Cairo, or made by `make` (the picture of a box under a transform) when given.
    // A picture of one colour a row may come as its rows (`rows`, see TextureStore::picture).
    using PictureMaker = std::function<fw::PixelBuffer(const PixelBox& box, const Matrix& m)>;
    using RowsMaker = std::function<std::optional<RowColours>(const PixelBox& box, const Matrix& m)>;
    void drawPicture(const PixelBox& box, std::string key, const std::function<void(cairo_t*)>& paint,
                     const PictureMaker& make = {}, const RowsMaker& rows = {});
    // On a surface the canvas writes itself: the part `part` (target pixels) of the picture of
    // `box` under the current transform, when it comes as rows of one colour each (a backdrop's
    // gradient), written into the frame row by row when its held draw is made, the very words a
    // copy of the picture writes there. No picture is made or kept: at 1536x2048 a band's
    // backdrop is one of some twelve megapixels, which SDL clears as it makes it. False when
    // there is no such surface or the picture does not come as rows.
    bool paintRowsStraight(const std::string& key, const PixelBox& box, const PixelBox& part, const RowsMaker& rows);
    // The picture for `key` of `box` under `m`, made from its rows when they come.
    SDL_Texture* pictureOf(const std::string& key, const PixelBox& box, const Matrix& m, const PictureMaker& make,
                           const RowsMaker& rows, Coverage& coverage);
    std::string pictureKey(char kind, const PixelBox& box, std::initializer_list<float> values) const;
    // The source region of the texture through imageToPixels: a plain copy when that is axis-aligned
    // and unmirrored, a flipped copy when it is only mirrored on the software renderer, the geometry
    // call otherwise.
    // `coverage` is what the source region covers: nothing is drawn when nothing shows, an unscaled
    // copy copies only the part that shows, and an opaque one (software renderer) without blending.
    void copyTexture(SDL_Texture* texture, const SDL_Rect& source, int textureW, int textureH, const Matrix& imageToPixels,
                     SDL_Color modulation, bool additive, const Coverage& coverage);
    // An unscaled copy of the source region to `at` (target pixels), part by part (see
    // CoverageParts): clear parts skipped, opaque ones copied straight where that puts the same
    // pixels, the others with the copy's blend mode.
    void copyInParts(SDL_Texture* texture, const SDL_Rect& source, SDL_Point at, bool additive, std::uint8_t opacity,
                     const Coverage& coverage);
    // An unscaled copy of `source` onto `destination` (cut to the target), its colour unmodulated,
    // made ready to be written straight into the surface's pixels (SurfaceBlit), blended or not
    // (`opaque`: every pixel copied has full alpha), a blended one faded to `opacity`, mirrored as
    // `flip` says (MirroredRows); false when the texture cannot be read that way, or this SDL
    // fades otherwise, and SDL copies.
    bool surfaceCopyRows(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination, bool blended,
                         bool opaque, std::uint8_t opacity, SDL_RendererFlip flip, RowsWrite& rows);
    // The renderer's copy, fill and clear made by the canvas itself into the layer in memory on
    // top, inside its clip, writing what SDL writes into a layer texture; false (nothing
    // written) for a draw it cannot make so (scaled, modulated, added, a texture it cannot read).
    bool copyIntoMemory(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* destination,
                        SDL_RendererFlip flip, bool opaque);
    bool fillInMemory(const SDL_Rect& rect);
    void clearInMemory();
    // Writes a layer's unwritten copy (see Layer): before another draw lands on it.
    static void writeUnwritten(Layer& layer);
    // Every layer's unwritten copy written, before a texture one may read changes.
    void writeUnwrittenCopies();
    // The renderer's draw colour as the ARGB8888 word SDL's fill writes into a layer texture.
    std::uint32_t drawColourWord() const;
    // A fill without blending of `rect` (cut to the target) made ready to be written straight into
    // the surface's pixels, the words SDL's fill writes; false when there is no such surface and SDL fills.
    bool surfaceFillRows(const SDL_Rect& rect, SDL_Color colour, RowsWrite& rows);
    // An upright copy of an opaque image of one colour (fw::Texture::uniformPixel) drawn as the
    // fill it amounts to, faded too (a blended fill, outside a layer in memory): the same pixels,
    // and the image is never made, tinted or copied. False for any other texture or draw.
    bool fillUniformCopy(const fw::Texture& texture, const Matrix& imageToPixels, int w, int h, std::uint32_t tint,
                         std::uint8_t opacity, bool additive);
    // Software renderer: an axis-aligned scaled sprite drawn as a plain copy of a kept stretched
    // copy; false when there is none (yet) and the sprite takes the usual path.
    bool drawScaledCopy(const fw::Texture& texture, const SDL_Rect& region, const Matrix& imageToPixels,
                        std::uint32_t tint, std::uint8_t opacity, bool additive);
    // On the software renderer: the region of the texture through imageToPixels, painted with its
    // tint (0xRRGGBB) and opacity into a kept picture of `box`, the pixels it covers.
    void paintSprite(const fw::Texture& texture, const SDL_Rect& region, const Matrix& imageToPixels, const PixelBox& box,
                     std::uint32_t tint, std::uint8_t opacity, bool additive);
    // A picture that reaches past the target's edge, when it is at most kWholePictureTargets times
    // the target's size: painted whole once and its visible part copied, so a band layer that the
    // map scrolls across the screen's edge is not painted anew at every step. False when the
    // picture is not cut or too large for that (the caller paints the cut part).
    bool drawWholePictureCut(const PixelBox& shapeBox, const std::string& key, const PictureMaker& make,
                             const RowsMaker& rows);
    static constexpr std::int64_t kWholePictureTargets = render::kWholePictureTargets;
    // The part of `shapeBox` on the target; a box that was cut goes into `key` as well.
    PixelBox pictureOnTarget(const PixelBox& shapeBox, std::string& key) const;
    void copyPicture(SDL_Texture* picture, const PixelBox& box, bool additive);
    PixelWords readLayer(const Layer& layer, const PixelBox& box);
    // Pushes the content layer and draws the clip's calls into it and the stencil layer they
    // push, `only` inside that part when given; false (layers dropped) when they end unbalanced.
    bool drawClipCalls(const FrameRecorder& calls, const PixelBox* only);
    // drawClipCalls into layers of the kind layersInMemory_ says.
    bool replayClipCalls(const FrameRecorder& calls, const PixelBox* only);
    // The stencil clip whose calls were written down: a kept composite, or drawn and kept.
    void drawRecordedClip(FrameRecorder calls, float alphaThreshold, bool inverted);
    // Pops the content and stencil layers; the straight composite of `box`, the part that can show.
    PixelWords compositeLayers(float alphaThreshold, bool inverted, PixelBox& box);
    // The box of a clip's popped layers that can show.
    static PixelBox compositeBox(const Layer& content, const Layer& stencil, bool inverted);
    Layer popLayer();
    // Clears a clip's popped layers and turns back to the layer under them.
    void dropClipLayers(const Layer& content, const Layer& stencil);
    // The straight composite of `area` written into rows `pitchWords` apart.
    void compositeInto(const Layer& content, const Layer& stencil, const PixelBox& area, float alphaThreshold,
                       bool inverted, std::uint32_t* out, int pitchWords);
    // The straight composite of `area` of the content and stencil layers.
    PixelWords compositeOf(const Layer& content, const Layer& stencil, const PixelBox& area,
                                           float alphaThreshold, bool inverted);
    // A kept composite of calls like these (moved whole rows, changed in part) made theirs again:
    // moved, and drawn anew only where the calls differ. False when there is none (calls
    // untouched); `followed` is then the texture of a kept composite these calls follow (changed
    // all over, or reaching elsewhere), if any: it will not be drawn again.
    bool redrawKeptComposite(FrameRecorder& calls, float alphaThreshold, bool inverted, const SDL_Texture*& followed);
    // The calls' composite drawn inside `part` only: its straight pixels of `part` inside `box`,
    // which must be the box the whole composite has; false (nothing made) when it is not.
    bool compositePart(const FrameRecorder& calls, float alphaThreshold, bool inverted, const PixelBox& part,
                       const PixelBox& box, PixelWords& pixels);
    void drawComposite(SDL_Texture* composite, const PixelBox& box);
    // The framework transform the current state's pixel matrix comes from.
    fw::AffineTransform pointsTransform() const;

    // A sprite painted straight onto directSurface_ when its held draw is made.
    struct StraightPaint {
        TurnedSpriteRaster raster;
        PixelBox box;  // on the target
    };
    // Whether a sprite blended (not added) may be painted straight onto the target's pixels.
    bool paintsStraight(bool additive) const { return directSurface_ != nullptr && holdsDraws() && !additive; }
    // The pixels of `reach` (target pixels, inside the sprite's `box`) of a sprite rastered
    // relative to its box, blended straight onto the target's.
    void paintStraight(const TurnedSpriteRaster& raster, const PixelBox& box, const PixelBox& reach);

    TextureStore& store_;
    SDL_Renderer* renderer_;
    SDL_Texture* initialTarget_;
    // The surface the base layer draws into, where plain copies may be written directly: a
    // software renderer's surface of the target's size, unscaled, with SDL blitting as SurfaceBlit.
    SDL_Surface* directSurface_ = nullptr;
    int width_;
    int height_;
    float scale_;
    bool modulationIsSlow_;
    // The software renderer draws its own target letterboxed and scaled, where its flipped copies
    // and geometry calls land off: mirrored sprites on it are painted as turned ones are.
    bool flippedCopiesMisplaced_ = false;
    std::vector<Layer> layers_;
    // While a clip is made whole and not inverted: what its stencil's calls reach, the only part
    // of its layers that can show (sprites in them are painted only for their part inside it).
    PixelBox stencilReach_;
    // While a stencil clip's calls are written down: the calls, and how deep nested clips go.
    std::unique_ptr<FrameRecorder> recording_;
    int recordingDepth_ = 0;
    bool replaying_ = false;  // a recorded clip is being drawn: its nested clips draw directly
    // While a clip's calls are drawn into layers in memory: layers pushed are in memory, and a
    // draw the canvas cannot write itself there is noted (the clip is then drawn through the
    // renderer's layers instead).
    bool layersInMemory_ = false;
    bool memoryMissed_ = false;
    bool copyingComposite_ = false;  // drawComposite's copy is under way
    std::unique_ptr<HiddenDrawFilter> held_;  // unscaled target
    // How opaque images and parts are copied: straight, or blended where that is cheaper.
    SDL_BlendMode opaqueCopyMode_ = SDL_BLENDMODE_NONE;
    // Held for the frame: the paints' pixels are made when the held draws are.
    std::vector<StraightPaint> straightPaints_;
    // A picture of rows written straight onto directSurface_ when its held draw is made.
    struct RowsPaint {
        std::shared_ptr<const StraightRows> rows;
        PixelBox box;  // the picture's, on the target
        RowWrite how;
    };
    std::vector<RowsPaint> rowsPaints_;
};

}  // namespace render
