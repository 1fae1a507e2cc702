/*
 * Schedules, finds and cancels the single lives-are-full notification through the shared
 * LocalNotificationScheduler and keeps the application badge number in memory. A lives
 * notification is recognised only by its user info entry "localNotificationType" equal to 1000.
 * Scheduling, cancelling and the alert check all pass through shouldDoLocalNotification, so
 * without alert permission on systems from 8.0 on, stale lives notifications are left in place as
 * well.
 */
#include "services/KPLocalNotificationsManager.h"

#include "model/KPDeviceHelper.h"
#include "platform/Localization.h"
#include "platform/Log.h"

namespace zel {

KPLocalNotificationsManager& KPLocalNotificationsManager::sharedManager() {
    static KPLocalNotificationsManager manager;
    return manager;
}

// Systems below 8.0 skip the settings check. Later ones need the Alert bit: a mask of Badge|Sound
// without Alert answers false.
bool KPLocalNotificationsManager::shouldDoLocalNotification() const {
    if (!KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.0")) return true;
    return (LocalNotificationScheduler::shared().currentNotificationTypes() & LocalNotificationScheduler::Alert) != 0;
}

LocalNotification KPLocalNotificationsManager::fullLifeNotification(double date) {
    LocalNotification notification;
    notification.fireDate = date;
    notification.usesSystemTimeZone = true;
    notification.alertBody = plat::localized(kFullLifeMessage);
    notification.alertAction = "OK";
    notification.soundName = LocalNotificationScheduler::kDefaultSoundName;
    notification.applicationIconBadgeNumber = 1;
    notification.userInfo = plat::Value(plat::Value::Map{{kTypeKey, kFullLifeNotificationType}});
    return notification;
}

// The type must be a number equal to 1000; a text "1000" or a missing user info does not match.
bool KPLocalNotificationsManager::isFullLifeNotification(const LocalNotification& notification) {
    const plat::Value* type = notification.userInfo.find(kTypeKey);
    return type && type->isNumber() && type->asDouble() == kFullLifeNotificationType;
}

// The delete runs before the permission check, and it makes the same check itself. A nullopt date
// therefore only clears the earlier lives notifications.
void KPLocalNotificationsManager::scheduleFullLifeRegenNotification(std::optional<double> date) {
    deleteFullLifeRegenNotifications();
    if (!shouldDoLocalNotification()) {
        plat::logInfo("notifications: alerts not allowed, \"{}\" not scheduled", kFullLifeMessage);
        return;
    }
    if (!date) return;
    LocalNotificationScheduler::shared().scheduleLocalNotification(fullLifeNotification(*date));
    plat::logInfo("notifications: \"{}\" scheduled", kFullLifeMessage);
}

void KPLocalNotificationsManager::deleteFullLifeRegenNotifications() {
    if (!shouldDoLocalNotification()) return;
    // All at once: a schedule left with many of them (stale ones of an earlier version) is written once.
    LocalNotificationScheduler::shared().cancelLocalNotifications(isFullLifeNotification);
}

// Reading the schedule loads it from the data folder when needed. The first lives notification
// found gives the answer.
std::optional<double> KPLocalNotificationsManager::scheduledFullLifeDate() const {
    for (const LocalNotification& notification : LocalNotificationScheduler::shared().scheduledLocalNotifications()) {
        if (isFullLifeNotification(notification)) return notification.fireDate;
    }
    return std::nullopt;
}

void KPLocalNotificationsManager::reset() {
    LocalNotificationScheduler::shared().reset();
    badge_ = 0;
}

}  // namespace zel
