// A clipping node inside another, both under turned and mirrored parents, as the penrose beams
// are inside a figure inside a world: every pixel drawn equals the content as it would be drawn
// alone, kept where both stencils (each drawn alone at its place) are above their thresholds and
// clear elsewhere. Held on the software renderer (headless runs, screenshots) and on a window's
// own renderer (on a virtual X server, with ZELVANE_WINDOW_TESTS set).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/ClippingNode.h"
#include "fw/LayerColor.h"
#include "fw/Sprite.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

constexpr int kSize = 96;

// A disc of opaque white, soft at its rim, filling a w x w image.
std::shared_ptr<fw::Texture> discTexture(int w) {
    fw::PixelBuffer image(w, w);
    const float r = static_cast<float>(w) / 2.0f;
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            const int a = static_cast<int>(std::lround(255.0f * std::clamp(r - d, 0.0f, 1.0f)));
            image.at(x, y) = pack({a, a, a, a});
        }
    }
    return fw::Texture::create(std::move(image));
}

// A bar of opaque white on the image's upper half, faint (alpha 1) on the lower: the faint half
// lies under a threshold of 0.01.
std::shared_ptr<fw::Texture> halfFaintBar(int w, int h) {
    fw::PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.at(x, y) = y < h / 2 ? pack(kOpaqueWhite) : pack({1, 1, 1, 1});
    }
    return fw::Texture::create(std::move(image));
}

// Four colours in quadrants, so a mirror or a wrong turn shows.
std::shared_ptr<fw::Texture> quadrants(int w) {
    fw::PixelBuffer image(w, w);
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            image.at(x, y) = pack(y < w / 2 ? (x < w / 2 ? kOpaqueRed : kOpaqueGreen) : (x < w / 2 ? kOpaqueBlue : kOpaqueWhite));
        }
    }
    return fw::Texture::create(std::move(image));
}

// What a frame draws of the tree: all of it, or one piece alone at its place.
enum class Part { Everything, Content, OuterStencil, InnerStencil };

// figure (turned) -> beam (mirrored, turned, scaled) -> outer clip (disc) -> segment (mirrored the
// other way, turned) -> inner clip (bar) -> content (quadrants, turned).
std::shared_ptr<fw::Node> tree(Part part) {
    const auto node = [](fw::Vec2 at, float rotation, float sx, float sy) {
        auto n = fw::Node::create();
        n->setPosition(at);
        n->setRotation(rotation);
        n->setScale(sx, sy);
        return n;
    };
    auto figure = node({48, 48}, 30.0f, 1.0f, 1.0f);
    auto beam = node({4, -3}, -70.0f, 1.2f, -1.2f);
    auto segment = node({3, 2}, 45.0f, -1.0f, 1.0f);
    auto content = fw::Sprite::createWithTexture(quadrants(40));
    content->setRotation(15.0f);
    auto outerStencil = fw::Sprite::createWithTexture(discTexture(44));
    auto innerStencil = fw::Sprite::createWithTexture(halfFaintBar(60, 24));
    innerStencil->setPosition(2, 3);
    innerStencil->setRotation(-20.0f);

    figure->addChild(beam);
    std::shared_ptr<fw::Node> outer, inner;
    if (part == Part::Everything) {
        auto outerClip = fw::ClippingNode::create(outerStencil);
        outerClip->setAlphaThreshold(0.01f);
        auto innerClip = fw::ClippingNode::create(innerStencil);
        innerClip->setAlphaThreshold(0.01f);
        outer = outerClip;
        inner = innerClip;
    } else {
        outer = fw::Node::create();
        inner = fw::Node::create();
        if (part == Part::OuterStencil) outer->addChild(outerStencil);
        if (part == Part::InnerStencil) inner->addChild(innerStencil);
    }
    beam->addChild(outer);
    outer->addChild(segment);
    segment->addChild(inner);
    if (part == Part::Everything || part == Part::Content) inner->addChild(content);
    return figure;
}

// Draws one frame of the node through the target and reads it back.
using Frame = std::function<fw::PixelBuffer(const std::shared_ptr<fw::Node>&)>;

// Frames are cleared to black and compared by colour: a window's frame has no alpha of its own.
// A white stencil drawn alone over black shows its alpha in its red channel.
fw::PixelBuffer colours(fw::PixelBuffer buffer) {
    for (auto& p : buffer.pixels) p |= 0xFF000000u;
    return buffer;
}

