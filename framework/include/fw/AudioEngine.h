#pragma once
// Sound effects and background music by bundle file name. The desktop backend plays them
// with SDL2_mixer; the headless backend records what was asked, for tests.
// Volumes, pitch and pan run 0 to 1 (pan 0.5 is centred).
#include <memory>
#include <string>

namespace fw {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // Returns an id for stopEffect, or 0 when nothing plays. The plain call uses the defaults:
    // volume 1, pitch 1, pan 0.5, no loop. The effects volume scales every effect.
    virtual unsigned playEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, float volume, float pitch, float pan, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual float effectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // Playing and not paused; a muted track that runs counts as playing.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual float backgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // The engines of the backends override these three; the defaults suit test stand-ins that
    // keep no music state.
    // The track last given to playBackgroundMusic, kept after it stops; "" before any.
    virtual std::string currentBackgroundMusic() const { return {}; }
    // Muting silences the music without stopping it or changing its volume setting.
    virtual bool isBackgroundMusicMuted() const { return false; }
    virtual void setBackgroundMusicMuted(bool) {}

    // The system's vibrate sound; the desktop has none, so backends may log or record it.
    virtual void vibrate() = 0;
};

// The process-wide audio engine; a silent one until a backend installs its own.
AudioEngine& audioEngine();
// nullptr puts the silent engine back.
void installAudioEngine(std::unique_ptr<AudioEngine> engine);

}  // namespace fw
