// Dial line circles: the fan's geometry, the start waves of each travel style, the lines' own end
// and a circle ended while its lines rest.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "worldart/KPDialLineCircleNode.h"
#include "worldart/KPDialLineNode.h"
#include "ScriptedDraws.h"
#include "WorldTestSupport.h"

namespace zeltest {
namespace {

using zel::KPDialLineCircleNode;
using zel::KPDialLineNode;

// The cast yields null if the child at that index is not a line node.
std::shared_ptr<KPDialLineNode> lineAt(const KPDialLineCircleNode& circle, std::size_t index) {
    return std::dynamic_pointer_cast<KPDialLineNode>(circle.children().at(index));
}

// The lines' frame comes from the beyond world's sheet, which its world loads going on stage.
template <class Fixture>
class WithBeyondSheet : public Fixture {
protected:
    // The sheet is loaded after the fixture's own set-up and removed before its tear-down, the
    // reverse order.
    void SetUp() override {
        Fixture::SetUp();
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile("world_beyond.plist");
    }
    void TearDown() override {
        fw::SpriteFrameCache::shared().removeSpriteFramesFromFile("world_beyond.plist");
        Fixture::TearDown();
    }
};
using DialLineTest = WithBeyondSheet<WorldFixture>;
using IPadDialLineTest = WithBeyondSheet<IPadWorldFixture>;

TEST_F(DialLineTest, OneLineSitsAtRotationZeroAndNoLinesStillDrawTheStyle) {
    {
        ScriptedDraws draws({0, 0});  // style, then the line's tint
        const auto circle = KPDialLineCircleNode::create(1, 270.0f);
        ASSERT_EQ(circle->childrenCount(), 1u);
        EXPECT_FLOAT_EQ(lineAt(*circle, 0)->rotation(), 0.0f);
        // No draws left means the circle used exactly the two scripted values.
        EXPECT_EQ(draws.left(), 0u);
    }
    // A zero count and a negative count both give an empty circle, yet the single style draw is
    // still used.
    for (int count : {0, -3}) {
        ScriptedDraws draws({0});
        const auto circle = KPDialLineCircleNode::create(count, 360.0f);
        EXPECT_EQ(circle->childrenCount(), 0u);
        EXPECT_EQ(draws.left(), 0u) << "the style is drawn even for an empty circle";
    }
}

TEST_F(DialLineTest, ThirtySixLinesOverAFullTurnAreTenDegreesApart) {
    const auto circle = KPDialLineCircleNode::create(36, 360.0f);
    ASSERT_EQ(circle->childrenCount(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        EXPECT_EQ(lineAt(*circle, i)->nid(), static_cast<int>(i));
        EXPECT_NEAR(lineAt(*circle, i)->rotation(), -10.0f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_NEAR(lineAt(*circle, 35)->rotation(), -350.0f, 1e-3f);
}

TEST_F(DialLineTest, RandomCirclesDrawCountThenAngleWithTheTopDrawsIncluded) {
    struct Case {
        int countDraw;
        int angleDraw;
        std::size_t lines;
        float spacing;  // degrees between neighbours
    };
    // The cases trace the mapping: the count goes 30, 45, 60 and the angle goes 90, 225, 360 as
    // both draws move from the lowest value through the middle to the top.
    const Case cases[] = {
        {0, 0, 30, 90.0f / 30.0f},
        {drawAt(0.5), drawAt(0.5), 45, 225.0f / 45.0f},
        {kTopDraw, kTopDraw, 60, 360.0f / 60.0f},  // r = 1 on both: 60 lines over 360 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Draws come in the order count, angle, style, then one tint per line; any other order or
        // number of draws would leave the script out of step.
        std::deque<int> script{c.countDraw, c.angleDraw, 0};
        script.insert(script.end(), c.lines, 0);  // one tint per line
        ScriptedDraws draws(script);
        const auto circle = KPDialLineCircleNode::createWithRandomValues();
        ASSERT_EQ(circle->childrenCount(), c.lines);
        EXPECT_NEAR(lineAt(*circle, 1)->rotation(), -c.spacing, 1e-4f);
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST_F(DialLineTest, EachStyleTravelsItsOwnDistancesAndStartsInItsOwnWaves) {
    struct Case {
        int variant;
        int nid;
        double delay;
        float start, mid, end;
    };
    // Each style has fixed start, mid and end x values. Variant 1 delays odd nids by 0.1 s.
    // Variant 2 staggers by nid: 0.2 s for nid 5 and none for nid 6.
    const Case cases[] = {
        {0, 0, 0.0, 250, 100, 50},  {0, 7, 0.0, 250, 100, 50},  // inward, all at once
        {1, 2, 0.0, 30, 70, 100},   {1, 3, 0.1, 30, 70, 100},   // outward, every second line later
        {2, 5, 0.2, 150, 120, 150}, {2, 6, 0.0, 150, 120, 150},  // in and back out, three waves
        {3, 7, 0.3, 150, 120, 150},                               // the r = 1 style travels as 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "variant " << c.variant << " nid " << c.nid);
        EXPECT_DOUBLE_EQ(KPDialLineNode::initialDelay(c.nid, c.variant), c.delay);
        const auto line = KPDialLineNode::create(c.nid, c.variant);
        EXPECT_EQ(line->startPos(), fw::Vec2(c.start, 0.0f));
        EXPECT_EQ(line->midPos(), fw::Vec2(c.mid, 0.0f));
        EXPECT_EQ(line->endPos(), fw::Vec2(c.end, 0.0f));
        // Before it moves, the sprite sits at startPos at the rest scale and is a child of the
        // line node itself.
        EXPECT_EQ(line->dialLineSprite()->position(), line->startPos());
        EXPECT_FLOAT_EQ(line->dialLineSprite()->scale(), KPDialLineNode::kRestScale);
        EXPECT_EQ(line->dialLineSprite()->parent(), line.get());
    }
}

TEST_F(DialLineTest, ALineWaitsItsDelayBeforeItMoves) {
    const auto line = KPDialLineNode::create(3, 1);  // 0.1 s late
    scene->addChild(line);
    // At 0.05 s the 0.1 s delay still holds the sprite at its start; by 0.25 s it has moved.
    harness->advance(0.05);
    EXPECT_EQ(line->dialLineSprite()->position(), line->startPos());
    harness->advance(0.2);
    EXPECT_NE(line->dialLineSprite()->position(), line->startPos());
}

TEST_F(DialLineTest, LinesEndThemselvesAfterNineSecondsAndTheCircleStays) {
    ScriptedDraws inward({0, 0, 0, 0, 0});  // the style (inward: every line starts at once), four tints
    const auto circle = KPDialLineCircleNode::create(4, 360.0f);
    scene->addChild(circle);
    // All four lines remove themselves between 8.9 s and 9.1 s on stage.
    harness->advance(8.9);
    EXPECT_EQ(circle->childrenCount(), 4u);
    harness->advance(0.2);
    EXPECT_EQ(circle->childrenCount(), 0u);
    EXPECT_EQ(circle->parent(), scene.get()) << "only its owner ends the circle";
}

TEST_F(DialLineTest, StoppingACircleDuringTheRestRemovesEveryLineBeforeItShoots) {
    // No script is set here, so the style is random; the 7 s mark falls inside the rest window of
    // every style.
    const auto circle = KPDialLineCircleNode::create(12, 360.0f);
    scene->addChild(circle);
    harness->advance(7.0);  // every style rests from 6.0 + its delay (at most 0.2) to 8.0
    std::vector<std::shared_ptr<KPDialLineNode>> lines;
    for (std::size_t i = 0; i < circle->childrenCount(); ++i) lines.push_back(lineAt(*circle, i));
    ASSERT_EQ(lines.size(), 12u);
    // Stopping takes the circle off the scene at once; the pointers kept above keep the lines
    // alive for the checks.
    circle->stopSequence();
    EXPECT_EQ(circle->parent(), nullptr);
    harness->advance(3.0);
    // Three seconds later, no sprite runs an action and each still sits near its midPos, so none
    // made the final move to endPos.
    for (const auto& line : lines) {
        EXPECT_EQ(line->dialLineSprite()->numberOfRunningActions(), 0u);
        EXPECT_NE(line->dialLineSprite()->position(), line->endPos());
        EXPECT_NEAR(line->dialLineSprite()->position().x, line->midPos().x, 0.5f);
    }
}

TEST_F(IPadDialLineTest, IPadTravelsTwoPointFourTimesFurther) {
    // Phone positions for each of the first three variants; each is expected scaled by 2.4 on
    // iPad, for example the inward start 250 × 2.4 = 600.
    const float phone[3][3] = {{250, 100, 50}, {30, 70, 100}, {150, 120, 150}};
    for (int variant = 0; variant < 3; ++variant) {
        const auto line = KPDialLineNode::create(0, variant);
        EXPECT_FLOAT_EQ(line->startPos().x, phone[variant][0] * 2.4f);
        EXPECT_FLOAT_EQ(line->midPos().x, phone[variant][1] * 2.4f);
        EXPECT_FLOAT_EQ(line->endPos().x, phone[variant][2] * 2.4f);
        EXPECT_FLOAT_EQ(line->startPos().y, 0.0f);
    }
}

}  // namespace
}  // namespace zeltest
