// The SDL2_mixer engine on SDL's dummy audio driver (no sound card needed, nothing is heard),
// playing the generated assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "fw/ResourceLocator.h"
#include "platform/Log.h"
#include "platform/ScratchFolder.h"
#include "sdl/SdlAudioEngine.h"

namespace {

namespace fs = std::filesystem;

// Counts the captured log lines whose text contains the given text, counting each line at most
// once.
std::size_t linesContaining(const plat::LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : log.lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class SdlAudioEngineTest : public ::testing::Test {
protected:
    // Runs once before any engine in this suite is built, so every fixture engine opens the dummy
    // driver.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        engine_ = std::make_unique<sdl::SdlAudioEngine>();
        ASSERT_TRUE(engine_->isOpen()) << "the dummy audio driver always opens";
    }
    // The engine is destroyed before the assets directory override is cleared, which a test may
    // have set to a scratch folder.
    void TearDown() override {
        engine_.reset();
        fw::ResourceLocator::shared().setAssetsDirectory(std::nullopt);
    }

    // Declared before engine_, so the capture is built before the engine and destroyed after it,
    // and lines the engine logs while it is destroyed are still captured.
    plat::LogCapture log_;
    std::unique_ptr<sdl::SdlAudioEngine> engine_;
};

// The window's first frame does not wait for the sound system: the device is opened on another
// thread, and the first call that needs it waits for that.
TEST(SdlAudioEngineWithoutADevice, IsOpenedOffTheCallingThreadAndTheFirstCallWaitsForIt) {
    // The value is copied into restore because a later setenv may invalidate the pointer that
    // getenv returned.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string restore = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);
    std::thread::id warnedFrom;
    // setLogSink returns the sink it replaces, and that sink is put back after the block. This
    // sink records the thread that logs a warning.
    const auto before = plat::setLogSink([&](plat::LogLevel level, const std::string&) {
        if (level == plat::LogLevel::Warning) warnedFrom = std::this_thread::get_id();
    });
    {
        sdl::SdlAudioEngine engine;
        EXPECT_FALSE(engine.isOpen());
        // By the time isOpen returns, the failed opening has already logged its warning, and from
        // a thread other than the test's own.
        EXPECT_NE(warnedFrom, std::thread::id()) << "isOpen() waited for the opening to end";
        EXPECT_NE(warnedFrom, std::this_thread::get_id());
    }
    plat::setLogSink(before);
    if (previous) setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioEngineWithoutADevice, IsOneWarningAndTheGameRunsSilent) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string restore = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);
    plat::LogCapture log;
    {
        sdl::SdlAudioEngine engine;
        EXPECT_FALSE(engine.isOpen());
        // Without a device, playEffect returns the id 0 and music does not start. Across building
        // the engine, these calls and its destruction, only a single warning is logged.
        EXPECT_EQ(engine.playEffect("buttonClick.caf"), 0u);
        engine.playBackgroundMusic("Theme_Main.mp3", true);
        EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, plat::LogLevel::Warning);
    EXPECT_TRUE(log.contains("runs silent"));
    if (previous) setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlAudioEngineTest, PlaysAGeneratedEffectStoredUnderACafName) {
    unsigned id = engine_->playEffect("buttonClick.caf");
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(engine_->isEffectPlaying(id));
    unsigned other = engine_->playEffect("crunch.caf", 0.5f, 1.0f, 0.0f, false);
    EXPECT_NE(other, id);
    engine_->stopAllEffects();
    EXPECT_FALSE(engine_->isEffectPlaying(id));
    EXPECT_FALSE(engine_->isEffectPlaying(other));
    // gtest evaluates the streamed text only when the check fails, so front() is called only when
    // the list is not empty.
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front().text;
}

TEST_F(SdlAudioEngineTest, ALoopingEffectSoundsUntilItIsStopped) {
    unsigned id = engine_->playEffect("tumbler.caf", 1.0f, 1.0f, 1.0f, true);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(engine_->isEffectPlaying(id));
    engine_->stopEffect(id);
    EXPECT_FALSE(engine_->isEffectPlaying(id));
    // A second stop on an id that has already stopped must not fail or log anything.
    engine_->stopEffect(id);  // stopping twice is harmless
}

// Two plays and a preload of the same missing name give a single log line, and the engine goes on
// playing other sounds.
TEST_F(SdlAudioEngineTest, AMissingEffectIsOneLogLineAndPlaysNothing) {
    EXPECT_EQ(engine_->playEffect("noSuchSound.caf"), 0u);
    EXPECT_EQ(engine_->playEffect("noSuchSound.caf", 0.5f, 1.0f, 0.5f, true), 0u);
    engine_->preloadEffect("noSuchSound.caf");
    EXPECT_EQ(linesContaining(log_, "noSuchSound.caf"), 1u);
    EXPECT_NE(engine_->playEffect("zezuClick.caf"), 0u) << "other sounds still play";
}

