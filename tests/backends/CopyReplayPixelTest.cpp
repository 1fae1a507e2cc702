// The benchmarks' bare peer (bench_bare_replay: bench/CopyReplayer.h over the file of
// bench/ReplayLog.h) replays what render::CopyRecorder writes down of the game's frames with plain
// SDL calls. It is a fair peer only when each copy is written down as the game draws it: replayed
// on SDL's software renderer, the copies put the pixels the game's canvas puts, and each asks SDL
// for no more work than those pixels need (a copy at its size unfiltered, an opaque picture at full
// alpha unblended), or the bare side is slowed and the game flattered. Here the frame goes the bare
// program's way, short of its window: written to the replay file, read back, its pictures uploaded
// straight and its copies replayed by the same code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "CopyLogFile.h"
#include "CopyReplayer.h"
#include "ReplayLog.h"
#include "PixelTestSupport.h"
#include "SoftwareRenderer.h"
#include "fw/Texture.h"
#include "render/CairoRenderBackend.h"
#include "render/CopyRecorder.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr float kScale = 2.0f;  // pixels per point, as on a retina screen
constexpr fw::Color4F kBackdrop{0.2f, 0.3f, 0.4f, 1.0f};

// A w x h picture whose colour changes from pixel to pixel (filtering shows), opaque or with an
// alpha that changes too; premultiplied.
std::shared_ptr<fw::Texture> picture(int w, int h, bool opaque) {
    fw::PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = opaque ? 255 : 60 + (x * 13 + y * 29) % 196;
            const Argb straight{a, (x * 37) % 256, (y * 53) % 256, ((x + y) * 23) % 256};
            pixels.at(x, y) = pack({a, straight.r * a / 255, straight.g * a / 255, straight.b * a / 255});
        }
    }
    return fw::Texture::create(std::move(pixels), 1.0f);
}

using Draw = std::function<void(fw::Canvas&)>;

// The frame as the game's canvas draws it over SDL's software renderer.
fw::PixelBuffer drawnByTheGame(const Draw& draw) {
    render::CairoRenderBackend backend;
    fw::PixelBuffer frame(kWidth, kHeight);
    auto canvas = backend.canvasFor(frame, kScale);
    canvas->clear(kBackdrop);
    draw(*canvas);
    canvas.reset();
    return frame;
}

render::CopyLog recorded(const Draw& draw) {
    render::CopyRecorder recorder(kWidth, kHeight, kScale);
    recorder.beginFrame();
    recorder.clear(kBackdrop);
    draw(recorder);
    return recorder.takeLog();
}

// The recorded frame replayed by the bare peer on SDL's software renderer, through the replay file.
fw::PixelBuffer replayedBare(const render::CopyLog& recorded) {
    const SoftwareRenderer software(kWidth, kHeight);
    fw::PixelBuffer frame(kWidth, kHeight);
    std::stringstream file;
    zelbench::writeCopyLog(file, recorded);
    const std::optional<zelbench::ReplayLog> log = zelbench::readReplayLog(file);
    EXPECT_TRUE(log.has_value());
    if (!software.ready() || !log) return frame;
    const std::vector<SDL_Texture*> textures = zelbench::uploadImages(software.renderer.get(), *log);
    zelbench::replayFrame(software.renderer.get(), textures, log->frames.front());
    SDL_RenderFlush(software.renderer.get());
    SDL_Surface* surface = software.surface.get();
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::copy(row, row + kWidth, frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth);
    }
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    return frame;
}

using Blend = render::RecordedCopy::Blend;
using Filter = render::RecordedCopy::Filter;

