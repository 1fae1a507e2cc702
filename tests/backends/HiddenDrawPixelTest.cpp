// On the software renderer a frame's copies and fills are made only where no later draw replaces
// them. Whatever is left out, every pixel must come out as when each draw is made on its own, in
// order: layers stacked as the map stacks its bands (opaque fills, large pictures with clear and
// soft parts, opaque images, turned, mirrored, tinted and added sprites, translucent fills, clip
// rectangles, a clear under a clip), and the same scene scrolled across the target's edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 200;

using Draw = std::function<void(fw::Canvas&)>;

// A picture large enough to be copied in parts: an opaque hill with a soft rim over clear sky,
// with clear holes.
fw::PixelBuffer hill(int w, int h, Argb colour) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int ridge = h / 3 + (x * 7 % 23) - x / 5;
            const bool hole = (x / 12) % 4 == 1 && (y / 10) % 3 == 1;
            if (y > ridge + 2 && !hole) {
                image.at(x, y) = pack({255, colour.r, (colour.g + y) % 256, colour.b});
            } else if (y > ridge) {
                image.at(x, y) = pack({128, colour.r / 2, colour.g / 2, colour.b / 2});
            }
        }
    }
    return image;
}

fw::PixelBuffer checker(int w, int h) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.at(x, y) = pack((x / 3 + y / 3) % 2 == 0 ? Argb{255, 250, 200, 10} : Argb{255, 20, 40, 220});
    }
    return image;
}

// A sprite with a clear border and a half-transparent corner.
fw::PixelBuffer badge(int w, int h) {
    fw::PixelBuffer image(w, h);
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) image.at(x, y) = x > w / 2 && y > h / 2 ? pack({128, 0, 64, 128}) : pack({255, 200, 30, 90});
    }
    return image;
}

class HiddenDrawPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        far = fw::Texture::create(hill(kWidth, 150, {0, 40, 90, 160}));
        near = fw::Texture::create(hill(kWidth + 20, 140, {0, 30, 140, 60}));
        tiles = fw::Texture::create(checker(48, 40));
        sprite = fw::Texture::create(badge(20, 16));
    }

    // The scene's draws, moved `scroll` points up (as the map scrolls it).
    std::vector<Draw> scene(float scroll) const {
        const auto copy = [](const std::shared_ptr<fw::Texture>& t, fw::Rect to, fw::Color4F tint = {1, 1, 1, 1},
                             bool flipX = false, fw::BlendMode blend = fw::BlendMode::Normal,
                             fw::AffineTransform transform = fw::AffineTransform::identity()) -> Draw {
            return [=](fw::Canvas& c) {
                c.setTransform(transform);
                c.drawTexture(*t, fw::Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh())), to,
                              tint, flipX, false, blend);
            };
        };
        const auto w = [](const std::shared_ptr<fw::Texture>& t) { return static_cast<float>(t->pixelsWide()); };
        const auto h = [](const std::shared_ptr<fw::Texture>& t) { return static_cast<float>(t->pixelsHigh()); };
        const float s = scroll;
        return {
            [](fw::Canvas& c) { c.clear({0.1f, 0.1f, 0.1f, 1}); },
            [s](fw::Canvas& c) {
                c.setTransform(fw::AffineTransform::identity());
                c.fillRect(fw::Rect(0, s - 40, kWidth, 220), {0.9f, 0.8f, 0.6f, 1});
            },
            copy(sprite, fw::Rect(30, s + 150, 20, 16)),
            copy(far, fw::Rect(0, s + 40, w(far), h(far))),
            copy(sprite, fw::Rect(100, s + 60, 20, 16), {1, 1, 1, 1}, false, fw::BlendMode::Normal,
                 fw::AffineTransform::translation(10, 3).after(fw::AffineTransform::rotation(0.4f))),
            copy(tiles, fw::Rect(12, s + 20, w(tiles), h(tiles))),
            copy(sprite, fw::Rect(60, s + 30, 20, 16), {1, 1, 1, 1}, true),
            // A backdrop band's gradient over what lies before it, and a translucent one: on a surface
            // the canvas writes itself their rows are written straight, the opaque one hiding.
            [s](fw::Canvas& c) {
                c.setTransform(fw::AffineTransform::identity());
                c.fillGradient(fw::Rect(0, s + 90, kWidth, 70), {0.2f, 0.4f, 0.8f, 1}, {0.9f, 0.3f, 0.2f, 1},
                               {0, s + 90}, {0, s + 160});
                c.fillGradient(fw::Rect(10, s + 5, 100, 40), {1, 1, 1, 0.35f}, {0.2f, 0.4f, 0.8f, 0.8f}, {0, s + 45},
                               {0, s + 5});
            },
            copy(near, fw::Rect(-13, s - 10, w(near), h(near)), {0.8f, 0.9f, 1.0f, 1}),
            [s](fw::Canvas& c) {
                c.setTransform(fw::AffineTransform::identity());
                c.fillRect(fw::Rect(20, s + 50, 90, 30), {0.5f, 0.1f, 0.1f, 0.5f});
            },
            [this, s](fw::Canvas& c) {
                c.save();
                c.setTransform(fw::AffineTransform::identity());
                c.clipRect(fw::Rect(40, 20, 70, 90));
                c.clear({0, 0.3f, 0, 1});
                c.drawTexture(*tiles, fw::Rect(0, 0, 48, 40), fw::Rect(30, s + 60, 48, 40), {1, 1, 1, 1}, false, false,
                              fw::BlendMode::Normal);
                c.drawTexture(*sprite, fw::Rect(0, 0, 20, 16), fw::Rect(70, s + 70, 20, 16), {1, 1, 1, 1}, false, false,
                              fw::BlendMode::Additive);
                c.restore();
            },
            copy(tiles, fw::Rect(90, s + 120, w(tiles), h(tiles))),
            copy(sprite, fw::Rect(95, s + 125, 20, 16), {1, 0.5f, 0.5f, 1}),
        };
    }

    // The draws in one frame, over the target as it is.
    void drawInOneFrame(render::RendererTarget& target, const std::vector<Draw>& draws) const {
        auto canvas = target.beginFrame(1.0f);
        for (const Draw& draw : draws) draw(*canvas);
    }

    std::shared_ptr<fw::Texture> far, near, tiles, sprite;
};

