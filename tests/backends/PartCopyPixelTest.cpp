// A large picture with clear, opaque and soft areas (a band of the map) is copied part by part on
// the software renderer: clear parts left out, opaque ones copied straight, the rest blended. Every
// pixel must come out as one blended copy of the whole picture puts it, wherever it stands, cut by
// the target's edge or a clip, at part opacity or added.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 200;
constexpr int kImageWidth = 200;
constexpr int kImageHeight = 160;

// Straight pixels: a clear margin, an opaque body with colour ramps, a soft diagonal edge, small
// clear holes and thin opaque stripes (too short for parts of their own), a soft column of
// half-transparent pixels. Soft pixels are pure colours at alpha 128, which premultiply and back
// without rounding, so both sides upload the same straight pixels.
std::vector<std::uint32_t> straightPicture() {
    std::vector<std::uint32_t> image(static_cast<std::size_t>(kImageWidth) * kImageHeight, 0u);
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x) {
            std::uint32_t& p = image[static_cast<std::size_t>(y) * kImageWidth + static_cast<std::size_t>(x)];
            const bool body = x >= 12 && x < 180 && y >= 8 && y + x / 3 < 150;
            const bool edge = x >= 12 && x < 180 && y >= 8 && y + x / 3 >= 150 && y + x / 3 < 156;
            const bool hole = (x / 10) % 5 == 2 && (y / 9) % 4 == 1;
            const bool stripe = !body && !edge && x % 37 == 3;
            const bool softColumn = x >= 184 && x < 190 && y % 3 != 0;
            if (body && !hole) {
                p = 0xFF000000u | (static_cast<std::uint32_t>(x) << 16) | (static_cast<std::uint32_t>(y) << 8) | 0x40u;
            } else if (edge) {
                p = x % 2 == 0 ? 0x80FF0000u : 0x8000FF00u;
            } else if (stripe) {
                p = 0xFF2020F0u;
            } else if (softColumn) {
                p = 0x800000FFu;
            }
        }
    }
    return image;
}

std::uint32_t premultiplied(std::uint32_t straight) {
    const std::uint32_t a = straight >> 24;
    const auto channel = [a](std::uint32_t c) { return (c * a + 127u) / 255u; };
    return (a << 24) | (channel((straight >> 16) & 0xFFu) << 16) | (channel((straight >> 8) & 0xFFu) << 8) |
           channel(straight & 0xFFu);
}

// An opaque checkerboard of two greys and a ramp, so a pixel changed or left wrongly shows.
std::vector<std::uint32_t> groundPixels() {
    std::vector<std::uint32_t> ground(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t shade = ((x / 7 + y / 5) % 2 == 0 ? 0x60u : 0xA0u) + static_cast<std::uint32_t>(x % 16);
            ground[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
                0xFF000000u | (shade << 16) | (static_cast<std::uint32_t>(y) << 8) | shade;
        }
    }
    return ground;
}

struct Placement {
    const char* name;
    int x, y;  // the picture's top-left on the target (pixels, rows down)
    std::optional<SDL_Rect> clip;
    float opacity = 1.0f;
    bool additive = false;
};

