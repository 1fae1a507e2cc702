#include "render/RendererTarget.h"

#include <SDL.h>

#include "RendererCanvas.h"
#include "TextureStore.h"

namespace render {

RendererTarget::RendererTarget(SDL_Renderer* renderer, int pixelsWide, int pixelsHigh)
    : renderer_(renderer), width_(pixelsWide), height_(pixelsHigh), store_(std::make_unique<TextureStore>(renderer)) {
    SDL_RendererInfo info{};
    // SDL's software renderer modulates colours pixel by pixel in a slow generic blitter.
    software_ = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

RendererTarget::~RendererTarget() = default;

std::unique_ptr<fw::Canvas> RendererTarget::beginFrame(float scale) {
    return std::make_unique<RendererCanvas>(*store_, width_, height_, scale, software_);
}

void RendererTarget::dropTextures() { store_->dropAll(); }

std::size_t RendererTarget::texturesHeld() const { return store_->size(); }

}  // namespace render