struct Expected {
    fw::PixelBuffer pixels;
    // Pixels whose stencil lies within a step of rounding of the threshold: either side is right.
    std::vector<bool> undecided;
};

// The content drawn alone, kept where both stencils drawn alone pass 0.01 (alpha above 2.55).
Expected expectedFrom(const Frame& frame) {
    Expected expected{colours(frame(tree(Part::Content))), {}};
    const fw::PixelBuffer outer = frame(tree(Part::OuterStencil));
    const fw::PixelBuffer inner = frame(tree(Part::InnerStencil));
    expected.undecided.resize(expected.pixels.pixels.size());
    for (std::size_t i = 0; i < expected.pixels.pixels.size(); ++i) {
        const int o = unpack(outer.pixels[i]).r, n = unpack(inner.pixels[i]).r;
        if (o <= 2 || n <= 2) expected.pixels.pixels[i] = 0xFF000000u;
        expected.undecided[i] = (o >= 2 && o <= 3) || (n >= 2 && n <= 3);
    }
    return expected;
}

int pixelsApart(const fw::PixelBuffer& ours, const Expected& expected) {
    int apart = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        if (!expected.undecided[i] && !near(unpack(ours.pixels[i]), unpack(expected.pixels.pixels[i]), 3)) ++apart;
    }
    return apart;
}

int litPixels(const fw::PixelBuffer& buffer) {
    int n = 0;
    for (const auto p : buffer.pixels) n += (p & 0xFFFFFFu) != 0 ? 1 : 0;
    return n;
}

void expectNestedClipMatchesItsParts(const Frame& frame) {
    const Expected expected = expectedFrom(frame);
    const fw::PixelBuffer clipped = colours(frame(tree(Part::Everything)));
    EXPECT_EQ(pixelsApart(clipped, expected), 0);
    EXPECT_LT(std::count(expected.undecided.begin(), expected.undecided.end(), true), 40);
    // Not a vacuous match: some of the content shows and much of it is cut away.
    const int shown = litPixels(clipped);
    EXPECT_GT(shown, 150);
    EXPECT_LT(shown, litPixels(frame(tree(Part::Content))) - 150);
    // Drawn again from kept textures, the frame is the same.
    EXPECT_EQ(testing_support::pixelsApart(colours(frame(tree(Part::Everything))), clipped, 0), 0);
}

// SDL's software renderer over a pixel buffer, as headless runs draw; `surfaceKnown`: the canvas
// is told the pixels it draws into, and writes copies and clip layers itself, as a window's
// canvas does.
class SoftwareFrames {
public:
    explicit SoftwareFrames(bool surfaceKnown = false, int size = kSize) : pixels_(size, size) {
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.pixels.data(), size, size, 32, pixels_.strideBytes(),
                                                      SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ != nullptr) {
            target_ = std::make_unique<render::RendererTarget>(renderer_, size, size, surfaceKnown ? surface_ : nullptr);
        }
    }
    ~SoftwareFrames() {
        target_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    bool ready() const { return target_ != nullptr; }
    std::size_t texturesHeld() const { return target_->texturesHeld(); }
    fw::PixelBuffer operator()(const std::shared_ptr<fw::Node>& root) {
        {
            auto canvas = target_->beginFrame(1.0f);
            canvas->clear({0, 0, 0, 1});
            root->visit(*canvas, fw::AffineTransform::identity());
        }
        return pixels_;
    }

private:
    fw::PixelBuffer pixels_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<render::RendererTarget> target_;
};

TEST(NestedClippingPixelTest, OnTheSoftwareRendererANestedClipUnderTurnedAndMirroredParentsKeepsOnlyWhatBothStencilsCover) {
    SoftwareFrames frames;
    ASSERT_TRUE(frames.ready()) << SDL_GetError();
    expectNestedClipMatchesItsParts([&frames](const std::shared_ptr<fw::Node>& root) { return frames(root); });
}

// A w x w image of faint white (half alpha: what lies under it shows through) with an opaque green
// square of `dot` pixels at its centre.
std::shared_ptr<fw::Texture> faintWithGreenDot(int w, int dot) {
    fw::PixelBuffer image = solid(w, w, {128, 128, 128, 128});
    const int from = (w - dot) / 2;
    for (int y = from; y < from + dot; ++y) {
        for (int x = from; x < from + dot; ++x) image.at(x, y) = pack(kOpaqueGreen);
    }
    return fw::Texture::create(std::move(image));
}

