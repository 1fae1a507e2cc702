#pragma once
// A canvas that writes each frame down as the plain renderer copies a bare SDL program would make
// to draw it: for every image drawn, the image, its source and destination rectangles in target
// pixels, the angle it turns by about the destination's centre, its flips, its colour and alpha
// modulation, its blend mode and the clip rectangle in force; fills and clears as coloured
// rectangles; vector shapes as coloured triangles (the frames' plain structs are in
// RecordedFrame.h). A benchmark hands the frames to a bare program of its own that replays them with
// plain SDL_RenderCopyEx, SDL_RenderFillRect and SDL_RenderGeometry calls on the same renderer and
// window size, as the fair peer of the game's own drawing of them.
//
//   render::CopyRecorder recorder(640, 1136, 2.0f);
//   recorder.beginFrame();
//   director.drawScene(recorder);          // every frame, after the game's own
//   const render::CopyLog& log = recorder.log();
//
// Each copy says what a plain SDL program needs to put the same pixels, and no more: an upright
// copy lands on the whole pixels the canvas puts it on (so a copy at its size stays a copy at its
// size), filtered only where it is stretched or turned (as the canvas filters those), blended
// only where its pixels or its alpha are not all opaque (an opaque picture copied straight gives
// the same pixels).
//
// Each image is kept once (by identity and generation) with its premultiplied pixels, read without
// changing what the image holds. What SDL's copies cannot say is drawn as near as they can: a
// skewed sprite takes the rectangle of its two axes' lengths; a stencil clip's content is drawn
// unmasked (its stencil, which draws no pixels, is left out) and counted. What misses the target
// or its clip is left out, as the game's own drawing leaves it out.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "fw/Canvas.h"
#include "fw/PixelBuffer.h"
#include "render/RecordedFrame.h"

namespace render {

struct Matrix;

struct RecordedImage {
    fw::PixelBuffer premultiplied;
};

struct CopyLog {
    int pixelsWide = 0, pixelsHigh = 0;
    std::vector<RecordedImage> images;
    std::vector<RecordedFrame> frames;
    // Counts over all frames of what the copies could not say exactly.
    std::uint64_t skewed = 0;          // sprites drawn as the rectangle of their axes
    std::uint64_t unmaskedClips = 0;   // stencil clips drawn without their mask
};

class CopyRecorder final : public fw::Canvas {
public:
    CopyRecorder(int pixelsWide, int pixelsHigh, float scale);

    // Starts a new frame of the log; the calls until the next one belong to it.
    void beginFrame();
    const CopyLog& log() const { return log_; }
    CopyLog takeLog();

    int pixelsWide() const override { return log_.pixelsWide; }
    int pixelsHigh() const override { return log_.pixelsHigh; }
    void save() override;
    void restore() override;
    void setTransform(const fw::AffineTransform& nodeToPoints) override { transform_ = nodeToPoints; }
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
    // The clip in force: a rectangle of target pixels (right and bottom exclusive).
    struct Clip {
        bool any = false;  // a clip rectangle was given
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    fw::Vec2 toPixels(fw::Vec2 point) const;
    // The target pixels `rect` (current transform's space) can reach: left, top, right, bottom.
    void pixelBox(const fw::AffineTransform& toPoints, const fw::Rect& rect, float box[4]) const;
    bool boxMisses(const float box[4]) const;
    RecordedCopy& add(RecordedCopy::Kind kind);
    int imageIndex(const fw::Texture& texture);
    // Whether every pixel of the region of the log's image `image` is opaque (cached per region).
    bool regionIsOpaque(int image, int x, int y, int w, int h);
    // A turned or skewed copy through `m` (image pixels to target pixels) of a w x h region: the
    // rectangle of its axes' lengths about its centre, turned by their angle.
    void recordTurned(RecordedCopy& copy, const Matrix& m, int w, int h);
    void addTriangles(const std::vector<fw::Vec2>& points, fw::Color4F color);
    void addQuad(fw::Vec2 a, fw::Vec2 b, fw::Vec2 c, fw::Vec2 d, fw::Color4F ca, fw::Color4F cb, fw::Color4F cc,
                 fw::Color4F cd);
    RecordedFrame& frame();

    float scale_;
    fw::AffineTransform transform_;
    Clip clip_;
    std::vector<Clip> saved_;
    int stencilDepth_ = 0;  // inside a stencil (its calls draw no pixels)
    CopyLog log_;
    // Image identity and generation to its index in the log.
    std::unordered_map<std::uint64_t, std::unordered_map<std::uint64_t, int>> images_;
    // Images by file key and size, for those never changed since they were read.
    std::unordered_map<std::string, int> named_;
    // Regions of images read for regionIsOpaque: image, x, y, w, h.
    std::map<std::tuple<int, int, int, int, int>, bool> opaqueRegions_;
};

}  // namespace render
