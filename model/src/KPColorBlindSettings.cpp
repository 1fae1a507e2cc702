#include "model/KPColorBlindSettings.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

namespace zel {

namespace {
// The theme manager and the gameplay scene rebuild their colours on this notification; it carries
// no object, and the same notification goes out on either switch.
void postColorBlindSwitched() { plat::NotificationCenter::defaultCenter().post(plat::kNotificationColorBlindToggleSwitched); }
}  // namespace

KPColorBlindSettings::KPColorBlindSettings() : KPSettingsToggle("Color Blind", "colorBlindEnabled", false) {}

std::shared_ptr<KPColorBlindSettings> KPColorBlindSettings::setting() { return std::make_shared<KPColorBlindSettings>(); }

void KPColorBlindSettings::toggleOnMethod() { postColorBlindSwitched(); }

void KPColorBlindSettings::toggleOffMethod() { postColorBlindSwitched(); }

}  // namespace zel
