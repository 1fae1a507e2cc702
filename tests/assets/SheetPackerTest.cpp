/*
 * Tests packFrames, which places frames of the given sizes on one sheet and returns their
 * positions together with the sheet's size. The checks are that frames keep their order and size,
 * keep the padding from the sheet's edges and from each other, and that many equal frames give a
 * sheet close to square.
 */
#include <gtest/gtest.h>

#include <vector>

#include "assetgen/SheetPacker.h"

namespace {

using assetgen::PixelRect;

// True when the gap between a and b is smaller than padding along both axes. With padding 2, a at
// x 2 and width 10 and b at x 14 give 14 < 14, which is false, so a gap of exactly the padding is
// allowed.
bool overlapsWithPadding(const PixelRect& a, const PixelRect& b, int padding) {
    return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding && a.y < b.y + b.height + padding &&
           b.y < a.y + a.height + padding;
}

TEST(SheetPacker, FramesKeepTheirSizeStayInsideAndNeverTouch) {
    // Only the widths and heights of the inputs matter, since their x and y are all zero. The sets
    // cover a single frame, many equal frames, very thin and very wide frames, and duplicate
    // sizes.
    const std::vector<std::vector<PixelRect>> sets = {
        {{0, 0, 10, 10}},
        std::vector<PixelRect>(60, {0, 0, 36, 36}),
        {{0, 0, 300, 20}, {0, 0, 10, 200}, {0, 0, 50, 50}, {0, 0, 1, 1}, {0, 0, 80, 44}, {0, 0, 80, 44}},
        {{0, 0, 5, 90}, {0, 0, 90, 5}, {0, 0, 45, 45}, {0, 0, 120, 120}, {0, 0, 7, 7}, {0, 0, 64, 13}},
    };
    for (int padding : {2, 8}) {
        for (const auto& sizes : sets) {
            assetgen::PackedSheet sheet = assetgen::packFrames(sizes, padding);
            // ASSERT stops this test here, so frames[i] below is never read past the end.
            ASSERT_EQ(sheet.frames.size(), sizes.size());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                const PixelRect& f = sheet.frames[i];
                EXPECT_EQ(f.width, sizes[i].width);
                EXPECT_EQ(f.height, sizes[i].height);
                // The padding must be kept on all four sides, both at the top-left origin and at
                // the right and bottom edges of the sheet.
                EXPECT_GE(f.x, padding);
                EXPECT_GE(f.y, padding);
                EXPECT_LE(f.x + f.width + padding, sheet.width);
                EXPECT_LE(f.y + f.height + padding, sheet.height);
                // Starting j at i + 1 checks each pair of frames once.
                for (std::size_t j = i + 1; j < sizes.size(); ++j) {
                    EXPECT_FALSE(overlapsWithPadding(f, sheet.frames[j], padding)) << "frames " << i << " and " << j;
                }
            }
        }
    }
}

TEST(SheetPacker, ManyEqualFramesMakeARoughlySquareTexture) {
    assetgen::PackedSheet sheet = assetgen::packFrames(std::vector<PixelRect>(60, {0, 0, 40, 40}), 2);
    // Both bounds are exclusive, so the width may be up to, but not including, twice the height,
    // and the same the other way round.
    double ratio = static_cast<double>(sheet.width) / sheet.height;
    EXPECT_GT(ratio, 0.5);
    EXPECT_LT(ratio, 2.0);
}

}  // namespace
