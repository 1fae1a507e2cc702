#include "model/KPMusicSettings.h"

#include "fw/AudioEngine.h"

namespace zel {

KPMusicSettings::KPMusicSettings() : KPSettingsToggle("Music", "musicEnabled", true) {}

std::shared_ptr<KPMusicSettings> KPMusicSettings::setting() { return std::make_shared<KPMusicSettings>(); }

// Muting keeps the track running silently rather than pausing it or lowering its volume: the
// volume that scenes and cross-fades set survives a mute, and a scene that checks whether music
// is playing does not restart its theme while the music is off.
void KPMusicSettings::toggleOnMethod() { fw::audioEngine().setBackgroundMusicMuted(false); }

void KPMusicSettings::toggleOffMethod() { fw::audioEngine().setBackgroundMusicMuted(true); }

}  // namespace zel
