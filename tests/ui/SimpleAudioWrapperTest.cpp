/*
 * Runs the background-music crossfade against a recording audio engine on a virtual clock. Each
 * test starts with A.mp3 looping at volume 0.6, calls crossfadeBgTo, advances time, and then reads
 * back the engine's current track, its volume and its call log. newBgPath holds a requested track
 * only while a change is pending, so an empty value shows that no fade is under way.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/SimpleAudioWrapper.h"

namespace zel {
namespace {

class SimpleAudioWrapperTest : public zeltest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        audio->playBackgroundMusic("A.mp3", true);
        audio->setBackgroundMusicVolume(0.6f);
    }

    // Counts PlayMusic calls for the track across the whole log, so A.mp3 already counts 1 from
    // SetUp before any test acts.
    int starts(const std::string& track) const {
        int count = 0;
        for (const auto& call : audio->calls()) {
            count += call.kind == headless::AudioCall::Kind::PlayMusic && call.file == track ? 1 : 0;
        }
        return count;
    }

    SimpleAudioWrapper wrapper;
};

TEST_F(SimpleAudioWrapperTest, TheLoadedTrackGoesOnUntouched) {
    // The volume is moved off 0.6 first, so any fade or any reset to the resting volume would show
    // in the check below.
    audio->setBackgroundMusicVolume(0.3f);
    wrapper.crossfadeBgTo("A.mp3");
    harness->advance(2.5);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.3f);
    EXPECT_EQ(starts("A.mp3"), 1);
    EXPECT_FALSE(wrapper.newBgPath());
}

TEST_F(SimpleAudioWrapperTest, ANewTrackLoopsAtSixTenthsTwoSecondsLater) {
    wrapper.crossfadeBgTo("B.mp3");
    EXPECT_EQ(wrapper.newBgPath(), std::optional<std::string>("B.mp3"));
    // Half a second into the fade-out, the volume is expected about halfway from 0.6 to 0, with A
    // still playing.
    harness->advance(0.5);
    EXPECT_NEAR(audio->backgroundMusicVolume(), 0.3f, 0.02f);
    EXPECT_EQ(audio->currentBackgroundMusic(), "A.mp3");
    // At 1.02 s the switch has happened: B plays, no change is pending, and B starts from near
    // silence.
    harness->advance(0.52);
    EXPECT_EQ(audio->currentBackgroundMusic(), "B.mp3");
    EXPECT_FALSE(wrapper.newBgPath());
    EXPECT_LT(audio->backgroundMusicVolume(), 0.05f);
    // One more second brings B exactly back to 0.6, and that volume setting is the last call
    // logged.
    harness->advance(1.0);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->calls().back().kind == headless::AudioCall::Kind::SetMusicVolume);
    // Walking the log backwards finds the most recent PlayMusic call, the one that started B, and
    // checks that it loops.
    const auto& lastStart = audio->calls();
    for (auto it = lastStart.rbegin(); it != lastStart.rend(); ++it) {
        if (it->kind == headless::AudioCall::Kind::PlayMusic) {
            EXPECT_TRUE(it->loop);
            break;
        }
    }
}

TEST_F(SimpleAudioWrapperTest, OnlyTheLastOfSeveralRequestsStarts) {
    wrapper.crossfadeBgTo("B.mp3");
    harness->advance(0.3);
    wrapper.crossfadeBgTo("C.mp3");
    harness->advance(0.3);
    // Asking again for C while C is already pending must not start it a second time.
    wrapper.crossfadeBgTo("C.mp3");
    harness->advance(3.0);
    EXPECT_EQ(starts("B.mp3"), 0);
    EXPECT_EQ(starts("C.mp3"), 1);
    EXPECT_EQ(audio->currentBackgroundMusic(), "C.mp3");
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);
}

// Asking for the playing track again while the fade-out towards another runs must win over the
// earlier request, and must not start the playing track a second time.
TEST_F(SimpleAudioWrapperTest, BackToThePlayingTrackWithinTheFadeOutKeepsIt) {
    wrapper.crossfadeBgTo("B.mp3");
    harness->advance(0.5);
    wrapper.crossfadeBgTo("A.mp3");
    harness->advance(3.0);
    EXPECT_EQ(audio->currentBackgroundMusic(), "A.mp3");
    EXPECT_EQ(starts("A.mp3"), 1);
    EXPECT_EQ(starts("B.mp3"), 0);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);

    // Second round: B, then A within its fade-out, then B again 0.2 s later; the last request
    // wins, and B starts exactly once.
    wrapper.crossfadeBgTo("B.mp3");
    harness->advance(0.5);
    wrapper.crossfadeBgTo("A.mp3");
    harness->advance(0.2);
    wrapper.crossfadeBgTo("B.mp3");
    harness->advance(3.0);
    EXPECT_EQ(audio->currentBackgroundMusic(), "B.mp3");
    EXPECT_EQ(starts("B.mp3"), 1);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);
}

TEST_F(SimpleAudioWrapperTest, ARequestDuringTheFadeInStartsANewChange) {
    wrapper.crossfadeBgTo("B.mp3");
    harness->advance(1.5);
    ASSERT_EQ(audio->currentBackgroundMusic(), "B.mp3");
    // B is already playing and fading in, so asking for it again neither restarts it nor stops the
    // fade-in from reaching 0.6.
    wrapper.crossfadeBgTo("B.mp3");
    harness->advance(1.0);
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);
    wrapper.crossfadeBgTo("C.mp3");
    harness->advance(2.1);
    EXPECT_EQ(audio->currentBackgroundMusic(), "C.mp3");
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);
}

// A change left under way when its director went (the end of a test) must not hold back the
// next director's changes: a fresh shared instance starts the next one at once.
TEST_F(SimpleAudioWrapperTest, AFreshSharedInstanceHasNoChangeUnderWay) {
    SimpleAudioWrapper::sharedInstance().crossfadeBgTo("B.mp3");
    ASSERT_TRUE(SimpleAudioWrapper::sharedInstance().newBgPath());
    // The reset drops the pending B, so C starts at once and B never does; the final reset leaves
    // no pending change for later tests.
    SimpleAudioWrapper::resetSharedInstance();
    EXPECT_FALSE(SimpleAudioWrapper::sharedInstance().newBgPath());
    SimpleAudioWrapper::sharedInstance().crossfadeBgTo("C.mp3");
    harness->advance(2.1);
    EXPECT_EQ(audio->currentBackgroundMusic(), "C.mp3");
    EXPECT_EQ(starts("B.mp3"), 0);
    SimpleAudioWrapper::resetSharedInstance();
}

}  // namespace
}  // namespace zel
