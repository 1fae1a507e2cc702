// A frame shown scaled on the software renderer (a window resized, or fullscreen on a screen of
// another size) is drawn at its own size and stretched onto the window in one copy. Pictures that
// abut in the frame abut on screen: SDL, scaling each copy on its own, rounds each one's place
// and size apart and leaves lines of what lies under them between them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "LetterboxedWindow.h"
#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/DirtyRegion.h"
#include "render/RendererTarget.h"
#include "render/StretchedFrame.h"

using namespace testing_support;

namespace {

constexpr int kFrameW = 40;
constexpr int kFrameH = 60;

struct Window {
    const char* name;
    int w, h;
};
const Window kWindows[] = {
    {"1.8 times the frame", 72, 108},
    {"0.7 times the frame", 28, 42},
    {"an odd size, wider: bars left and right", 101, 90},
    {"an odd size, taller: bars above and below", 53, 157},
};

LetterboxedWindow stretchedWindow(const Window& window) {
    return {kFrameW, kFrameH, window.w, window.h, LetterboxedWindow::Drawing::StretchedFrame, SDL_PIXELFORMAT_RGB888};
}

// Window pixels with any blue in them: the pictures have none, the ground under them is blue.
int groundPixelsShown(const std::vector<std::uint32_t>& window) {
    int shown = 0;
    for (const std::uint32_t pixel : window) shown += (pixel & 0xFFu) != 0 ? 1 : 0;
    return shown;
}

TEST(StretchedFramePixelTest, PicturesThatAbutInTheFrameAbutInAScaledWindow) {
    // Four opaque pictures tiling the whole frame, split at odd places (in points, one a pixel;
    // the canvas's y runs up).
    const fw::Rect tiles[] = {{0, 0, 17, 23}, {17, 0, 23, 23}, {0, 23, 17, 37}, {17, 23, 23, 37}};
    const Argb colours[] = {{255, 250, 0, 0}, {255, 0, 240, 0}, {255, 200, 120, 0}, {255, 90, 30, 0}};
    std::vector<std::shared_ptr<fw::Texture>> pictures;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(fw::Texture::create(
            solid(static_cast<int>(tiles[i].size.width), static_cast<int>(tiles[i].size.height), colours[i])));
    }
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.name);
        LetterboxedWindow screen = stretchedWindow(window);
        ASSERT_TRUE(screen.ready()) << SDL_GetError();
        const auto shown = screen.frame([&](fw::Canvas& canvas) {
            canvas.clear(kBlue);
            for (int i = 0; i < 4; ++i) {
                const fw::Size size = tiles[i].size;
                canvas.drawTexture(*pictures[i], fw::Rect(0, 0, size.width, size.height), tiles[i], kWhite, false, false,
                                   fw::BlendMode::Normal);
            }
        });
        ASSERT_FALSE(shown.empty()) << SDL_GetError();
        EXPECT_EQ(groundPixelsShown(shown), 0);
    }
}

// A tall picture, every pixel its own opaque colour: a row moved wrong shows.
std::shared_ptr<fw::Texture> tallPicture() {
    fw::PixelBuffer pixels(kFrameW, 2 * kFrameH);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) pixels.at(x, y) = pack({255, (x * 6) & 0xFF, (y * 2) & 0xFF, (x * y) & 0xFF});
    }
    return fw::Texture::create(std::move(pixels));
}

// A scrolled frame moves the stretched frame's rows and draws only what came into view: the window
// then shows what drawing the whole scrolled frame shows.
TEST(StretchedFramePixelTest, AFrameMovedAndPatchedShowsWhatTheWholeFrameDoes) {
    const auto picture = tallPicture();
    const fw::Rect whole(0, 0, kFrameW, 2 * kFrameH);
    // The picture's bottom `below` points under the frame's bottom edge.
    const auto scene = [&](float below) {
        return [&picture, whole, below](fw::Canvas& canvas) {
            canvas.drawTexture(*picture, whole, fw::Rect(0, -below, whole.size.width, whole.size.height), kWhite, false,
                               false, fw::BlendMode::Normal);
        };
    };
    struct Scroll {
        const char* name;
        int rows;  // down the window; negative: up
    };
    const Scroll scrolls[] = {{"down", 7}, {"up", -11}, {"past the whole frame", kFrameH + 3}};
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.name);
        for (const Scroll& scroll : scrolls) {
            SCOPED_TRACE(scroll.name);
            LetterboxedWindow screen = stretchedWindow(window);
            ASSERT_TRUE(screen.ready()) << SDL_GetError();
            const float before = 30.0f, after = before + static_cast<float>(scroll.rows);
            const auto drawnWhole = screen.frame(scene(after));
            ASSERT_FALSE(screen.frame(scene(before)).empty());
            const render::FrameMove move{scroll.rows, render::DirtyRegion(kFrameW, kFrameH)};
            // What came into view: the top rows (moved down) or the bottom ones (moved up).
            const int newRows = std::min(std::abs(scroll.rows), kFrameH);
            const auto cameIntoView = static_cast<float>(scroll.rows > 0 ? kFrameH - newRows : 0);
            const auto patched = screen.movedFrame(move, [&](fw::Canvas& canvas) {
                canvas.clipRect(fw::Rect(0, cameIntoView, kFrameW, static_cast<float>(newRows)));
                scene(after)(canvas);
            });
            ASSERT_FALSE(patched.empty()) << SDL_GetError();
            int apart = 0;
            for (std::size_t i = 0; i < patched.size(); ++i) apart += ((patched[i] ^ drawnWhole[i]) & 0xFFFFFFu) != 0 ? 1 : 0;
            EXPECT_EQ(apart, 0);
        }
    }
}

