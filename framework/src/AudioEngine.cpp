/*
 * Keeps one process-wide audio engine behind audioEngine(), starting with a silent engine that
 * plays nothing. installAudioEngine swaps in another engine, and passing null puts a fresh silent
 * one back. The swap destroys the previous engine, so references obtained from audioEngine()
 * before it no longer point to a live engine.
 */
#include "fw/AudioEngine.h"

#include <algorithm>

namespace fw {

namespace {

// Plays nothing; keeps the state it is given (volumes, mute, the current track) so that readers
// see consistent values, and reports that no music plays.
class SilentAudioEngine : public AudioEngine {
public:
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    // Effect ids are always 0 here, and stopEffect ignores whatever id it is given.
    unsigned playEffect(const std::string&) override { return 0; }
    unsigned playEffect(const std::string&, float, float, float, bool) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    float effectsVolume() const override { return effectsVolume_; }
    // Volumes are clamped to the range 0 to 1; for example, 1.5 is kept as 1.
    void setEffectsVolume(float volume) override { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

    void preloadBackgroundMusic(const std::string&) override {}
    // Records the track name without playing it. Stopping leaves the name set, and
    // isBackgroundMusicPlaying stays false.
    void playBackgroundMusic(const std::string& file, bool) override { currentMusic_ = file; }
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    std::string currentBackgroundMusic() const override { return currentMusic_; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = std::clamp(volume, 0.0f, 1.0f); }
    bool isBackgroundMusicMuted() const override { return muted_; }
    void setBackgroundMusicMuted(bool muted) override { muted_ = muted; }

    void vibrate() override {}

private:
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool muted_ = false;
    std::string currentMusic_;
};

std::unique_ptr<AudioEngine>& installedEngine() {
    // Created on first use, so an engine exists even if no install call is ever made.
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudioEngine>();
    return engine;
}

}  // namespace

AudioEngine& audioEngine() { return *installedEngine(); }

void installAudioEngine(std::unique_ptr<AudioEngine> engine) {
    installedEngine() = engine ? std::move(engine) : std::make_unique<SilentAudioEngine>();
}

}  // namespace fw
