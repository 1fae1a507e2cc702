// A renderer's textures from frame to frame: uploads, tinted copies and vector pictures are kept
// while used, dropped when unused for long, and rebuilt after the renderer lost them; the path a
// sprite takes (plain copy, flipped copy or geometry) does not change where it lands; sprites
// turned, skewed or mirrored and scaled take Cairo's bilinear colours with each edge pixel covered
// by its exact share of the outline, and their pictures are kept only while they stay the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "PixelTestSupport.h"
#include "SpritePictures.h"
#include "TextureStore.h"
#include "fw/ClippingNode.h"
#include "fw/DrawNode.h"
#include "fw/LayerColor.h"
#include "fw/ScrollView.h"
#include "fw/Sprite.h"
#include "fw/Texture.h"
#include "render/RendererTarget.h"

using namespace testing_support;

namespace {

class RendererTargetTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;

    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), kWidth, kHeight, 32, pixels.strideBytes(),
                                                     SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        target = std::make_unique<render::RendererTarget>(renderer, kWidth, kHeight);
    }
    void TearDown() override {
        target.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }

    // One frame: cleared, then `draw` on the canvas.
    template <typename Draw>
    fw::PixelBuffer frame(Draw draw) {
        {
            auto canvas = target->beginFrame(1.0f);
            canvas->clear({0, 0, 0, 0});
            draw(*canvas);
        }
        return pixels;
    }

    fw::PixelBuffer pixels{kWidth, kHeight};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<render::RendererTarget> target;
};

std::shared_ptr<fw::Texture> quadrants() {
    fw::PixelBuffer image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.at(x, y) = pack(y < 2 ? (x < 2 ? kOpaqueRed : kOpaqueGreen) : (x < 2 ? kOpaqueBlue : Argb{128, 128, 128, 128}));
        }
    }
    return fw::Texture::create(std::move(image));
}

void drawAll(fw::Canvas& canvas, const fw::Texture& texture) {
    canvas.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(2, 2, 4, 4), kWhite, false, false, fw::BlendMode::Normal);
    canvas.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(10, 2, 4, 4), {0.5f, 1, 0.25f, 0.75f}, false, false,
                       fw::BlendMode::Normal);
    canvas.drawPolygon({{20, 2}, {30, 2}, {25, 12}}, kBlue, 1, kWhite);
    canvas.drawDot({34, 20}, 3, kRed);
    canvas.fillGradient(fw::Rect(2, 20, 16, 6), kRed, kGreen, {2, 20}, {18, 20});
}

TEST_F(RendererTargetTest, KeptTexturesAreReusedAndLostOnesRebuiltToTheSamePixels) {
    auto texture = quadrants();
    const fw::PixelBuffer first = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    const std::size_t held = target->texturesHeld();
    EXPECT_EQ(held, 5u);  // the texture, one tinted copy, three pictures
    // The opacity of the tinted sprite held a second frame makes no copy of its own: the tinted
    // copy is modulated as it blends, frame after frame, to the same words.
    const fw::PixelBuffer second = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(target->texturesHeld(), held);
    EXPECT_EQ(second.pixels, first.pixels);
    const fw::PixelBuffer third = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(target->texturesHeld(), held);
    EXPECT_EQ(third.pixels, second.pixels);

    target->dropTextures();
    EXPECT_EQ(target->texturesHeld(), 0u);
    const fw::PixelBuffer rebuilt = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(target->texturesHeld(), held);
    EXPECT_EQ(rebuilt.pixels, first.pixels);
}

TEST_F(RendererTargetTest, ChangedPixelsAndMovedPicturesAreDrawnAfresh) {
    auto texture = quadrants();
    frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    texture->replacePixels(solid(4, 4, kOpaqueGreen));
    const fw::PixelBuffer changed = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_EQ(unpack(changed.at(2, kHeight - 3)), kOpaqueGreen);

    // Moved by whole pixels a picture is the same picture; by half a pixel it is drawn again.
    frame([&](fw::Canvas& c) { c.drawDot({20, 15}, 3, kRed); });
    const std::size_t before = target->texturesHeld();
    frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(3, 0));
        c.drawDot({20, 15}, 3, kRed);
    });
    EXPECT_EQ(target->texturesHeld(), before);
    frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(3.5f, 0));
        c.drawDot({20, 15}, 3, kRed);
    });
    EXPECT_EQ(target->texturesHeld(), before + 1);
}

TEST_F(RendererTargetTest, APictureScrolledAcrossTheEdgesShowsTheRightPartAtEveryStep) {
    // A gradient taller than the target scrolled down a pixel a frame (a map band's layer as the
    // map scrolls): every step shows the part that lies on the target. One not much larger than the
    // target is painted once for all steps; a far larger one is painted cut, step by step.
    struct Case {
        float height;
        bool onePicture;
    };
    for (const Case& c : {Case{50, true}, Case{200, false}}) {
        SCOPED_TRACE(c.height);
        target->dropTextures();
        const auto scrolled = [&](int shift) {
            return frame([&](fw::Canvas& canvas) {
                canvas.setTransform(fw::AffineTransform::translation(0, static_cast<float>(-shift)));
                canvas.fillGradient(fw::Rect(0, 0, kWidth, c.height), kRed, kBlue, {0, 0}, {0, c.height});
            });
        };
        const fw::PixelBuffer first = scrolled(0);
        const std::size_t held = target->texturesHeld();
        fw::PixelBuffer last;
        for (int shift = 1; shift <= 10; ++shift) last = scrolled(shift);
        if (c.onePicture) {
            EXPECT_EQ(target->texturesHeld(), held);
        }
        // What showed 10 rows up now shows at the bottom row, pixel for pixel.
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(last.at(x, kHeight - 1), first.at(x, kHeight - 11)) << "x " << x;
        }
    }
}

TEST_F(RendererTargetTest, ACutPictureCoversOnlyItsShapeAndBlendsWhereItIsTranslucent) {
    // Over a blue ground, gradients narrower than the target and taller than it: around the shape
    // the ground stays; an opaque one replaces the ground, a translucent one lets it through.
    struct Case {
        float alpha;
        bool groundShows;
    };
    for (const Case& c : {Case{1.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.alpha);
        for (int shift = 0; shift < 3; ++shift) {
            const fw::PixelBuffer shown = frame([&](fw::Canvas& canvas) {
                canvas.fillRect(fw::Rect(0, 0, kWidth, kHeight), kBlue);
                canvas.setTransform(fw::AffineTransform::translation(0, static_cast<float>(-shift)));
                canvas.fillGradient(fw::Rect(10, -5, 20, 50), {1, 0, 0, c.alpha}, {0, 1, 0, c.alpha}, {0, 0}, {0, 50});
            });
            EXPECT_EQ(unpack(shown.at(9, kHeight / 2)), kOpaqueBlue);
            EXPECT_EQ(unpack(shown.at(30, kHeight / 2)), kOpaqueBlue);
            const Argb inside = unpack(shown.at(20, kHeight / 2));
            EXPECT_NEAR(inside.a, 255, 3);
            EXPECT_EQ(inside.b > 60, c.groundShows) << "blue " << inside.b;
        }
    }
}

TEST_F(RendererTargetTest, ASteadyOpacityAndAFadeDrawFromTheFullOpacityCopyAndMakeNoFadedOne) {
    // A fade asks for a new opacity every frame, a steady opacity for the same one frame after
    // frame: both are modulated as they blend from what is held at full opacity (the texture, or
    // the tinted copy of a tinted sprite, and the stretch of it to twice its size), so no copy is
    // made per opacity and a steady opacity puts the same words in its first frame as in every
    // one after.
    struct Case {
        const char* name;
        fw::Color4F colour;  // its alpha replaced by each opacity
    };
    for (const Case& c : {Case{"untinted", kWhite}, Case{"tinted", {0.5f, 1, 0.25f, 1}}}) {
        SCOPED_TRACE(c.name);
        target->dropTextures();
        auto texture = quadrants();
        auto faded = [&](float opacity) {
            return frame([&](fw::Canvas& canvas) {
                canvas.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(4, 4, 8, 8),
                                   {c.colour.r, c.colour.g, c.colour.b, opacity}, false, false, fw::BlendMode::Normal);
            });
        };
        for (int step = 1; step <= 9; ++step) faded(static_cast<float>(step) / 10.0f);
        EXPECT_EQ(target->texturesHeld(), 2u);  // the texture (or the tinted copy) and its stretch

        const fw::PixelBuffer first = faded(0.35f);
        const fw::PixelBuffer second = faded(0.35f);
        const fw::PixelBuffer third = faded(0.35f);
        EXPECT_EQ(target->texturesHeld(), 2u);  // 0.35 held for frames: still no copy with it drawn in
        EXPECT_EQ(second.pixels, first.pixels);
        EXPECT_EQ(third.pixels, first.pixels);
        EXPECT_NE(pixelsApart(first, frame([](fw::Canvas&) {})), 0);
    }
}

