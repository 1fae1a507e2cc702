#pragma once
// A frame drawn at its own size and shown stretched to the window. Drawing a frame scaled, SDL's
// software renderer places and sizes every scaled copy on its own, rounding each: pictures that
// abut in the frame leave a line of what lies under them between them in the window (the map's
// stacked pictures, at 1.8 times or 0.7 times). Drawn into a texture of the frame's size instead,
// the frame's pixels are the canvas's own, kept from frame to frame (drawn again only where they
// changed, or moved when the frame scrolled), and one filtered copy stretches the whole frame onto
// the window, letterboxed where the renderer's logical size places it.
//
//   render::StretchedFrame stretched(renderer, 750, 1334, SDL_GetWindowPixelFormat(window));
//   if (stretched.beginDrawing()) {
//       {
//           auto canvas = target.beginFrame(2.0f);
//           director.drawScene(*canvas);
//       }
//       stretched.endDrawing();
//       stretched.show({0, 0, 0, 1});
//   }
//   SDL_RenderPresent(renderer);
#include <cstdint>
#include <vector>

#include "fw/Geometry.h"
#include "render/DirtyRegion.h"
#include "render/FrameMove.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

class StretchedFrame {
public:
    // `renderer` (with its logical size set to the frame's) must outlive this. `pixelFormat`: the
    // format of the pixels it draws into (the window's): pixels blend into the frame exactly as
    // into the window's, and the stretch is a plain filtered copy.
    StretchedFrame(SDL_Renderer* renderer, int pixelsWide, int pixelsHigh, std::uint32_t pixelFormat);
    ~StretchedFrame();
    StretchedFrame(const StretchedFrame&) = delete;
    StretchedFrame& operator=(const StretchedFrame&) = delete;

    // Makes the frame the renderer's target, unscaled from its origin; the frame keeps the pixels
    // last drawn into it. False (nothing changed) when its texture cannot be made.
    bool beginDrawing();
    // The window is the renderer's target again.
    void endDrawing();
    // Moves the frame's pixels as `move` says; the rows left behind hold old pixels (they lie in
    // its patch). False when there is no frame or no room for the moved copy.
    bool move(const FrameMove& move);
    // Clears the window to `bars` and copies the frame onto it, scaled and filtered.
    void show(fw::Color4F bars);
    // Reads the frame's pixels inside `box` (frame pixels) into `into`, row after row, `box.w`
    // words a row in the frame's pixel format; false when there is no frame or SDL cannot read
    // it. The renderer's target is left as it was (while drawing, the frame).
    bool read(const DirtyRegion::Box& box, std::uint32_t* into);
    // The window pixels whose stretched copy reads any pixel of `frameBoxes` (the filter reads
    // the frame pixels around where a window pixel's centre falls, so a box reaches a little
    // beyond its own place), cut to the frame's letterboxed place in the window: where a change
    // of the frame inside the boxes can change the window. `windowW` x `windowH`: the renderer's
    // output size.
    std::vector<DirtyRegion::Box> windowBoxesOf(const std::vector<DirtyRegion::Box>& frameBoxes, int windowW,
                                                int windowH) const;
    // Lets the textures go (the renderer lost them, or the window shows frames unscaled again).
    void drop();
    bool holdsFrame() const { return frame_ != nullptr; }

private:
    SDL_Texture* makeTexture() const;

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    std::uint32_t pixelFormat_;
    SDL_Texture* frame_ = nullptr;
    // Where a move copies the frame to: the two swap then.
    SDL_Texture* spare_ = nullptr;
};

}  // namespace render
