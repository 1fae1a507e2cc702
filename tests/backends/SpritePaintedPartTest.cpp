// The part of a sprite's box painted on a target: the whole box while at least half of it shows;
// past that, its part on the target grown to steps of a quarter of the box, so a sprite scrolled
// across the edge a row at a time keeps one picture for many rows. Never more than a step past
// its part on the target, whatever the box's size or place.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "PixelPlacement.h"

namespace {

using render::PixelBox;
using render::spritePaintedPart;

constexpr int kWidth = 640, kHeight = 1136;

bool holds(const PixelBox& outer, const PixelBox& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST(SpritePaintedPartTest, WholeWhileHalfShowsElseTheShownPartGrownInsideTheBox) {
    const struct {
        const char* name;
        PixelBox box;
        bool whole;
    } cases[] = {
        {"inside", {100, 200, 252, 366}, true},
        {"half past the top", {100, -183, 252, 366}, true},
        {"mostly past the top", {100, -300, 252, 366}, false},
        {"mostly past the right", {600, 40, 252, 366}, false},
        {"mostly past a corner", {-200, -300, 252, 366}, false},
        {"far larger than the target", {-5000, -9000, 20000, 30000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBox onTarget = c.box.intersection({0, 0, kWidth, kHeight});
        const PixelBox painted = spritePaintedPart(c.box, kWidth, kHeight);
        if (c.whole) {
            EXPECT_EQ(std::tie(painted.x, painted.y, painted.w, painted.h), std::tie(c.box.x, c.box.y, c.box.w, c.box.h));
            continue;
        }
        EXPECT_TRUE(holds(c.box, painted));
        EXPECT_TRUE(holds(painted, onTarget));
        // At most a step (a quarter of the box, or of the target when that is less) each way.
        EXPECT_LE(painted.w, onTarget.w + 2 * ((std::min(c.box.w, kWidth) + 3) / 4));
        EXPECT_LE(painted.h, onTarget.h + 2 * ((std::min(c.box.h, kHeight) + 3) / 4));
    }
    EXPECT_TRUE(spritePaintedPart({-400, 10, 300, 300}, kWidth, kHeight).empty()) << "off the target";
}

// Where only part of the target can show (a clip's layers drawn inside its stencil's reach), that
// part decides as the target does.
TEST(SpritePaintedPartTest, WhereOnlyAnAreaShowsTheAreaDecides) {
    const PixelBox stencil{200, 300, 120, 90};
    const PixelBox inside{210, 310, 60, 60}, halfIn{260, 320, 120, 60}, mostlyOut{300, 370, 200, 200}, out{400, 500, 50, 50};
    const PixelBox painted = spritePaintedPart(inside, stencil, kWidth, kHeight);
    EXPECT_EQ(std::tie(painted.x, painted.y, painted.w, painted.h), std::tie(inside.x, inside.y, inside.w, inside.h));
    const PixelBox half = spritePaintedPart(halfIn, stencil, kWidth, kHeight);
    EXPECT_EQ(std::tie(half.x, half.y, half.w, half.h), std::tie(halfIn.x, halfIn.y, halfIn.w, halfIn.h));
    const PixelBox part = spritePaintedPart(mostlyOut, stencil, kWidth, kHeight);
    EXPECT_TRUE(holds(mostlyOut, part));
    EXPECT_TRUE(holds(part, mostlyOut.intersection(stencil)));
    EXPECT_LT(static_cast<long>(part.w) * part.h, static_cast<long>(mostlyOut.w) * mostlyOut.h / 4);
    EXPECT_TRUE(spritePaintedPart(out, stencil, kWidth, kHeight).empty());
}

TEST(SpritePaintedPartTest, ASpriteScrolledOutARowAtATimeKeepsEachPartForManyRows) {
    // 366 rows high: from half shown to one row, 182 steps, painted for at most four parts
    // (relative to the box: the same picture while it is the same part).
    std::set<std::tuple<int, int, int, int>> parts;
    for (int top = -184; top >= -365; --top) {
        const PixelBox box{100, top, 252, 366};
        const PixelBox painted = spritePaintedPart(box, kWidth, kHeight);
        ASSERT_TRUE(holds(painted, box.intersection({0, 0, kWidth, kHeight})));
        parts.insert({painted.x - box.x, painted.y - box.y, painted.w, painted.h});
    }
    EXPECT_LE(parts.size(), 4u);
}

// A stencil's reach cut by the target's edge shrinks as the clip scrolls out: the steps a part
// grows to do not change with it, so the sprite inside keeps each part for many rows.
TEST(SpritePaintedPartTest, ASpriteInAStencilScrolledOutKeepsEachPartForManyRows) {
    std::set<std::tuple<int, int, int, int>> parts;
    for (int top = -184; top >= -365; --top) {
        const PixelBox box{100, top, 252, 366};
        const PixelBox stencil = PixelBox{90, top + 10, 300, 340}.intersection({0, 0, kWidth, kHeight});
        if (stencil.empty()) break;
        const PixelBox painted = spritePaintedPart(box, stencil, kWidth, kHeight);
        ASSERT_TRUE(holds(painted, box.intersection(stencil)));
        parts.insert({painted.x - box.x, painted.y - box.y, painted.w, painted.h});
    }
    EXPECT_LE(parts.size(), 4u);
}

}  // namespace
