// What a region's coverage says decides what a copy leaves out (clear pixels), copies straight
// (opaque ones) and blends: held to a plain look at every pixel over regions of every width
// (narrower and wider than a step of the scan), shapes with clear borders and opaque insides,
// soft edges, a lone pixel at a row's end, all clear and all opaque.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "Coverage.h"

namespace {

using render::Coverage;
using render::PixelBox;

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t alpha(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x] >> 24; }
};

// An image of `w` x `h` whose pixel (x, y) has the alpha `alphaAt` gives (colour channels below it).
Image imageOf(int w, int h, const std::function<std::uint32_t(int, int)>& alphaAt) {
    Image image{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = alphaAt(x, y);
            image.pixels[static_cast<std::size_t>(y) * w + x] = (a << 24) | (a / 2u) * 0x010101u;
        }
    }
    return image;
}

// A disc-like shape: clear outside an ellipse, soft on its rim, opaque inside.
std::uint32_t shape(int x, int y, int w, int h) {
    const double dx = (x + 0.5 - w / 2.0) / (w / 2.0 - 1.5), dy = (y + 0.5 - h / 2.0) / (h / 2.0 - 1.5);
    const double d = dx * dx + dy * dy;
    return d < 0.8 ? 255u : d < 1.0 ? static_cast<std::uint32_t>(1 + (1.0 - d) * 1200) % 255u : 0u;
}

TEST(CoverageTest, TheVisibleBoxAndOpacityAreWhatEveryPixelSays) {
    std::vector<std::pair<const char*, Image>> images;
    for (const int w : {1, 3, 7, 8, 9, 16, 17, 37, 150}) {
        images.push_back({"shape", imageOf(w, 23, [w](int x, int y) { return shape(x, y, w, 23); })});
        images.push_back({"lone pixel at the right end", imageOf(w, 5, [w](int x, int y) { return x == w - 1 && y == 2 ? 9u : 0u; })});
        images.push_back({"lone pixel at the left end", imageOf(w, 5, [](int x, int y) { return x == 0 && y == 3 ? 200u : 0u; })});
        images.push_back({"all clear", imageOf(w, 4, [](int, int) { return 0u; })});
        images.push_back({"all opaque", imageOf(w, 4, [](int, int) { return 255u; })});
        images.push_back({"opaque but one", imageOf(w, 4, [w](int x, int y) { return x == w / 2 && y == 1 ? 254u : 255u; })});
    }
    for (const auto& named : images) {
        const Image& image = named.second;
        SCOPED_TRACE(testing::Message() << named.first << ", " << image.w << " wide");
        // The region inside a wider image: rows are read at their stride.
        for (const int margin : {0, 2}) {
            Image framed = imageOf(image.w + 2 * margin, image.h + margin, [&](int x, int y) {
                const int ix = x - margin, iy = y - margin;
                return ix >= 0 && iy >= 0 && ix < image.w && iy < image.h ? image.alpha(ix, iy) : 77u;
            });
            const Coverage got = render::coverageOf(framed.pixels.data(), framed.w, margin, margin, image.w, image.h);
            int left = image.w, right = -1, top = image.h, bottom = -1;
            bool opaque = true;
            for (int y = 0; y < image.h; ++y) {
                for (int x = 0; x < image.w; ++x) {
                    const std::uint32_t a = image.alpha(x, y);
                    opaque = opaque && a == 255u;
                    if (a == 0u) continue;
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
            if (right < 0) {
                EXPECT_TRUE(got.nothingShows());
                continue;
            }
            EXPECT_EQ(got.visible.x, left);
            EXPECT_EQ(got.visible.y, top);
            EXPECT_EQ(got.visible.w, right - left + 1);
            EXPECT_EQ(got.visible.h, bottom - top + 1);
            EXPECT_EQ(got.opaque, opaque);
        }
    }
}

// A large region's parts: every pixel with alpha lies in a part, every part marked opaque is
// opaque in every pixel, and parts do not overlap.
TEST(CoverageTest, ALargeRegionsPartsHoldEveryPixelThatShowsAndTheOpaqueOnesAreOpaque) {
    for (const int w : {131, 200, 257}) {
        SCOPED_TRACE(testing::Message() << w << " wide");
        const int h = 190;
        const Image image = imageOf(w, h, [&](int x, int y) { return shape(x, y, w, h); });
        const Coverage got = render::coverageOf(image.pixels.data(), w, 0, 0, w, h);
        ASSERT_NE(got.parts, nullptr);
        std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
        bool anyOpaque = false;
        for (std::size_t i = 0; i < got.parts->parts.size(); ++i) {
            const auto& part = got.parts->parts[i];
            anyOpaque = anyOpaque || part.opaque;
            for (int y = part.box.y; y < part.box.y + part.box.h; ++y) {
                for (int x = part.box.x; x < part.box.x + part.box.w; ++x) {
                    int& o = owner[static_cast<std::size_t>(y) * w + x];
                    ASSERT_EQ(o, -1) << "parts overlap at " << x << "," << y;
                    o = static_cast<int>(i);
                    if (part.opaque) {
                        ASSERT_EQ(image.alpha(x, y), 255u) << "not opaque at " << x << "," << y;
                    }
                }
            }
        }
        EXPECT_TRUE(anyOpaque);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (image.alpha(x, y) != 0u) {
                    ASSERT_NE(owner[static_cast<std::size_t>(y) * w + x], -1) << "left out at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
