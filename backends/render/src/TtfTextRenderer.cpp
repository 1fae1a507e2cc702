#include "TtfTextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "RenderLog.h"

namespace render {
namespace {

// Beyond this a font size is a mistake, not a label.
constexpr int kMaxPixelSize = 1024;

int wrappedAlignment(fw::TextAlignment alignment) {
    switch (alignment) {
        case fw::TextAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case fw::TextAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case fw::TextAlignment::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// SDL2_ttf's blended output is straight ARGB8888; with white text only alpha carries information.
fw::PixelBuffer whitePremultiplied(SDL_Surface* surface) {
    fw::PixelBuffer out(surface->w, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const auto* base = static_cast<const std::uint8_t*>(surface->pixels);
    const SDL_PixelFormat* format = surface->format;
    for (int row = 0; row < surface->h; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * surface->pitch);
        for (int col = 0; col < surface->w; ++col) {
            const std::uint32_t alpha = (src[col] & format->Amask) >> format->Ashift;
            out.at(col, row) = (alpha << 24) | (alpha << 16) | (alpha << 8) | alpha;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return out;
}

}  // namespace

TtfTextRenderer::TtfTextRenderer(FontFaces faces) : faces_(std::move(faces)) {
    initialised_ = TTF_Init() == 0;
    if (!initialised_) logRenderError(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
}

TtfTextRenderer::~TtfTextRenderer() {
    for (auto& [key, opened] : fonts_) {
        if (opened != nullptr) TTF_CloseFont(opened);
    }
    if (initialised_) TTF_Quit();
}

TTF_Font* TtfTextRenderer::font(const std::string& file, int pixelSize) {
    const auto key = std::make_pair(file, pixelSize);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (opened == nullptr) logRenderError("cannot open font " + file + ": " + TTF_GetError());
    // A failed open is remembered too, so a missing file is reported once, not every frame.
    fonts_.emplace(key, opened);
    return opened;
}

fw::PixelBuffer TtfTextRenderer::render(const fw::TextRequest& request) {
    if (!initialised_ || request.text.empty()) return {};
    const float pixels = request.fontSize * request.scale;
    if (!std::isfinite(pixels) || pixels <= 0.0f) {
        logRenderError("text size " + std::to_string(request.fontSize) + " at scale " + std::to_string(request.scale) +
                       " cannot be drawn");
        return {};
    }
    const int pixelSize = std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxPixelSize);
    TTF_Font* opened = font(faces_.fileFor(request.fontName), pixelSize);
    if (opened == nullptr) return {};

    const float box = request.boxWidth * request.scale;
    const auto wrapLength = static_cast<Uint32>(std::isfinite(box) && box >= 1.0f ? std::lround(box) : 0);
    TTF_SetFontWrappedAlign(opened, wrappedAlignment(request.alignment));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(opened, request.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          wrapLength);
    if (surface == nullptr) {
        // Text of only line breaks has no width; that is an empty label, not an error.
        if (request.text.find_first_not_of("\n\r ") != std::string::npos) {
            logRenderError(std::string("cannot render text: ") + TTF_GetError());
        }
        return {};
    }
    fw::PixelBuffer out = whitePremultiplied(surface);
    SDL_FreeSurface(surface);
    return out;
}

}  // namespace render
