/*
 * The notifications toggle: label "Notifications", defaults key "pushEnabled", on by default.
 */
#include "model/KPPushSettings.h"

namespace zel {

KPPushSettings::KPPushSettings() : KPSettingsToggle("Notifications", "pushEnabled", true) {}

std::shared_ptr<KPPushSettings> KPPushSettings::setting() { return std::make_shared<KPPushSettings>(); }

}  // namespace zel