// The window's pixels (32-bit words), row after row.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface* surface) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        std::copy(row, row + surface->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface->w);
    }
    return pixels;
}

bool inside(const std::vector<render::DirtyRegion::Box>& boxes, int x, int y) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [x, y](const render::DirtyRegion::Box& b) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; });
}

// A change of the frame inside a box changes the stretched window only inside the window boxes
// the frame says that box reaches (the rows the window hands over for it), wherever the box lies
// (the frame's edges too) and whatever the window's size; and the frame reads back what was drawn.
TEST(StretchedFramePixelTest, AChangeOfTheFrameChangesTheWindowOnlyInsideTheBoxesItReaches) {
    const struct {
        const char* name;
        render::DirtyRegion::Box box;  // frame pixels, y down
    } changes[] = {
        {"one pixel", {13, 21, 1, 1}},
        {"a strip", {5, 40, 22, 6}},
        {"the top-left corner", {0, 0, 3, 2}},
        {"the bottom-right corner", {kFrameW - 2, kFrameH - 3, 2, 3}},
        {"a column at the left edge", {0, 10, 1, 30}},
        {"a row at the bottom edge", {4, kFrameH - 1, 30, 1}},
    };
    std::vector<Window> windows(std::begin(kWindows), std::end(kWindows));
    windows.push_back({"0.48 times the frame, as an iPad's frame on a desktop", 19, 29});
    windows.push_back({"2.5 times the frame", 100, 150});
    const auto picture = tallPicture();
    const fw::Rect whole(0, 0, kFrameW, 2 * kFrameH);
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        for (const auto& change : changes) {
            SCOPED_TRACE(change.name);
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, window.w, window.h, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_NE(surface, nullptr) << SDL_GetError();
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(renderer, nullptr) << SDL_GetError();
            SDL_RenderSetLogicalSize(renderer, kFrameW, kFrameH);
            {
                render::RendererTarget target(renderer, kFrameW, kFrameH);
                render::StretchedFrame frame(renderer, kFrameW, kFrameH, surface->format->format);
                const auto show = [&](const std::function<void(fw::Canvas&)>& draw) {
                    ASSERT_TRUE(frame.beginDrawing()) << SDL_GetError();
                    {
                        auto canvas = target.beginFrame(1.0f);
                        draw(*canvas);
                    }
                    frame.endDrawing();
                    frame.show({0, 0, 0, 1});
                    SDL_RenderFlush(renderer);
                };
                show([&](fw::Canvas& canvas) {
                    canvas.drawTexture(*picture, whole, fw::Rect(0, -30, whole.size.width, whole.size.height), kWhite, false,
                                       false, fw::BlendMode::Normal);
                });
                const std::vector<std::uint32_t> before = pixelsOf(surface);
                const render::DirtyRegion::Box& box = change.box;
                // The canvas's y runs up.
                show([&](fw::Canvas& canvas) {
                    canvas.fillRect(fw::Rect(static_cast<float>(box.x), static_cast<float>(kFrameH - box.y - box.h),
                                             static_cast<float>(box.w), static_cast<float>(box.h)),
                                    {1, 0, 1, 1});
                });
                const std::vector<std::uint32_t> after = pixelsOf(surface);
                const std::vector<render::DirtyRegion::Box> reached = frame.windowBoxesOf({box}, window.w, window.h);
                int changed = 0, outside = 0;
                for (int y = 0; y < window.h; ++y) {
                    for (int x = 0; x < window.w; ++x) {
                        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(window.w) + static_cast<std::size_t>(x);
                        if (((before[i] ^ after[i]) & 0xFFFFFFu) == 0) continue;
                        ++changed;
                        outside += inside(reached, x, y) ? 0 : 1;
                    }
                }
                EXPECT_GT(changed, 0);
                EXPECT_EQ(outside, 0);
                std::vector<std::uint32_t> read(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
                ASSERT_TRUE(frame.read(box, read.data())) << SDL_GetError();
                for (const std::uint32_t pixel : read) ASSERT_EQ(pixel & 0xFFFFFFu, 0xFF00FFu);
            }
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }
}

}  // namespace