TEST_F(RendererTargetTest, ASlowFadeAndTwoSteadyOpacitiesHoldOnlyTheFullOpacityCopies) {
    // A background fading in over seconds holds each opacity a few frames, two sprites stay at two
    // opacities: neither makes a copy per opacity (a full-window image would pile up megabytes),
    // and each step's pixels are those a renderer that held nothing draws. Drawn at its size (from
    // the texture) and at twice its size (from one kept stretch, at every opacity).
    auto texture = quadrants();
    struct Case {
        float size;
        std::size_t held;  // the texture, and the kept stretch of a scaled sprite
    };
    for (const Case& c : {Case{4.0f, 1u}, Case{8.0f, 2u}}) {
        SCOPED_TRACE(c.size);
        target->dropTextures();
        const auto draw = [&](fw::Canvas& canvas, float opacity, float x) {
            canvas.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(x, 4, c.size, c.size), {1, 1, 1, opacity},
                               false, false, fw::BlendMode::Normal);
        };
        for (int step = 1; step <= 9; ++step) {
            fw::PixelBuffer last;
            for (int held = 0; held < 3; ++held) {
                last = frame([&](fw::Canvas& canvas) { draw(canvas, static_cast<float>(step) / 10.0f, 4); });
            }
            EXPECT_EQ(target->texturesHeld(), c.held) << "step " << step;
            target->dropTextures();
            const fw::PixelBuffer fresh =
                frame([&](fw::Canvas& canvas) { draw(canvas, static_cast<float>(step) / 10.0f, 4); });
            EXPECT_EQ(last.pixels, fresh.pixels) << "step " << step;
        }

        target->dropTextures();
        for (int f = 0; f < 4; ++f) {
            frame([&](fw::Canvas& canvas) {
                draw(canvas, 0.3f, 4);
                draw(canvas, 0.6f, 20);
            });
        }
        EXPECT_EQ(target->texturesHeld(), c.held);  // both opacities drawn from the same copies
    }
}

TEST_F(RendererTargetTest, UnusedTexturesGoAfterAWhile) {
    auto texture = quadrants();
    frame([&](fw::Canvas& c) { drawAll(c, *texture); });
    EXPECT_GT(target->texturesHeld(), 0u);
    for (int i = 0; i < 200; ++i) frame([](fw::Canvas&) {});
    EXPECT_EQ(target->texturesHeld(), 0u);
}

TEST_F(RendererTargetTest, OffScreenDrawsCostNothing) {
    auto texture = quadrants();
    frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(500, 0));
        drawAll(c, *texture);
    });
    EXPECT_EQ(target->texturesHeld(), 0u);
}

