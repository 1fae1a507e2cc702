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

// Width of every buffer and recorder here; DrawCountingCanvas reports it as its own, and each
// cover case's `whole` rectangle spans exactly this view.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Uses each Canvas call the recorder must keep: a clear, a transform and clip inside save/restore,
// an additive tinted texture, a stencil-clipped fill and drawing past endStencil. `x` moves both
// the translation and the segment's end, so 4 against 4.001 changes the frame by a fraction of a
// point.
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

// The same scene goes straight through Cairo into one buffer, and through the recorder then Cairo
// into another; the two must agree in every pixel word.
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

// `next` is reset before each drawing, so sameAs compares only the frame just recorded with
// `shown`.
TEST(FrameRecorderTest, OnlyAnIdenticalFrameIsTheSame) {
    auto texture = fw::Texture::create(solid(2, 2, kOpaqueRed));
    // Holds the same pixels as `texture` in a separate texture, so the third change can only be
    // seen through the texture's identity, not its contents.
    const auto copy = fw::Texture::create(texture->pixels());
    render::FrameRecorder shown(kWidth, kHeight, 1.0f), next(kWidth, kHeight, 1.0f);
    drawScene(shown, *texture, 4);
    next.reset();
    drawScene(next, *texture, 4);
    EXPECT_TRUE(next.sameAs(shown));

    // Each change alters one thing: a coordinate by a thousandth, one extra call, or which texture
    // is drawn.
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
    // Same texture object and same calls, but its pixels were replaced, so sameAs must also track
    // a texture's state, not just which texture was drawn.
    next.reset();
    drawScene(next, *texture, 4);
    EXPECT_FALSE(next.sameAs(shown));
}

}  // namespace

