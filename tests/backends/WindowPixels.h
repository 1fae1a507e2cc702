#pragma once
// What a software-renderer window shows, held against the running scene drawn afresh: for the
// window tests of every layer (a window's pixels after partial draws, moved rows and resizes must
// be exactly the frame drawn in full).
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "fw/Director.h"
#include "fw/PixelBuffer.h"
#include "render/CairoRenderBackend.h"
#include "render/DeviceView.h"

namespace zeltest {

// Window pixels that differ from the frame the scene draws now, drawn in full over the window's
// black (ignoring alpha: the window's pixels may carry none); -1 when they cannot be read.
inline int pixelsApartFromTheScene(SDL_Window* window, const render::DeviceView& view) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    int w = 0, h = 0;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w != view.pixelsWide() ||
        h != view.pixelsHigh()) {
        return -1;
    }
    fw::PixelBuffer shown(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(), shown.strideBytes()) != 0) {
        return -1;
    }
    render::CairoRenderBackend backend;
    fw::PixelBuffer drawn(w, h);
    std::fill(drawn.pixels.begin(), drawn.pixels.end(), 0xFF000000u);
    fw::Director::shared().drawScene(*backend.canvasFor(drawn, view.scale));
    int apart = 0;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i) apart += ((shown.pixels[i] ^ drawn.pixels[i]) & 0xFFFFFFu) != 0 ? 1 : 0;
    return apart;
}

// Window pixels that differ from the frame the scene draws now, drawn in full and stretched onto
// the window's black as the window's renderer places and filters a copy of the whole frame
// (ignoring alpha); -1 when they cannot be read.
inline int pixelsApartFromTheSceneStretched(SDL_Window* window, const render::DeviceView& view) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (shown == nullptr || SDL_MUSTLOCK(shown) || shown->format->BytesPerPixel != 4) return -1;
    render::CairoRenderBackend backend;
    fw::PixelBuffer drawn(view.pixelsWide(), view.pixelsHigh());
    std::fill(drawn.pixels.begin(), drawn.pixels.end(), 0xFF000000u);
    fw::Director::shared().drawScene(*backend.canvasFor(drawn, view.scale));
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = stretched != nullptr ? SDL_CreateSoftwareRenderer(stretched) : nullptr;
    SDL_Texture* frame = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                                 drawn.width, drawn.height)
                                             : nullptr;
    int apart = -1;
    if (frame != nullptr) {
        SDL_RenderSetLogicalSize(renderer, drawn.width, drawn.height);
        SDL_UpdateTexture(frame, nullptr, drawn.pixels.data(), drawn.strideBytes());
        SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        apart = 0;
        for (int y = 0; y < shown->h; ++y) {
            const auto* shownRow = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
            const auto* expectedRow =
                reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(stretched->pixels) + y * stretched->pitch);
            for (int x = 0; x < shown->w; ++x) apart += ((shownRow[x] ^ expectedRow[x]) & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    if (frame != nullptr) SDL_DestroyTexture(frame);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (stretched != nullptr) SDL_FreeSurface(stretched);
    return apart;
}

}  // namespace zeltest
