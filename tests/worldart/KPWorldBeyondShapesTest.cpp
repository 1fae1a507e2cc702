// The beyond band's shape and colour choices, driven by a scripted random source so that every
// bound between two choices is hit exactly.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "worldart/KPWorldBeyondNode.h"
#include "ScriptedDraws.h"
#include "WorldTestSupport.h"

namespace {

using zel::KPWorldBeyondNode;
using zeltest::drawAt;
using zeltest::ScriptedDraws;
// The draw that the cases below treat as r = 1, the top of the range.
constexpr int kTop = zeltest::kTopDraw;

// Builds an expected colour through the same hex conversion the palette uses, so comparisons are
// between exact Color3B values.
fw::Color3B paletteColor(std::uint32_t hex) { return zel::colorFromHex(hex).toColor3B(); }

using BeyondShapesTest = zeltest::WorldFixture;

// Each case feeds the same draw to the primitive shape and the plain shape. Draws 128 either side
// of drawAt(1/3) and drawAt(2/3) pin each switch between circle, triangle and square. The
// primitive's scale is 0.5, 0.3 and 0.4 respectively, and the triangle's anchor is raised to
// 0.335.
TEST_F(BeyondShapesTest, ShapeChoiceBoundsAndScales) {
    struct Case {
        int draw;
        float primitiveScale;
        float anchorY;
    };
    // Thirds of [0, 1): circle below 1/3, triangle from 1/3, square from 2/3; r = 1 is a square.
    const Case cases[] = {
        {0, 0.5f, 0.5f},
        {drawAt(1.0 / 3.0) - 128, 0.5f, 0.5f},
        {drawAt(1.0 / 3.0) + 128, 0.3f, 0.335f},
        {drawAt(2.0 / 3.0) - 128, 0.3f, 0.335f},
        {drawAt(2.0 / 3.0) + 128, 0.4f, 0.5f},
        {kTop, 0.4f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // Two draws for two calls: left() at zero afterwards proves that each getter takes exactly
        // one draw.
        ScriptedDraws draws({c.draw, c.draw});
        auto primitive = KPWorldBeyondNode::getARandomPrimitiveShape();
        auto plain = KPWorldBeyondNode::getARandomShape();
        EXPECT_FLOAT_EQ(primitive->scale(), c.primitiveScale);
        EXPECT_FLOAT_EQ(plain->scale(), 1.0f);
        EXPECT_FLOAT_EQ(primitive->anchorPoint().y, c.anchorY);
        EXPECT_FLOAT_EQ(plain->anchorPoint().y, c.anchorY);
        EXPECT_FLOAT_EQ(plain->anchorPoint().x, 0.5f);
        EXPECT_EQ(draws.left(), 0u);
    }
}

// Quarters of [0, 1) pick indices 0 to 3, and 999 excludes no index. The fifth case draws the
// excluded index 2 twice before 1 is kept, so three draws are spent.
TEST_F(BeyondShapesTest, TintDrawsAgainWhileExcludedAndClampsTheTopDraw) {
    auto node = fw::Sprite::create();
    struct Case {
        std::deque<int> draws;
        int exclude;
        int index;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {{0}, 999, 0, 0xFA715F},
        {{drawAt(0.25)}, 999, 1, 0xFEC459},
        {{drawAt(0.5)}, 999, 2, 0x458C8E},
        {{drawAt(0.75)}, 999, 3, 0x919F88},
        // The excluded index is drawn again, as often as it comes.
        {{drawAt(0.5), drawAt(0.5) + 5, drawAt(0.25)}, 2, 1, 0xFEC459},
        // r = 1 answers index 4 and takes the last colour.
        {{kTop}, 999, 4, 0x919F88},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(KPWorldBeyondNode::tintARandomColor(*node, c.exclude), c.index);
        EXPECT_EQ(node->color(), paletteColor(c.colour));
        EXPECT_EQ(draws.left(), 0u);
    }
}

// Uses the live random source. The second sprite excludes the first sprite's index every round,
// and 400 rounds must reach each of the four indices for the first sprite.
TEST_F(BeyondShapesTest, ChainedExclusionAlwaysGivesTwoColours) {
    auto first = fw::Sprite::create();
    auto second = fw::Sprite::create();
    std::set<int> seen;
    for (int round = 0; round < 400; ++round) {
        const int a = KPWorldBeyondNode::tintARandomColor(*first, KPWorldBeyondNode::kExcludeNoColor);
        const int b = KPWorldBeyondNode::tintARandomColor(*second, a);
        ASSERT_NE(a, b);
        ASSERT_NE(first->color(), second->color());
        seen.insert(a);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
