#include "render/StretchedFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ColourBytes.h"
#include "RenderLog.h"

namespace render {
StretchedFrame::StretchedFrame(SDL_Renderer* renderer, int pixelsWide, int pixelsHigh, std::uint32_t pixelFormat)
    : renderer_(renderer), width_(pixelsWide), height_(pixelsHigh), pixelFormat_(pixelFormat) {}

StretchedFrame::~StretchedFrame() { drop(); }

SDL_Texture* StretchedFrame::makeTexture() const {
    const Uint32 format =
        pixelFormat_ != SDL_PIXELFORMAT_UNKNOWN ? pixelFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (texture == nullptr) {
        logRenderError("cannot make a " + std::to_string(width_) + "x" + std::to_string(height_) +
                       " frame to stretch: " + SDL_GetError());
        return nullptr;
    }
    // Copied whole, nothing under it to blend with; filtered as every scaled image is.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

bool StretchedFrame::beginDrawing() {
    if (frame_ == nullptr) frame_ = makeTexture();
    return frame_ != nullptr && SDL_SetRenderTarget(renderer_, frame_) == 0;
}

void StretchedFrame::endDrawing() { SDL_SetRenderTarget(renderer_, nullptr); }

bool StretchedFrame::move(const FrameMove& move) {
    if (frame_ == nullptr) return false;
    if (spare_ == nullptr) spare_ = makeTexture();
    if (spare_ == nullptr || SDL_SetRenderTarget(renderer_, spare_) != 0) return false;
    // A texture cannot be copied onto itself: the rows that stay go to the spare, which becomes
    // the frame.
    const int kept = height_ - std::abs(move.rows);
    if (kept > 0) {
        const SDL_Rect from{0, move.rows > 0 ? 0 : -move.rows, width_, kept};
        const SDL_Rect to{0, move.rows > 0 ? move.rows : 0, width_, kept};
        SDL_RenderCopy(renderer_, frame_, &from, &to);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    std::swap(frame_, spare_);
    return true;
}

void StretchedFrame::show(fw::Color4F bars) {
    SDL_SetRenderDrawColor(renderer_, toByte(bars.r), toByte(bars.g), toByte(bars.b), toByte(bars.a));
    // With the logical size set, a clear takes the whole window (the letterbox bars too) and a
    // copy of the whole frame its letterboxed place.
    SDL_RenderClear(renderer_);
    if (frame_ != nullptr) SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
}

bool StretchedFrame::read(const DirtyRegion::Box& box, std::uint32_t* into) {
    if (frame_ == nullptr) return false;
    // Read between beginDrawing() and endDrawing(), the frame is the target already: no switch
    // (each one makes SDL run the calls it holds and set its viewport and clip again).
    SDL_Texture* const target = SDL_GetRenderTarget(renderer_);
    if (target != frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0) return false;
    const SDL_Rect rect{box.x, box.y, box.w, box.h};
    Uint32 format = 0;
    SDL_QueryTexture(frame_, &format, nullptr, nullptr, nullptr);
    const bool read = SDL_RenderReadPixels(renderer_, &rect, format, into, box.w * 4) == 0;
    if (target != frame_) SDL_SetRenderTarget(renderer_, target);
    return read;
}

std::vector<DirtyRegion::Box> StretchedFrame::windowBoxesOf(const std::vector<DirtyRegion::Box>& frameBoxes, int windowW,
                                                            int windowH) const {
    // The frame's place in the window, as SDL's logical size places it: scaled to the window's
    // width or height, whichever leaves it whole, and centred along the other.
    const double scale = std::min(static_cast<double>(windowW) / width_, static_cast<double>(windowH) / height_);
    const int placedW = std::min(windowW, static_cast<int>(std::floor(width_ * scale)));
    const int placedH = std::min(windowH, static_cast<int>(std::floor(height_ * scale)));
    const int placedX = (windowW - placedW) / 2, placedY = (windowH - placedH) / 2;
    const double perPixelX = static_cast<double>(placedW) / width_, perPixelY = static_cast<double>(placedH) / height_;
    // A window pixel reads the two frame pixels around where its centre falls: a frame pixel
    // reaches the window pixels whose centres fall within one frame pixel of it. One frame pixel
    // and two window pixels more on each side leave room for SDL's rounding of the place.
    constexpr int kWindowMargin = 2;
    std::vector<DirtyRegion::Box> boxes;
    for (const DirtyRegion::Box& box : frameBoxes) {
        if (box.empty()) continue;
        const int left = std::max(placedX, placedX + static_cast<int>(std::floor((box.x - 1) * perPixelX)) - kWindowMargin);
        const int top = std::max(placedY, placedY + static_cast<int>(std::floor((box.y - 1) * perPixelY)) - kWindowMargin);
        const int right = std::min(placedX + placedW,
                                   placedX + static_cast<int>(std::ceil((box.x + box.w + 1) * perPixelX)) + kWindowMargin);
        const int bottom = std::min(placedY + placedH,
                                    placedY + static_cast<int>(std::ceil((box.y + box.h + 1) * perPixelY)) + kWindowMargin);
        if (right > left && bottom > top) boxes.push_back({left, top, right - left, bottom - top});
    }
    return boxes;
}

void StretchedFrame::drop() {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    if (spare_ != nullptr) SDL_DestroyTexture(spare_);
    frame_ = nullptr;
    spare_ = nullptr;
}

}  // namespace render
