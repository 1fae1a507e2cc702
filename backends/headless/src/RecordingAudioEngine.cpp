/*
 * Each audio engine method appends one timestamped AudioCall through record() and updates the kept
 * state. Volumes, mute, the current track and effect ids live in fw::StatefulAudioEngine;
 * preloaded effects, live loops and whether music is running, paused or looping live here. The
 * queries scan calls_ or copy loops_, so clearCalls() empties the history while loopingEffects()
 * and the music state stay.
 */
#include "headless/RecordingAudioEngine.h"

#include <algorithm>

#include "platform/Clock.h"

namespace headless {

const char* audioCallKindName(AudioCall::Kind kind) {
    switch (kind) {
        case AudioCall::Kind::PreloadEffect: return "preloadEffect";
        case AudioCall::Kind::UnloadEffect: return "unloadEffect";
        case AudioCall::Kind::PlayEffect: return "playEffect";
        case AudioCall::Kind::StopEffect: return "stopEffect";
        case AudioCall::Kind::StopAllEffects: return "stopAllEffects";
        case AudioCall::Kind::SetEffectsVolume: return "setEffectsVolume";
        case AudioCall::Kind::PreloadMusic: return "preloadBackgroundMusic";
        case AudioCall::Kind::PlayMusic: return "playBackgroundMusic";
        case AudioCall::Kind::StopMusic: return "stopBackgroundMusic";
        case AudioCall::Kind::PauseMusic: return "pauseBackgroundMusic";
        case AudioCall::Kind::ResumeMusic: return "resumeBackgroundMusic";
        case AudioCall::Kind::SetMusicVolume: return "setBackgroundMusicVolume";
        case AudioCall::Kind::SetMusicMuted: return "setBackgroundMusicMuted";
        case AudioCall::Kind::Vibrate: return "vibrate";
    }
    // Reached only for a value outside the listed kinds, such as one cast from an integer.
    return "?";
}

// The returned reference is the new last element and stays valid only until the next push_back, so
// callers set their extra fields right away.
AudioCall& RecordingAudioEngine::record(AudioCall::Kind kind, const std::string& file) {
    AudioCall call;
    call.kind = kind;
    call.time = plat::now();
    call.file = file;
    calls_.push_back(std::move(call));
    return calls_.back();
}

void RecordingAudioEngine::preloadEffect(const std::string& file) {
    record(AudioCall::Kind::PreloadEffect, file);
    preloadedEffects_.insert(file);
}

void RecordingAudioEngine::unloadEffect(const std::string& file) {
    record(AudioCall::Kind::UnloadEffect, file);
    preloadedEffects_.erase(file);
    // Unloading a sound stops its plays, as a real player must before it frees the samples.
    std::erase_if(loops_, [&](const AudioCall& loop) { return loop.file == file; });
}

// Passes the same values the AudioCall fields default to, then flags the entry just recorded, so
// tests can tell playEffect(f) apart from playEffect(f, 1, 1, 0.5, false).
unsigned RecordingAudioEngine::playEffect(const std::string& file) {
    unsigned id = playEffect(file, 1.0f, 1.0f, 0.5f, false);
    calls_.back().defaults = true;
    return id;
}

unsigned RecordingAudioEngine::playEffect(const std::string& file, float volume, float pitch, float pan, bool loop) {
    AudioCall& call = record(AudioCall::Kind::PlayEffect, file);
    call.volume = volume;
    call.pitch = pitch;
    call.pan = pan;
    call.loop = loop;
    // Snapshots the effects volume in force now, so a later setEffectsVolume does not change what
    // this play reports.
    call.effectsVolume = effectsVolume();
    call.id = nextEffectId();
    // A copy is kept, so clearCalls() does not end a loop; only stopEffect, stopAllEffects or
    // unloadEffect do.
    if (loop) loops_.push_back(call);
    return call.id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    record(AudioCall::Kind::StopEffect).id = id;
    // An unknown or non-looping id is still recorded but removes nothing.
    std::erase_if(loops_, [&](const AudioCall& loop) { return loop.id == id; });
}

void RecordingAudioEngine::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    loops_.clear();
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    // The volume is kept first and the recorded value is read back from effectsVolume(), so the
    // call shows what the base class kept rather than the raw argument.
    keepEffectsVolume(volume);
    record(AudioCall::Kind::SetEffectsVolume).volume = effectsVolume();
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& file) { record(AudioCall::Kind::PreloadMusic, file); }

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record(AudioCall::Kind::PlayMusic, file).loop = loop;
    keepCurrentMusic(file);
    musicLoops_ = loop;
    musicRunning_ = true;
    musicPaused_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic() {
    // This method leaves the kept track as it is, so later pause or resume calls still name it.
    record(AudioCall::Kind::StopMusic, currentMusic());
    musicRunning_ = false;
    musicPaused_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record(AudioCall::Kind::PauseMusic, currentMusic());
    // A pause with no track running is recorded but sets nothing, so isBackgroundMusicPaused()
    // stays false.
    if (musicRunning_) musicPaused_ = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record(AudioCall::Kind::ResumeMusic, currentMusic());
    // Cleared even when nothing runs; both music queries also test musicRunning_, so nothing
    // changes then.
    musicPaused_ = false;
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    keepMusicVolume(volume);
    record(AudioCall::Kind::SetMusicVolume, currentMusic()).volume = backgroundMusicVolume();
}

void RecordingAudioEngine::setBackgroundMusicMuted(bool muted) {
    keepMusicMuted(muted);
    record(AudioCall::Kind::SetMusicMuted, currentMusic()).muted = muted;
}

void RecordingAudioEngine::vibrate() { record(AudioCall::Kind::Vibrate); }

std::vector<AudioCall> RecordingAudioEngine::callsOfKind(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), [&](const AudioCall& c) { return c.kind == kind; });
    return out;
}

std::vector<std::string> RecordingAudioEngine::effectNamesPlayed() const {
    std::vector<std::string> names;
    for (const auto& call : effectsPlayed()) names.push_back(call.file);
    return names;
}

std::size_t RecordingAudioEngine::timesPlayed(const std::string& file) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
        return c.kind == AudioCall::Kind::PlayEffect && c.file == file;
    }));
}

// Searches from the newest call backward; nullopt when no effect was played since the last
// clearCalls().
std::optional<AudioCall> RecordingAudioEngine::lastEffect() const {
    auto found = std::find_if(calls_.rbegin(), calls_.rend(), [](const AudioCall& c) { return c.kind == AudioCall::Kind::PlayEffect; });
    if (found == calls_.rend()) return std::nullopt;
    return *found;
}

std::vector<AudioCall> RecordingAudioEngine::loopingEffects() const { return loops_; }

std::vector<std::string> RecordingAudioEngine::musicStarted() const {
    std::vector<std::string> names;
    for (const auto& call : callsOfKind(AudioCall::Kind::PlayMusic)) names.push_back(call.file);
    return names;
}

// Does nothing for a looping track; otherwise the music ends as if stopped, but no StopMusic call
// is recorded.
void RecordingAudioEngine::finishBackgroundMusic() {
    if (!musicLoops_) {
        musicRunning_ = false;
        musicPaused_ = false;
    }
}

}  // namespace headless
