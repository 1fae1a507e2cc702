#pragma once
// Sound effects and background music over SDL2_mixer. Files are found by name in the assets
// folder (fw::ResourceLocator) and read by content, so WAV data under the game's ".caf" and
// ".mp3" names plays. Effects are decoded once and kept (preloading fills the same cache).
//
// Nothing here ends the program: a missing or damaged file is one log line per name and the
// call plays nothing; when no audio device opens, the engine logs once and stays silent while
// still keeping its state (volumes, mute, the current track).
//
// The device is opened on a thread of its own, begun when the engine is made, so the window's
// first frame need not wait for the sound system (a tenth of a second where there is no sound
// card); every call that needs the device waits for the opening to end first. The engine is
// otherwise used from one thread.
//
// Pitch other than 1 is not supported by the mixer: such effects play at their own pitch, and
// the first request says so in the log. Pan runs 0 (left) to 1 (right), 0.5 centred.
//
//   fw::installAudioEngine(std::make_unique<sdl::SdlAudioEngine>());
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fw/StatefulAudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

struct MixerLibrary;

class SdlAudioEngine : public fw::StatefulAudioEngine {
public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // False when the audio device could not be opened (the engine is then silent).
    bool isOpen() const {
        awaitOpen();
        return open_;
    }
    // True while the effect started with `id` still sounds.
    bool isEffectPlaying(unsigned id) const;

    // fw::AudioEngine (the kept state: fw::StatefulAudioEngine)
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, float volume, float pitch, float pan, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    void setBackgroundMusicMuted(bool muted) override;
    void vibrate() override;

private:
    struct ChannelPlay {
        unsigned id = 0;
        float volume = 1.0f;  // the effect's own volume, before the effects volume
    };

    // The opening thread's work.
    void openDevice();
    // Waits for the opening to end (at once after the first wait).
    void awaitOpen() const;
    Mix_Chunk* chunkFor(const std::string& file);
    Mix_Music* musicFor(const std::string& file);
    int freeChannel();
    void applyChannelVolume(int channel);
    void applyMusicVolume();

    const MixerLibrary* mix_ = nullptr;  // written by the opening thread before it ends
    bool open_ = false;                  // likewise; when true, mix_ is there
    mutable std::thread opener_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::set<std::string> unusable_;  // names already reported missing or damaged
    std::vector<ChannelPlay> channels_;
    bool pitchReported_ = false;
};

}  // namespace sdl
