/*
 * Builds a streaming ARGB texture for an image, or for a tinted region of one, and then fills it a
 * band of rows at a time through a locked rectangle, converting the pixels to straight words with
 * the tint applied. Before each step, isFor checks that the image still has the id and generation
 * recorded at construction and that the region lies inside it; a mismatch stops the upload.
 * nextRow_ records how far writing has got, so writeUntil and finish resume where the last step
 * stopped. A failed lock drops the texture, which makes valid() false from then on.
 */
#include "UploadInParts.h"

#include <algorithm>
#include <string>

#include "ColourBytes.h"
#include "PixelFormats.h"
#include "RenderLog.h"

namespace render {

UploadInParts::UploadInParts(SDL_Renderer* renderer, const fw::Texture& image)
    : UploadInParts(renderer, image, 0, 0, image.pixelsWide(), image.pixelsHigh(), kUntinted) {}

UploadInParts::UploadInParts(SDL_Renderer* renderer, const fw::Texture& image, int x, int y, int w, int h,
                             std::uint32_t tint)
    : id_(image.id()),
      generation_(image.generation()),
      image_(image.weak_from_this()),
      owned_(!image_.expired()),
      left_(x),
      top_(y),
      width_(w),
      height_(h),
      tint_(tint & kUntinted) {
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_));
    if (!texture_) logRenderError(std::string("cannot create a texture: ") + SDL_GetError());
}

bool UploadInParts::isFor(const fw::Texture& image) const {
    return isFor(image, 0, 0, image.pixelsWide(), image.pixelsHigh(), kUntinted);
}

bool UploadInParts::isFor(const fw::Texture& image, int x, int y, int w, int h, std::uint32_t tint) const {
    return valid() && image.id() == id_ && image.generation() == generation_ && x == left_ && y == top_ && w == width_ &&
           h == height_ && (tint & kUntinted) == tint_ && x >= 0 && y >= 0 && x + w <= image.pixelsWide() &&
           y + h <= image.pixelsHigh();
}

bool UploadInParts::writeRows(const fw::Texture& image, int rows) {
    // Clamped to the rows left: asking for 32 with 10 left writes 10, and with none left it
    // returns true without locking.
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
    // SDL gives the pitch in bytes, and dividing by 4 turns it into 32-bit words.
    writeStraightRegion(pixels, left_, top_ + nextRow_, width_, rows, tint_, 255, static_cast<std::uint32_t*>(out), pitch / 4);
    SDL_UnlockTexture(texture_.get());
    nextRow_ += rows;
    return true;
}

bool UploadInParts::writeUntil(const fw::Texture& image, Clock::time_point deadline) {
    if (!isFor(image, left_, top_, width_, height_, tint_)) return false;
    do {
        // The do loop writes at least one band even when the deadline has already passed, so every
        // call makes progress.
        if (!writeRows(image, kBandRows)) return false;
    } while (!done() && Clock::now() < deadline);
    return done();
}

SdlTexturePtr UploadInParts::finish(const fw::Texture& image) {
    // The remaining rows all go in one lock, however many there are.
    if (!isFor(image, left_, top_, width_, height_, tint_) || !writeRows(image, height_ - nextRow_)) return nullptr;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    return std::move(texture_);
}

}  // namespace render