TEST_F(RendererTargetTest, TurnedAndMirroredSpritesLandWhereUprightOnesDo) {
    // Each way of putting the image upright again (plain copy) lands on the same pixels as the
    // geometry call that turns or mirrors it.
    auto texture = quadrants();
    const fw::PixelBuffer upright = frame([&](fw::Canvas& c) {
        c.setTransform(fw::AffineTransform::translation(10, 10));
        c.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(0, 0, 8, 8), {1, 0.5f, 1, 1}, false, false,
                      fw::BlendMode::Normal);
    });
    const float quarter = 1.5707963f;
    struct Case {
        const char* name;
        fw::AffineTransform transform;
        bool flipX, flipY;
    };
    const Case cases[] = {
        // A child turned back by its parent's opposite turn: axis-aligned again.
        {"nested turns", fw::AffineTransform::translation(10, 10).after(fw::AffineTransform::rotation(quarter)).after(
                             fw::AffineTransform::rotation(-quarter)),
         false, false},
        // Mirrored twice: by the flag and by a negative scale about the sprite's far edge.
        {"mirrored twice", fw::AffineTransform::translation(18, 10).after(fw::AffineTransform::scaling(-1, 1)), true, false},
        // Turned half a turn and mirrored both ways.
        {"half turn", fw::AffineTransform::translation(18, 18).after(fw::AffineTransform::rotation(2 * quarter)), true, true},
    };
    for (const auto& c : cases) {
        const fw::PixelBuffer moved = frame([&](fw::Canvas& canvas) {
            canvas.setTransform(c.transform);
            canvas.drawTexture(*texture, fw::Rect(0, 0, 4, 4), fw::Rect(0, 0, 8, 8), {1, 0.5f, 1, 1}, c.flipX, c.flipY,
                               fw::BlendMode::Normal);
        });
        int differing = 0;
        for (std::size_t i = 0; i < moved.pixels.size(); ++i) {
            if (!near(unpack(moved.pixels[i]), unpack(upright.pixels[i]), 2)) ++differing;
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

}  // namespace

namespace {

// A picture clipped by a dot: the calls a stencil clip makes.
struct Clip {
    fw::Vec2 shift{0, 0};
    fw::Color4F tint{1, 1, 1, 1};
    float radius = 8;
    float threshold = 0.5f;
    bool inverted = false;
    bool nested = false;  // a second clip inside the content
};

void drawClip(fw::Canvas& canvas, const fw::Texture& picture, const Clip& clip) {
    canvas.setTransform(fw::AffineTransform::translation(clip.shift.x, clip.shift.y));
    canvas.beginClippedContent();
    canvas.drawTexture(picture, fw::Rect(0, 0, 4, 4), fw::Rect(4, 4, 28, 20), clip.tint, false, false,
                       fw::BlendMode::Normal);
    if (clip.nested) {
        canvas.beginClippedContent();
        canvas.fillRect(fw::Rect(0, 0, 40, 30), kBlue);
        canvas.beginStencil();
        canvas.drawDot({12, 12}, 4, kWhite);
        canvas.endStencil(0.5f, false);
    }
    canvas.beginStencil();
    canvas.drawDot({18, 14}, clip.radius, kWhite);
    canvas.endStencil(clip.threshold, clip.inverted);
}

}  // namespace

TEST_F(RendererTargetTest, AStencilClipIsCompositedAgainOnlyWhenItsCallsChange) {
    auto picture = quadrants();
    struct Change {
        const char* name;
        Clip clip;
        bool newPixels;  // the picture's pixels replaced before the frame
    };
    const Change changes[] = {
        {"the same calls", {}, false},
        {"the content's tint", {.tint = {1, 0.5f, 1, 1}}, false},
        {"the content's pixels", {}, true},
        {"the stencil's shape", {.radius = 6}, false},
        {"the threshold", {.threshold = 1.0f}, false},
        {"inverted", {.inverted = true}, false},
        {"moved by a pixel", {.shift = {1, 0}}, false},
        {"a clip inside the clip", {.nested = true}, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        picture = quadrants();
        target->dropTextures();
        const fw::PixelBuffer first = frame([&](fw::Canvas& c) { drawClip(c, *picture, Clip{}); });
        const std::size_t held = target->texturesHeld();
        if (change.newPixels) picture->replacePixels(solid(4, 4, kOpaqueGreen));
        const fw::PixelBuffer next = frame([&](fw::Canvas& c) { drawClip(c, *picture, change.clip); });
        const std::size_t heldAfter = target->texturesHeld();
        target->dropTextures();  // nothing kept: drawn from scratch
        const fw::PixelBuffer fresh = frame([&](fw::Canvas& c) { drawClip(c, *picture, change.clip); });
        EXPECT_EQ(next.pixels, fresh.pixels);
        const bool same = std::string(change.name) == "the same calls";
        EXPECT_EQ(next.pixels == first.pixels, same);
        if (same) {
            EXPECT_EQ(held, 3u);  // the picture, the dot and the composite
            EXPECT_EQ(heldAfter, held) << "composited again";
        }
    }
}

// ---- Sprites turned, skewed or mirrored and scaled (painted into pictures on the software renderer) ----

namespace {

// A 6x5 opaque image whose colour changes along both axes, so misplaced or mirrored pixels show.
fw::PixelBuffer rampPixels() {
    fw::PixelBuffer image(6, 5);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) image.at(x, y) = pack({255, 40 * x + 30, 50 * y + 20, 200 - 30 * x});
    }
    return image;
}

struct Sprite {
    fw::AffineTransform transform;
    fw::Rect destination;
    bool flipX = false, flipY = false;
    fw::Color4F tint{1, 1, 1, 1};
    bool additive = false;
};

void drawSprite(fw::Canvas& canvas, const fw::Texture& texture, const fw::Rect& region, const Sprite& s) {
    canvas.setTransform(s.transform);
    canvas.drawTexture(texture, region, s.destination, s.tint, s.flipX, s.flipY,
                       s.additive ? fw::BlendMode::Additive : fw::BlendMode::Normal);
}

// The corners of the sprite's destination on a target `height` pixels high at one pixel a point
// (x right, y down), in order round the outline.
std::array<fw::Vec2, 4> outlineOnTarget(const Sprite& s, int height) {
    const fw::Rect& d = s.destination;
    std::array<fw::Vec2, 4> corners = {fw::Vec2{d.minX(), d.minY()}, fw::Vec2{d.maxX(), d.minY()},
                                       fw::Vec2{d.maxX(), d.maxY()}, fw::Vec2{d.minX(), d.maxY()}};
    for (auto& c : corners) {
        const fw::Vec2 p = s.transform.apply(c);
        c = {p.x, static_cast<float>(height) - p.y};
    }
    return corners;
}

// The share of the pixel at (x, y) that the outline covers, integrated over 256 rows down the
// pixel: on each row the outline's exact span across it.
double coverageOf(const std::array<fw::Vec2, 4>& outline, int x, int y) {
    const auto beyond = [&](auto side) { return std::all_of(outline.begin(), outline.end(), side); };
    if (beyond([&](fw::Vec2 p) { return p.x <= x; }) || beyond([&](fw::Vec2 p) { return p.x >= x + 1; }) ||
        beyond([&](fw::Vec2 p) { return p.y <= y; }) || beyond([&](fw::Vec2 p) { return p.y >= y + 1; })) {
        return 0.0;
    }
    constexpr int kRows = 256;
    double covered = 0.0;
    for (int row = 0; row < kRows; ++row) {
        const double rowY = y + (row + 0.5) / kRows;
        double from = 1e9, to = -1e9;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const fw::Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
            if ((p.y - rowY) * (q.y - rowY) > 0.0 || p.y == q.y) continue;
            const double across = p.x + (rowY - p.y) / (q.y - p.y) * (q.x - p.x);
            from = std::min(from, across);
            to = std::max(to, across);
        }
        covered += std::max(0.0, std::min(to, x + 1.0) - std::max(from, static_cast<double>(x)));
    }
    return covered / kRows;
}

// What the sprite should make of `under` (premultiplied ARGB, as the frames are) on a width x
// height target at one pixel a point, y up: the colours are Cairo's bilinear filter of the image
// (edge pixels repeated outward) with its channels multiplied by the tint and at the tint's
// opacity; each pixel takes them in the share of its area the sprite's outline covers (Cairo's
// own antialiasing samples that share coarsely, up to 6 % off), then goes over or adds to `under`.
fw::PixelBuffer cairoReference(fw::PixelBuffer image, const Sprite& s, fw::PixelBuffer under) {
    for (auto& p : image.pixels) {
        const Argb c = unpack(p);
        const auto times = [](int channel, float by) { return static_cast<int>(std::lround(channel * by)); };
        p = pack({c.a, times(c.r, s.tint.r), times(c.g, s.tint.g), times(c.b, s.tint.b)});
    }
    const auto surfaceOf = [](fw::PixelBuffer& b) {
        return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.pixels.data()), CAIRO_FORMAT_ARGB32,
                                                   b.width, b.height, b.strideBytes());
    };
    fw::PixelBuffer colours(under.width, under.height);
    cairo_surface_t* target = surfaceOf(colours);
    cairo_surface_t* source = surfaceOf(image);
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, 0, under.height);
    cairo_scale(cr, 1, -1);
    cairo_matrix_t node;
    cairo_matrix_init(&node, s.transform.a, s.transform.b, s.transform.c, s.transform.d, s.transform.tx, s.transform.ty);
    cairo_transform(cr, &node);
    // The image's rows run down from the destination's top edge.
    cairo_translate(cr, s.destination.minX(), s.destination.maxY());
    cairo_scale(cr, s.destination.size.width / image.width, -s.destination.size.height / image.height);
    if (s.flipX) {
        cairo_translate(cr, image.width, 0);
        cairo_scale(cr, -1, 1);
    }
    if (s.flipY) {
        cairo_translate(cr, 0, image.height);
        cairo_scale(cr, 1, -1);
    }
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, s.tint.a);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    cairo_surface_destroy(target);

    const auto outline = outlineOnTarget(s, under.height);
    for (int y = 0; y < under.height; ++y) {
        for (int x = 0; x < under.width; ++x) {
            const double share = coverageOf(outline, x, y);
            const Argb c = unpack(colours.at(x, y));
            const Argb d = unpack(under.at(x, y));
            const auto shown = [share](int channel) { return channel * share; };
            const double keep = s.additive ? 1.0 : 1.0 - shown(c.a) / 255.0;
            const auto mix = [&](int top, int below) {
                return static_cast<int>(std::lround(std::min(255.0, shown(top) + below * keep)));
            };
            under.at(x, y) = pack({s.additive ? d.a : mix(c.a, d.a), mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b)});
        }
    }
    return under;
}

// Pixels partly covered: neither transparent nor opaque.
int softPixels(const fw::PixelBuffer& frame) {
    int soft = 0;
    for (const std::uint32_t p : frame.pixels) soft += (p >> 24) > 0 && (p >> 24) < 255 ? 1 : 0;
    return soft;
}

}  // namespace

