// The stand-in pictures fit the rules that place and hide them, on every device class: a fire
// forest's trunk hides with its crown, so it shows nothing farther under the crown's box than the
// margin at which the crown hides, and reaches up into the crown's leaves; the undersea water
// spans the screen from edge to edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "WorldStage.h"
#include "fw/Texture.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldFireNode.h"
#include "worldart/KPWorldSeaNode.h"

namespace zeltest {
namespace {

// The screen heights (points from the bottom) at which a sprite's picture shows anything: its
// lowest and highest rows with some alpha.
struct ShownSpan {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    bool any() const { return low <= high; }
};

ShownSpan shownSpan(const fw::Sprite& sprite) {
    ShownSpan span;
    if (!sprite.texture()) return span;
    const fw::PixelBuffer& pixels = sprite.texture()->pixels();
    const fw::Rect rect = sprite.textureRectInPixels();
    const float scale = sprite.texture()->contentScale();
    const fw::AffineTransform toScreen = sprite.nodeToWorldTransform();
    const auto x0 = static_cast<int>(rect.minX()), y0 = static_cast<int>(rect.minY());
    const auto w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    for (int row = 0; row < h; ++row) {
        bool shows = false;
        for (int x = 0; x < w && !shows; ++x) shows = (pixels.at(x0 + x, y0 + row) >> 24) > 8;
        if (!shows) continue;
        // The row's upper and lower edges in the sprite's points (y up from its bottom).
        for (const int edge : {row, row + 1}) {
            const float y = static_cast<float>(h - edge) / scale;
            const float onScreen = toScreen.apply({sprite.contentSize().width / 2, y}).y;
            span.low = std::min(span.low, onScreen);
            span.high = std::max(span.high, onScreen);
        }
    }
    return span;
}

template <class Fixture>
class StandInArt : public WorldStage<Fixture> {
protected:
    void expectTrunksShowOnlyWhileTheirCrownsDo();
    void expectTheWaterSpansTheScreen();
};

template <class Fixture>
void StandInArt<Fixture>::expectTrunksShowOnlyWhileTheirCrownsDo() {
    const auto fire = this->template onStage<zel::KPWorldFireNode>();
    // A crown hides once its box's bottom lies above the screen's top by more than this.
    const float margin = zel::KPPositionHelper::getScreenTopWithThreshold() - zel::KPPositionHelper::getScreenHeight();
    int trees = 0;
    for (const char kind : {'a', 'b', 'c', 'd'}) {
        for (int n = 1; n <= 5; ++n) {
            const std::string number = std::to_string(n);
            const auto crown = this->sprite(*fire, std::string("fw_tree_") + kind + "_top_" + number);
            const auto trunk = this->sprite(*fire, std::string("fw_tree_") + kind + "_bottom_" + number);
            if (!crown) continue;
            SCOPED_TRACE(crown->name());
            ASSERT_TRUE(trunk);
            ++trees;
            const float crownCentre = crown->parent()->convertToWorldSpace(crown->position()).y;
            const float crownBoxBottom = crownCentre - crown->boundingBox().size.height / 2;
            const ShownSpan trunkShows = shownSpan(*trunk);
            const ShownSpan leaves = shownSpan(*crown);
            ASSERT_TRUE(trunkShows.any());
            ASSERT_TRUE(leaves.any());
            EXPECT_LE(crownBoxBottom - trunkShows.low, margin + 0.01f)
                << "the trunk would vanish with its crown while in view";
            EXPECT_GE(trunkShows.high, leaves.low) << "a gap between the trunk and the leaves";
        }
    }
    EXPECT_EQ(trees, 15);
}

template <class Fixture>
void StandInArt<Fixture>::expectTheWaterSpansTheScreen() {
    const auto sea = this->template onStage<zel::KPWorldSeaNode>();
    const float width = zel::KPPositionHelper::getScreenWidth();
    for (int n = 1; n <= 5; ++n) {
        const auto water = this->sprite(*sea, "sw_sea_" + std::to_string(n));
        ASSERT_TRUE(water) << n;
        SCOPED_TRACE(water->name());
        const fw::Rect box = water->boundingBox();
        const fw::Vec2 left = water->parent()->convertToWorldSpace(box.origin);
        const fw::Vec2 right = water->parent()->convertToWorldSpace({box.maxX(), box.maxY()});
        EXPECT_LE(left.x, 0.0f);
        EXPECT_GE(right.x, width);
        // Its sides are water, not a clear border: the middle row has colour at both ends.
        const fw::PixelBuffer& pixels = water->texture()->pixels();
        const fw::Rect rect = water->textureRectInPixels();
        const auto row = static_cast<int>(rect.midY());
        EXPECT_GT(pixels.at(static_cast<int>(rect.minX()), row) >> 24, 8u);
        EXPECT_GT(pixels.at(static_cast<int>(rect.maxX()) - 1, row) >> 24, 8u);
    }
}

// A plain phone (the art at its own size), a retina phone and an iPad (the art at 5/6 of the
// band's layout, the iPad's with its own margins).
class PhoneArtTest : public StandInArt<WorldFixture> {};
class RetinaArtTest : public StandInArt<RetinaFixture> {};
class IPadArtTest : public StandInArt<IPadWorldFixture> {};

TEST_F(PhoneArtTest, TrunksShowOnlyWhileTheirCrownsDo) { expectTrunksShowOnlyWhileTheirCrownsDo(); }
TEST_F(RetinaArtTest, TrunksShowOnlyWhileTheirCrownsDo) { expectTrunksShowOnlyWhileTheirCrownsDo(); }
TEST_F(IPadArtTest, TrunksShowOnlyWhileTheirCrownsDo) { expectTrunksShowOnlyWhileTheirCrownsDo(); }

TEST_F(PhoneArtTest, TheWaterSpansTheScreen) { expectTheWaterSpansTheScreen(); }
TEST_F(RetinaArtTest, TheWaterSpansTheScreen) { expectTheWaterSpansTheScreen(); }
TEST_F(IPadArtTest, TheWaterSpansTheScreen) { expectTheWaterSpansTheScreen(); }

}  // namespace
}  // namespace zeltest
