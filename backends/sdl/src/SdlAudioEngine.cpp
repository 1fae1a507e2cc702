#include "sdl/SdlAudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AlsaMessages.h"
#include "MixerLibrary.h"

#include "fw/ResourceLocator.h"
#include "platform/Log.h"

namespace sdl {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency
constexpr int kChannels = 32;       // effects sounding at once

int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Equal loudness in the middle; towards one side the other side fades out.
void applyPan(const MixerLibrary& mix, int channel, float pan) {
    pan = std::clamp(pan, 0.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 2.0f * (1.0f - pan))));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 2.0f * pan)));
    mix.setPanning(channel, left, right);  // 255, 255 removes the panning effect
}

}  // namespace

// Started once every member is made: the opening thread writes open_ and channels_.
SdlAudioEngine::SdlAudioEngine() {
    opener_ = std::thread([this] {
        openDevice();
        // SDL keeps per-thread data (its error text) for any thread that calls it; this thread is
        // not one of SDL's own, so nothing else frees it.
        SDL_TLSCleanup();
    });
}

void SdlAudioEngine::awaitOpen() const {
    if (opener_.joinable()) opener_.join();
}

void SdlAudioEngine::openDevice() {
    std::string missing;
    mix_ = MixerLibrary::shared(missing);
    if (mix_ == nullptr) {
        plat::logWarning("audio: the sound library is missing ({}); the game runs silent", missing);
        return;
    }
    // A machine without a sound card gets the one line below, not ALSA's own as well.
    silenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        plat::logWarning("audio: cannot start SDL audio ({}); the game runs silent", SDL_GetError());
        return;
    }
    if (mix_->openAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        plat::logWarning("audio: no sound device could be opened ({}); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channels_.resize(static_cast<std::size_t>(mix_->allocateChannels(kChannels)));
}

SdlAudioEngine::~SdlAudioEngine() {
    awaitOpen();
    if (!open_) return;
    mix_->haltChannel(-1);
    mix_->haltMusic();
    for (auto& [name, chunk] : chunks_) mix_->freeChunk(chunk);
    for (auto& [name, music] : music_) mix_->freeMusic(music);
    mix_->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
    if (auto cached = chunks_.find(file); cached != chunks_.end()) return cached->second;
    if (!open_ || unusable_.count(file)) return nullptr;
    auto where = fw::ResourceLocator::shared().resolve(file);
    if (!where) {
        plat::logError("audio: sound effect \"{}\" not found in {}", file, fw::ResourceLocator::shared().assetsDirectory());
        unusable_.insert(file);
        return nullptr;
    }
    // Through an RWops the mixer reads the data's own header, whatever the file name says.
    Mix_Chunk* chunk = mix_->loadWavRw(SDL_RWFromFile(where->path.c_str(), "rb"), 1);
    if (chunk == nullptr) {
        plat::logError("audio: sound effect \"{}\" cannot be decoded ({})", where->path, Mix_GetError());
        unusable_.insert(file);
        return nullptr;
    }
    chunks_[file] = chunk;
    return chunk;
}

Mix_Music* SdlAudioEngine::musicFor(const std::string& file) {
    if (auto cached = music_.find(file); cached != music_.end()) return cached->second;
    if (!open_ || unusable_.count(file)) return nullptr;
    auto where = fw::ResourceLocator::shared().resolve(file);
    if (!where) {
        plat::logError("audio: music \"{}\" not found in {}", file, fw::ResourceLocator::shared().assetsDirectory());
        unusable_.insert(file);
        return nullptr;
    }
    // Mix_LoadMUS would trust the ".mp3" extension; the RWops loader sniffs the content.
    Mix_Music* music = mix_->loadMusRw(SDL_RWFromFile(where->path.c_str(), "rb"), 1);
    if (music == nullptr) {
        plat::logError("audio: music \"{}\" cannot be decoded ({})", where->path, Mix_GetError());
        unusable_.insert(file);
        return nullptr;
    }
    music_[file] = music;
    return music;
}

void SdlAudioEngine::preloadEffect(const std::string& file) {
    awaitOpen();
    chunkFor(file);
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
    awaitOpen();
    unusable_.erase(file);  // a later play looks again
    auto cached = chunks_.find(file);
    if (cached == chunks_.end()) return;
    mix_->freeChunk(cached->second);  // halts the channels playing it first
    chunks_.erase(cached);
}

unsigned SdlAudioEngine::playEffect(const std::string& file) { return playEffect(file, 1.0f, 1.0f, 0.5f, false); }

unsigned SdlAudioEngine::playEffect(const std::string& file, float volume, float pitch, float pan, bool loop) {
    awaitOpen();
    if (std::fabs(pitch - 1.0f) > 1e-3f && !pitchReported_) {
        plat::logWarning("audio: pitch {} asked for \"{}\"; effects play at their own pitch", pitch, file);
        pitchReported_ = true;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) return 0;
    int channel = freeChannel();
    if (channel < 0) return 0;
    auto& play = channels_[static_cast<std::size_t>(channel)];
    play.volume = std::clamp(volume, 0.0f, 1.0f);
    applyChannelVolume(channel);
    applyPan(*mix_, channel, pan);
    if (mix_->playChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
        plat::logError("audio: cannot play \"{}\" ({})", file, Mix_GetError());
        return 0;
    }
    play.id = nextEffectId();
    return play.id;
}

// A free channel, or else the one playing the oldest effect, stopped to make room.
int SdlAudioEngine::freeChannel() {
    int channel = mix_->groupAvailable(-1);
    if (channel >= 0) return channel;
    // Our ids rise with every play, so the smallest is the oldest (the mixer's own choice
    // breaks ties of equal start milliseconds the other way).
    auto oldest = std::min_element(channels_.begin(), channels_.end(),
                                   [](const ChannelPlay& a, const ChannelPlay& b) { return a.id < b.id; });
    if (oldest == channels_.end()) return -1;
    channel = static_cast<int>(oldest - channels_.begin());
    mix_->haltChannel(channel);
    return channel;
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const {
    awaitOpen();
    if (!open_ || id == 0) return false;
    for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
        if (channels_[channel].id == id) return mix_->playing(static_cast<int>(channel)) != 0;
    }
    return false;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    awaitOpen();
    if (!open_ || id == 0) return;
    for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
        if (channels_[channel].id == id) mix_->haltChannel(static_cast<int>(channel));
    }
}

