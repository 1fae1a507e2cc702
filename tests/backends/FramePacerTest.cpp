// The window's frame pacing on a clock the test moves: steady frames one interval apart, a stall
// that moves the game by a clamped step and is followed by paced frames (never a burst), idle
// sleeps that end on time or on input and cover the time slept, and the way back from the
// background.
#include <gtest/gtest.h>

#include <vector>

#include "sdl/FramePacer.h"

namespace {

constexpr double kInterval = 1.0 / 60.0;
constexpr double kTolerance = 1e-9;

// Runs the pacer from `start` as the window's loop would: waits until each frame is due, each
// frame taking `frameCost` seconds. Returns when each frame started.
std::vector<double> frameStarts(sdl::FramePacer& pacer, double start, int frames, double frameCost = 0.002) {
    std::vector<double> starts;
    double now = start;
    while (static_cast<int>(starts.size()) < frames) {
        now += pacer.secondsUntilFrame(now);
        starts.push_back(now);
        pacer.beginFrame(now);
        now += frameCost;
        pacer.endFrame(0.0);
    }
    return starts;
}

TEST(FramePacerTest, SteadyFramesComeOneIntervalApartAndStepOneInterval) {
    sdl::FramePacer pacer(kInterval);
    pacer.restart(10.0);
    EXPECT_EQ(pacer.secondsUntilFrame(10.0), 0.0) << "the first frame is due at once";
    EXPECT_NEAR(pacer.beginFrame(10.0), kInterval, kTolerance) << "and moves the game by one interval";
    pacer.endFrame(0.0);
    const std::vector<double> starts = frameStarts(pacer, 10.0 + 0.003, 5);
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], 10.0 + kInterval * (i + 1), kTolerance);
}

struct LateCase {
    const char* name;
    double late;  // seconds the frame started after it was due
    double step;  // what it moves the game by
};

// A frame that starts late moves the game by the time that passed (clamped after a long stall), and
// the next one comes an interval after it: the frames lost are not run back to back.
TEST(FramePacerTest, AFrameAfterAPauseIsFollowedByPacedFramesNotABurst) {
    const std::vector<LateCase> cases = {
        {"two intervals late", 2 * kInterval, 3 * kInterval},
        {"four intervals late", 4 * kInterval, 5 * kInterval},
        {"a second's stall", 1.0, sdl::FramePacer::kLongestStep},
        {"the machine slept an hour", 3600.0, sdl::FramePacer::kLongestStep},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.name);
        sdl::FramePacer pacer(kInterval);
        pacer.restart(0.0);
        pacer.beginFrame(0.0);
        pacer.endFrame(0.0);
        const double lateStart = kInterval + c.late;
        EXPECT_NEAR(pacer.beginFrame(lateStart), c.step, kTolerance);
        pacer.endFrame(0.0);
        const double afterItsWork = lateStart + 0.002;
        EXPECT_NEAR(pacer.secondsUntilFrame(afterItsWork), kInterval - 0.002, kTolerance)
            << "the next frame is an interval after the late one";
        const std::vector<double> starts = frameStarts(pacer, afterItsWork, 3);
        EXPECT_NEAR(starts[1] - starts[0], kInterval, kTolerance);
        EXPECT_NEAR(starts[2] - starts[1], kInterval, kTolerance);
    }
}

// A frame that ran over its interval is followed at once by the next (the game runs as fast as it
// can), each moving the game by the time that really passed.
TEST(FramePacerTest, SlowFramesRunOneAfterAnotherEachMovingByTheTimePassed) {
    sdl::FramePacer pacer(kInterval);
    pacer.restart(0.0);
    double now = 0.0;
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(pacer.secondsUntilFrame(now), 0.0) << "frame " << frame;
        const double step = pacer.beginFrame(now);
        if (frame > 0) {
            EXPECT_NEAR(step, 0.025, kTolerance) << "frame " << frame;
        }
        now += 0.025;
        pacer.endFrame(0.0);
    }
}

TEST(FramePacerTest, NothingDueSleepsUntilItIsAndThatFrameCoversTheSleep) {
    sdl::FramePacer pacer(kInterval);
    pacer.restart(0.0);
    pacer.beginFrame(0.0);
    pacer.endFrame(10.0);
    EXPECT_TRUE(pacer.isIdle());
    EXPECT_EQ(pacer.idleSleeps(), 1u);
    EXPECT_NEAR(pacer.secondsUntilFrame(0.004), 10.0 - 0.004, kTolerance) << "no frame until the timer is due";
    EXPECT_NEAR(pacer.beginFrame(10.0), 10.0, kTolerance) << "the timer's frame moves the game to it";
    EXPECT_EQ(pacer.intervalsCovered(), 600u);
    EXPECT_FALSE(pacer.isIdle());

    pacer.endFrame(kInterval);
    EXPECT_FALSE(pacer.isIdle()) << "quiet until the next frame's time: that frame comes as it would";
    pacer.beginFrame(10.0 + kInterval);
    pacer.endFrame(2.4 * kInterval);  // an animation's next picture
    EXPECT_TRUE(pacer.isIdle()) << "the frame between two pictures is not run";
    EXPECT_NEAR(pacer.secondsUntilFrame(10.0 + kInterval), 2.4 * kInterval, kTolerance);
    EXPECT_NEAR(pacer.beginFrame(10.0 + 3.4 * kInterval), 2.4 * kInterval, kTolerance) << "the picture's frame lands on it";
    pacer.endFrame(5.0, false);
    EXPECT_FALSE(pacer.isIdle()) << "no sleep while the window's picture is not known to be right";
}

// Input during a sleep: the frame is due at once, and it moves the game by the time slept (a
// clamped step would leave every timer late by the rest of the sleep).
TEST(FramePacerTest, InputDuringASleepRunsAFrameAtOnceThatCoversTheTimeSlept) {
    sdl::FramePacer pacer(kInterval);
    pacer.restart(0.0);
    pacer.beginFrame(0.0);
    pacer.endFrame(10.0);
    pacer.wake();
    EXPECT_FALSE(pacer.isIdle());
    EXPECT_EQ(pacer.secondsUntilFrame(4.0), 0.0);
    EXPECT_NEAR(pacer.beginFrame(4.0), 4.0, kTolerance);
    pacer.endFrame(6.0 - kInterval);  // the timer is still due at 10 s
    EXPECT_NEAR(pacer.secondsUntilFrame(4.0), 6.0 - kInterval, kTolerance);
    EXPECT_NEAR(pacer.beginFrame(10.0 - kInterval), 6.0 - kInterval, kTolerance);
}

TEST(FramePacerTest, WakingWhileFramesComeChangesNothing) {
    sdl::FramePacer pacer(kInterval);
    pacer.restart(0.0);
    pacer.beginFrame(0.0);
    pacer.endFrame(0.0);
    pacer.wake();
    EXPECT_NEAR(pacer.secondsUntilFrame(0.005), kInterval - 0.005, kTolerance);
}

// Minimised, then restored a minute later: the time away is no play time.
TEST(FramePacerTest, TheFirstFrameBackFromTheBackgroundStepsOneInterval) {
    sdl::FramePacer pacer(kInterval);
    pacer.restart(0.0);
    pacer.beginFrame(0.0);
    pacer.endFrame(30.0);
    pacer.restart(60.0);
    EXPECT_FALSE(pacer.isIdle());
    EXPECT_EQ(pacer.secondsUntilFrame(60.0), 0.0);
    EXPECT_NEAR(pacer.beginFrame(60.0), kInterval, kTolerance);
    EXPECT_EQ(pacer.intervalsCovered(), 1u);
}

}  // namespace