namespace {

// Counts the calls that put pixels on the target.
class DrawCountingCanvas final : public fw::Canvas {
public:
    // Counts only calls that change pixels. save, restore, transforms, clips and the stencil
    // bracket count nothing, while beginClippedContent counts.
    int draws = 0;
    int pixelsWide() const override { return kWidth; }
    int pixelsHigh() const override { return kHeight; }
    void save() override {}
    void restore() override {}
    void setTransform(const fw::AffineTransform&) override {}
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override { ++draws; }
    void drawTexture(const fw::Texture&, const fw::Rect&, const fw::Rect&, fw::Color4F, bool, bool,
                     fw::BlendMode) override {
        ++draws;
    }
    void fillRect(const fw::Rect&, fw::Color4F) override { ++draws; }
    void fillGradient(const fw::Rect&, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override { ++draws; }
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override { ++draws; }
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override { ++draws; }
    void drawDot(fw::Vec2, float, fw::Color4F) override { ++draws; }
    void beginClippedContent() override { ++draws; }
    void beginStencil() override {}
    void endStencil(float, bool) override {}
};

// A frame of hidden layers (the scene of the test above, a stencil clip included), then a layer
// drawn by `cover` over all of it, then one dot on top.
void drawCoveredScene(fw::Canvas& canvas, const fw::Texture& texture, const std::function<void(fw::Canvas&)>& cover) {
    drawScene(canvas, texture, 4);
    canvas.save();
    // The cover and dot are laid in view coordinates, whatever transform drawScene left behind.
    canvas.setTransform(fw::AffineTransform::identity());
    cover(canvas);
    // Drawn after the cover, so a replay that drops everything hidden still sends two calls: the
    // cover and this dot.
    canvas.drawDot({20, 15}, 3, kRed);
    canvas.restore();
}

// `hidesWhatIsUnder` says whether replay may leave out every call before the cover.
struct CoverCase {
    const char* name;
    std::function<void(fw::Canvas&, const fw::Texture& opaqueImage, const fw::Texture& seeThroughImage)> cover;
    bool hidesWhatIsUnder;
};

TEST(FrameRecorderTest, ReplayLeavesOutOnlyWhatAnOpaqueWholeLayerHides) {
    render::CairoRenderBackend backend;
    auto texture = fw::Texture::create(solid(2, 2, {200, 100, 150, 200}));
    auto opaqueImage = fw::Texture::create(solid(kWidth, kHeight, kOpaqueBlue));
    fw::PixelBuffer seeThrough = solid(kWidth, kHeight, kOpaqueBlue);
    // One half-transparent pixel, so this image no longer covers the view opaquely.
    seeThrough.pixels[7] = pack({128, 0, 0, 128});
    auto seeThroughImage = fw::Texture::create(seeThrough);
    // Layers of one colour: looked at, their pixels are never made.
    auto opaqueLayer = fw::Texture::createUniform(kWidth, kHeight, 0xFF2040C0u);
    auto seeThroughLayer = fw::Texture::createUniform(kWidth, kHeight, 0xC0102060u);
    const fw::Rect whole(0, 0, kWidth, kHeight);
    // The true cases cover the whole view opaquely. Each false case breaks one condition: alpha
    // under 1, a top edge 0.3 short, a clip, a slight turn, a stencil, one see-through pixel, a
    // faded tint, or additive blending.
    const CoverCase cases[] = {
        {"opaque fill of the whole view", [&](fw::Canvas& c, auto&, auto&) { c.fillRect(whole, kGreen); }, true},
        {"opaque fill beyond the view",
         [&](fw::Canvas& c, auto&, auto&) { c.fillRect(fw::Rect(-5, -5, kWidth + 10, kHeight + 10), kGreen); }, true},
        {"clear", [&](fw::Canvas& c, auto&, auto&) { c.clear({0, 0, 0, 0.5f}); }, true},
        {"opaque image over the view",
         [&](fw::Canvas& c, auto& image, auto&) { c.drawTexture(image, whole, whole, kWhite, false, true, fw::BlendMode::Normal); },
         true},
        {"opaque layer of one colour over the view",
         [&](fw::Canvas& c, auto&, auto&) {
             c.drawTexture(*opaqueLayer, whole, whole, kWhite, false, false, fw::BlendMode::Normal);
         },
         true},
        {"see-through layer of one colour over the view",
         [&](fw::Canvas& c, auto&, auto&) {
             c.drawTexture(*seeThroughLayer, whole, whole, kWhite, false, false, fw::BlendMode::Normal);
         },
         false},
        {"fill dimmed by a fade",
         [&](fw::Canvas& c, auto&, auto&) { c.fillRect(whole, {0, 1, 0, 0.99f}); }, false},
        {"fill a fraction short of the top",
         [&](fw::Canvas& c, auto&, auto&) { c.fillRect(fw::Rect(0, 0, kWidth, kHeight - 0.3f), kGreen); }, false},
        {"fill under a clip",
         [&](fw::Canvas& c, auto&, auto&) {
             c.save();
             c.clipRect(fw::Rect(2, 2, 10, 10));
             c.fillRect(whole, kGreen);
             c.restore();
         },
         false},
        {"fill turned a little",
         [&](fw::Canvas& c, auto&, auto&) {
             c.setTransform(fw::AffineTransform::rotation(0.01f));
             c.fillRect(fw::Rect(-5, -5, kWidth + 10, kHeight + 10), kGreen);
             c.setTransform(fw::AffineTransform::identity());
         },
         false},
        {"fill inside a stencil clip",
         [&](fw::Canvas& c, auto&, auto&) {
             c.beginClippedContent();
             c.fillRect(whole, kGreen);
             c.beginStencil();
             c.drawDot({10, 10}, 5, kWhite);
             c.endStencil(0.5f, false);
         },
         false},
        {"image with one see-through pixel",
         [&](fw::Canvas& c, auto&, auto& image) { c.drawTexture(image, whole, whole, kWhite, false, false, fw::BlendMode::Normal); },
         false},
        {"opaque image faded",
         [&](fw::Canvas& c, auto& image, auto&) {
             c.drawTexture(image, whole, whole, {1, 1, 1, 0.5f}, false, false, fw::BlendMode::Normal);
         },
         false},
        {"opaque image added",
         [&](fw::Canvas& c, auto& image, auto&) { c.drawTexture(image, whole, whole, kWhite, false, false, fw::BlendMode::Additive); },
         false},
    };
    for (const CoverCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Binds the current case's cover to the two images, so drawCoveredScene sees a
        // one-argument layer.
        const auto cover = [&](fw::Canvas& c) { each.cover(c, *opaqueImage, *seeThroughImage); };
        fw::PixelBuffer direct(kWidth, kHeight), replayed(kWidth, kHeight);
        drawCoveredScene(*backend.canvasFor(direct, 1.0f), *texture, cover);
        render::FrameRecorder recorder(kWidth, kHeight, 1.0f);
        drawCoveredScene(recorder, *texture, cover);
        recorder.replay(*backend.canvasFor(replayed, 1.0f));
        // Leaving out hidden calls must not change a single pixel of the replayed frame.
        EXPECT_EQ(replayed.pixels, direct.pixels);

        // `everything` counts the calls of the whole scene drawn directly; `shown` counts what the
        // replay actually sends.
        DrawCountingCanvas everything, shown;
        drawCoveredScene(everything, *texture, cover);
        recorder.replay(shown);
        if (each.hidesWhatIsUnder) {
            EXPECT_EQ(shown.draws, 2) << "the cover and the dot above it";
        } else {
            // Nothing is hidden here, so the replay sends exactly the calls of the direct drawing.
            EXPECT_EQ(shown.draws, everything.draws);
        }
        // The direct draw above drew from the layers' pixels; only the recorder's look is left.
        opaqueLayer = fw::Texture::createUniform(kWidth, kHeight, 0xFF2040C0u);
        seeThroughLayer = fw::Texture::createUniform(kWidth, kHeight, 0xC0102060u);
        // Fresh layers and a fresh recorder: holdsPixels stays false only if recording judged each
        // layer from its one colour without making its pixels.
        render::FrameRecorder looked(kWidth, kHeight, 1.0f);
        drawCoveredScene(looked, *texture, cover);
        EXPECT_FALSE(opaqueLayer->holdsPixels() || seeThroughLayer->holdsPixels()) << "a layer of one colour was read";
    }
}

}  // namespace
