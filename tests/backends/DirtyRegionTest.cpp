// The rectangles a dirty region hands out cover every box added, stay on the target, never
// overlap (a pixel drawn twice costs twice), and stay few for boxes that sit together.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "render/DirtyRegion.h"

namespace {

using Box = render::DirtyRegion::Box;
constexpr int kWidth = 100;
constexpr int kHeight = 70;
constexpr int kTile = render::DirtyRegion::kTile;

// How many rectangles hold each pixel of the target.
std::vector<int> coverCounts(const std::vector<Box>& rectangles) {
    std::vector<int> counts(kWidth * kHeight, 0);
    for (const Box& r : rectangles) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) ++counts[y * kWidth + x];
            }
        }
    }
    return counts;
}

struct Case {
    const char* name;
    std::vector<Box> boxes;
    std::size_t mostRectangles;
};

TEST(DirtyRegionTest, RectanglesCoverEveryBoxOnceAndStayFew) {
    const Case cases[] = {
        {"nothing", {}, 0},
        {"inside one tile", {{3, 4, 5, 5}}, 1},
        {"across tile edges", {{kTile - 2, kTile - 2, 5, 5}}, 1},
        {"two apart in one tile row", {{2, 2, 4, 4}, {60, 3, 4, 4}}, 2},
        {"a column of tiles and a wider row under it", {{2, 2, 4, 40}, {2, 50, 60, 4}}, 2},
        {"an L shape", {{0, 0, 20, 5}, {0, 0, 5, 60}}, 2},
        {"reaching past every edge", {{-50, -50, 300, 300}}, 1},
        {"wholly off the target", {{200, 10, 5, 5}, {10, -40, 5, 5}}, 0},
        {"the last partial tile", {{kWidth - 1, kHeight - 1, 1, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::DirtyRegion region(kWidth, kHeight);
        for (const Box& box : c.boxes) region.add(box);
        const std::vector<Box> rectangles = region.rectangles();
        EXPECT_LE(rectangles.size(), c.mostRectangles);
        EXPECT_EQ(region.empty(), rectangles.empty());
        for (const Box& r : rectangles) {
            EXPECT_FALSE(r.empty());
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight)
                << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        const std::vector<int> counts = coverCounts(rectangles);
        for (int i = 0; i < kWidth * kHeight; ++i) ASSERT_LE(counts[i], 1) << "pixel " << i % kWidth << "," << i / kWidth;
        for (const Box& box : c.boxes) {
            for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, kHeight); ++y) {
                for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, kWidth); ++x) {
                    ASSERT_EQ(counts[y * kWidth + x], 1) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

// Tight rectangles are the rectangles cut to what was added inside each: they still cover every
// box once, and a box alone in its tiles is drawn again as itself.
TEST(DirtyRegionTest, TightRectanglesHoldOnlyWhatWasAdded) {
    struct TightCase {
        const char* name;
        std::vector<Box> boxes;
        std::vector<Box> expected;
    };
    const TightCase cases[] = {
        {"inside one tile", {{3, 4, 5, 5}}, {{3, 4, 5, 5}}},
        {"across tile edges", {{kTile - 2, kTile - 3, 5, 6}}, {{kTile - 2, kTile - 3, 5, 6}}},
        {"two in one tile: their bounds", {{2, 3, 2, 2}, {6, 9, 3, 1}}, {{2, 3, 7, 7}}},
        {"close in one tile row: joined", {{2, 2, 4, 4}, {40, 3, 4, 4}}, {{2, 2, 42, 5}}},
        {"far apart", {{2, 2, 4, 4}, {90, 60, 4, 4}}, {{2, 2, 4, 4}, {90, 60, 4, 4}}},
        {"joined but for a box between them",
         {{2, 40, 4, 4}, {70, 40, 4, 4}, {36, 2, 4, 66}},
         {{36, 2, 4, 66}, {2, 40, 4, 4}, {70, 40, 4, 4}}},
        {"joined under a box that ends above them",
         {{2, 60, 4, 4}, {40, 60, 4, 4}, {10, 2, 30, 6}},
         {{10, 2, 30, 6}, {2, 60, 42, 4}}},
        {"reaching past every edge", {{-50, -50, 300, 300}}, {{0, 0, kWidth, kHeight}}},
        {"the last partial tile", {{kWidth - 1, kHeight - 1, 1, 1}}, {{kWidth - 1, kHeight - 1, 1, 1}}},
        {"a column of tiles and a wider row under it",
         {{2, 2, 4, 40}, {2, 50, 60, 4}},
         {{2, 2, 4, 40}, {2, 50, 60, 4}}},
    };
    for (const TightCase& c : cases) {
        SCOPED_TRACE(c.name);
        render::DirtyRegion region(kWidth, kHeight);
        for (const Box& box : c.boxes) region.add(box);
        const std::vector<Box> tight = region.tightRectangles();
        EXPECT_EQ(tight, c.expected);
        // Asked for after every box, as a frame may: each box counts, whatever was asked before it.
        render::DirtyRegion asked(kWidth, kHeight);
        for (const Box& box : c.boxes) {
            asked.add(box);
            EXPECT_FALSE(asked.tightRectangles().empty());
        }
        EXPECT_EQ(asked.tightRectangles(), c.expected);
        const std::vector<int> counts = coverCounts(tight);
        for (int i = 0; i < kWidth * kHeight; ++i) ASSERT_LE(counts[i], 1) << "pixel " << i % kWidth << "," << i / kWidth;
        for (const Box& box : c.boxes) {
            for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, kHeight); ++y) {
                for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, kWidth); ++x) {
                    ASSERT_EQ(counts[y * kWidth + x], 1) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

// Falling snow on a window: boxes of a few to a few dozen pixels, each added where a flake was and
// where it is, on targets many tiles wide (spans are found several tiles at a time) whose edges
// cut the last tiles. Rectangles and tight rectangles still cover every box once, on the target.
TEST(DirtyRegionTest, ScatteredBoxesOnWideTargetsAreCoveredOnce) {
    struct Target {
        int width, height;
    };
    for (const Target target : {Target{640, 200}, Target{300, 90}, Target{1030, 70}}) {
        std::mt19937 random(static_cast<std::uint32_t>(target.width));
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(::testing::Message() << target.width << "x" << target.height << " trial " << trial);
            render::DirtyRegion region(target.width, target.height);
            std::vector<Box> boxes;
            const int count = static_cast<int>(random() % 160);
            const int largest = 1 + static_cast<int>(random() % 40);
            for (int i = 0; i < count; ++i) {
                const Box box{static_cast<int>(random() % (target.width + 20)) - 10,
                              static_cast<int>(random() % (target.height + 20)) - 10,
                              1 + static_cast<int>(random() % largest), 1 + static_cast<int>(random() % largest)};
                boxes.push_back(box);
                boxes.push_back({box.x + 1, box.y + 1, box.w, box.h});  // the same flake a frame later
            }
            for (const Box& box : boxes) region.add(box);
            for (const std::vector<Box>& rectangles : {region.rectangles(), region.tightRectangles()}) {
                std::vector<int> counts(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height), 0);
                for (const Box& r : rectangles) {
                    ASSERT_FALSE(r.empty());
                    ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= target.width && r.y + r.h <= target.height)
                        << r.x << "," << r.y << " " << r.w << "x" << r.h;
                    for (int y = r.y; y < r.y + r.h; ++y) {
                        for (int x = r.x; x < r.x + r.w; ++x) ASSERT_EQ(++counts[y * target.width + x], 1) << "pixel " << x << "," << y;
                    }
                }
                for (const Box& box : boxes) {
                    for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, target.height); ++y) {
                        for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, target.width); ++x) {
                            ASSERT_EQ(counts[y * target.width + x], 1) << "pixel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(DirtyRegionTest, TheShareCountsDirtyTiles) {
    render::DirtyRegion region(kWidth, kHeight);
    EXPECT_EQ(region.share(), 0.0);
    region.add({0, 0, 1, 1});
    region.add({1, 1, 1, 1});  // the same tile again
    const int tiles = ((kWidth + kTile - 1) / kTile) * ((kHeight + kTile - 1) / kTile);
    EXPECT_DOUBLE_EQ(region.share(), 1.0 / tiles);
    region.addWhole();
    EXPECT_DOUBLE_EQ(region.share(), 1.0);
    EXPECT_EQ(region.rectangles().size(), 1u);
}

}  // namespace
