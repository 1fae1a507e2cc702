// A sprite picture may hold only part of its sprite's box (the part that can show). A sprite
// scrolling out of view asks for smaller and smaller parts: each is found in the picture held,
// not painted again; one reaching beyond what is held is painted around it (or, for a box too
// large to get a texture of its own size, anew), and holds its pixels.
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

    // Asks for `part` of the key's box (kBoxW x kBoxH unless told) in `frame`; counts the paints
    // and notes the regions painted.
    SpritePictures::Picture ask(SpritePictures& pictures, const PixelBox& part, std::uint64_t frame) {
        return ask(pictures, key_, kBoxW, kBoxH, part, frame);
    }
    SpritePictures::Picture ask(SpritePictures& pictures, const SpriteKey& key, int boxW, int boxH, const PixelBox& part,
                                std::uint64_t frame) {
        return pictures.picture(key, boxW, boxH, part, frame, [&](std::uint32_t* out, int pitchWords, const PixelBox& painted) {
            ++paints_;
            regions_.push_back(painted);
            for (int y = 0; y < painted.h; ++y) {
                for (int x = 0; x < painted.w; ++x) out[y * pitchWords + x] = wordFor(painted.x + x, painted.y + y);
            }
        });
    }
    // The word the picture holds for the box pixel (col, row).
    static std::uint32_t wordAt(const SpritePictures::Picture& picture, int col, int row) {
        void* pixels = nullptr;
        int pitch = 0;
        const SDL_Rect one{col - picture.originX, row - picture.originY, 1, 1};
        if (SDL_LockTexture(picture.texture, &one, &pixels, &pitch) != 0) return 0u;
        const std::uint32_t word = *static_cast<const std::uint32_t*>(pixels);
        SDL_UnlockTexture(picture.texture);
        return word;
    }

    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    const SpriteKey key_{7, 1, {0, 0, 40, 40}, {0.8, 0.6, -0.6, 0.8, 30.25, 2.5}, {100, 200, kBoxW, kBoxH}, 0xFFFFFFFFu};
    int paints_ = 0;
    std::vector<PixelBox> regions_;
};

