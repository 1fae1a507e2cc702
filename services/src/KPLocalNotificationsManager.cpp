/*
 * Holds one pending full-life reminder time and a badge count in memory. Scheduling replaces any
 * earlier time, and reset clears both.
 */
#include "services/KPLocalNotificationsManager.h"

#include "platform/Log.h"

namespace zel {

KPLocalNotificationsManager& KPLocalNotificationsManager::sharedManager() {
    static KPLocalNotificationsManager manager;
    return manager;
}

void KPLocalNotificationsManager::scheduleFullLifeRegenNotification(double date) {
    // A second call overwrites the first, so at most one reminder time is kept.
    scheduled_ = date;
    plat::logInfo("notifications: \"{}\" scheduled", kFullLifeMessage);
}

void KPLocalNotificationsManager::deleteFullLifeRegenNotifications() { scheduled_.reset(); }

void KPLocalNotificationsManager::reset() {
    scheduled_.reset();
    badge_ = 0;
}

}  // namespace zel