TEST_F(RendererTargetTest, TurnedSkewedAndNestedSpritesMatchCairoWithSoftEdges) {
    auto ramp = fw::Texture::create(rampPixels());
    const fw::Rect whole(0, 0, 6, 5);
    const fw::Vec2 centre{20, 15};
    const auto at = [&](const fw::AffineTransform& t) {
        return fw::AffineTransform::translation(centre.x, centre.y).after(t);
    };
    struct Case {
        const char* name;
        Sprite sprite;
        fw::Color4F background{0, 0, 0, 0};
    };
    const Case cases[] = {
        {"turned at its size", {at(fw::AffineTransform::rotation(0.5f)), {-3, -2.5f, 6, 5}}},
        {"turned and scaled up", {at(fw::AffineTransform::rotation(1.4f)), {-6, -5, 12, 10}}},
        {"scaled unevenly, then turned",
         {at(fw::AffineTransform::rotation(-0.7f).after(fw::AffineTransform::scaling(2.5f, 1.2f))), {-3, -2.5f, 6, 5}}},
        {"skewed", {at(fw::AffineTransform{1, 0.4f, 0.6f, 1, 0, 0}), {-6, -5, 12, 10}}},
        {"nested under a turned parent, mirrored",
         {at(fw::AffineTransform::rotation(0.9f)
                 .after(fw::AffineTransform::translation(3, -2))
                 .after(fw::AffineTransform::rotation(-0.3f))
                 .after(fw::AffineTransform::scaling(1.5f, -1))),
          {-3, -2.5f, 6, 5}}},
        {"mirrored and scaled", {at(fw::AffineTransform::scaling(-2.5f, 1.5f)), {-3, -2.5f, 6, 5}}},
        {"flipped both ways and turned", {at(fw::AffineTransform::rotation(2.0f)), {-6, -5, 12, 10}, true, true}},
        {"tinted at part opacity",
         {at(fw::AffineTransform::rotation(0.3f)), {-6, -5, 12, 10}, false, false, {1, 0.5f, 0.25f, 0.6f}}},
        {"added to what is under it",
         {at(fw::AffineTransform::rotation(0.3f)), {-6, -5, 12, 10}, false, false, {1, 1, 1, 1}, true},
         {0.25f, 0.25f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fw::PixelBuffer ours = frame([&](fw::Canvas& canvas) {
            canvas.clear(c.background);
            drawSprite(canvas, *ramp, whole, c.sprite);
        });
        const int g = static_cast<int>(std::lround(c.background.g * 255));
        const fw::PixelBuffer reference =
            cairoReference(rampPixels(), c.sprite, solid(kWidth, kHeight, c.background.a > 0 ? Argb{255, g, g, g} : kClear));
        EXPECT_EQ(pixelsApart(ours, reference, 3), 0);
        EXPECT_GT(pixelsApart(ours, frame([](fw::Canvas&) {}), 0), 20);
        if (c.background.a == 0 && c.sprite.tint.a == 1) {
            EXPECT_GT(softPixels(ours), 8) << "no antialiased outline";
        }
    }
}

TEST_F(RendererTargetTest, SpritesAtEveryAngleMirroredTintedFadedOrAddedMatchTheFilteredReference) {
    // Whole turns, quarter turns and the angles between, each drawn plainly, mirrored, tinted at
    // part opacity, added to a grey ground, and mirrored the other way while scaled; the upright
    // and half-turned ones at their size land on whole pixels and take the copy paths.
    auto ramp = fw::Texture::create(rampPixels());
    const fw::Rect whole(0, 0, 6, 5);
    const fw::Color4F grey{0.25f, 0.25f, 0.25f, 1};
    struct Variant {
        const char* name;
        fw::Rect destination;
        bool flipX = false, flipY = false;
        fw::Color4F tint{1, 1, 1, 1};
        bool additive = false;
    };
    const Variant variants[] = {
        {"plain", {-3, -2.5f, 6, 5}},
        {"mirrored", {-3, -2.5f, 6, 5}, true},
        {"tinted at part opacity", {-3, -2.5f, 6, 5}, false, false, {0.3f, 0.9f, 0.6f, 0.55f}},
        {"added", {-3, -2.5f, 6, 5}, false, false, {1, 1, 1, 0.8f}, true},
        {"mirrored and scaled", {-5.1f, -4.25f, 10.2f, 8.5f}, false, true},
    };
    constexpr float kDegree = 3.14159265358979f / 180.0f;
    for (const int degrees : {0, 15, 30, 45, 60, 90, 120, 135, 180, 210, 270, 300, 333, 360}) {
        for (const Variant& v : variants) {
            SCOPED_TRACE(std::string(v.name) + " at " + std::to_string(degrees));
            const Sprite sprite{fw::AffineTransform::translation(20, 15.5f).after(fw::AffineTransform::rotation(degrees * kDegree)),
                                v.destination, v.flipX, v.flipY, v.tint, v.additive};
            const fw::PixelBuffer ours = frame([&](fw::Canvas& canvas) {
                if (v.additive) canvas.clear(grey);
                drawSprite(canvas, *ramp, whole, sprite);
            });
            const fw::PixelBuffer reference =
                cairoReference(rampPixels(), sprite, solid(kWidth, kHeight, v.additive ? Argb{255, 64, 64, 64} : kClear));
            EXPECT_EQ(pixelsApart(ours, reference, 3), 0);
        }
    }
}

TEST_F(RendererTargetTest, ATurnedSpriteIsPaintedOnceAndAgainOnlyWhenItChanges) {
    auto sprite = quadrants();
    const auto turned = [&](fw::AffineTransform place) {
        return frame([&](fw::Canvas& c) {
            drawSprite(c, *sprite, fw::Rect(0, 0, 4, 4), {place.after(fw::AffineTransform::rotation(0.5f)), {-4, -4, 8, 8}});
        });
    };
    const fw::PixelBuffer first = turned(fw::AffineTransform::translation(20, 15));
    EXPECT_EQ(target->texturesHeld(), 1u);  // the picture alone: the texture itself is not uploaded
    EXPECT_EQ(turned(fw::AffineTransform::translation(20, 15)).pixels, first.pixels);
    EXPECT_EQ(target->texturesHeld(), 1u);

    // Moved by whole pixels it is the same picture; by part of a pixel a new one, and the old one
    // goes once two frames passed without it, its texture left as a spare for the next picture.
    const fw::PixelBuffer moved = turned(fw::AffineTransform::translation(23, 14));
    EXPECT_EQ(target->texturesHeld(), 1u);
    EXPECT_EQ(unpack(moved.at(23, kHeight - 1 - 14)), unpack(first.at(20, kHeight - 1 - 15)));
    turned(fw::AffineTransform::translation(23.5f, 14));
    EXPECT_EQ(target->texturesHeld(), 2u);
    turned(fw::AffineTransform::translation(23.5f, 14));
    turned(fw::AffineTransform::translation(23.5f, 14));
    EXPECT_EQ(target->texturesHeld(), 2u);
    // A new picture takes the spare: no texture is made for it.
    turned(fw::AffineTransform::translation(23.25f, 14));
    EXPECT_EQ(target->texturesHeld(), 2u);
    // A spare nobody takes goes after a while.
    for (std::uint64_t i = 0; i <= render::SpritePictures::kSpareFrames + 3; ++i) turned(fw::AffineTransform::translation(23.25f, 14));
    EXPECT_EQ(target->texturesHeld(), 1u);

    sprite->replacePixels(solid(4, 4, kOpaqueGreen));
    const fw::PixelBuffer changed = turned(fw::AffineTransform::translation(20, 15));
    EXPECT_EQ(unpack(changed.at(20, kHeight - 1 - 15)), kOpaqueGreen);
}

TEST_F(RendererTargetTest, OnASurfaceItWritesItselfATurnedSpriteIsKeptOnlyOnceItComesBack) {
    // A sprite turning as it moves (a falling flake) is painted straight into the surface, with
    // no picture made for a frame it will not be drawn in again; one drawn the same way again is
    // kept from its second frame on, and every frame shows what a kept picture shows.
    auto sprite = quadrants();
    const auto turned = [&](float radians) {
        return frame([&](fw::Canvas& c) {
            drawSprite(c, *sprite, fw::Rect(0, 0, 4, 4),
                       {fw::AffineTransform::translation(20, 15).after(fw::AffineTransform::rotation(radians)), {-4, -4, 8, 8}});
        });
    };
    std::vector<fw::PixelBuffer> asPictures;
    for (int step = 0; step < 4; ++step) asPictures.push_back(turned(0.3f * static_cast<float>(step + 1)));
    target = std::make_unique<render::RendererTarget>(renderer, kWidth, kHeight, surface);
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(turned(0.3f * static_cast<float>(step + 1)).pixels, asPictures[static_cast<std::size_t>(step)].pixels)
            << "step " << step;
        EXPECT_EQ(target->texturesHeld(), 0u) << "step " << step;
    }
    const float steady = 1.2f;
    for (int again = 1; again <= 3; ++again) {
        EXPECT_EQ(turned(steady).pixels, asPictures.back().pixels) << "drawn " << again << " times more";
        EXPECT_EQ(target->texturesHeld(), 1u) << "drawn " << again << " times more";
    }
}

TEST_F(RendererTargetTest, ATurnedSpriteScrolledAcrossTheEdgeByWholePixelsKeepsOnePicture) {
    // As the map scrolls decoration past the window's edge: one picture, each frame showing the
    // part of it on the target, exactly as the sprite shows when wholly inside.
    auto sprite = quadrants();
    const auto turned = [&](float x, float y) {
        return frame([&](fw::Canvas& c) {
            drawSprite(c, *sprite, fw::Rect(0, 0, 4, 4),
                       {fw::AffineTransform::translation(x, y).after(fw::AffineTransform::rotation(0.5f)), {-4, -4, 8, 8}});
        });
    };
    const fw::PixelBuffer inside = turned(20, 15);
    struct Step {
        const char* edge;
        int dx, dy;
    };
    const Step steps[] = {{"right", 16, 0}, {"right, further out", 18, 0}, {"left", -17, 0},
                          {"top", 0, 12}, {"bottom", 0, -13}, {"a corner", 17, -12}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.edge);
        const fw::PixelBuffer shown = turned(20.0f + step.dx, 15.0f + step.dy);
        EXPECT_EQ(target->texturesHeld(), 1u);
        int compared = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int fromX = x - step.dx, fromY = y + step.dy;  // target rows run down, points up
                if (fromX < 0 || fromX >= kWidth || fromY < 0 || fromY >= kHeight) continue;
                ASSERT_EQ(unpack(shown.at(x, y)), unpack(inside.at(fromX, fromY))) << "at " << x << ", " << y;
                compared += (inside.at(fromX, fromY) >> 24) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(compared, 4);
    }
}

