#include "UploadInParts.h"

#include <algorithm>
#include <string>

#include "PixelFormats.h"
#include "RenderLog.h"

namespace render {

UploadInParts::UploadInParts(SDL_Renderer* renderer, const fw::Texture& image)
    : id_(image.id()),
      generation_(image.generation()),
      image_(image.weak_from_this()),
      owned_(!image_.expired()),
      width_(image.pixelsWide()),
      height_(image.pixelsHigh()) {
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_));
    if (!texture_) logRenderError(std::string("cannot create a texture: ") + SDL_GetError());
}

bool UploadInParts::isFor(const fw::Texture& image) const {
    return valid() && image.id() == id_ && image.generation() == generation_ && image.pixelsWide() == width_ &&
           image.pixelsHigh() == height_;
}

bool UploadInParts::writeRows(const fw::Texture& image, int rows) {
    rows = std::min(rows, height_ - nextRow_);
    if (rows <= 0) return true;
    const fw::PixelBuffer& pixels = image.pixels();
    const SDL_Rect band{0, nextRow_, width_, rows};
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), &band, &out, &pitch) != 0) {
        logRenderError(std::string("cannot write a texture: ") + SDL_GetError());
        texture_.reset();
        return false;
    }
    for (int row = 0; row < rows; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(row) * pitch);
        const std::uint32_t* from = &pixels.pixels[static_cast<std::size_t>(nextRow_ + row) * static_cast<std::size_t>(width_)];
        for (int x = 0; x < width_; ++x) line[x] = unpremultiplied(from[x]);
    }
    SDL_UnlockTexture(texture_.get());
    nextRow_ += rows;
    return true;
}

bool UploadInParts::writeUntil(const fw::Texture& image, Clock::time_point deadline) {
    if (!isFor(image)) return false;
    do {
        if (!writeRows(image, kBandRows)) return false;
    } while (!done() && Clock::now() < deadline);
    return done();
}

SdlTexturePtr UploadInParts::finish(const fw::Texture& image) {
    if (!isFor(image) || !writeRows(image, height_ - nextRow_)) return nullptr;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    return std::move(texture_);
}

}  // namespace render