class Surfaces {
public:
    Surfaces() {
        buffer_ = fw::PixelBuffer(kWidth, kHeight);
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(buffer_.pixels.data(), kWidth, kHeight, 32, buffer_.strideBytes(),
                                                      SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~Surfaces() {
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    Surfaces(const Surfaces&) = delete;
    Surfaces& operator=(const Surfaces&) = delete;
    SDL_Renderer* renderer() const { return renderer_; }
    const fw::PixelBuffer& pixels() const { return buffer_; }

private:
    fw::PixelBuffer buffer_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// The reference: the ground copied, then the whole picture in one blended copy by SDL itself.
fw::PixelBuffer oneBlendedCopy(const Placement& at) {
    Surfaces bare;
    const auto upload = [&](const std::vector<std::uint32_t>& straight, int w, int h) {
        SDL_Texture* texture = SDL_CreateTexture(bare.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(texture, nullptr, straight.data(), w * 4);
        return texture;
    };
    SDL_Texture* ground = upload(groundPixels(), kWidth, kHeight);
    SDL_Texture* picture = upload(straightPicture(), kImageWidth, kImageHeight);
    SDL_SetTextureBlendMode(ground, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(bare.renderer(), ground, nullptr, nullptr);
    if (at.clip) SDL_RenderSetClipRect(bare.renderer(), &*at.clip);
    SDL_SetTextureBlendMode(picture, at.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(picture, static_cast<Uint8>(std::lround(at.opacity * 255.0f)));
    const SDL_Rect destination{at.x, at.y, kImageWidth, kImageHeight};
    SDL_RenderCopy(bare.renderer(), picture, nullptr, &destination);
    SDL_RenderFlush(bare.renderer());
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(ground);
    return bare.pixels();
}

fw::PixelBuffer throughTheCanvas(const Placement& at) {
    Surfaces surfaces;
    fw::PixelBuffer groundImage(kWidth, kHeight), pictureImage(kImageWidth, kImageHeight);
    const std::vector<std::uint32_t> ground = groundPixels(), picture = straightPicture();
    for (std::size_t i = 0; i < ground.size(); ++i) groundImage.pixels[i] = premultiplied(ground[i]);
    for (std::size_t i = 0; i < picture.size(); ++i) pictureImage.pixels[i] = premultiplied(picture[i]);
    const auto groundTexture = fw::Texture::create(std::move(groundImage));
    const auto pictureTexture = fw::Texture::create(std::move(pictureImage));
    {
        render::RendererTarget target(surfaces.renderer(), kWidth, kHeight);
        auto canvas = target.beginFrame(1.0f);
        canvas->drawTexture(*groundTexture, fw::Rect(0, 0, kWidth, kHeight), fw::Rect(0, 0, kWidth, kHeight),
                            {1, 1, 1, 1}, false, false, fw::BlendMode::Normal);
        if (at.clip) {
            // Points run up from the bottom at one pixel a point.
            canvas->clipRect(fw::Rect(static_cast<float>(at.clip->x), static_cast<float>(kHeight - at.clip->y - at.clip->h),
                                      static_cast<float>(at.clip->w), static_cast<float>(at.clip->h)));
        }
        canvas->drawTexture(*pictureTexture, fw::Rect(0, 0, kImageWidth, kImageHeight),
                            fw::Rect(static_cast<float>(at.x), static_cast<float>(kHeight - at.y - kImageHeight),
                                     kImageWidth, kImageHeight),
                            {1, 1, 1, at.opacity}, false, false,
                            at.additive ? fw::BlendMode::Additive : fw::BlendMode::Normal);
    }
    return surfaces.pixels();
}

TEST(PartCopyPixelTest, ALargePictureCopiedInPartsPutsThePixelsOfOneBlendedCopy) {
    const Placement placements[] = {
        {"inside the target", 20, 20, std::nullopt},
        {"cut by the left and top edges", -37, -23, std::nullopt},
        {"cut by the right and bottom edges", 151, 97, std::nullopt},
        {"under a clip across its parts", 10, 15, SDL_Rect{33, 41, 101, 67}},
        {"at part opacity", 20, 20, std::nullopt, 0.6f},
        {"added", 20, 20, std::nullopt, 1.0f, true},
        {"added at part opacity, cut and clipped", -11, 70, SDL_Rect{0, 90, 150, 100}, 0.5f, true},
    };
    for (const Placement& at : placements) {
        SCOPED_TRACE(at.name);
        const fw::PixelBuffer expected = oneBlendedCopy(at);
        const fw::PixelBuffer drawn = throughTheCanvas(at);
        ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
        int wrong = 0;
        for (int y = 0; y < kHeight && wrong < 5; ++y) {
            for (int x = 0; x < kWidth && wrong < 5; ++x) {
                if (drawn.at(x, y) == expected.at(x, y)) continue;
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << unpack(drawn.at(x, y)) << ", not "
                              << unpack(expected.at(x, y));
            }
        }
        // The picture changed the ground: the comparison is not between two empty frames.
        EXPECT_GT(pixelsApart(drawn, throughTheCanvas({"nothing", 0, kHeight, std::nullopt}), 0), 1000);
    }
}

}  // namespace
