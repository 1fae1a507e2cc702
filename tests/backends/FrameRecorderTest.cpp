// Recorded frames: replaying draws what drawing directly draws, and a frame counts as the same only
// when every call, value and texture state is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/CairoRenderBackend.h"
#include "render/FrameRecorder.h"

using namespace testing_support;

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;

void drawScene(fw::Canvas& canvas, const fw::Texture& texture, float x) {
    canvas.clear({0.1f, 0.2f, 0.3f, 1});
    canvas.save();
    canvas.setTransform(fw::AffineTransform::translation(x, 2));
    canvas.clipRect(fw::Rect(0, 0, 20, 20));
    canvas.drawTexture(texture, fw::Rect(0, 0, 2, 2), fw::Rect(0, 0, 6, 6), {1, 0.5f, 0.5f, 0.8f}, true, false,
                       fw::BlendMode::Additive);
    canvas.restore();
    canvas.beginClippedContent();
    canvas.fillRect(fw::Rect(0, 0, kWidth, kHeight), kGreen);
    canvas.beginStencil();
    canvas.drawPolygon({{10, 10}, {30, 10}, {20, 25}}, kWhite, 0, kWhite);
    canvas.endStencil(0.5f, false);
    canvas.drawSegment({0, 0}, {x, 20}, 1.5f, kRed);
    canvas.fillGradient(fw::Rect(30, 0, 10, 10), kRed, kBlue, {30, 0}, {40, 0});
    canvas.drawDot({35, 25}, 2, kWhite);
}

TEST(FrameRecorderTest, ReplayDrawsWhatDrawingDirectlyDraws) {
    render::CairoRenderBackend backend;
    auto texture = fw::Texture::create(solid(2, 2, {200, 100, 150, 200}));
    fw::PixelBuffer direct(kWidth, kHeight), replayed(kWidth, kHeight);
    drawScene(*backend.canvasFor(direct, 1.0f), *texture, 4);
    render::FrameRecorder recorder(kWidth, kHeight, 1.0f);
    drawScene(recorder, *texture, 4);
    recorder.replay(*backend.canvasFor(replayed, 1.0f));
    EXPECT_EQ(replayed.pixels, direct.pixels);
}

TEST(FrameRecorderTest, OnlyAnIdenticalFrameIsTheSame) {
    auto texture = fw::Texture::create(solid(2, 2, kOpaqueRed));
    const auto copy = fw::Texture::create(texture->pixels());
    render::FrameRecorder shown(kWidth, kHeight, 1.0f), next(kWidth, kHeight, 1.0f);
    drawScene(shown, *texture, 4);
    next.reset();
    drawScene(next, *texture, 4);
    EXPECT_TRUE(next.sameAs(shown));

    const std::function<void(fw::Canvas&)> changes[] = {
        [&](fw::Canvas& c) { drawScene(c, *texture, 4.001f); },
        [&](fw::Canvas& c) {
            drawScene(c, *texture, 4);
            c.drawDot({1, 1}, 1, kRed);
        },
        [&](fw::Canvas& c) { drawScene(c, *copy, 4); },  // the same pixels in another texture
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        next.reset();
        changes[i](next);
        EXPECT_FALSE(next.sameAs(shown)) << "change " << i;
    }

    // The same texture with new pixels.
    texture->replacePixels(solid(2, 2, kOpaqueGreen));
    next.reset();
    drawScene(next, *texture, 4);
    EXPECT_FALSE(next.sameAs(shown));
}

}  // namespace
