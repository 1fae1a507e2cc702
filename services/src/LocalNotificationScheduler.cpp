/*
 * Keeps scheduled local notifications in an in-memory list. Cancelling removes the first equal
 * entry, and reset clears the list and restores the badge, sound and alert types.
 */
#include "services/LocalNotificationScheduler.h"

#include <algorithm>

#include "platform/Log.h"

namespace zel {

LocalNotificationScheduler& LocalNotificationScheduler::shared() {
    static LocalNotificationScheduler scheduler;
    return scheduler;
}

void LocalNotificationScheduler::scheduleLocalNotification(LocalNotification notification) {
    scheduled_.push_back(std::move(notification));
}

void LocalNotificationScheduler::cancelLocalNotification(const LocalNotification& notification) {
    // Scheduling allows duplicates, so a cancel removes only the first equal match and leaves the
    // others scheduled.
    const auto found = std::find(scheduled_.begin(), scheduled_.end(), notification);
    if (found == scheduled_.end()) {
        plat::logWarning("notifications: \"{}\" is not scheduled, nothing to cancel", notification.alertBody);
        return;
    }
    scheduled_.erase(found);
}

void LocalNotificationScheduler::reset() {
    scheduled_.clear();
    types_ = Badge | Sound | Alert;
}

}  // namespace zel
