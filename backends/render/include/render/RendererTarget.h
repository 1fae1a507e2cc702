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
#include <memory>

#include "fw/Canvas.h"

struct SDL_Renderer;

namespace render {

class TextureStore;

class RendererTarget {
public:
    // `renderer` must outlive this; its target is pixelsWide x pixelsHigh (logical) pixels.
    RendererTarget(SDL_Renderer* renderer, int pixelsWide, int pixelsHigh);
    ~RendererTarget();
    RendererTarget(const RendererTarget&) = delete;
    RendererTarget& operator=(const RendererTarget&) = delete;

    // A canvas for one frame at `scale` pixels per point. One canvas at a time.
    std::unique_ptr<fw::Canvas> beginFrame(float scale);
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
    std::unique_ptr<TextureStore> store_;
};

}  // namespace render