bool operator==(const PixelBox& a, const PixelBox& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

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

TEST_F(SpritePicturesTest, ASpriteScrollingIntoViewIsPaintedAroundWhatItHoldsAndHoldsItsPixels) {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SpritePictures pictures(renderer_.get());
    const SpritePictures::Picture first = ask(pictures, {0, 60, kBoxW, 20}, 1);
    // Larger: only the rows it lacks are painted, in the same texture, which holds it all.
    const SpritePictures::Picture larger = ask(pictures, {0, 20, kBoxW, 60}, 2);
    EXPECT_EQ(paints_, 2);
    ASSERT_NE(larger.texture, nullptr);
    EXPECT_EQ(larger.texture, first.texture);
    EXPECT_TRUE(regions_.back() == (PixelBox{0, 20, kBoxW, 40}));
    EXPECT_EQ(larger.part.y, 20);
    EXPECT_EQ(wordAt(larger, 0, 20), wordFor(0, 20));
    EXPECT_EQ(wordAt(larger, kBoxW - 1, 79), wordFor(kBoxW - 1, 79));
    // Another part reaching further (the box glided against a stencil): the rows beyond.
    const SpritePictures::Picture moved = ask(pictures, {0, 10, kBoxW, 60}, 3);
    EXPECT_EQ(paints_, 3);
    EXPECT_TRUE(regions_.back() == (PixelBox{0, 10, kBoxW, 10}));
    EXPECT_EQ(wordAt(moved, 5, 10), wordFor(5, 10));
    EXPECT_EQ(wordAt(moved, 5, 69), wordFor(5, 69));
    EXPECT_EQ(wordAt(moved, 5, 79), wordFor(5, 79));
    // The rows above what is held: the picture now holds the whole box.
    const SpritePictures::Picture above = ask(pictures, {0, 0, kBoxW, 10}, 4);
    EXPECT_EQ(paints_, 4);
    EXPECT_TRUE(above.part == (PixelBox{0, 0, kBoxW, kBoxH}));
    EXPECT_EQ(wordAt(above, kBoxW - 1, 0), wordFor(kBoxW - 1, 0));
    // Still held two frames on; gone after that, then painted anew.
    pictures.beginFrame(6);
    ask(pictures, {0, 30, kBoxW, 20}, 6);
    EXPECT_EQ(paints_, 4);
    pictures.beginFrame(9);
    ask(pictures, {0, 30, kBoxW, 20}, 9);
    EXPECT_EQ(paints_, 5);

    // A part beside what is held (a sprite entering from the side): only the columns it lacks.
    SpritePictures fromTheSide(renderer_.get());
    const SpritePictures::Picture left = ask(fromTheSide, {0, 0, kBoxW / 2, kBoxH}, 1);
    const SpritePictures::Picture whole = ask(fromTheSide, {kBoxW / 2, 10, kBoxW / 2, 40}, 2);
    EXPECT_EQ(whole.texture, left.texture);
    EXPECT_TRUE(regions_.back() == (PixelBox{kBoxW / 2, 0, kBoxW / 2, kBoxH}));
    EXPECT_EQ(wordAt(whole, 0, 0), wordFor(0, 0));
    EXPECT_EQ(wordAt(whole, kBoxW - 1, kBoxH - 1), wordFor(kBoxW - 1, kBoxH - 1));
}

// Draws are held back until the frame ends: a picture drawn in this frame keeps its pixels when
// another part of it is asked for, painted around them where the texture holds the whole box,
// else into another texture.
TEST_F(SpritePicturesTest, APictureDrawnInTheFrameIsNotPaintedOverInIt) {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SpritePictures pictures(renderer_.get());
    const SpritePictures::Picture first = ask(pictures, {0, 0, kBoxW, 40}, 1);
    const SpritePictures::Picture other = ask(pictures, {0, 40, kBoxW, 40}, 1);
    EXPECT_EQ(paints_, 2);
    EXPECT_EQ(other.texture, first.texture);
    EXPECT_EQ(wordAt(first, 3, 0), wordFor(3, 0));
    EXPECT_EQ(wordAt(other, 3, 40), wordFor(3, 40));
    EXPECT_EQ(ask(pictures, {0, 20, kBoxW, 40}, 2).texture, first.texture);
    EXPECT_EQ(paints_, 2);

    // A box larger than any gets a texture of its own size: its parts take textures of theirs.
    constexpr int kLargeW = 1100, kLargeH = 1000;
    static_assert(std::int64_t{kLargeW} * kLargeH > SpritePictures::kMostBoxPixels);
    const SpriteKey large{8, 1, {0, 0, 40, 40}, {20, 6, -6, 20, 500.25, 2.5}, {0, 0, kLargeW, kLargeH}, 0xFFFFFFFFu};
    const SpritePictures::Picture top = ask(pictures, large, kLargeW, kLargeH, {0, 0, kLargeW, 40}, 1);
    const SpritePictures::Picture below = ask(pictures, large, kLargeW, kLargeH, {0, 40, kLargeW, 40}, 1);
    EXPECT_EQ(paints_, 4);
    ASSERT_NE(below.texture, nullptr);
    EXPECT_NE(below.texture, top.texture);
    EXPECT_EQ(wordAt(top, 3, 0), wordFor(3, 0));
    EXPECT_EQ(wordAt(below, 3, 40), wordFor(3, 40));
    // In the next frame the held picture (the second part) is painted over in place.
    const SpritePictures::Picture next = ask(pictures, large, kLargeW, kLargeH, {0, 20, kLargeW, 40}, 2);
    EXPECT_EQ(next.texture, below.texture);
    EXPECT_EQ(wordAt(next, 3, 20), wordFor(3, 20));
}

}  // namespace
