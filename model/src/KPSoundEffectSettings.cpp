/*
 * Sound-effects toggle stored under sfxEnabled and on by default; turning it on sets the audio
 * engine's effects volume to 0.7, turning it off sets it to 0.
 */
#include "model/KPSoundEffectSettings.h"

#include "fw/AudioEngine.h"

namespace zel {

namespace {
constexpr float kEffectsVolumeOn = 0.7f;
constexpr float kEffectsVolumeOff = 0.0f;
}  // namespace

KPSoundEffectSettings::KPSoundEffectSettings() : KPSettingsToggle("SFX", "sfxEnabled", true) {}

// Each call builds a new object, which reads the store afresh.
std::shared_ptr<KPSoundEffectSettings> KPSoundEffectSettings::setting() { return std::make_shared<KPSoundEffectSettings>(); }

void KPSoundEffectSettings::toggleOnMethod() { fw::audioEngine().setEffectsVolume(kEffectsVolumeOn); }

void KPSoundEffectSettings::toggleOffMethod() { fw::audioEngine().setEffectsVolume(kEffectsVolumeOff); }

}  // namespace zel
