// A sprite picture is found again by its key: two sprites share a key exactly when the canvas
// paints them alike, so a key that left out anything that decides the pixels would show a wrong
// picture, and one that held anything else (the box's place, the part of the box painted) would
// paint a moved sprite again.
#include <gtest/gtest.h>

#include <functional>

#include "SpriteKey.h"

namespace {

using render::Matrix;
using render::PixelBox;
using render::SpriteKey;

struct Sprite {
    std::uint64_t texture = 7, generation = 2;
    PixelBox region{4, 8, 16, 16};
    Matrix imageToPixels{0.6, 0.3, -0.3, 0.6, 100.25, 40.5};
    PixelBox box{90, 40, 15, 15};
    std::uint32_t colour = 0xCCFFFFFFu;

    SpriteKey key() const { return SpriteKey(texture, generation, region, imageToPixels, box, colour); }
};

TEST(SpriteKeyTest, EverythingThatDecidesThePixelsTellsKeysApart) {
    const struct {
        const char* name;
        std::function<void(Sprite&)> change;
    } changes[] = {
        {"another image", [](Sprite& s) { s.texture = 8; }},
        {"the image's pixels changed", [](Sprite& s) { s.generation = 3; }},
        {"another region", [](Sprite& s) { s.region.x = 5; }},
        {"a region of another size", [](Sprite& s) { s.region.h = 15; }},
        {"turned otherwise", [](Sprite& s) { s.imageToPixels.b = 0.31; }},
        {"moved by part of a pixel", [](Sprite& s) { s.imageToPixels.tx = 100.5; }},
        {"a box of another size", [](Sprite& s) { s.box.w = 16; }},
        {"another tint", [](Sprite& s) { s.colour = 0xCCFFFFFEu; }},
        {"another opacity", [](Sprite& s) { s.colour = 0xCBFFFFFFu; }},
    };
    const Sprite plain;
    EXPECT_EQ(plain.key(), Sprite{}.key());
    EXPECT_EQ(plain.key().hash(), Sprite{}.key().hash());
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Sprite changed;
        c.change(changed);
        EXPECT_FALSE(changed.key() == plain.key());
    }
}

TEST(SpriteKeyTest, ASpriteMovedByWholePixelsKeepsItsKey) {
    Sprite moved;
    moved.imageToPixels.tx += 12;
    moved.imageToPixels.ty -= 3;
    moved.box = {102, 37, 15, 15};
    EXPECT_EQ(moved.key(), Sprite{}.key());
    EXPECT_EQ(moved.key().hash(), Sprite{}.key().hash());
}

}  // namespace

namespace {

// Composed in single precision at another magnitude (the map scrolled on, a strip drawn ahead),
// the same sprite lands a ten-thousandth of a pixel away: it keeps its key, and the picture is
// painted at the place the key holds, whichever of them asked first. A step of the grid still
// tells them apart.
TEST(SpriteKeyTest, APlaceWithinAStepOfThePlacementGridKeepsItsKeyAndPaintsOnTheGrid) {
    const SpriteKey plain = Sprite{}.key();
    for (const double off : {1e-4, -1e-4, 0.4 / SpriteKey::kPlacementSteps}) {
        SCOPED_TRACE(off);
        Sprite near;
        near.imageToPixels.tx += off;
        near.imageToPixels.ty -= off;
        EXPECT_EQ(near.key(), plain);
        EXPECT_EQ(near.key().hash(), plain.hash());
    }
    Sprite stepped;
    stepped.imageToPixels.ty += 1.0 / SpriteKey::kPlacementSteps;
    EXPECT_FALSE(stepped.key() == plain);

    Sprite off;
    off.imageToPixels.tx = 100.2501;
    off.imageToPixels.ty = 40.4999;
    const Matrix painted = off.key().placement();
    EXPECT_EQ(painted.a, 0.6);
    EXPECT_EQ(painted.d, 0.6);
    EXPECT_EQ(painted.tx, 10.25);  // relative to the box, on the grid
    EXPECT_EQ(painted.ty, 0.5);
}

}  // namespace
