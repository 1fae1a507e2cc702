#pragma once
// Frames drawn one after the other twice: in full onto a fresh target, and onto a kept target
// (as a window drawn by the software renderer keeps its pixels) only where they changed, or as
// the kept pixels moved and a patch where the frame is the shown one scrolled. A test holds the
// kept target against the full one after each step.
#include <algorithm>
#include <functional>
#include <optional>

#include "PixelTestSupport.h"
#include "fw/Canvas.h"
#include "render/CairoRenderBackend.h"
#include "render/DirtyRegion.h"
#include "render/FrameMove.h"
#include "render/FrameRecorder.h"

namespace testing_support {

class KeptTargetRedraw {
public:
    using Draw = std::function<void(fw::Canvas&)>;

    KeptTargetRedraw(int width, int height, float scale)
        : width_(width),
          height_(height),
          scale_(scale),
          shown_(width, height, scale),
          next_(width, height, scale),
          kept_(solid(width, height, kBlack)),
          full_(solid(width, height, kBlack)) {}

    // Draws the next frame onto the kept target where it changed; the region drawn again (the
    // whole target for the first frame).
    render::DirtyRegion step(const Draw& draw) { return advance(draw, false).changed; }
    // Draws the next frame onto the kept target as a move and a patch wherever a move is found
    // (every move is held against the full frame, not only those the window host would take),
    // else where it changed; the move made, if any.
    std::optional<render::FrameMove> stepMoving(const Draw& draw) { return advance(draw, true).move; }

    const fw::PixelBuffer& kept() const { return kept_; }
    const fw::PixelBuffer& full() const { return full_; }

private:
    static constexpr Argb kBlack{255, 0, 0, 0};
    static constexpr fw::Color4F kBackground{0, 0, 0, 1};

    struct Step {
        render::DirtyRegion changed;
        std::optional<render::FrameMove> move;
    };

    Step advance(const Draw& draw, bool triesMove) {
        next_.reset();
        draw(next_);
        Step step{render::DirtyRegion(width_, height_), std::nullopt};
        if (first_) {
            step.changed.addWhole();
            first_ = false;
        } else {
            step.changed = next_.changesFrom(shown_);
            if (triesMove) step.move = next_.movedFrom(shown_);
        }
        if (step.move) {
            step.move->applyTo(kept_.pixels.data(), kept_.strideBytes(), height_);
            next_.replayInside(*backend_.canvasFor(kept_, scale_), step.move->patch, kBackground);
        } else if (step.changed.share() >= 1.0) {
            // Drawn in full without a clip, as a window host draws a frame that changed all over.
            std::fill(kept_.pixels.begin(), kept_.pixels.end(), pack(kBlack));
            next_.replay(*backend_.canvasFor(kept_, scale_));
        } else {
            next_.replayInside(*backend_.canvasFor(kept_, scale_), step.changed, kBackground);
        }
        // Filled in place: the same buffer keeps the same renderer and its kept copies, as a window does.
        std::fill(full_.pixels.begin(), full_.pixels.end(), pack(kBlack));
        next_.replay(*backend_.canvasFor(full_, scale_));
        std::swap(next_, shown_);
        return step;
    }

    int width_, height_;
    float scale_;
    render::CairoRenderBackend backend_;
    render::FrameRecorder shown_, next_;
    fw::PixelBuffer kept_, full_;
    bool first_ = true;
};

}  // namespace testing_support
