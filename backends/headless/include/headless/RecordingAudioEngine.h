#pragma once
// A silent audio engine that records every request in order, with the time of the process clock,
// and keeps the state a real engine would have (volumes, mute, the current track, paused or
// playing, looping effects). Headless runs install it; tests read what the game asked for:
//
//   auto engine = std::make_unique<headless::RecordingAudioEngine>();
//   auto* audio = engine.get();
//   fw::installAudioEngine(std::move(engine));
//   ... play ...
//   EXPECT_EQ(audio->effectNamesPlayed(), (std::vector<std::string>{"buttonClick.caf"}));
//   EXPECT_EQ(audio->currentBackgroundMusic(), "Music_Theme.mp3");
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fw/StatefulAudioEngine.h"

namespace headless {

struct AudioCall {
    enum class Kind {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        SetEffectsVolume,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        SetMusicMuted,
        Vibrate,
    };

    Kind kind = Kind::PlayEffect;
    double time = 0.0;           // plat::now() when the call was made
    std::string file;            // calls that name an effect or a track
    float volume = 1.0f;         // PlayEffect: its own volume; Set...Volume: the new volume
    float pitch = 1.0f;          // PlayEffect
    float pan = 0.5f;            // PlayEffect
    bool loop = false;           // PlayEffect, PlayMusic
    bool defaults = false;       // PlayEffect made with the plain call
    bool muted = false;          // SetMusicMuted
    float effectsVolume = 1.0f;  // PlayEffect: the effects volume in force when it was asked
    unsigned id = 0;             // PlayEffect: the id returned; StopEffect: the id given
};

const char* audioCallKindName(AudioCall::Kind kind);

class RecordingAudioEngine : public fw::StatefulAudioEngine {
public:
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
    bool isBackgroundMusicPlaying() const override { return musicRunning_ && !musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;
    void setBackgroundMusicMuted(bool muted) override;
    void vibrate() override;

    // Every call, oldest first.
    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOfKind(AudioCall::Kind kind) const;
    // The PlayEffect calls, and just their file names.
    std::vector<AudioCall> effectsPlayed() const { return callsOfKind(AudioCall::Kind::PlayEffect); }
    std::vector<std::string> effectNamesPlayed() const;
    std::size_t timesPlayed(const std::string& file) const;
    std::optional<AudioCall> lastEffect() const;
    // Looping effects started and not yet stopped.
    std::vector<AudioCall> loopingEffects() const;
    const std::set<std::string>& preloadedEffects() const { return preloadedEffects_; }
    // Tracks in the order playBackgroundMusic started them.
    std::vector<std::string> musicStarted() const;
    bool isBackgroundMusicPaused() const { return musicRunning_ && musicPaused_; }
    bool backgroundMusicLoops() const { return musicLoops_; }
    std::size_t vibrations() const { return callsOfKind(AudioCall::Kind::Vibrate).size(); }

    // A track played without looping reaches its end (tests stand in for the player here).
    void finishBackgroundMusic();
    // Forgets the calls so far; the state (volumes, track, loops) stays.
    void clearCalls() { calls_.clear(); }

private:
    AudioCall& record(AudioCall::Kind kind, const std::string& file = {});

    std::vector<AudioCall> calls_;
    std::set<std::string> preloadedEffects_;
    std::vector<AudioCall> loops_;
    bool musicRunning_ = false;
    bool musicPaused_ = false;
    bool musicLoops_ = false;
};

}  // namespace headless
