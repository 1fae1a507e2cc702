#pragma once
// A software renderer drawing a frame into a window surface of another size, scaled with the
// frame's aspect kept (letterboxed), as the desktop window draws it: either straight onto the
// window, each call scaled by the renderer, or into a render::StretchedFrame stretched onto it.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fw/Canvas.h"
#include "render/FrameMove.h"
#include "render/RendererTarget.h"
#include "render/StretchedFrame.h"

namespace testing_support {

class LetterboxedWindow {
public:
    enum class Drawing { ScaledCalls, StretchedFrame };

    // `format`: the window surface's pixel format.
    LetterboxedWindow(int frameW, int frameH, int windowW, int windowH, Drawing drawing = Drawing::ScaledCalls,
                      std::uint32_t format = SDL_PIXELFORMAT_ARGB8888)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, windowW, windowH, 32, format)),
          renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (renderer_ == nullptr) return;
        SDL_RenderSetLogicalSize(renderer_, frameW, frameH);
        target_ = std::make_unique<render::RendererTarget>(renderer_, frameW, frameH);
        if (drawing == Drawing::StretchedFrame) {
            stretched_ = std::make_unique<render::StretchedFrame>(renderer_, frameW, frameH, surface_->format->format);
        }
    }
    ~LetterboxedWindow() {
        stretched_.reset();
        target_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    LetterboxedWindow(const LetterboxedWindow&) = delete;
    LetterboxedWindow& operator=(const LetterboxedWindow&) = delete;

    bool ready() const { return target_ != nullptr; }

    // The window's pixels after one frame: bars and frame cleared, then `draw`.
    template <typename Draw>
    std::vector<std::uint32_t> frame(Draw draw) {
        if (stretched_ && !stretched_->beginDrawing()) return {};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return drawAndShow(draw);
    }

    // The window's pixels after the stretched frame last drawn was moved by `move` and `draw`
    // drew over it (its patch).
    template <typename Draw>
    std::vector<std::uint32_t> movedFrame(const render::FrameMove& move, Draw draw) {
        if (!stretched_ || !stretched_->move(move) || !stretched_->beginDrawing()) return {};
        return drawAndShow(draw);
    }

private:
    template <typename Draw>
    std::vector<std::uint32_t> drawAndShow(Draw draw) {
        {
            auto canvas = target_->beginFrame(1.0f);
            draw(*canvas);
        }
        if (stretched_) {
            stretched_->endDrawing();
            stretched_->show({0, 0, 0, 1});
        }
        SDL_RenderPresent(renderer_);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface_->w) * surface_->h);
        for (int y = 0; y < surface_->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface_->pixels) +
                                                                      y * surface_->pitch);
            std::copy(row, row + surface_->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface_->w);
        }
        return pixels;
    }

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<render::RendererTarget> target_;
    std::unique_ptr<render::StretchedFrame> stretched_;
};

}  // namespace testing_support
