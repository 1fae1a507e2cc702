#pragma once
// Frames drawn through one SDL renderer: the textures it holds for the framework's images stay
// with it from frame to frame (see TextureStore), and each frame gets a canvas over the renderer's
// current target. The window host keeps one for its window; the render backend keeps them for the
// software renderers it puts on pixel buffers.
//
//   render::RendererTarget target(renderer, 750, 1334);
//   {
//       auto canvas = target.beginFrame(2.0f);
//       director.drawScene(*canvas);
//   }   // the frame is complete (not presented) once the canvas is gone
//   SDL_RenderPresent(renderer);
#include <chrono>
#include <functional>
#include <memory>

#include "fw/Canvas.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace render {

class TextureStore;

class RendererTarget {
public:
    // `renderer` must outlive this; its target is pixelsWide x pixelsHigh (logical) pixels.
    // `drawnInto`: the surface a software renderer draws into, when the caller made it (a window's
    // software renderer draws into the window's surface, found on its own). On a surface known
    // here, plain copies are written straight into its pixels, exactly as SDL would blit them.
    RendererTarget(SDL_Renderer* renderer, int pixelsWide, int pixelsHigh, SDL_Surface* drawnInto = nullptr);
    ~RendererTarget();
    RendererTarget(const RendererTarget&) = delete;
    RendererTarget& operator=(const RendererTarget&) = delete;

    // A canvas for one frame at `scale` pixels per point. One canvas at a time.
    std::unique_ptr<fw::Canvas> beginFrame(float scale);
    // Makes ready, until `deadline` (steady clock), what the draws `draw` makes on a canvas of
    // this target at `scale` will need from the renderer (uploads, what regions cover, tinted and
    // stretched copies) without drawing anything (see WarmingCanvas): called with what is about to
    // come into view, between frames, so the frame that shows it finds it made. Returns the draws
    // that were still to be made when the deadline came.
    int warm(float scale, std::chrono::steady_clock::time_point deadline, const std::function<void(fw::Canvas&)>& draw);
    // The renderer lost its textures (a device reset): they are made again from the framework's
    // pixels when next drawn.
    void dropTextures();

    SDL_Renderer* renderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // How many images the renderer holds for this target (textures, tinted copies, pictures).
    std::size_t texturesHeld() const;

private:
    SDL_Renderer* renderer_;
    int width_;
    int height_;
    bool software_ = false;
    SDL_Surface* drawnInto_;
    std::unique_ptr<TextureStore> store_;
    // The surface this frame is drawn into, where the renderer's software target is one.
    SDL_Surface* surfaceDrawnInto() const;
};

}  // namespace render