TEST_F(RendererTargetTest, ATurnedSpriteMostlyPastTheEdgeShowsExactlyItsPartAtEveryRow) {
    // A large piece scrolling out of the window a row a frame, less than half of it showing, drawn
    // straight onto the surface and as a picture (inside a clip, whose layers are drawn with
    // pictures) found again for rows after the one it was painted for: every frame shows exactly
    // what the sprite shows when wholly inside.
    auto sprite = quadrants();
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "in a clip" : "on the surface");
        const auto turned = [&](float y) {
            return frame([&](fw::Canvas& c) {
                if (clipped) c.beginClippedContent();
                drawSprite(c, *sprite, fw::Rect(0, 0, 4, 4),
                           {fw::AffineTransform::translation(20, y).after(fw::AffineTransform::rotation(0.5f)),
                            {-10, -10, 20, 20}});
                if (!clipped) return;
                c.beginStencil();
                c.setTransform(fw::AffineTransform::identity());
                c.fillRect(fw::Rect(0, 0, kWidth, kHeight), kWhite);
                c.endStencil(1.0f, false);
            });
        };
        const fw::PixelBuffer inside = turned(15);
        int compared = 0;
        for (int dy = 16; dy <= 26; ++dy) {
            SCOPED_TRACE(testing::Message() << dy << " rows up");
            const fw::PixelBuffer shown = turned(15.0f + static_cast<float>(dy));
            for (int y = 0; y + dy < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    ASSERT_EQ(unpack(shown.at(x, y)), unpack(inside.at(x, y + dy))) << "at " << x << ", " << y;
                    compared += (inside.at(x, y + dy) >> 24) != 0 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(compared, 40);
    }
}

TEST_F(RendererTargetTest, ASpinningOrFadingSpriteHoldsNoMoreThanAFewPictures) {
    auto sprite = quadrants();
    std::size_t most = 0;
    for (int step = 1; step <= 150; ++step) {
        frame([&](fw::Canvas& c) {
            drawSprite(c, *sprite, fw::Rect(0, 0, 4, 4),
                       {fw::AffineTransform::translation(20, 15).after(fw::AffineTransform::rotation(0.05f * step)),
                        {-8, -8, 16, 16}, false, false, {1, 1, 1, 0.2f + 0.005f * step}});
        });
        most = std::max(most, target->texturesHeld());
    }
    EXPECT_LE(most, 3u);
}

TEST_F(RendererTargetTest, AFrameOfASheetShowsNothingOfItsNeighboursWhicheverWayItIsDrawn) {
    // Three 4x4 frames side by side, green, red and blue; the red one turned, mirrored, shrunk,
    // skewed and stretched upright.
    fw::PixelBuffer sheet(12, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) sheet.at(x, y) = pack(x < 4 ? kOpaqueGreen : x < 8 ? kOpaqueRed : kOpaqueBlue);
    }
    auto texture = fw::Texture::create(std::move(sheet));
    const fw::AffineTransform centre = fw::AffineTransform::translation(20, 15);
    const fw::AffineTransform ways[] = {
        centre.after(fw::AffineTransform::rotation(0.4f)).after(fw::AffineTransform::scaling(3, 3)),
        centre.after(fw::AffineTransform::scaling(-3, 2)),
        centre.after(fw::AffineTransform::rotation(2.5f)).after(fw::AffineTransform::scaling(0.4f, 0.4f)),
        centre.after(fw::AffineTransform{1, 0.5f, 0.8f, 1, 0, 0}),
        centre.after(fw::AffineTransform::scaling(3.3f, 2.7f)),
    };
    for (const fw::AffineTransform& way : ways) {
        const fw::PixelBuffer drawn = frame([&](fw::Canvas& c) {
            drawSprite(c, *texture, fw::Rect(4, 0, 4, 4), {way, {-2, -2, 4, 4}, false, false, {1, 1, 1, 1}});
        });
        int red = 0;
        for (const std::uint32_t p : drawn.pixels) {
            const Argb colour = unpack(p);
            ASSERT_EQ(colour.g + colour.b, 0) << colour << " under " << way.a << "," << way.b << "," << way.c << "," << way.d;
            red += colour.r > 0 ? 1 : 0;
        }
        EXPECT_GT(red, 0);
    }
}