// A clip of `content` through a stencil square of `stencilSize` points, both centred at `at`.
std::shared_ptr<fw::Node> clipOf(std::shared_ptr<fw::Texture> content, int stencilSize, fw::Vec2 at) {
    auto stencil = fw::Sprite::createWithTexture(fw::Texture::create(solid(stencilSize, stencilSize, kOpaqueWhite)));
    auto clip = fw::ClippingNode::create(stencil);
    clip->setPosition(at);
    clip->addChild(fw::Sprite::createWithTexture(std::move(content)));
    return clip;
}

// Clips draw through layers kept from clip to clip: what one clip drew there never shows in a
// later one whose content lets them show through, whether the layers had to be cleared whole
// (the first clip of a target) or were used before.
TEST(NestedClippingPixelTest, AClipShowsNothingThatAnEarlierClipLeftInTheLayersItDrewIn) {
    const auto laterClip = [] { return clipOf(faintWithGreenDot(80, 8), 80, {48, 48}); };
    SoftwareFrames fresh;
    ASSERT_TRUE(fresh.ready()) << SDL_GetError();
    const fw::PixelBuffer alone = fresh(laterClip());
    ASSERT_EQ(std::count(alone.pixels.begin(), alone.pixels.end(), pack(kOpaqueGreen)), 64);

    // Layer textures, and layers in memory where the canvas knows the surface.
    for (const bool surfaceKnown : {false, true}) {
        SoftwareFrames frames(surfaceKnown);
        ASSERT_TRUE(frames.ready()) << SDL_GetError();
        for (const fw::Vec2 at : {fw::Vec2{40, 40}, fw::Vec2{60, 30}}) {
            SCOPED_TRACE(testing::Message() << "an earlier clip of red at " << at.x << "," << at.y
                                            << (surfaceKnown ? ", layers in memory" : ""));
            // Its content reaches far past its stencil: nothing of it may stay behind.
            auto earlier = clipOf(fw::Texture::create(solid(60, 60, kOpaqueRed)), 30, at);
            frames(earlier);
            EXPECT_EQ(testing_support::pixelsApart(frames(laterClip()), alone, 0), 0);
        }
    }
}

