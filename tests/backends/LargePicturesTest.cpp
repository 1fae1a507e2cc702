// Pictures painted whole at a large window's size (a band's backdrop, up to two windows' worth) are
// held together only up to a budget: the one used longest ago goes first, and none that the last
// frame drew goes, however many are in use.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "TextureStore.h"
#include "fw/PixelBuffer.h"

namespace {

// Side of a square picture just over the store's large size.
constexpr int kSide = 1030;
static_assert(std::int64_t{kSide} * kSide >= render::TextureStore::kLargePicturePixels);
constexpr int kWithinBudget =
    static_cast<int>(render::TextureStore::kLargePicturesPixels / (std::int64_t{kSide} * kSide));

class LargePicturesTest : public testing::Test {
protected:
    void SetUp() override {
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(surface_) << SDL_GetError();
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        ASSERT_TRUE(renderer_) << SDL_GetError();
        store_ = std::make_unique<render::TextureStore>(renderer_.get(), true);
    }
    // Draws the picture `n` in the current frame; true when it had to be painted.
    bool draw(int n) {
        bool painted = false;
        store_->picture("large " + std::to_string(n), [&] {
            painted = true;
            return fw::PixelBuffer(kSide, kSide);
        });
        return painted;
    }

    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_{nullptr, SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_{nullptr, SDL_DestroyRenderer};
    std::unique_ptr<render::TextureStore> store_;
};

TEST_F(LargePicturesTest, BeyondTheBudgetTheOneUsedLongestAgoGoesButNoneTheLastFrameDrew) {
    ASSERT_GE(kWithinBudget, 2);
    // One new picture a frame, as a flick brings one band's backdrop after another.
    for (int n = 0; n < kWithinBudget + 4; ++n) {
        store_->beginFrame();
        EXPECT_TRUE(draw(n));
    }
    store_->beginFrame();
    EXPECT_LE(store_->size(), static_cast<std::size_t>(kWithinBudget + 1));
    EXPECT_FALSE(draw(kWithinBudget + 3)) << "the last frame's picture went";
    EXPECT_TRUE(draw(0)) << "the first picture stayed beyond the budget";

    // Drawn together in every frame, all of them stay, over the budget or not.
    for (int frame = 0; frame < 3; ++frame) {
        store_->beginFrame();
        int painted = 0;
        for (int n = 0; n < kWithinBudget + 2; ++n) painted += draw(100 + n) ? 1 : 0;
        EXPECT_EQ(painted, frame == 0 ? kWithinBudget + 2 : 0) << "frame " << frame;
    }
}

}  // namespace
