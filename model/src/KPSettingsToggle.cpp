/*
 * Keeps a boolean setting in the defaults store under its key, with a localized label and a cached
 * active flag. Switching writes the store first and then calls the subclass's on or off hook.
 * settingsWithType builds a new toggle of a known kind from its number.
 */
#include "model/KPSettingsToggle.h"

#include "model/KPColorBlindSettings.h"
#include "model/KPDefaultHelper.h"
#include "model/KPMusicSettings.h"
#include "model/KPPushSettings.h"
#include "model/KPSoundEffectSettings.h"
#include "model/KPVibrateSettings.h"
#include "platform/Localization.h"

namespace zel {

KPSettingsToggle::KPSettingsToggle(const std::string& englishLabel, std::string keyForDefaults, bool settingDefault)
    : settingDefault_(settingDefault), labelName_(plat::localized(englishLabel)), keyForDefaults_(std::move(keyForDefaults)) {
    // The cached flag is the stored value at construction; a change made later elsewhere is not
    // seen until the next switch.
    isSettingActive_ = KPDefaultHelper::getToggleValueForKey(*this);
}

// Flips the stored value, not the cached flag, so a stale cache cannot make it write the same
// value again; it returns the new state.
bool KPSettingsToggle::switchSetting() {
    const bool on = !KPDefaultHelper::getToggleValueForKey(*this);
    // Stored first: the side effects (the colour-blind notification above all) make listeners
    // read the store again.
    if (on) {
        KPDefaultHelper::enableSettingForKey(*this);
    } else {
        KPDefaultHelper::disableSettingForKey(*this);
    }
    isSettingActive_ = on;
    if (on) {
        toggleOnMethod();
    } else {
        toggleOffMethod();
    }
    return on;
}

std::shared_ptr<KPSettingsToggle> KPSettingsToggle::settingsWithType(int type) {
    switch (type) {
        case kSettingsToggleSoundEffects: return KPSoundEffectSettings::setting();
        case kSettingsToggleMusic: return KPMusicSettings::setting();
        case kSettingsTogglePush: return KPPushSettings::setting();
        case kSettingsToggleVibrate: return KPVibrateSettings::setting();
        case kSettingsToggleColorBlind: return KPColorBlindSettings::setting();
        // An unknown type gives null, which callers must check.
        default: return nullptr;
    }
}

}  // namespace zel