TEST(NestedClippingWindowTest, InAWindowANestedClipUnderTurnedAndMirroredParentsKeepsOnlyWhatBothStencilsCover) {
    if (std::getenv("ZELVANE_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "window tests run on a virtual X server (run-under-xvfb.sh)";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("nested clipping", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kSize, kSize, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // The window's own renderer, as the desktop host makes it (accelerated where there is one).
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    RecordProperty("renderer", info.name);
    {
        render::RendererTarget target(renderer, kSize, kSize);
        fw::PixelBuffer pixels(kSize, kSize);
        const auto frame = [&](const std::shared_ptr<fw::Node>& root) {
            {
                auto canvas = target.beginFrame(1.0f);
                canvas->clear({0, 0, 0, 1});
                root->visit(*canvas, fw::AffineTransform::identity());
            }
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.pixels.data(), pixels.strideBytes());
            SDL_RenderPresent(renderer);
            return colours(pixels);
        };
        // The reference: the software renderer's frame, held against its parts above. A window's
        // renderer may rasterise turned edges its own way: only edge pixels may differ.
        SoftwareFrames software;
        ASSERT_TRUE(software.ready()) << SDL_GetError();
        const fw::PixelBuffer reference = colours(software(tree(Part::Everything)));
        const fw::PixelBuffer clipped = frame(tree(Part::Everything));
        const int contentApart = testing_support::pixelsApart(frame(tree(Part::Content)), colours(software(tree(Part::Content))), 3);
        const int clippedApart = testing_support::pixelsApart(clipped, reference, 3);
        RecordProperty("content_pixels_apart", contentApart);
        RecordProperty("clipped_pixels_apart", clippedApart);
        // A clip turned, mirrored or placed wrong moves most of what shows.
        EXPECT_LE(clippedApart, litPixels(reference) / 10);
        EXPECT_LE(clippedApart, std::max(contentApart, 8));
        EXPECT_EQ(testing_support::pixelsApart(frame(tree(Part::Everything)), clipped, 0), 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

namespace {

// A clip of a small stencil square whose content holds a turned sprite over the stencil and,
// when `withOutsider`, another turned sprite that lies wholly outside the stencil.
std::shared_ptr<fw::Node> clipWithTurnedContent(bool withOutsider) {
    auto stencil = fw::Sprite::createWithTexture(fw::Texture::create(solid(20, 20, kOpaqueWhite)));
    auto clip = fw::ClippingNode::create(stencil);
    clip->setPosition(24, 24);
    auto inside = fw::Sprite::createWithTexture(quadrants(24));
    inside->setRotation(20.0f);
    clip->addChild(inside);
    if (withOutsider) {
        auto outsider = fw::Sprite::createWithTexture(quadrants(24));
        outsider->setPosition(50, 45);
        outsider->setRotation(-35.0f);
        clip->addChild(outsider);
    }
    return clip;
}

}  // namespace

// Only content inside the stencil can show: content that lies wholly outside the stencil's
// reach (a conveyor's segments waiting beyond it) is never painted, and the frame is the one
// drawn without it.
TEST(NestedClippingPixelTest, ContentWhollyOutsideTheStencilIsNeverPainted) {
    SoftwareFrames without;
    ASSERT_TRUE(without.ready()) << SDL_GetError();
    const fw::PixelBuffer expected = without(clipWithTurnedContent(false));
    SoftwareFrames with;
    ASSERT_TRUE(with.ready()) << SDL_GetError();
    EXPECT_EQ(testing_support::pixelsApart(with(clipWithTurnedContent(true)), expected, 0), 0);
    EXPECT_EQ(with.texturesHeld(), without.texturesHeld());
}

namespace {

// What a clip of every kind holds beside its copies: a faded sprite (its alpha modulated, written
// as SDL's blitter writes it), or an added one (SDL's additive blend, which only the renderer
// makes).
enum class AlsoInTheClip { Nothing, AFadedSprite, AnAddedSprite };

// Clip content of every kind a layer is drawn with: turned, mirrored and scaled sprites, `also`
// and a nested clip.
std::shared_ptr<fw::Node> clipOfEveryKind(float step, AlsoInTheClip also) {
    auto root = fw::Node::create();
    auto outer = clipOf(quadrants(40), 44, {40.0f + step, 44});
    auto turned = fw::Sprite::createWithTexture(quadrants(24));
    turned->setRotation(25.0f + 3.0f * step);
    turned->setPosition(8, -6);
    outer->addChild(turned);
    auto mirrored = fw::Sprite::createWithTexture(faintWithGreenDot(20, 6));
    mirrored->setFlipX(true);
    mirrored->setPosition(-12, 10);
    outer->addChild(mirrored);
    if (also != AlsoInTheClip::Nothing) {
        auto sprite = fw::Sprite::createWithTexture(quadrants(16));
        if (also == AlsoInTheClip::AFadedSprite) sprite->setOpacity(0.5f);
        sprite->setAdditiveBlend(also == AlsoInTheClip::AnAddedSprite);
        sprite->setPosition(10, 12);
        outer->addChild(sprite);
    }
    auto scaled = fw::Sprite::createWithTexture(quadrants(12));
    scaled->setScale(1.5f);
    scaled->setPosition(-14, -14);
    outer->addChild(scaled);
    auto inner = clipOf(faintWithGreenDot(30, 10), 22, {-6, -8});
    inner->setRotation(-15.0f);
    outer->addChild(inner);
    root->addChild(outer);
    return root;
}

}  // namespace

// Where the canvas knows the pixels it draws into, a clip's layers are words in memory it writes
// itself: every frame comes out as the renderer's layers make it, moved, changed or drawn again,
// a faded copy included, and a clip with a draw only the renderer makes (an added copy) is drawn
// through its layers.
TEST(NestedClippingPixelTest, LayersInMemoryDrawEveryClipAsTheRenderersLayersDo) {
    using Also = AlsoInTheClip;
    for (const Also also : {Also::Nothing, Also::AFadedSprite, Also::AnAddedSprite}) {
        SCOPED_TRACE(also == Also::Nothing        ? "copies the canvas writes itself"
                     : also == Also::AFadedSprite ? "with a faded sprite"
                                                  : "with an added sprite");
        SoftwareFrames throughRenderer(false), inMemory(true);
        ASSERT_TRUE(throughRenderer.ready() && inMemory.ready()) << SDL_GetError();
        for (const float step : {0.0f, 0.0f, 1.0f, 3.0f, 3.0f, 2.0f}) {
            SCOPED_TRACE(step);
            const fw::PixelBuffer expected = throughRenderer(clipOfEveryKind(step, also));
            EXPECT_EQ(testing_support::pixelsApart(inMemory(clipOfEveryKind(step, also)), expected, 0), 0);
        }
        EXPECT_GT(litPixels(colours(inMemory(clipOfEveryKind(0.0f, also)))), 300);
    }
}

namespace {

enum class StencilAfterItsFirstCopy { Nothing, AnotherCopy, AFill, AnotherClip };

// A clip of quadrants through a stencil whose first draw is one copy (a turned disc's picture, an
// upright square's parts, or a clip's composite), with more drawn on the stencil after it.
std::shared_ptr<fw::Node> clipWithStencilOf(StencilAfterItsFirstCopy after, bool turned) {
    auto stencil = fw::Node::create();
    if (after == StencilAfterItsFirstCopy::AnotherClip) {
        // Two clips of their own: the second one's composite is made where the first one's was.
        stencil->addChild(clipOf(discTexture(turned ? 40 : 30), 24, {-10, -8}));
        stencil->addChild(clipOf(halfFaintBar(50, 20), 30, {12, 10}));
    }
    auto first = turned ? discTexture(40) : fw::Texture::create(solid(30, 30, {200, 255, 255, 255}));
    auto firstCopy = fw::Sprite::createWithTexture(first);
    firstCopy->setRotation(turned ? 20.0f : 0.0f);
    firstCopy->setPosition(-10, -8);
    stencil->addChild(firstCopy);
    switch (after) {
        case StencilAfterItsFirstCopy::Nothing:
        case StencilAfterItsFirstCopy::AnotherClip:
            break;
        case StencilAfterItsFirstCopy::AnotherCopy: {
            auto second = fw::Sprite::createWithTexture(halfFaintBar(50, 20));
            second->setRotation(-30.0f);
            second->setPosition(8, 6);
            stencil->addChild(second);
            break;
        }
        case StencilAfterItsFirstCopy::AFill: {
            auto fill = fw::LayerColor::create({255, 255, 255}, 1.0f, {20, 16});
            fill->setPosition(2, 4);
            stencil->addChild(fill);
            break;
        }
    }
    auto clip = fw::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.3f);
    clip->setPosition(48, 48);
    auto content = fw::Sprite::createWithTexture(quadrants(80));
    content->setRotation(10.0f);
    clip->addChild(content);
    return clip;
}

}  // namespace

// A stencil's first copy is read from its source rather than written into its layer: whatever is
// drawn on the stencil after it (nothing, another copy over it, a fill, another clip whose
// composite takes the first one's texture), every frame comes out as the renderer's layers draw
// it, alpha threshold included.
TEST(NestedClippingPixelTest, AStencilWhoseFirstCopyIsReadFromItsSourceMasksAsItsLayerWould) {
    using After = StencilAfterItsFirstCopy;
    for (const bool turned : {true, false}) {
        for (const After after : {After::Nothing, After::AnotherCopy, After::AFill, After::AnotherClip}) {
            SCOPED_TRACE(testing::Message() << (turned ? "turned" : "upright") << ", after it " << static_cast<int>(after));
            SoftwareFrames throughRenderer(false), inMemory(true);
            ASSERT_TRUE(throughRenderer.ready() && inMemory.ready()) << SDL_GetError();
            for (int frame = 0; frame < 2; ++frame) {
                const fw::PixelBuffer expected = throughRenderer(clipWithStencilOf(after, turned));
                EXPECT_EQ(testing_support::pixelsApart(inMemory(clipWithStencilOf(after, turned)), expected, 0), 0);
                EXPECT_GT(litPixels(colours(expected)), 400);
            }
        }
    }
}

// More clips in one frame than composites are kept: each is drawn as the renderer's layers draw
// it, though the first ones' composites go before the frame's held draws are made.
TEST(NestedClippingPixelTest, AFrameOfMoreClipsThanAreKeptDrawsEachOfThem) {
    const auto manyClips = [] {
        auto root = fw::Node::create();
        for (int i = 0; i < 24; ++i) {
            const Argb colour = i % 3 == 0 ? kOpaqueRed : (i % 3 == 1 ? kOpaqueGreen : kOpaqueBlue);
            root->addChild(clipOf(fw::Texture::create(solid(14, 14, colour)), 10,
                                  {10.0f + 15.0f * static_cast<float>(i % 6), 12.0f + 20.0f * static_cast<float>(i / 6)}));
        }
        return root;
    };
    SoftwareFrames throughRenderer(false), inMemory(true);
    ASSERT_TRUE(throughRenderer.ready() && inMemory.ready()) << SDL_GetError();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const fw::PixelBuffer expected = throughRenderer(manyClips());
        EXPECT_EQ(testing_support::pixelsApart(inMemory(manyClips()), expected, 0), 0);
        EXPECT_GT(litPixels(colours(expected)), 24 * 80);
    }
}

// A composite is made in the texture of one that went (frames after its last draw), which may be
// larger: only the composite's own pixels show, never what the other one left around them.
TEST(NestedClippingPixelTest, ACompositeInATextureAnotherOneLeftShowsOnlyItsOwnPixels) {
    const auto later = [] { return clipOf(fw::Texture::create(solid(30, 30, kOpaqueGreen)), 30, {48, 48}); };
    for (const bool surfaceKnown : {false, true}) {
        SCOPED_TRACE(surfaceKnown ? "layers in memory" : "layer textures");
        SoftwareFrames fresh(surfaceKnown);
        ASSERT_TRUE(fresh.ready()) << SDL_GetError();
        const fw::PixelBuffer alone = fresh(later());
        SoftwareFrames frames(surfaceKnown);
        ASSERT_TRUE(frames.ready()) << SDL_GetError();
        frames(clipOf(fw::Texture::create(solid(40, 40, kOpaqueRed)), 40, {48, 48}));
        // The red composite goes as the green one is made, three frames after its last draw.
        for (int idle = 0; idle < 2; ++idle) frames(fw::Node::create());
        EXPECT_EQ(testing_support::pixelsApart(frames(later()), alone, 0), 0);
        EXPECT_EQ(std::count(alone.pixels.begin(), alone.pixels.end(), pack(kOpaqueGreen)), 900);
    }
}

// A clip whose box is mostly clear around a turned stencil (a beam's) has its composite copied in
// parts: clear parts left out, opaque ones copied straight, the rest blended. Every pixel is the
// content drawn alone where the stencil drawn alone passes the threshold, and the background
// elsewhere, in the frame that makes the composite and in the next, which draws it as kept.
TEST(NestedClippingPixelTest, ALargeClipMostlyClearAroundItsStencilShowsExactlyWhatItsStencilLetsThrough) {
    constexpr int kLarge = 256;
    const auto scene = [](bool content, bool stencilAlone) {
        auto root = fw::Node::create();
        auto picture = fw::Sprite::createWithTexture(quadrants(200));
        auto beam = fw::Sprite::createWithTexture(halfFaintBar(300, 40));
        beam->setRotation(55.0f);
        if (stencilAlone) {
            beam->setPosition(128, 128);
            root->addChild(beam);
            return root;
        }
        auto clip = fw::ClippingNode::create(beam);
        clip->setAlphaThreshold(0.01f);
        clip->setPosition(128, 128);
        if (content) clip->addChild(picture);
        root->addChild(clip);
        return root;
    };
    for (const bool surfaceKnown : {false, true}) {
        SCOPED_TRACE(surfaceKnown ? "layers in memory" : "layer textures");
        SoftwareFrames frames(surfaceKnown, kLarge);
        ASSERT_TRUE(frames.ready()) << SDL_GetError();
        const fw::PixelBuffer stencil = frames(scene(false, true));
        auto contentAlone = fw::Node::create();
        auto picture = fw::Sprite::createWithTexture(quadrants(200));
        picture->setPosition(128, 128);
        contentAlone->addChild(picture);
        const fw::PixelBuffer content = colours(frames(contentAlone));
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            const fw::PixelBuffer clipped = colours(frames(scene(true, false)));
            int apart = 0, shown = 0, undecided = 0;
            for (std::size_t i = 0; i < clipped.pixels.size(); ++i) {
                const int a = unpack(stencil.pixels[i]).r;  // white over black: its alpha
                if (a >= 2 && a <= 3) {
                    ++undecided;
                    continue;
                }
                const std::uint32_t expected = a > 2 ? content.pixels[i] : 0xFF000000u;
                apart += clipped.pixels[i] != expected ? 1 : 0;
                shown += (clipped.pixels[i] & 0xFFFFFFu) != 0 ? 1 : 0;
            }
            EXPECT_EQ(apart, 0);
            EXPECT_LT(undecided, 80);
            EXPECT_GT(shown, 4000);  // the bar's opaque half
            EXPECT_LT(shown, kLarge * kLarge / 3);
        }
    }
}
