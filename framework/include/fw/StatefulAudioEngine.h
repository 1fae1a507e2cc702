#pragma once
// What both backends' engines keep, whatever they play through: the effects and music volumes
// (clamped to 0-1), the mute, the track last asked for, and the ids playEffect hands out. An engine
// keeps these through the protected calls and does its own playing.
#include <algorithm>
#include <string>

#include "fw/AudioEngine.h"

namespace fw {

class StatefulAudioEngine : public AudioEngine {
public:
    float effectsVolume() const override { return effectsVolume_; }
    float backgroundMusicVolume() const override { return musicVolume_; }
    std::string currentBackgroundMusic() const override { return currentMusic_; }
    bool isBackgroundMusicMuted() const override { return musicMuted_; }

protected:
    void keepEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }
    void keepMusicVolume(float volume) { musicVolume_ = std::clamp(volume, 0.0f, 1.0f); }
    void keepMusicMuted(bool muted) { musicMuted_ = muted; }
    void keepCurrentMusic(const std::string& file) { currentMusic_ = file; }
    const std::string& currentMusic() const { return currentMusic_; }
    // The next effect's id: rising from 1, and never 0 ("nothing plays"), also once it wraps round.
    unsigned nextEffectId() {
        if (++lastId_ == 0) lastId_ = 1;
        return lastId_;
    }

private:
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool musicMuted_ = false;
    std::string currentMusic_;
    unsigned lastId_ = 0;
};

}  // namespace fw
