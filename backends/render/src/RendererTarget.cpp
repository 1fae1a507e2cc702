#include "render/RendererTarget.h"

#include <SDL.h>

#include "RendererCanvas.h"
#include "TextureStore.h"
#include "WarmingCanvas.h"

namespace render {

namespace {

// SDL's software renderer (also a renderer that cannot say what it is) modulates colours pixel by
// pixel in a slow generic blitter.
bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

RendererTarget::RendererTarget(SDL_Renderer* renderer, int pixelsWide, int pixelsHigh, SDL_Surface* drawnInto)
    : renderer_(renderer),
      width_(pixelsWide),
      height_(pixelsHigh),
      software_(isSoftwareRenderer(renderer)),
      drawnInto_(drawnInto),
      store_(std::make_unique<TextureStore>(renderer, software_)) {}

RendererTarget::~RendererTarget() = default;

SDL_Surface* RendererTarget::surfaceDrawnInto() const {
    if (!software_) return nullptr;
    if (drawnInto_ != nullptr) return drawnInto_;
    // SDL's software renderer on a window draws into the window's surface; asked for again, SDL
    // gives that same surface (a resized window's new one to both).
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

std::unique_ptr<fw::Canvas> RendererTarget::beginFrame(float scale) {
    return std::make_unique<RendererCanvas>(*store_, width_, height_, scale, software_, surfaceDrawnInto());
}

int RendererTarget::warm(float scale, std::chrono::steady_clock::time_point deadline,
                         const std::function<void(fw::Canvas&)>& draw) {
    WarmingCanvas canvas(*store_, width_, height_, scale, software_, deadline);
    draw(canvas);
    return canvas.leftOver();
}

void RendererTarget::dropTextures() { store_->dropAll(); }

std::size_t RendererTarget::texturesHeld() const { return store_->size(); }

}  // namespace render
