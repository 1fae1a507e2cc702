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
// touches them. Replay leaves out what an opaque fill, an opaque image or a clear of the whole
// target, drawn later outside any clip, hides: the pixels are the same, hidden layers cost nothing.
//
// A target that keeps its pixels from frame to frame (a window drawn by the software renderer)
// need only be drawn again where the frame differs from the one it shows:
//
//   const render::DirtyRegion changed = recorder.changesFrom(shown);
//   recorder.replayInside(*canvas, changed, background);
//
// Each drawing call (a stencil clip with all its calls counts as one) carries the transform and
// the clip rectangles in force and the target pixels it can reach under them. Two frames are
// compared call by call: pairwise when they hold as many calls, otherwise the common start and the
// common end; a call that differs marks its pixels in both frames. Every other pixel is made by
// the same calls in the same order in both frames, so it is already right.
//
// A frame that scrolled is mostly the shown one moved by whole pixel rows: `movedFrom` pairs the
// calls that land on exactly the shown pixels moved (same values, placed by the canvas's own
// arithmetic onto pixels D rows away), in order, and patches the rest (see FrameMove).
#include <cstdint>
#include <optional>
#include <vector>

#include "fw/Canvas.h"
#include "fw/Texture.h"
#include "render/DirtyRegion.h"
#include "render/FrameMove.h"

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
    // Where this frame's pixels may differ from those of `shown`, a frame recorded for the same
    // target before it: the whole target when the two cannot be compared.
    DirtyRegion changesFrom(const FrameRecorder& shown) const;
    // This frame as `shown` (recorded for the same target before it) moved by whole pixel rows,
    // and the patch where the moved pixels are not this frame's; nothing when no move fits.
    // A call follows the move only where its pixels provably do: an unscaled, unmirrored copy or
    // an axis-aligned fill placed exactly the rows away, or a clear; a stretched, mirrored or
    // painted sprite, or a gradient's picture, only where the canvas draws it alike in both
    // places; a stencil clip whose calls all moved by exactly the rows, inside the target; anything
    // else (other vector content) is patched where it was and where it is.
    std::optional<FrameMove> movedFrom(const FrameRecorder& shown) const;
    // Draws the frame only inside `area` of a target that holds the frame it was compared with:
    // each of its tight rectangles is cleared to `background` (what a full replay is drawn over; left out when
    // the frame covers the whole target itself), then the calls that reach it are made, clipped
    // to it. The rectangle's pixels come out as a full replay over `background` makes them.
    void replayInside(fw::Canvas& canvas, const DirtyRegion& area, fw::Color4F background) const;

    // For the calls of one stencil clip (each recorder holding one clip's calls from the transform
    // in force where it began): whether they pair call by call with `kept`'s, each pair drawing
    // the same pixels `rows` rows further down; the pairs that do not go into `changed` where
    // they draw (this recording's place and `kept`'s moved). Outside `changed` this clip's
    // composite is `kept`'s moved `rows` down. False when the calls do not pair at all (another
    // number of calls, other clips or stencils).
    bool changesWithin(const FrameRecorder& kept, int rows, DirtyRegion& changed) const;
    // The rows the first pair of like calls placed alike lies apart (this recording's place less
    // `kept`'s), calls paired in order; 0 when there is none.
    int rowsMovedFrom(const FrameRecorder& kept) const;
    // For the calls of one stencil clip: the bounds of what its composite can cover as far as
    // the calls' reach tells (the content's, inside the stencil's unless `inverted`).
    DirtyRegion::Box clipReach(bool inverted) const;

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
        int imageWide = 0, imageHigh = 0;      // the texture's size, kept for comparisons
        float values[kValues] = {};
    };
    Command& add(Op op, std::initializer_list<float> values);
    static bool sameCommand(const Command& a, const Command& b);
    void replayCommand(const Command& command, fw::Canvas& canvas) const;

    // A clip rectangle in force: the rectangle, the transform it was given under, and the clip
    // rectangle in force before it (an index into clipLinks_, -1 for none).
    struct ClipLink {
        int outer = -1;
        fw::AffineTransform transform;
        fw::Rect rect;
    };
    // One drawing call, or a stencil clip from beginClippedContent() to its endStencil(): its
    // commands, the state it is drawn in, and the target pixels it can reach (right and bottom
    // exclusive; empty when it draws nothing).
    struct Unit {
        std::uint32_t first = 0, last = 0;
        int clip = -1;
        fw::AffineTransform transform;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    bool sameUnit(const Unit& a, const FrameRecorder& other, const Unit& b) const;
    // Pairs commands [first, last] with `other`'s from `otherFirst` on (as many), as
    // changesWithin() says.
    bool pairCalls(std::uint32_t first, std::uint32_t last, const FrameRecorder& other, std::uint32_t otherFirst,
                   int rows, DirtyRegion& changed) const;
    // Whether one call draws `before`'s pixels `rows` rows down, on a target of this size that
    // nothing else cuts (a stencil clip's layer).
    bool callFollows(const Unit& now, const FrameRecorder& other, const Unit& before, int rows) const;
    // The calls from `first` on, one unit each (the first at or after it).
    std::vector<Unit>::const_iterator callsFrom(std::uint32_t first) const;
    // Moves (FrameRecorderMove.cpp).
    // How a unit's pixels follow a move: not provably; a copy at its size (the image's pixels
    // wherever it lands); a mirrored copy at its size, while nothing cuts it; a stretched copy,
    // while nothing cuts it or it is no larger than the target (a clip or the target's edge then
    // cuts a stretch of the whole); a painted sprite,
    // while it is painted whole; one colour over its clip; a gradient's picture, while it is
    // painted whole.
    enum class Follow : std::uint8_t { No, Copied, Mirrored, Stretched, Painted, Uniform, Pictured };
    struct Placement {
        Follow follow = Follow::No;
        DirtyRegion::Box box;  // the pixels it lands on
        double relative[6] = {};  // Painted, Pictured: the transform relative to its box
    };
    // Found once per unit (movedFrom asks again and again, and again when the frame is the shown one).
    const Placement& placementOf(const Unit& unit) const;
    Placement findPlacement(const Unit& unit) const;
    // Whether the canvas draws the unit's pixels the same wherever `placement` puts them, with
    // the clip's pixels `clip` (`whole`: no clip).
    bool drawsAlike(const Placement& placement, const DirtyRegion::Box& clip, bool whole) const;
    // The values that decide a call's pixels besides its placement (see FrameRecorderMove.cpp).
    static void lookOf(const Command& command, const float*& values, std::size_t& count);
    std::uint64_t unitKey(const Unit& unit) const;
    // The same single call but for its placement.
    bool sameLook(const Unit& a, const FrameRecorder& other, const Unit& b) const;
    // The pixels the unit's clip rectangles let through, as the canvas finds them; false when
    // they cannot be found. `whole` when there are none.
    bool clipPixels(int link, DirtyRegion::Box& box, bool& whole) const;
    bool findClipPixels(int link, DirtyRegion::Box& box) const;
    struct ClipPixels {
        bool known = false;
        DirtyRegion::Box box;
    };
    // The pixels of the pair `now` (this frame) and `before` (the shown one, `rows` up) that
    // both replace whatever is under them, in this frame's place; empty when none.
    DirtyRegion::Box replacedPixels(const Unit& now, const FrameRecorder& shown, const Unit& before, int rows) const;
    // The pixels a single call of this frame surely replaces with its own opaque colours (a clear,
    // an opaque fill, an opaque image region copied upright at full alpha), inside its clip;
    // empty when there are none it surely replaces. Asked only of a frame whose textures live.
    DirtyRegion::Box opaquePixels(const Unit& unit) const;
    // The pixels the unit may draw, moved `rows` down.
    DirtyRegion::Box drawnPixels(const Unit& unit, int rows) const;
    // Whether `now` draws exactly `before`'s pixels moved `rows` down; what differs through a
    // clip that does not follow the move goes into `patch`.
    bool followsMove(const Unit& now, const FrameRecorder& shown, const Unit& before, int rows, DirtyRegion& patch) const;
    // Whether the stencil clip `now` draws exactly `before`'s pixels moved `rows` down: the same
    // calls under transforms moved by exactly those rows, wholly inside the target both times.
    bool clipFollowsMove(const Unit& now, const FrameRecorder& shown, const Unit& before, int rows) const;
    // Whether `now` puts points exactly `rows` pixel rows below where `before` puts them.
    bool movedRowsApart(const fw::AffineTransform& now, const fw::AffineTransform& before, int rows) const;
    bool sameClips(int a, const FrameRecorder& other, int b) const;
    void replayUnit(const Unit& unit, fw::Canvas& canvas) const;
    // Makes the clip rectangle `link` and those in force before it, each under its transform.
    void applyClips(int link, fw::Canvas& canvas) const;
    // Notes the drawing call just recorded, reaching the pixels of `rect` under the current
    // transform grown by `margin` pixels (the whole target when `rect` is not finite).
    void reach(const fw::Rect& rect, double margin);
    void reachClip();
    void addReach(int left, int top, int right, int bottom);

    // The clip as far as clipIsEmpty() needs it: the pixel bounds of the clip rectangles so far;
    // whole while no clip rectangle leaves out any of the target.
    struct ClipState {
        fw::AffineTransform transform;
        bool empty = false;
        bool whole = true;
        int left = 0, top = 0, right = 0, bottom = 0;
        int link = -1;  // the innermost clip rectangle in force (clipLinks_)
    };
    // Whether `rect` under the current transform covers every pixel of the target.
    bool coversTarget(const fw::Rect& rect) const;
    // A call that replaces every pixel of the target was just recorded: nothing before it shows.
    void coveredWhole();
    static bool drawsPixels(Op op);
    // Every pixel of the source region has full alpha.
    static bool regionIsOpaque(const fw::Texture& texture, const fw::Rect& sourcePixels);

    int width_;
    int height_;
    float scale_;
    ClipState clip_;
    std::vector<ClipState> savedClips_;
    std::vector<Command> commands_;
    std::vector<fw::Vec2> points_;
    // The clip state at the start of each stencil clip begun and not yet ended; a stencil begun
    // with no clipped content of its own (this recorder records part of a clip) rules out covering.
    std::vector<ClipState> clipsBeforeStencil_;
    bool looseStencil_ = false;
    // The last call that covers the whole target: replay draws nothing recorded before it.
    std::size_t firstShown_ = 0;
    bool covered_ = false;  // there is such a call
    std::vector<ClipLink> clipLinks_;
    std::vector<Unit> units_;
    // Every drawing call as a unit of its own, those inside stencil clips too (in order): what
    // pairs the calls of two clips that differ.
    std::vector<Unit> calls_;
    std::size_t firstShownUnit_ = 0;
    // A stencil begun with no clipped content, or a clip left open: units cannot be told apart.
    bool unitsUnsure_ = false;
    // What movedFrom found of units and clip links so far (by index; cleared by reset()).
    mutable std::vector<std::optional<Placement>> placements_;
    mutable std::vector<std::optional<ClipPixels>> clipPixels_;
};

}  // namespace render
