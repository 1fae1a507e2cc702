/*
 * Tests MusicFader, which moves the background music volume of an audio engine towards a target
 * over a set time, one update at a time. The fixture gives the fader a recording engine and steps
 * it by fixed 1/60 s frames. A fade runs in a straight line from the volume the engine has when
 * the fade starts, lands exactly on its target, and runs its completion once from update. A new
 * fade replaces the running one, and cancel stops it where it stands.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fw/MusicFader.h"
#include "headless/RecordingAudioEngine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MusicFaderTest : public ::testing::Test {
protected:
    void step(int frames) {
        for (int i = 0; i < frames; ++i) fader_.update(kFrame);
    }
    headless::RecordingAudioEngine engine_;
    // Members are built in declaration order, so engine_ exists before fader_ is built with a
    // reference to it.
    fw::MusicFader fader_{engine_};
};

TEST_F(MusicFaderTest, MovesLinearlyAndLandsOnTheTargetAtTheEndTime) {
    engine_.setBackgroundMusicVolume(0.6f);
    int completions = 0;
    fader_.fadeTo(0.0f, 1.0, [&] { ++completions; });
    struct Sample {
        int frame;
        float volume;
    };
    // The fade goes from 0.6 to 0 over one second. At frame 15, 0.25 s has passed, giving 0.6 ×
    // 0.75 = 0.45. At frame 59, 1/60 s is left, giving 0.6 / 60 = 0.01.
    const Sample samples[] = {{15, 0.45f}, {30, 0.3f}, {45, 0.15f}, {59, 0.01f}};
    int done = 0;
    for (const auto& sample : samples) {
        // Steps only the frames between the previous sample and this one, so the total is the
        // sample's frame number.
        step(sample.frame - done);
        done = sample.frame;
        EXPECT_NEAR(engine_.backgroundMusicVolume(), sample.volume, 1e-4) << "frame " << sample.frame;
        EXPECT_EQ(completions, 0) << "frame " << sample.frame;
    }
    step(1);  // frame 60: one second
    // Exact equality: at the end time the volume is set to the target, not to a value that is
    // merely close.
    EXPECT_EQ(engine_.backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fader_.isFading());
    step(120);
    EXPECT_EQ(completions, 1) << "the completion runs once";
}

TEST_F(MusicFaderTest, AStepPastTheEndStillLandsExactly) {
    engine_.setBackgroundMusicVolume(0.0f);
    int completions = 0;
    fader_.fadeTo(0.6f, 1.0, [&] { ++completions; });
    // 0.7 of a one-second fade from 0 to 0.6 gives 0.42.
    fader_.update(0.7);
    EXPECT_NEAR(engine_.backgroundMusicVolume(), 0.42f, 1e-5);
    // An update that goes far past the end still sets the target exactly and runs the completion
    // once.
    fader_.update(5.0);
    EXPECT_EQ(engine_.backgroundMusicVolume(), 0.6f);
    EXPECT_EQ(completions, 1);
}

TEST_F(MusicFaderTest, ANewFadeReplacesTheRunningOneFromWhereItStands) {
    engine_.setBackgroundMusicVolume(1.0f);
    int first = 0, second = 0;
    fader_.fadeTo(0.0f, 1.0, [&] { ++first; });
    step(30);  // halfway: 0.5
    // The new fade starts from 0.5, where the first one stood. Half of its 0.5 s is 15 frames,
    // giving 0.5 + 0.5 × 0.5 = 0.75.
    fader_.fadeTo(1.0f, 0.5, [&] { ++second; });
    step(15);
    EXPECT_NEAR(engine_.backgroundMusicVolume(), 0.75f, 1e-4);
    step(15);
    EXPECT_EQ(engine_.backgroundMusicVolume(), 1.0f);
    step(60);
    EXPECT_EQ(first, 0) << "a replaced fade's completion never runs";
    EXPECT_EQ(second, 1);
}

TEST_F(MusicFaderTest, ACompletionMayStartTheNextFade) {
    // The cross-fade shape: down to silence, change track, back up to 0.6.
    engine_.playBackgroundMusic("Music_Theme.mp3", true);
    engine_.setBackgroundMusicVolume(0.6f);
    int finished = 0;
    // The completion runs inside update and starts a second fade. After 60 frames the new track is
    // playing at volume 0 and the second fade is already running.
    fader_.fadeTo(0.0f, 1.0, [&] {
        engine_.playBackgroundMusic("Music_Underwater.mp3", true);
        fader_.fadeTo(0.6f, 1.0, [&] { ++finished; });
    });
    step(60);
    EXPECT_EQ(engine_.currentBackgroundMusic(), "Music_Underwater.mp3");
    EXPECT_EQ(engine_.backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(fader_.isFading());
    // The second fade needs its own 60 frames. Its completion has not run after 59 of them.
    step(59);
    EXPECT_EQ(finished, 0);
    step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(engine_.backgroundMusicVolume(), 0.6f, 1e-6);
    EXPECT_EQ(engine_.musicStarted().size(), 2u);
}

TEST_F(MusicFaderTest, ZeroLengthLandsAtTheNextUpdateAndCancelDropsTheCompletion) {
    engine_.setBackgroundMusicVolume(0.2f);
    int completions = 0;
    // A zero-length fade does not change the volume or run its completion until the next update,
    // even an update of 0 s.
    fader_.fadeTo(0.9f, 0.0, [&] { ++completions; });
    EXPECT_EQ(completions, 0) << "completions run from update, not from fadeTo";
    fader_.update(0.0);
    EXPECT_EQ(engine_.backgroundMusicVolume(), 0.9f);
    EXPECT_EQ(completions, 1);

    fader_.fadeTo(0.0f, 1.0, [&] { ++completions; });
    // 30 frames of a one-second fade from 0.9 to 0 leave 0.45. After cancel, further updates
    // change nothing and the dropped completion never runs.
    step(30);
    fader_.cancel();
    step(60);
    EXPECT_NEAR(engine_.backgroundMusicVolume(), 0.45f, 1e-4) << "a cancelled fade stays where it stood";
    EXPECT_EQ(completions, 1);
}

TEST(MusicFaderProcessEngine, FollowsTheEngineInstalledAtEachStep) {
    auto first = std::make_unique<headless::RecordingAudioEngine>();
    first->setBackgroundMusicVolume(1.0f);
    auto* firstEngine = first.get();
    fw::installAudioEngine(std::move(first));
    // With no engine given, the fader uses the engine installed for the process at each update, so
    // replacing that engine mid-fade moves the fade onto the new one.
    fw::MusicFader fader;
    fader.fadeTo(0.0f, 1.0);
    fader.update(0.5);
    EXPECT_NEAR(firstEngine->backgroundMusicVolume(), 0.5f, 1e-5);
    auto second = std::make_unique<headless::RecordingAudioEngine>();
    auto* secondEngine = second.get();
    fw::installAudioEngine(std::move(second));  // the first engine is gone now
    fader.update(0.5);
    EXPECT_EQ(secondEngine->backgroundMusicVolume(), 0.0f);
    // Removing the installed engine keeps this test's engine away from later tests in the same
    // process.
    fw::installAudioEngine(nullptr);
}

}  // namespace
