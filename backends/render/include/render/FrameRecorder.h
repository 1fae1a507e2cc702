#pragma once
// A canvas that only writes down what is drawn, so a host can tell whether a frame differs from
// the one on screen before drawing it: a frame whose calls, textures (by id and generation) and
// values are all the same as the last one's shows the same pixels, and need not be drawn or
// presented again.
//
//   recorder.reset();
//   director.drawScene(recorder);
//   if (!recorder.sameAs(shown)) { recorder.replay(*canvas); std::swap(recorder, shown); }
//
// Replay must happen while the recorded textures are alive (the same frame); comparison never
// touches them.
#include <cstdint>
#include <vector>

#include "fw/Canvas.h"
#include "fw/Texture.h"

namespace render {

class FrameRecorder final : public fw::Canvas {
public:
    // A target of pixelsWide x pixelsHigh pixels at `scale` pixels per point.
    FrameRecorder(int pixelsWide, int pixelsHigh, float scale);

    // Forgets the calls recorded so far.
    void reset();
    bool empty() const { return commands_.empty(); }
    // The same calls with the same values, in the same order.
    bool sameAs(const FrameRecorder& other) const;
    // Makes the recorded calls on `canvas`.
    void replay(fw::Canvas& canvas) const;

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
    enum class Op : std::uint8_t {
        Save, Restore, Transform, Clip, Clear, Texture, Rect, Gradient, Polygon, Segment, Dot,
        BeginContent, BeginStencil, EndStencil,
    };
    static constexpr int kValues = 16;
    struct Command {
        Op op = Op::Save;
        std::uint8_t flags = 0;  // flipX 1, flipY 2, additive 4, inverted 8
        std::uint32_t firstPoint = 0, pointCount = 0;
        std::uint64_t textureId = 0, generation = 0;
        const fw::Texture* texture = nullptr;  // for replay only
        float values[kValues] = {};
    };
    Command& add(Op op, std::initializer_list<float> values);
    static bool sameCommand(const Command& a, const Command& b);

    // The clip as far as clipIsEmpty() needs it: the pixel bounds of the clip rectangles so far.
    struct ClipState {
        fw::AffineTransform transform;
        bool empty = false;
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    int width_;
    int height_;
    float scale_;
    ClipState clip_;
    std::vector<ClipState> savedClips_;
    std::vector<Command> commands_;
    std::vector<fw::Vec2> points_;
};

}  // namespace render