TEST_F(SdlAudioEngineTest, DamagedFilesAreReportedNotPlayed) {
    const plat::ScratchFolder scratch("audio");
    const fs::path dir = scratch.path();
    // The std::string length argument keeps all 20 bytes, including the embedded zero bytes that a
    // plain C string would stop at.
    std::ofstream(dir / "broken.caf") << std::string("RIFF\x10\x00\x00\x00WAVEjunkjunk", 20);
    std::ofstream(dir / "broken.mp3") << "not music at all";
    // File lookup now uses the scratch folder, so the damaged files are found under their plain
    // names. TearDown clears this setting.
    fw::ResourceLocator::shared().setAssetsDirectory(dir.string());
    EXPECT_EQ(engine_->playEffect("broken.caf"), 0u);
    engine_->playBackgroundMusic("broken.mp3", true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(linesContaining(log_, "broken.caf"), 1u);
    EXPECT_EQ(linesContaining(log_, "broken.mp3"), 1u);
}

TEST_F(SdlAudioEngineTest, PitchOtherThanOneIsSaidOnceAndTheEffectStillPlays) {
    EXPECT_NE(engine_->playEffect("lift.caf", 1.0f, 1.5f, 0.5f, false), 0u);
    EXPECT_NE(engine_->playEffect("lift.caf", 1.0f, 0.5f, 0.5f, false), 0u);
    // Two plays with a pitch other than 1 log a single line about pitch, and both still return a
    // nonzero id.
    EXPECT_EQ(linesContaining(log_, "pitch"), 1u);
}

TEST_F(SdlAudioEngineTest, MusicUnderAnMp3NamePlaysPausesResumesAndMutes) {
    engine_->playBackgroundMusic("Music_Theme.mp3", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(engine_->currentBackgroundMusic(), "Music_Theme.mp3");
    engine_->pauseBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    engine_->resumeBackgroundMusic();
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->setBackgroundMusicVolume(0.6f);
    engine_->setBackgroundMusicMuted(true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying()) << "muted music keeps running";
    EXPECT_FLOAT_EQ(engine_->backgroundMusicVolume(), 0.6f);
    // A track under a .caf name plays as music too. After a stop, currentBackgroundMusic still
    // reports it.
    engine_->playBackgroundMusic("Music_Beyond.caf", true);
    EXPECT_TRUE(engine_->isBackgroundMusicPlaying());
    engine_->stopBackgroundMusic();
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(engine_->currentBackgroundMusic(), "Music_Beyond.caf");
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front().text;
}

TEST_F(SdlAudioEngineTest, MissingMusicStopsTheOldTrackAndIsReportedOnce) {
    engine_->playBackgroundMusic("Music_Theme.mp3", true);
    // A missing track still stops the previous one and becomes the current name. Asking for it
    // twice logs a single line.
    engine_->playBackgroundMusic("Music_Nowhere.mp3", true);
    engine_->playBackgroundMusic("Music_Nowhere.mp3", true);
    EXPECT_FALSE(engine_->isBackgroundMusicPlaying());
    EXPECT_EQ(engine_->currentBackgroundMusic(), "Music_Nowhere.mp3");
    EXPECT_EQ(linesContaining(log_, "Music_Nowhere.mp3"), 1u);
}

TEST_F(SdlAudioEngineTest, UnloadingStopsTheEffectAndALaterPlayLoadsItAgain) {
    engine_->preloadEffect("cheesy.caf");
    unsigned id = engine_->playEffect("cheesy.caf", 1.0f, 1.0f, 0.5f, true);
    // Unloading stops the looping play of that effect. A later play loads the file again and
    // returns a nonzero id.
    engine_->unloadEffect("cheesy.caf");
    EXPECT_FALSE(engine_->isEffectPlaying(id));
    EXPECT_NE(engine_->playEffect("cheesy.caf"), 0u);
}

TEST_F(SdlAudioEngineTest, ManyEffectsAtOnceTakeTheOldestChannel) {
    std::vector<unsigned> ids;
    // The 40 looping plays are all given nonzero ids. When no channel is free, a new play takes
    // the oldest one, so the first loop stops and the last one keeps playing.
    for (int i = 0; i < 40; ++i) ids.push_back(engine_->playEffect("Music_Basic.mp3", 0.1f, 1.0f, 0.5f, true));
    for (unsigned id : ids) ASSERT_NE(id, 0u);
    EXPECT_FALSE(engine_->isEffectPlaying(ids.front())) << "the oldest made room";
    EXPECT_TRUE(engine_->isEffectPlaying(ids.back()));
}

}  // namespace