TEST_F(RendererTargetTest, HugeTinyAndFarTurnedSpritesStayWithinTheTarget) {
    auto white = fw::Texture::create(solid(1, 1, kOpaqueWhite));
    const auto turnedBy = [&](float scale, fw::Vec2 at) {
        return frame([&](fw::Canvas& c) {
            drawSprite(c, *white, fw::Rect(0, 0, 1, 1),
                       {fw::AffineTransform::translation(at.x, at.y)
                            .after(fw::AffineTransform::rotation(0.3f))
                            .after(fw::AffineTransform::scaling(scale, scale)),
                        {-0.5f, -0.5f, 1, 1}});
            c.setTransform(fw::AffineTransform::identity());
            c.fillRect(fw::Rect(0, 0, 1, 1), kRed);  // the canvas still draws afterwards
        });
    };
    // A million pixels wide: covers the whole target, in one picture the target's size.
    const fw::PixelBuffer huge = turnedBy(1e6f, {20, 15});
    EXPECT_EQ(target->texturesHeld(), 1u);
    for (int y = 0; y < kHeight - 1; ++y) {
        for (int x = 1; x < kWidth; ++x) ASSERT_EQ(unpack(huge.at(x, y)), kOpaqueWhite) << x << "," << y;
    }
    EXPECT_EQ(unpack(huge.at(0, kHeight - 1)), kOpaqueRed);
    const fw::PixelBuffer tiny = turnedBy(1e-6f, {20, 15});
    EXPECT_LE(unpack(tiny.at(20, kHeight - 1 - 15)).a, 1);
    EXPECT_EQ(unpack(tiny.at(0, kHeight - 1)), kOpaqueRed);
    target->dropTextures();
    const fw::PixelBuffer far = turnedBy(2, {1e7f, 15});
    EXPECT_EQ(target->texturesHeld(), 0u);
    EXPECT_EQ(unpack(far.at(0, kHeight - 1)), kOpaqueRed);
}

TEST_F(RendererTargetTest, AMirroredSpriteAtItsSizeIsAFlippedCopyOfTheUprightOne) {
    // Mirrored at its size nothing needs filtering: it lands exactly where the upright copy of an
    // image mirrored in memory does, at whole and fractional places, tinted or not.
    const fw::PixelBuffer image = rampPixels();
    struct Case {
        bool flipX, flipY;
        fw::Vec2 at;
        fw::Color4F tint;
    };
    const Case cases[] = {
        {true, false, {10, 10}, kWhite},
        {false, true, {10.4f, 9.7f}, kWhite},
        {true, true, {21.5f, 3.25f}, {1, 0.5f, 0.25f, 1}},
        {true, false, {7.6f, 12.5f}, {1, 1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY << " at " << c.at.x << "," << c.at.y);
        fw::PixelBuffer mirrored(image.width, image.height);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                mirrored.at(x, y) = image.at(c.flipX ? image.width - 1 - x : x, c.flipY ? image.height - 1 - y : y);
            }
        }
        auto original = fw::Texture::create(image);
        auto byHand = fw::Texture::create(std::move(mirrored));
        const fw::Rect region(0, 0, 6, 5);
        const Sprite flipped{fw::AffineTransform::translation(c.at.x, c.at.y), {0, 0, 6, 5}, c.flipX, c.flipY, c.tint};
        const Sprite upright{fw::AffineTransform::translation(c.at.x, c.at.y), {0, 0, 6, 5}, false, false, c.tint};
        const fw::PixelBuffer ours = frame([&](fw::Canvas& canvas) { drawSprite(canvas, *original, region, flipped); });
        const fw::PixelBuffer expected = frame([&](fw::Canvas& canvas) { drawSprite(canvas, *byHand, region, upright); });
        EXPECT_EQ(pixelsApart(ours, expected, 0), 0);
    }
}

namespace {

// An 8 x 8 image: a clear border two pixels wide round an opaque red and green inside with one
// half-transparent blue pixel.
std::shared_ptr<fw::Texture> bordered() {
    fw::PixelBuffer image(8, 8);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) image.at(x, y) = pack(x < 4 ? kOpaqueRed : kOpaqueGreen);
    }
    image.at(5, 5) = pack({128, 0, 0, 128});
    return fw::Texture::create(std::move(image));
}

