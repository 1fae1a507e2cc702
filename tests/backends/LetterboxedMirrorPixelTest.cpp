// A window whose shape is not the frame's shows the frame scaled and letterboxed. There a mirrored
// sprite must land on exactly the pixels its mirror image, drawn unmirrored, lands on: SDL's
// software renderer places its own flipped copies off in such a window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

constexpr int kFrameW = 40;
constexpr int kFrameH = 60;
constexpr int kImageW = 7;
constexpr int kImageH = 5;

// A software renderer drawing a kFrameW x kFrameH frame into a window surface of its own size,
// scaled with the aspect kept, as the desktop window draws it.
class LetterboxedWindow {
public:
    LetterboxedWindow(int windowW, int windowH)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, windowW, windowH, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (renderer_ == nullptr) return;
        SDL_RenderSetLogicalSize(renderer_, kFrameW, kFrameH);
        target_ = std::make_unique<render::RendererTarget>(renderer_, kFrameW, kFrameH);
    }
    ~LetterboxedWindow() {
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
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        {
            auto canvas = target_->beginFrame(1.0f);
            canvas->clear({0.1f, 0.2f, 0.3f, 1.0f});
            draw(*canvas);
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

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<render::RendererTarget> target_;
};

// Every pixel its own colour, some half transparent: any misplaced or wrongly mirrored pixel shows.
fw::PixelBuffer distinctPixels() {
    fw::PixelBuffer image(kImageW, kImageH);
    for (int y = 0; y < kImageH; ++y) {
        for (int x = 0; x < kImageW; ++x) {
            const int alpha = (x + y) % 3 == 0 ? 128 : 255;
            const int red = 40 + 30 * x, green = 60 + 35 * y, blue = 200 - 20 * x;
            image.at(x, y) = pack({alpha, red * alpha / 255, green * alpha / 255, blue * alpha / 255});
        }
    }
    return image;
}

fw::PixelBuffer mirrored(const fw::PixelBuffer& image, bool acrossX, bool acrossY) {
    fw::PixelBuffer out(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            out.at(acrossX ? image.width - 1 - x : x, acrossY ? image.height - 1 - y : y) = image.at(x, y);
        }
    }
    return out;
}

int pixelsApart(const std::vector<std::uint32_t>& x, const std::vector<std::uint32_t>& y) {
    int apart = 0;
    for (std::size_t i = 0; i < x.size(); ++i) apart += x[i] == y[i] ? 0 : 1;
    return apart;
}

TEST(LetterboxedMirrorPixelTest, MirroredSpriteLandsWhereItsMirrorImageDoes) {
    struct Window {
        const char* name;
        int w, h;
    };
    const Window windows[] = {
        {"the frame's own size", kFrameW, kFrameH},
        {"the frame's shape, larger", 2 * kFrameW, 2 * kFrameH},
        {"wider: bars left and right", 125, 90},
        {"taller: bars above and below", 50, 160},
        {"wider, scaled down", 61, 30},
    };
    struct Mirror {
        const char* name;
        bool acrossX, acrossY;
        bool byTransform;  // a node scaled by -1 (a sprite's scale), not the draw's flip
    };
    const Mirror mirrors[] = {
        {"flipped left-right", true, false, false},
        {"flipped upside down", false, true, false},
        {"flipped both ways", true, true, false},
        {"scaled by -1 across x", true, false, true},
    };
    // Whole and half points: the mirrored sprite takes the pixels the plain one's rounding gives.
    const fw::Vec2 places[] = {{3, 4}, {29.5f, 51.25f}};
    const auto image = fw::Texture::create(distinctPixels());
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        LetterboxedWindow screen(window.w, window.h);
        ASSERT_TRUE(screen.ready()) << SDL_GetError();
        for (const Mirror& mirror : mirrors) {
            SCOPED_TRACE(mirror.name);
            const auto mirrorImage = fw::Texture::create(mirrored(distinctPixels(), mirror.acrossX, mirror.acrossY));
            for (const fw::Vec2 at : places) {
                SCOPED_TRACE("at " + std::to_string(at.x) + "," + std::to_string(at.y));
                const fw::Rect source(0, 0, kImageW, kImageH);
                const fw::Rect destination(at, fw::Size(kImageW, kImageH));
                const auto drawn = screen.frame([&](fw::Canvas& canvas) {
                    if (mirror.byTransform) {
                        // Scaled by -1 about the sprite's centre: the same pixels it had upright.
                        const float centreX = at.x + kImageW / 2.0f;
                        canvas.setTransform({-1, 0, 0, 1, 2 * centreX, 0});
                    }
                    canvas.drawTexture(*image, source, destination, kWhite, mirror.acrossX && !mirror.byTransform,
                                       mirror.acrossY, fw::BlendMode::Normal);
                });
                const auto expected = screen.frame([&](fw::Canvas& canvas) {
                    canvas.drawTexture(*mirrorImage, source, destination, kWhite, false, false, fw::BlendMode::Normal);
                });
                EXPECT_EQ(pixelsApart(drawn, expected), 0);
            }
        }
    }
}

}  // namespace
