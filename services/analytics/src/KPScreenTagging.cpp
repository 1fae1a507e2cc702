/*
 * Sends one screen name to the analytics manager and to the crash reporter's "Current Screen",
 * overwriting its previous value.
 */
#include "services/KPScreenTagging.h"

#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

void tagCurrentScreen(const std::string& screenName) {
    LocalyticsEventsManager::sharedManager().tagScreen(screenName);
    CrashReporter::sharedReporter().setObjectValue(screenName, "Current Screen");
}

}  // namespace zel
