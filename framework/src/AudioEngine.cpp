#include "fw/AudioEngine.h"

namespace fw {

namespace {

// Plays nothing; remembers the volumes it is given so readers see consistent values.
class SilentAudioEngine : public AudioEngine {
public:
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&) override { return 0; }
    unsigned playEffect(const std::string&, float, float, float, bool) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }

    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = volume; }

    void vibrate() override {}

private:
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

std::unique_ptr<AudioEngine>& installedEngine() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudioEngine>();
    return engine;
}

}  // namespace

AudioEngine& audioEngine() { return *installedEngine(); }

// nullptr puts the silent engine back.
void installAudioEngine(std::unique_ptr<AudioEngine> engine) {
    installedEngine() = engine ? std::move(engine) : std::make_unique<SilentAudioEngine>();
}

}  // namespace fw