using HiddenDrawWindowTest = HiddenDrawPixelTest;

// A software renderer over a buffer of its own.
struct Buffer {
    fw::PixelBuffer pixels{kWidth, kHeight};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), kWidth, kHeight, 32,
                                                              pixels.strideBytes(), SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Buffer() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST_F(HiddenDrawPixelTest, AFrameOfStackedLayersPutsThePixelsOfItsDrawsMadeOneByOne) {
    for (const float scroll : {0.0f, 37.0f, -64.0f, 123.0f, -151.0f}) {
        SCOPED_TRACE("scrolled " + std::to_string(scroll));
        const std::vector<Draw> draws = scene(scroll);
        // Held draws made by the renderer, and written into the buffer's surface by the canvas.
        Buffer together, intoSurface, apart;
        {
            render::RendererTarget target(together.renderer, kWidth, kHeight);
            drawInOneFrame(target, draws);
        }
        {
            render::RendererTarget target(intoSurface.renderer, kWidth, kHeight, intoSurface.surface);
            drawInOneFrame(target, draws);
        }
        {
            render::RendererTarget target(apart.renderer, kWidth, kHeight);
            for (const Draw& draw : draws) drawInOneFrame(target, {draw});
        }
        for (const Buffer* frame : {&together, &intoSurface}) {
            SCOPED_TRACE(frame == &together ? "made by the renderer" : "written into the surface");
            int wrong = 0;
            for (int y = 0; y < kHeight && wrong < 5; ++y) {
                for (int x = 0; x < kWidth && wrong < 5; ++x) {
                    if (frame->pixels.at(x, y) == apart.pixels.at(x, y)) continue;
                    ++wrong;
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << unpack(frame->pixels.at(x, y)) << ", not "
                                  << unpack(apart.pixels.at(x, y));
                }
            }
        }
    }
}

// Colours only: a window surface has no alpha.
fw::PixelBuffer colours(fw::PixelBuffer frame) {
    for (std::uint32_t& p : frame.pixels) p |= 0xFF000000u;
    return frame;
}

TEST_F(HiddenDrawWindowTest, InASoftwareWindowStackedLayersShowWhatABufferShows) {
    // Into a window surface without alpha, opaque images and parts are blended rather than
    // copied straight (SDL converts each pixel of a straight copy more slowly): the colours must
    // come out as in a buffer, where they are copied straight.
    if (std::getenv("ZELVANE_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "window tests run on a virtual X server (run-under-xvfb.sh)";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("hidden draws", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    RecordProperty("window_format", SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window)));
    {
        render::RendererTarget target(renderer, kWidth, kHeight);
        fw::PixelBuffer shown(kWidth, kHeight);
        for (const float scroll : {0.0f, 37.0f, -151.0f}) {
            SCOPED_TRACE("scrolled " + std::to_string(scroll));
            const std::vector<Draw> draws = scene(scroll);
            // Twice: the second frame draws from the copies the first one made.
            for (int frame = 0; frame < 2; ++frame) {
                drawInOneFrame(target, draws);
                SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.pixels.data(), shown.strideBytes());
                Buffer buffer;
                {
                    render::RendererTarget bufferTarget(buffer.renderer, kWidth, kHeight);
                    drawInOneFrame(bufferTarget, draws);
                }
                EXPECT_EQ(pixelsApart(colours(shown), colours(buffer.pixels), 0), 0) << "frame " << frame;
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
