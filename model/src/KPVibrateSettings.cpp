/*
 * Vibrate toggle stored under vibrateEnabled, on by default; each setting() call builds a new one.
 */
#include "model/KPVibrateSettings.h"

namespace zel {

KPVibrateSettings::KPVibrateSettings() : KPSettingsToggle("Vibrate", "vibrateEnabled", true) {}

std::shared_ptr<KPVibrateSettings> KPVibrateSettings::setting() { return std::make_shared<KPVibrateSettings>(); }

}  // namespace zel
