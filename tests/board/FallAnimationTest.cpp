// Timings of fall animations on the virtual clock, one frame (1/60 s) at a time.
#include <algorithm>
#include <cmath>

#include "PipelineTestSupport.h"

namespace zeltest {
namespace {

using zel::DotPtr;

class FallAnimationTest : public PipelineTest {
protected:
    // Frames until the dot's fall completes (its current cell becomes its target), or -1.
    int framesUntilLanded(const DotPtr& dot, int limit = 120) {
        for (int frame = 1; frame <= limit; ++frame) {
            harness.step();
            if (dot->row() == dot->idealRow() && dot->col() == dot->idealCol() && dot->animations().empty() &&
                dot->numberOfRunningActions() == 0) {
                return frame;
            }
        }
        return -1;
    }
    static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)); }
    fw::Vec2 snappedCentre(int row, int col) const {
        const fw::Vec2 p = board->positionOfCell(row, col);
        return {std::trunc(p.x) + 0.5f, std::trunc(p.y) + 0.5f};
    }
};

TEST_F(FallAnimationTest, StraightFallWaitsItsRowDelayThenBouncesDownInFourTenths) {
    lay({"R B", "Y B", "G P", "P Y"});
    const DotPtr top = dotAt(3, 0);
    const fw::Vec2 start = top->position();
    move({{0, 0}, {1, 0}, {2, 0}});
    // Three rows above the lowest empty cell: 0.03 s, then the 0.4 s fall.
    EXPECT_DOUBLE_EQ(top->delay(), 0.03);
    harness.step();
    EXPECT_EQ(top->position(), start);
    const int landed = framesUntilLanded(top);
    EXPECT_EQ(landed + 1, framesFor(0.43));
    EXPECT_EQ(top->position(), snappedCentre(0, 0));
}

TEST_F(FallAnimationTest, RampSlideThenFallTakesThreeTenthsWithoutAPause) {
    lay({"R B", "Y B", "G .", "P Y"}, {"8 8", "8 8", "8 16", "8 8"});
    const DotPtr aboveRamp = dotAt(2, 1);
    move({{0, 0}, {1, 0}});
    EXPECT_DOUBLE_EQ(aboveRamp->delay(), 0.0);
    // A 0.1 s slide and a 0.2 s fall, the whole route eased as one.
    EXPECT_EQ(framesUntilLanded(aboveRamp), framesFor(0.3));
    EXPECT_EQ(aboveRamp->row(), 0);
    EXPECT_EQ(aboveRamp->col(), 0);
    EXPECT_EQ(aboveRamp->position(), snappedCentre(0, 0));
}

TEST_F(FallAnimationTest, ColourFromAChangerShowsOnlyAfterTheMoves) {
    lay({"B", ".", "Y"}, {"8", "12", "8"});
    const DotPtr falling = dotAt(2, 0);
    move({{0, 0}});
    EXPECT_EQ(falling->idealColorIndex(), 2);
    harness.step(framesFor(0.2) - 2);
    EXPECT_EQ(falling->colorIndex(), 1);
    ASSERT_GT(framesUntilLanded(falling), 0);
    EXPECT_EQ(falling->colorIndex(), 2);
    EXPECT_EQ(dotAt(0, 0), falling);
}

TEST_F(FallAnimationTest, TeleportDisappearsPausesAndPlaysItsSoundOnTheWayOut) {
    lay({"R B", "Y P"}, {"8 40", "30 8"});
    const DotPtr onEntrance = dotAt(0, 0);
    audio->clearCalls();
    move({{0, 1}});
    // Chain index 1 (the dot on the exit falls out first): 0.125 s, the 0.2 s pause in the portal,
    // the jump, then the sound.
    EXPECT_DOUBLE_EQ(onEntrance->delay(), 0.125);
    harness.step(framesFor(0.125 + 0.2) - 2);
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("tumbler.caf")), 0);
    harness.step(4);
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("tumbler.caf")), 1);
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(1, 1), onEntrance);
    EXPECT_EQ(onEntrance->position(), snappedCentre(1, 1));
}

}  // namespace
}  // namespace zeltest