void SdlAudioEngine::stopAllEffects() {
    awaitOpen();
    if (open_) mix_->haltChannel(-1);
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    awaitOpen();
    keepEffectsVolume(volume);
    if (!open_) return;
    for (std::size_t channel = 0; channel < channels_.size(); ++channel) applyChannelVolume(static_cast<int>(channel));
}

void SdlAudioEngine::applyChannelVolume(int channel) {
    mix_->volume(channel, mixVolume(channels_[static_cast<std::size_t>(channel)].volume * effectsVolume()));
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) {
    awaitOpen();
    musicFor(file);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    awaitOpen();
    keepCurrentMusic(file);
    Mix_Music* music = musicFor(file);
    if (music == nullptr) {
        if (open_) mix_->haltMusic();  // the track asked for is not there: no other keeps playing
        return;
    }
    applyMusicVolume();
    if (mix_->playMusic(music, loop ? -1 : 1) != 0) plat::logError("audio: cannot play music \"{}\" ({})", file, Mix_GetError());
}

void SdlAudioEngine::stopBackgroundMusic() {
    awaitOpen();
    if (open_) mix_->haltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    awaitOpen();
    if (open_) mix_->pauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    awaitOpen();
    if (open_) mix_->resumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    awaitOpen();
    return open_ && mix_->playingMusic() != 0 && mix_->pausedMusic() == 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    awaitOpen();
    keepMusicVolume(volume);
    applyMusicVolume();
}

void SdlAudioEngine::setBackgroundMusicMuted(bool muted) {
    awaitOpen();
    keepMusicMuted(muted);
    applyMusicVolume();
}

void SdlAudioEngine::applyMusicVolume() {
    if (open_) mix_->volumeMusic(isBackgroundMusicMuted() ? 0 : mixVolume(backgroundMusicVolume()));
}

void SdlAudioEngine::vibrate() { plat::logDebug("audio: vibrate (the desktop has no vibration)"); }

}  // namespace sdl