TEST(CopyReplayPixelTest, EachCopyReplaysToTheGamesPixelsWithTheLeastBlendAndFilter) {
    const auto opaque = picture(12, 10, true), soft = picture(12, 10, false);
    const fw::Rect whole(0, 0, 12, 10);
    struct Case {
        const char* name;
        const std::shared_ptr<fw::Texture>& image;
        fw::Rect source, destination;  // image pixels; node points
        fw::Color4F tint;
        bool flipX;
        fw::BlendMode blend;
        Blend recordedBlend;
        Filter recordedFilter;
    };
    const fw::Color4F plain{1, 1, 1, 1};
    const Case cases[] = {
        {"opaque at its size", opaque, whole, fw::Rect(3, 4, 6, 5), plain, false, fw::BlendMode::Normal, Blend::None,
         Filter::Nearest},
        {"opaque at its size off the pixel grid", opaque, whole, fw::Rect(3.3f, 4.8f, 6, 5), plain, false,
         fw::BlendMode::Normal, Blend::None, Filter::Nearest},
        {"a region of it", opaque, fw::Rect(2, 3, 6, 4), fw::Rect(10, 7, 3, 2), plain, false, fw::BlendMode::Normal,
         Blend::None, Filter::Nearest},
        {"translucent at its size", soft, whole, fw::Rect(3, 4, 6, 5), plain, false, fw::BlendMode::Normal, Blend::Blend,
         Filter::Nearest},
        {"opaque faded", opaque, whole, fw::Rect(3, 4, 6, 5), {1, 1, 1, 0.5f}, false, fw::BlendMode::Normal,
         Blend::Blend, Filter::Nearest},
        {"opaque tinted", opaque, whole, fw::Rect(3, 4, 6, 5), {1, 0.5f, 0.25f, 1}, false, fw::BlendMode::Normal,
         Blend::None, Filter::Nearest},
        {"opaque added", opaque, whole, fw::Rect(3, 4, 6, 5), plain, false, fw::BlendMode::Additive, Blend::Add,
         Filter::Nearest},
        {"opaque mirrored", opaque, whole, fw::Rect(3, 4, 6, 5), plain, true, fw::BlendMode::Normal, Blend::None,
         Filter::Nearest},
        {"opaque stretched", opaque, whole, fw::Rect(2, 2, 15, 12), plain, false, fw::BlendMode::Normal, Blend::None,
         Filter::Linear},
        {"translucent stretched", soft, whole, fw::Rect(2, 2, 15, 12), plain, false, fw::BlendMode::Normal,
         Blend::Blend, Filter::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Draw draw = [&](fw::Canvas& canvas) {
            canvas.drawTexture(*c.image, c.source, c.destination, c.tint, c.flipX, false, c.blend);
        };
        const render::CopyLog log = recorded(draw);
        ASSERT_EQ(log.frames.size(), 1u);
        ASSERT_EQ(log.frames[0].copies.size(), 2u);  // the clear and the copy
        const render::RecordedCopy& copy = log.frames[0].copies[1];
        EXPECT_EQ(copy.blend, c.recordedBlend);
        EXPECT_EQ(copy.filter, c.recordedFilter);
        EXPECT_EQ(pixelsApart(drawnByTheGame(draw), replayedBare(log), 2), 0);
    }
}

TEST(CopyReplayPixelTest, AClippedCopyReplaysInsideItsClip) {
    const auto opaque = picture(12, 10, true);
    const Draw draw = [&](fw::Canvas& canvas) {
        canvas.save();
        canvas.clipRect(fw::Rect(4, 5, 3, 2));
        canvas.drawTexture(*opaque, fw::Rect(0, 0, 12, 10), fw::Rect(3, 4, 6, 5), {1, 1, 1, 1}, false, false,
                           fw::BlendMode::Normal);
        canvas.restore();
    };
    EXPECT_EQ(pixelsApart(drawnByTheGame(draw), replayedBare(recorded(draw)), 2), 0);
}

// The bare peer at rest draws each frame again only inside the box around the copies that changed
// from the frame before's, over what its window shows: that box must take in where each changed
// copy was and where it is, so the window shows what the whole frame shows; a frame where no copy
// changed has no box.
TEST(CopyReplayPixelTest, AFrameDrawnAgainInsideItsChangedBoxShowsWhatTheWholeFrameShows) {
    const auto opaque = picture(12, 10, true), seeThrough = picture(9, 7, false);
    const auto scene = [&](float moved) {
        return [&opaque, &seeThrough, moved](fw::Canvas& canvas) {
            canvas.drawTexture(*opaque, fw::Rect(0, 0, 12, 10), fw::Rect(2, 3, 6, 5), {1, 1, 1, 1}, false, false,
                               fw::BlendMode::Normal);
            canvas.drawTexture(*seeThrough, fw::Rect(0, 0, 9, 7), fw::Rect(8 + moved, 9, 4.5f, 3.5f), {1, 1, 1, 1},
                               false, false, fw::BlendMode::Normal);
        };
    };
    render::CopyRecorder recorder(kWidth, kHeight, kScale);
    for (const float moved : {0.0f, 7.0f, 7.0f}) {
        recorder.beginFrame();
        recorder.clear(kBackdrop);
        scene(moved)(recorder);
    }
    std::stringstream file;
    zelbench::writeCopyLog(file, recorder.takeLog());
    const std::optional<zelbench::ReplayLog> log = zelbench::readReplayLog(file);
    ASSERT_TRUE(log.has_value());
    ASSERT_EQ(log->frames.size(), 3u);
    const SDL_Rect unchanged = zelbench::changedBox(log->frames[2], log->frames[1], kWidth, kHeight);
    EXPECT_TRUE(unchanged.w <= 0 || unchanged.h <= 0);
    const SDL_Rect box = zelbench::changedBox(log->frames[1], log->frames[0], kWidth, kHeight);
    ASSERT_GT(box.w, 0);
    EXPECT_LT(box.w * box.h, kWidth * kHeight / 2) << "only around the picture that moved";

    const SoftwareRenderer software(kWidth, kHeight);
    ASSERT_TRUE(software.ready());
    const std::vector<SDL_Texture*> textures = zelbench::uploadImages(software.renderer.get(), *log);
    zelbench::replayFrame(software.renderer.get(), textures, log->frames[0]);
    zelbench::replayFrame(software.renderer.get(), textures, log->frames[1], &box);
    SDL_RenderFlush(software.renderer.get());
    fw::PixelBuffer shown(kWidth, kHeight);
    SDL_Surface* surface = software.surface.get();
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::copy(row, row + kWidth, shown.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth);
    }
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    EXPECT_EQ(pixelsApart(shown, replayedBare(recorded(scene(7.0f))), 0), 0);
}

}  // namespace
