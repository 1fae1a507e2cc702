#pragma once
// An image's upload to a streaming texture (straight pixels, as TextureStore's readable upload
// makes it), or a region's tinted copy (as TextureStore::tinted makes it), written a band of rows
// at a time, so that a large one (a world's sheet, a band's shape: several megapixels) is made
// over frames with time to spare rather than in the frame that first draws it. The texture is
// made whole by the first step (SDL allocates and clears it at once); the rows follow until a
// deadline, step after step; finish() writes the rest at once.
//
// It belongs to one image at one generation: an image whose pixels changed (or went) is not it.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "SdlHandles.h"
#include "fw/Texture.h"

namespace render {

class UploadInParts {
public:
    using Clock = std::chrono::steady_clock;
    // Rows written between two looks at the clock.
    static constexpr int kBandRows = 32;

    // Makes the texture for `image` (its pixels must be held); invalid (logged) when SDL refuses.
    UploadInParts(SDL_Renderer* renderer, const fw::Texture& image);
    // The same for the region (x, y, w, h) of `image`, each colour channel multiplied by `tint`
    // (0xRRGGBB), inside the image.
    UploadInParts(SDL_Renderer* renderer, const fw::Texture& image, int x, int y, int w, int h, std::uint32_t tint);

    bool valid() const { return static_cast<bool>(texture_); }
    // Whether it is the upload of `image` as it is now (the whole image, untinted).
    bool isFor(const fw::Texture& image) const;
    // Whether it is the tinted copy of that region of `image` as it is now.
    bool isFor(const fw::Texture& image, int x, int y, int w, int h, std::uint32_t tint) const;
    // Whether the image it is made for is gone.
    bool orphaned() const { return image_.expired() && owned_; }
    // Writes bands of rows of `image` until `deadline` (at least one band); true once all are written.
    bool writeUntil(const fw::Texture& image, Clock::time_point deadline);
    bool done() const { return nextRow_ >= height_; }
    // Writes what is left and hands the texture over, ready to blend; none when it was invalid.
    SdlTexturePtr finish(const fw::Texture& image);

private:
    bool writeRows(const fw::Texture& image, int rows);

    SdlTexturePtr texture_;
    std::uint64_t id_ = 0;
    std::uint64_t generation_ = 0;
    std::weak_ptr<const fw::Texture> image_;
    bool owned_ = false;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t tint_ = 0xFFFFFFu;
    int nextRow_ = 0;
};

}  // namespace render
