// The pixels a frame draws over, kept and looked at again once it is drawn: only the pixels that
// really changed count, each kept box giving the least box around its own changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/ChangedPixels.h"

namespace {

using Box = render::DirtyRegion::Box;

constexpr int kWide = 24;
constexpr int kHigh = 16;
constexpr int kPitchWords = kWide + 3;  // rows wider than the picture, as a surface's may be

struct Picture {
    std::vector<std::uint32_t> words = std::vector<std::uint32_t>(static_cast<std::size_t>(kPitchWords * kHigh), 0x00336699u);
    std::uint32_t& at(int x, int y) { return words[static_cast<std::size_t>(y * kPitchWords + x)]; }
    // Read in place, as a window surface is.
    render::ChangedPixels::Reader reader() {
        return render::ChangedPixels::ofWords(words.data(), kPitchWords * 4, kWide, kHigh);
    }
    // Copied out, as a texture is.
    render::ChangedPixels::Reader copyingReader() {
        return render::ChangedPixels::copiedBy([this](const Box& box, std::uint32_t* into) {
            const render::ChangedPixels::Rows rows = reader()(box, nullptr);
            if (!rows.readable()) return false;
            for (int y = 0; y < box.h; ++y) {
                for (int x = 0; x < box.w; ++x) *into++ = rows.first[static_cast<std::size_t>(y) * rows.pitchWords + static_cast<std::size_t>(x)];
            }
            return true;
        });
    }
};

TEST(ChangedPixelsTest, OnlyThePixelsThatDifferCountEachKeptBoxGivingTheBoxAroundItsOwn) {
    struct Point {
        int x, y;
    };
    const struct {
        const char* name;
        std::vector<Box> kept;
        std::vector<Point> changedPixels;
        std::vector<Box> expected;
    } cases[] = {
        {"nothing drawn differs", {{2, 3, 10, 5}}, {}, {}},
        {"one pixel", {{2, 3, 10, 5}}, {{7, 5}}, {{7, 5, 1, 1}}},
        {"the box's corners", {{2, 3, 10, 5}}, {{2, 3}, {11, 7}}, {{2, 3, 10, 5}}},
        {"pixels on two rows far apart in columns", {{0, 0, kWide, kHigh}}, {{20, 2}, {3, 9}}, {{3, 2, 18, 8}}},
        {"changes in two boxes, each its own", {{0, 0, 8, 4}, {10, 8, 8, 8}}, {{1, 1}, {15, 12}}, {{1, 1, 1, 1}, {15, 12, 1, 1}}},
        {"a change outside every kept box is not looked at", {{0, 0, 8, 4}}, {{20, 12}}, {}},
        {"empty boxes are left out", {{0, 0, 0, 4}, {4, 4, 2, 2}}, {{5, 5}}, {{5, 5, 1, 1}}},
    };
    // One keeper for every case: what an earlier frame kept (more pixels, other boxes) never
    // shows through what a later one keeps.
    render::ChangedPixels before;
    for (const bool copied : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (copied ? ", copied out" : ", in place"));
            Picture picture;
            const render::ChangedPixels::Reader read = copied ? picture.copyingReader() : picture.reader();
            ASSERT_TRUE(before.keep(c.kept, read));
            for (const Point& p : c.changedPixels) picture.at(p.x, p.y) ^= 0x00010000u;
            const auto changed = before.changed(read);
            ASSERT_TRUE(changed.has_value());
            EXPECT_EQ(*changed, c.expected);
        }
    }
}

TEST(ChangedPixelsTest, PixelsThatCannotBeReadCountAsChanged) {
    Picture picture;
    render::ChangedPixels before;
    // A box past the picture's edge cannot be read: nothing is kept.
    EXPECT_FALSE(before.keep({{20, 10, 8, 8}}, picture.reader()));
    EXPECT_FALSE(before.holds());
    EXPECT_FALSE(before.changed(picture.reader()).has_value());
    // Kept, but unreadable afterwards (the surface went).
    ASSERT_TRUE(before.keep({{0, 0, 4, 4}}, picture.reader()));
    const render::ChangedPixels::Reader gone = [](const Box&, std::uint32_t*) { return render::ChangedPixels::Rows{}; };
    EXPECT_FALSE(before.changed(gone).has_value());
}

}  // namespace
