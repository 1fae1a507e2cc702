#include "model/KPMusicSettings.h"

#include "fw/AudioEngine.h"

namespace zel {

KPMusicSettings::KPMusicSettings() : KPSettingsToggle("Music", "musicEnabled", true) {}

std::shared_ptr<KPMusicSettings> KPMusicSettings::setting() { return std::make_shared<KPMusicSettings>(); }

// Muting pauses the track rather than lowering its volume, so the volume that scenes and
// cross-fades set survives a mute and comes back on unmute.
void KPMusicSettings::toggleOnMethod() { fw::audioEngine().resumeBackgroundMusic(); }

void KPMusicSettings::toggleOffMethod() { fw::audioEngine().pauseBackgroundMusic(); }

}  // namespace zel
