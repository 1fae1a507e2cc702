// A sprite picture may hold only part of its sprite's box (the part that can show). A sprite
// scrolling out of view asks for smaller and smaller parts: each is found in the picture held,
// not painted again; one reaching beyond what is held is painted, and holds its pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "SpritePictures.h"

namespace {

using render::PixelBox;
using render::SpriteKey;
using render::SpritePictures;

constexpr int kBoxW = 60, kBoxH = 80;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// A picture whose every word tells the box pixel it was painted for.
std::uint32_t wordFor(int col, int row) { return 0xFF000000u | static_cast<std::uint32_t>(row << 8 | col); }

class SpritePicturesTest : public testing::Test {
protected:
    SpritePicturesTest()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {}

    // Asks for `part` in `frame`; counts the paints and notes the parts painted.
    SpritePictures::Picture ask(SpritePictures& pictures, const PixelBox& part, std::uint64_t frame) {
        return pictures.picture(key_, part, frame, [&](std::uint32_t* out, int pitchWords, const PixelBox& painted) {
            ++paints_;
            for (int y = 0; y < painted.h; ++y) {
                for (int x = 0; x < painted.w; ++x) out[y * pitchWords + x] = wordFor(painted.x + x, painted.y + y);
            }
        });
    }
    // The word the picture holds for the box pixel (col, row).
    static std::uint32_t wordAt(const SpritePictures::Picture& picture, int col, int row) {
        void* pixels = nullptr;
        int pitch = 0;
        const SDL_Rect one{col - picture.part.x, row - picture.part.y, 1, 1};
        if (SDL_LockTexture(picture.texture, &one, &pixels, &pitch) != 0) return 0u;
        const std::uint32_t word = *static_cast<const std::uint32_t*>(pixels);
        SDL_UnlockTexture(picture.texture);
        return word;
    }

    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    const SpriteKey key_{7, 1, {0, 0, 40, 40}, {0.8, 0.6, -0.6, 0.8, 30.25, 2.5}, {100, 200, kBoxW, kBoxH}, 0xFFFFFFFFu};
    int paints_ = 0;
};

TEST_F(SpritePicturesTest, APartInsideTheHeldPictureIsFoundThereAndOneBeyondItIsPainted) {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SpritePictures pictures(renderer_.get());
    const struct {
        const char* name;
        PixelBox part;
        bool painted;
    } steps[] = {
        {"the whole box", {0, 0, kBoxW, kBoxH}, true},
        {"its lower three quarters, inside it", {0, 20, kBoxW, 60}, false},
        {"its lowest quarter", {0, 60, kBoxW, 20}, false},
        {"the whole box again", {0, 0, kBoxW, kBoxH}, false},
    };
    std::uint64_t frame = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = paints_;
        const SpritePictures::Picture picture = ask(pictures, step.part, frame++);
        ASSERT_NE(picture.texture, nullptr);
        EXPECT_EQ(paints_ - before, step.painted ? 1 : 0);
        const PixelBox& p = step.part;
        for (const auto& [col, row] : {std::pair{p.x, p.y}, std::pair{p.x + p.w - 1, p.y + p.h - 1}}) {
            EXPECT_EQ(wordAt(picture, col, row), wordFor(col, row)) << col << "," << row;
        }
    }
}

TEST_F(SpritePicturesTest, ASpriteScrollingIntoViewIsPaintedForEachLargerPartAndHoldsItsPixels) {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SpritePictures pictures(renderer_.get());
    ask(pictures, {0, 60, kBoxW, 20}, 1);
    // Larger than the texture the first part took: painted into another, which holds it all.
    const SpritePictures::Picture larger = ask(pictures, {0, 20, kBoxW, 60}, 2);
    EXPECT_EQ(paints_, 2);
    ASSERT_NE(larger.texture, nullptr);
    EXPECT_EQ(larger.part.y, 20);
    EXPECT_EQ(wordAt(larger, 0, 20), wordFor(0, 20));
    EXPECT_EQ(wordAt(larger, kBoxW - 1, 79), wordFor(kBoxW - 1, 79));
    // Another part of the same size (the box glided against a stencil) is painted over it.
    const SpritePictures::Picture moved = ask(pictures, {0, 10, kBoxW, 60}, 3);
    EXPECT_EQ(paints_, 3);
    EXPECT_EQ(wordAt(moved, 5, 10), wordFor(5, 10));
    EXPECT_EQ(wordAt(moved, 5, 69), wordFor(5, 69));
    // Still held two frames on; gone after that, then painted anew.
    pictures.beginFrame(5);
    ask(pictures, {0, 30, kBoxW, 20}, 5);
    EXPECT_EQ(paints_, 3);
    pictures.beginFrame(8);
    ask(pictures, {0, 30, kBoxW, 20}, 8);
    EXPECT_EQ(paints_, 4);
}

// Draws are held back until the frame ends: a picture drawn in this frame keeps its pixels when
// another part of it is asked for, which is painted into another texture.
TEST_F(SpritePicturesTest, APictureDrawnInTheFrameIsNotPaintedOverInIt) {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SpritePictures pictures(renderer_.get());
    const SpritePictures::Picture first = ask(pictures, {0, 0, kBoxW, 40}, 1);
    const SpritePictures::Picture other = ask(pictures, {0, 40, kBoxW, 40}, 1);
    EXPECT_EQ(paints_, 2);
    ASSERT_NE(other.texture, nullptr);
    EXPECT_NE(other.texture, first.texture);
    EXPECT_EQ(wordAt(first, 3, 0), wordFor(3, 0));
    EXPECT_EQ(wordAt(other, 3, 40), wordFor(3, 40));
    // In the next frame the held picture (the second part) is painted over in place.
    const SpritePictures::Picture next = ask(pictures, {0, 20, kBoxW, 40}, 2);
    EXPECT_EQ(next.texture, other.texture);
    EXPECT_EQ(wordAt(next, 3, 20), wordFor(3, 20));
}

}  // namespace