// A software renderer over pixels of its own that keeps no texture from one frame to the next:
// what a frame drawn with kept textures must equal.
class FreshRender {
public:
    FreshRender(int w, int h)
        : pixels_(w, h),
          surface_(SDL_CreateRGBSurfaceWithFormatFrom(pixels_.pixels.data(), w, h, 32, pixels_.strideBytes(),
                                                      SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
        if (renderer_ != nullptr) target_.emplace(renderer_, w, h);
    }
    ~FreshRender() {
        target_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    FreshRender(const FreshRender&) = delete;
    FreshRender& operator=(const FreshRender&) = delete;

    bool ready() const { return target_.has_value(); }
    // The frame `draw` draws on a clear target, every texture made anew.
    template <class Draw>
    const fw::PixelBuffer& frame(const Draw& draw) {
        target_->dropTextures();
        {
            auto canvas = target_->beginFrame(1.0f);
            canvas->clear({0, 0, 0, 0});
            draw(*canvas);
        }
        return pixels_;
    }

private:
    fw::PixelBuffer pixels_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::optional<render::RendererTarget> target_;
};

}  // namespace

TEST_F(RendererTargetTest, AScaledSpriteIsCopiedFromAKeptStretchOnceItsSizeComesBack) {
    struct Case {
        const char* name;
        fw::Rect destination;
        fw::Color4F tint;
        fw::BlendMode blend;
    };
    const Case cases[] = {
        {"enlarged", fw::Rect(4, 4, 12, 12), kWhite, fw::BlendMode::Normal},
        {"shrunk", fw::Rect(4, 4, 5, 5), kWhite, fw::BlendMode::Normal},
        {"unevenly", fw::Rect(4, 4, 20, 6), kWhite, fw::BlendMode::Normal},
        {"tinted and faded", fw::Rect(4, 4, 12, 12), {1, 0.5f, 0.25f, 0.6f}, fw::BlendMode::Normal},
        {"additive", fw::Rect(4, 4, 12, 12), kWhite, fw::BlendMode::Additive},
        {"half off the left edge", fw::Rect(-6, 4, 12, 12), kWhite, fw::BlendMode::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->dropTextures();
        auto texture = bordered();
        const auto draw = [&](fw::Canvas& canvas) {
            canvas.fillRect(fw::Rect(0, 0, kWidth, kHeight), {0.2f, 0.2f, 0.2f, 1});
            canvas.drawTexture(*texture, fw::Rect(0, 0, 8, 8), c.destination, c.tint, false, false, c.blend);
        };
        const fw::PixelBuffer stretchedByTheRenderer = frame(draw);
        const std::size_t held = target->texturesHeld();
        const fw::PixelBuffer fromTheKeptCopy = frame(draw);
        EXPECT_EQ(target->texturesHeld(), held + 1);  // the size came back: a stretched copy kept
        // The same stretch, the same words: a faded one is the full-opacity stretch modulated as it
        // blends, as the renderer stretches first and fades after.
        EXPECT_EQ(fromTheKeptCopy.pixels, stretchedByTheRenderer.pixels);
        EXPECT_EQ(frame(draw).pixels, fromTheKeptCopy.pixels);
        EXPECT_EQ(target->texturesHeld(), held + 1);

        texture->replacePixels(solid(8, 8, kOpaqueBlue));
        const fw::PixelBuffer changed = frame(draw);
        EXPECT_NE(changed.pixels, fromTheKeptCopy.pixels) << "the kept copy follows the texture's pixels";
        target->dropTextures();
        EXPECT_EQ(pixelsApart(changed, frame(draw)), 0);
    }
}

TEST_F(RendererTargetTest, AShrinkingFadingSpriteStretchedIntoTexturesOfCopiesThatWentMatchesAFreshRender) {
    // A sprite drawn twice a frame (so each new size is kept on its second draw) fading all along,
    // shrinking through four sizes each held longer than the store keeps an unused copy: the
    // copies of earlier sizes go and the next ones, smaller, are stretched into the top-left of
    // their textures. Every frame equals the same frame drawn by a renderer that keeps nothing,
    // word for word.
    FreshRender fresh(kWidth, kHeight);
    ASSERT_TRUE(fresh.ready()) << SDL_GetError();
    auto texture = bordered();
    const float sizes[] = {14, 11, 7, 5};
    const int framesPerSize = static_cast<int>(render::TextureStore::kKeepFrames) + 20;
    const int frames = framesPerSize * static_cast<int>(std::size(sizes));
    for (int step = 0; step < frames; ++step) {
        SCOPED_TRACE(step);
        const float size = sizes[step / framesPerSize];
        const fw::Color4F tint{1.0f, 0.6f, 0.3f, 0.98f - 0.9f * static_cast<float>(step) / static_cast<float>(frames)};
        const auto draw = [&](fw::Canvas& c) {
            c.fillRect(fw::Rect(0, 0, kWidth, kHeight), {0.2f, 0.3f, 0.4f, 1});
            c.drawTexture(*texture, fw::Rect(0, 0, 8, 8), fw::Rect(3, 3, size, size), tint, false, false,
                          fw::BlendMode::Normal);
            c.drawTexture(*texture, fw::Rect(0, 0, 8, 8), fw::Rect(20, 12, size, size), tint, false, false,
                          fw::BlendMode::Normal);
        };
        const fw::PixelBuffer kept = frame(draw);
        ASSERT_EQ(pixelsApart(kept, fresh.frame(draw), 0), 0);
    }
}

TEST_F(RendererTargetTest, SpritesCopyOnlyWhatShowsAndClearOnesNothing) {
    // Over a grey ground, partly under a clip rectangle and partly off the target: a sprite's clear
    // border leaves the ground as it was, its opaque pixels replace it, the half-transparent one
    // blends; a sprite with no alpha at all changes nothing.
    auto texture = bordered();
    auto clear = fw::Texture::create(solid(8, 8, kClear));
    const Argb grey{255, 51, 51, 51};
    const fw::PixelBuffer drawn = frame([&](fw::Canvas& c) {
        c.fillRect(fw::Rect(0, 0, kWidth, kHeight), {0.2f, 0.2f, 0.2f, 1});
        c.drawTexture(*clear, fw::Rect(0, 0, 8, 8), fw::Rect(0, 0, 40, 30), kWhite, false, false, fw::BlendMode::Normal);
        c.drawTexture(*texture, fw::Rect(0, 0, 8, 8), fw::Rect(-3, 20, 8, 8), kWhite, false, false, fw::BlendMode::Normal);
        c.save();
        c.clipRect(fw::Rect(20, 0, 5, 30));
        c.drawTexture(*texture, fw::Rect(0, 0, 8, 8), fw::Rect(18, 10, 8, 8), kWhite, false, false, fw::BlendMode::Normal);
        c.restore();
    });
    // Target rows run down from the top; a sprite at y (points, up) covers rows 30 - y - 8 .. 30 - y - 1.
    const auto expected = [&](int spriteLeft, int spriteTopRow, int x, int row, bool clipped) -> Argb {
        const int ix = x - spriteLeft, iy = row - spriteTopRow;
        if (clipped || ix < 2 || ix > 5 || iy < 2 || iy > 5) return grey;
        if (ix == 5 && iy == 5) return {253, 25, 25, 152};  // half blue over grey, as the renderer blends it
        return ix < 4 ? kOpaqueRed : kOpaqueGreen;
    };
    int wrong = 0;
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            Argb want = grey;
            if (x < 5 && row >= 2 && row < 10) want = expected(-3, 2, x, row, false);
            if (x >= 18 && x < 26 && row >= 12 && row < 20) want = expected(18, 12, x, row, x < 20 || x >= 25);
            if (!near(unpack(drawn.at(x, row)), want)) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << row << " is " << unpack(drawn.at(x, row)) << ", not " << want;
                if (wrong > 5) return;
            }
        }
    }
}

TEST_F(RendererTargetTest, APopUpThatScalesWithAScrollViewInsideMatchesAFreshRenderEveryFrame) {
    // A pop-up scaling in and out (its sizes come back, so stretched copies are kept) holding a
    // scroll view (a clip rectangle) of tinted and faded sprites that scrolls, and a stencil clip.
    // Each frame drawn with the textures kept from the frames before equals the same frame drawn
    // by a renderer that keeps nothing.
    FreshRender fresh(kWidth, kHeight);
    ASSERT_TRUE(fresh.ready()) << SDL_GetError();

    auto popUp = fw::Node::create();
    popUp->setPosition({20, 15});
    auto ground = fw::LayerColor::create({40, 60, 90}, 1.0f, {24, 20});
    ground->setPosition({-12, -10});
    popUp->addChild(ground);
    auto list = fw::Node::create();
    list->setContentSize({20, 60});
    const fw::Color3B tints[] = {{255, 255, 255}, {255, 128, 64}, {90, 200, 255}};
    for (int i = 0; i < 6; ++i) {
        auto sprite = fw::Sprite::createWithTexture(bordered());
        sprite->setPosition({10, 5.0f + 10.0f * static_cast<float>(i)});
        sprite->setColor(tints[i % 3]);
        sprite->setOpacity(i % 2 == 0 ? 1.0f : 0.6f);
        list->addChild(sprite);
    }
    auto scroll = fw::ScrollView::create({20, 16}, list);
    scroll->setPosition({-10, -8});
    popUp->addChild(scroll);
    auto stencil = fw::DrawNode::create();
    stencil->drawDot({0, 0}, 5, {1, 1, 1, 1});
    auto clip = fw::ClippingNode::create(stencil);
    clip->setPosition({8, 6});
    clip->addChild(fw::Sprite::createWithTexture(quadrants()));
    popUp->addChild(clip);

    const float scales[] = {0.5f, 0.8f, 1.1f, 0.8f, 0.5f, 0.8f, 1.1f, 1.3f, 1.1f, 0.8f};
    for (int step = 0; step < static_cast<int>(std::size(scales)); ++step) {
        SCOPED_TRACE(step);
        popUp->setScale(scales[step]);
        scroll->setContentOffset({0, -3.0f * static_cast<float>(step % 5)});
        const auto draw = [&](fw::Canvas& c) { popUp->visit(c, fw::AffineTransform::identity()); };
        const fw::PixelBuffer kept = frame(draw);
        EXPECT_EQ(pixelsApart(kept, fresh.frame(draw), 2), 0);
    }
}

