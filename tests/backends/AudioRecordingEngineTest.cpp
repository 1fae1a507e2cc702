/*
 * Tests RecordingAudioEngine, which logs every audio call with its kind, its arguments and the
 * process clock's time, and keeps a model of the music and effects state that the calls change.
 * The fixture installs a virtual clock set to 1000 s, so recorded times are exact, and puts a
 * system clock back afterwards so later tests get real time. Each test makes calls through the
 * engine and then reads back the call list or the modelled state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "headless/RecordingAudioEngine.h"
#include "platform/Clock.h"

namespace {

using headless::AudioCall;
using headless::RecordingAudioEngine;
using Kind = AudioCall::Kind;

class RecordingAudioEngineTest : public ::testing::Test {
protected:
    // engine_ is built before SetUp runs. The virtual clock still applies to its calls, because
    // each call reads the process clock when it is made.
    void SetUp() override {
        clock_ = std::make_shared<plat::VirtualClock>();
        clock_->setNow(1000.0);
        plat::setProcessClock(clock_);
    }
    void TearDown() override { plat::setProcessClock(std::make_shared<plat::SystemClock>()); }

    std::shared_ptr<plat::VirtualClock> clock_;
    RecordingAudioEngine engine_;
};

TEST_F(RecordingAudioEngineTest, RecordsEveryCallInOrderWithItsTime) {
    engine_.preloadEffect("buttonClick.caf");
    clock_->advance(0.5);
    // The arguments after the file name are volume, pitch, pan and looping, as the checks in the
    // next test show for volume and pan.
    unsigned id = engine_.playEffect("lift.caf", 0.3f, 1.0f, 0.5f, true);
    engine_.setEffectsVolume(0.7f);
    engine_.stopEffect(id);
    engine_.playBackgroundMusic("Music_Theme.mp3", true);
    clock_->advance(1.0);
    engine_.setBackgroundMusicVolume(0.6f);
    engine_.setBackgroundMusicMuted(true);
    engine_.vibrate();

    const std::vector<Kind> expected = {Kind::PreloadEffect, Kind::PlayEffect,     Kind::SetEffectsVolume, Kind::StopEffect,
                                        Kind::PlayMusic,     Kind::SetMusicVolume, Kind::SetMusicMuted,    Kind::Vibrate};
    ASSERT_EQ(engine_.calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(engine_.calls()[i].kind, expected[i]) << "call " << i << " is " << headless::audioCallKindName(engine_.calls()[i].kind);
    }
    // Calls 1 to 4 all fall at 1000.5. The volume call at index 5 follows a further advance of one
    // second, so it is at 1001.5.
    EXPECT_DOUBLE_EQ(engine_.calls()[0].time, 1000.0);
    EXPECT_DOUBLE_EQ(engine_.calls()[1].time, 1000.5);
    EXPECT_DOUBLE_EQ(engine_.calls()[5].time, 1001.5);
    // The stop call records the id that playEffect returned.
    EXPECT_EQ(engine_.calls()[3].id, id);
    EXPECT_FLOAT_EQ(engine_.calls()[5].volume, 0.6f);
    EXPECT_TRUE(engine_.calls()[6].muted);
    EXPECT_EQ(engine_.vibrations(), 1u);
}

TEST_F(RecordingAudioEngineTest, EffectsKeepTheirParametersAndTheEffectsVolumeOfTheirMoment) {
    // The call with only a file name is marked as using defaults: volume 1 and pan 0.5. Ids are
    // nonzero and differ between plays.
    unsigned first = engine_.playEffect("zezuClick.caf");
    engine_.setEffectsVolume(0.0f);
    unsigned second = engine_.playEffect("DynamiteRelease_02.caf", 0.35f, 1.0f, 0.25f, false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);

    auto plays = engine_.effectsPlayed();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].defaults);
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(plays[0].pan, 0.5f);
    EXPECT_FLOAT_EQ(plays[0].effectsVolume, 1.0f);
    EXPECT_FALSE(plays[1].defaults);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.35f);
    EXPECT_FLOAT_EQ(plays[1].pan, 0.25f);
    // Each play stores the effects volume in force when it was made, and a play made while that
    // volume is 0 is still recorded.
    EXPECT_FLOAT_EQ(plays[1].effectsVolume, 0.0f) << "a sound asked for while effects are off is still recorded";
    EXPECT_EQ(engine_.effectNamesPlayed(), (std::vector<std::string>{"zezuClick.caf", "DynamiteRelease_02.caf"}));
    EXPECT_EQ(engine_.lastEffect()->file, "DynamiteRelease_02.caf");
    EXPECT_EQ(engine_.timesPlayed("zezuClick.caf"), 1u);
    EXPECT_EQ(engine_.timesPlayed("other.caf"), 0u);
}

TEST_F(RecordingAudioEngineTest, LoopingEffectsLastUntilStopped) {
    // Only plays with looping set count as looping effects. The one-shot buttonClick.caf is not
    // among them.
    unsigned a = engine_.playEffect("tumbler.caf", 1.0f, 1.0f, 0.5f, true);
    unsigned b = engine_.playEffect("lift.caf", 1.0f, 1.0f, 0.5f, true);
    engine_.playEffect("buttonClick.caf");
    ASSERT_EQ(engine_.loopingEffects().size(), 2u);
    engine_.stopEffect(a);
    ASSERT_EQ(engine_.loopingEffects().size(), 1u);
    EXPECT_EQ(engine_.loopingEffects()[0].id, b);
    // Unloading "tumbler.caf" ends the new loop on that file, which leaves only b.
    engine_.playEffect("tumbler.caf", 1.0f, 1.0f, 0.5f, true);
    engine_.unloadEffect("tumbler.caf");
    EXPECT_EQ(engine_.loopingEffects().size(), 1u) << "unloading a sound stops its loops";
    engine_.stopAllEffects();
    EXPECT_TRUE(engine_.loopingEffects().empty());
}

TEST_F(RecordingAudioEngineTest, MusicStateFollowsTheCalls) {
    struct Step {
        const char* what;
        std::function<void(RecordingAudioEngine&)> call;
        bool playing;
        bool paused;
    };
    // Each step starts from the state left by the previous one. Pausing while stopped does not set
    // paused. Muting leaves playback running. finishBackgroundMusic, which plays the part of a
    // track reaching its end, has no effect on a looping track.
    const Step steps[] = {
        {"nothing yet", [](RecordingAudioEngine&) {}, false, false},
        {"play", [](RecordingAudioEngine& e) { e.playBackgroundMusic("Music_Basic.mp3", true); }, true, false},
        {"pause", [](RecordingAudioEngine& e) { e.pauseBackgroundMusic(); }, false, true},
        {"resume", [](RecordingAudioEngine& e) { e.resumeBackgroundMusic(); }, true, false},
        {"mute", [](RecordingAudioEngine& e) { e.setBackgroundMusicMuted(true); }, true, false},
        {"a looping track does not end", [](RecordingAudioEngine& e) { e.finishBackgroundMusic(); }, true, false},
        {"stop", [](RecordingAudioEngine& e) { e.stopBackgroundMusic(); }, false, false},
        {"pause while stopped", [](RecordingAudioEngine& e) { e.pauseBackgroundMusic(); }, false, false},
        {"play once", [](RecordingAudioEngine& e) { e.playBackgroundMusic("Music_Space.mp3", false); }, true, false},
        {"its end", [](RecordingAudioEngine& e) { e.finishBackgroundMusic(); }, false, false},
    };
    for (const auto& step : steps) {
        step.call(engine_);
        EXPECT_EQ(engine_.isBackgroundMusicPlaying(), step.playing) << step.what;
        EXPECT_EQ(engine_.isBackgroundMusicPaused(), step.paused) << step.what;
    }
    // Mute set at the "mute" step survives stop and later plays, and musicStarted lists each track
    // that was started, in order.
    EXPECT_EQ(engine_.currentBackgroundMusic(), "Music_Space.mp3") << "the track stays known after it ends";
    EXPECT_TRUE(engine_.isBackgroundMusicMuted());
    EXPECT_EQ(engine_.musicStarted(), (std::vector<std::string>{"Music_Basic.mp3", "Music_Space.mp3"}));
}

TEST_F(RecordingAudioEngineTest, VolumesStayWithinZeroAndOneAndMuteKeepsTheVolume) {
    // Setting the volume and then muting still reports the volume that was set. Values outside 0
    // to 1 are clamped to the nearest bound.
    engine_.setBackgroundMusicVolume(0.6f);
    engine_.setBackgroundMusicMuted(true);
    EXPECT_FLOAT_EQ(engine_.backgroundMusicVolume(), 0.6f);
    engine_.setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(engine_.backgroundMusicVolume(), 1.0f);
    engine_.setEffectsVolume(-0.2f);
    EXPECT_FLOAT_EQ(engine_.effectsVolume(), 0.0f);
}

TEST_F(RecordingAudioEngineTest, ClearingCallsKeepsTheState) {
    engine_.playBackgroundMusic("Music_Theme.mp3", true);
    engine_.preloadEffect("crunch.caf");
    // clearCalls empties only the call log. The playing track and the preloaded effects remain.
    engine_.clearCalls();
    EXPECT_TRUE(engine_.calls().empty());
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    EXPECT_TRUE(engine_.preloadedEffects().count("crunch.caf"));
}

}  // namespace
