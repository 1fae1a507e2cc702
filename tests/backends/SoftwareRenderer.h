#pragma once
// SDL's software renderer over an ARGB8888 surface of its own, for tests of what the store makes.
#include <SDL.h>

#include "SdlHandles.h"

namespace testing_support {

struct SoftwareRenderer {
    SoftwareRenderer(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr) {}
    // Both made; else SDL_GetError() tells why.
    bool ready() const { return surface && renderer; }

    render::SdlSurfacePtr surface;  // before the renderer, which goes first
    render::SdlRendererPtr renderer;
};

}  // namespace testing_support