namespace {

TEST_F(RendererTargetTest, OpaqueFillsAreWrittenStraightAndPutTheSamePixelsAsABlend) {
    auto texture = quadrants();
    struct FillCase {
        fw::Color4F colour;
        SDL_BlendMode written;
    };
    const FillCase cases[] = {
        {{0.2f, 0.6f, 1.0f, 1.0f}, SDL_BLENDMODE_NONE},
        {{0.2f, 0.6f, 1.0f, 0.5f}, SDL_BLENDMODE_BLEND},
    };
    for (const FillCase& each : cases) {
        SCOPED_TRACE(each.colour.a);
        SDL_BlendMode written = SDL_BLENDMODE_INVALID;
        const fw::PixelBuffer filled = frame([&](fw::Canvas& c) {
            drawAll(c, *texture);
            c.fillRect(fw::Rect(1, 1, 30, 24), each.colour);
            SDL_GetRenderDrawBlendMode(renderer, &written);
        });
        EXPECT_EQ(written, each.written);
        // What Cairo's source-over blend puts, premultiplied, within a level of rounding.
        const fw::PixelBuffer under = frame([&](fw::Canvas& c) { drawAll(c, *texture); });
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= 1 && x < 31 && y >= kHeight - 25 && y < kHeight - 1;
                const Argb below = unpack(under.at(x, y));
                const float a = each.colour.a;
                const auto over = [&](float channel, int was) {
                    return static_cast<int>(std::lround(channel * a * 255.0f + static_cast<float>(was) * (1.0f - a)));
                };
                const Argb expected = inside ? Argb{over(1.0f, below.a), over(each.colour.r, below.r),
                                                    over(each.colour.g, below.g), over(each.colour.b, below.b)}
                                             : below;
                ASSERT_TRUE(near(unpack(filled.at(x, y)), expected, 2)) << x << "," << y << " " << unpack(filled.at(x, y))
                                                                         << " vs " << expected;
            }
        }
    }
}

// Images decoded from files are held once: the renderer's copy. Every copy derived from it (tinted,
// faded, stretched, painted turned) and every frame is the same, pixel for pixel, as from a texture
// that keeps its own pixels; a renderer that lost its textures reads the image again.
TEST_F(RendererTargetTest, AnImageTheRendererHoldsIsDroppedByItsTextureAndDrawsTheSame) {
    int reads = 0;
    auto held = quadrants();
    held->setPixelSource([&reads] {
        ++reads;
        return std::optional<fw::PixelBuffer>(quadrants()->pixels());
    });
    const auto everyWay = [&](const fw::Texture& texture) {
        return frame([&](fw::Canvas& c) {
            drawAll(c, texture);  // plain, then tinted and faded
            c.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(20, 14, 8, 8), {1, 0.5f, 0.5f, 0.6f}, false, false,
                          fw::BlendMode::Normal);  // stretched
            drawSprite(c, texture, fw::Rect(0, 0, 4, 4),
                       {fw::AffineTransform::translation(30, 8).after(fw::AffineTransform::rotation(0.5f)),
                        {-4, -4, 8, 8}, false, false, {0.5f, 1, 1, 0.8f}});  // painted turned
        });
    };
    const auto kept = quadrants();
    std::vector<fw::PixelBuffer> expected;
    for (int f = 0; f < 3; ++f) expected.push_back(everyWay(*kept));
    EXPECT_TRUE(kept->holdsPixels()) << "nowhere to read it again";
    target->dropTextures();

    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(pixelsApart(everyWay(*held), expected[static_cast<std::size_t>(f)]), 0) << "frame " << f;
        EXPECT_FALSE(held->holdsPixels());
    }
    EXPECT_EQ(reads, 0);

    // A lost renderer reads the image again, once; so does anyone who asks for its pixels, and the
    // renderer takes them back at the next draw.
    target->dropTextures();
    EXPECT_EQ(pixelsApart(everyWay(*held), expected[0]), 0);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(held->pixels().pixels, kept->pixels().pixels);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(pixelsApart(everyWay(*held), expected[1]), 0);
    EXPECT_FALSE(held->holdsPixels());
    EXPECT_EQ(reads, 2);
}

TEST_F(RendererTargetTest, AnImageTheRendererHoldsGoesWithItsTextureAndNotBefore) {
    int reads = 0;
    const auto readable = [&reads] {
        auto texture = quadrants();
        texture->setPixelSource([&reads] {
            ++reads;
            return std::optional<fw::PixelBuffer>(quadrants()->pixels());
        });
        return texture;
    };
    auto drawnOnce = readable();
    auto drawnEveryFrame = readable();
    const auto draw = [](fw::Canvas& c, const fw::Texture& texture) {
        c.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(2, 2, 4, 4), kWhite, false, false, fw::BlendMode::Normal);
    };
    frame([&](fw::Canvas& c) {
        draw(c, *drawnOnce);
        draw(c, *drawnEveryFrame);
    });
    ASSERT_EQ(target->texturesHeld(), 2u);
    // Unused for longer than any other copy is kept (two seconds), the image stays: it is its
    // only copy, and drawing it again must not read the file.
    for (int f = 0; f < 300; ++f) frame([&](fw::Canvas& c) { draw(c, *drawnEveryFrame); });
    EXPECT_EQ(target->texturesHeld(), 2u);
    frame([&](fw::Canvas& c) { draw(c, *drawnOnce); });
    EXPECT_EQ(reads, 0);

    // Once its texture is gone (a purge of the caches), within a few frames.
    drawnOnce.reset();
    for (int f = 0; f < 16; ++f) frame([&](fw::Canvas& c) { draw(c, *drawnEveryFrame); });
    EXPECT_EQ(target->texturesHeld(), 1u);
}


// An image the renderer draws only tinted, whole (a white shape in its colour), is held once: the
// tinted copy. It stays while the image lives, however long it is not drawn, and goes with it; an
// image then drawn in another colour is read again once and keeps its pixels from then on.
TEST_F(RendererTargetTest, AnImageDrawnOnlyInItsColourIsHeldOnceAsItsTintedCopy) {
    int reads = 0;
    auto shape = quadrants();
    shape->setPixelSource([&reads] {
        ++reads;
        return std::optional<fw::PixelBuffer>(quadrants()->pixels());
    });
    const auto kept = quadrants();
    const fw::Color4F green{0.5f, 1, 0.25f, 1}, red{1, 0.2f, 0.2f, 1};
    const auto draw = [&](const fw::Texture& texture, fw::Color4F colour) {
        return frame([&](fw::Canvas& c) {
            c.drawTexture(texture, fw::Rect(0, 0, 4, 4), fw::Rect(3, 5, 4, 4), colour, false, false,
                          fw::BlendMode::Normal);
        });
    };
    const auto nothing = [&] { frame([](fw::Canvas&) {}); };

    const fw::PixelBuffer expected = draw(*kept, green);
    EXPECT_TRUE(kept->holdsPixels()) << "nowhere to read it again";
    ASSERT_EQ(pixelsApart(draw(*shape, green), expected), 0);
    EXPECT_FALSE(shape->holdsPixels());
    // Unused for longer than any other copy is kept, it is still there and drawn the same.
    for (int f = 0; f < 300; ++f) nothing();
    EXPECT_EQ(pixelsApart(draw(*shape, green), expected), 0);
    EXPECT_EQ(reads, 0);

    // Faded, it is modulated from the copy as it blends, frame after frame: read no more.
    const fw::Color4F faded{0.5f, 1, 0.25f, 0.5f};
    std::vector<fw::PixelBuffer> fadedFrames;
    for (int f = 0; f < 3; ++f) fadedFrames.push_back(draw(*kept, faded));
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(pixelsApart(draw(*shape, faded), fadedFrames[static_cast<std::size_t>(f)]), 0) << "frame " << f;
    }
    EXPECT_EQ(reads, 0);

    // In another colour: read again once, and kept.
    const fw::PixelBuffer inRed = draw(*kept, red);
    EXPECT_EQ(pixelsApart(draw(*shape, red), inRed), 0);
    EXPECT_EQ(reads, 1);
    for (int f = 0; f < 3; ++f) {
        draw(*shape, f % 2 == 0 ? green : red);
        EXPECT_TRUE(shape->holdsPixels());
    }
    EXPECT_EQ(reads, 1);

    // Once the image is gone, its copy goes within a few frames.
    nothing();
    const std::size_t before = target->texturesHeld();
    shape.reset();
    for (int f = 0; f < 16; ++f) nothing();
    EXPECT_LT(target->texturesHeld(), before);
}

}  // namespace
