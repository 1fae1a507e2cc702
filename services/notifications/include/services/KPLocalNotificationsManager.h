#pragma once
// The lives-are-full local notification ("Full of Life. Play again!", tagged with user info
// "localNotificationType" = 1000) and the application badge. At most one lives notification is
// scheduled at a time: scheduling first cancels the earlier ones. Without alert permission
// (systems from 8.0 on) the manager neither schedules nor cancels.
#include <optional>

#include "services/LocalNotificationScheduler.h"

namespace zel {

class KPLocalNotificationsManager {
public:
    static constexpr const char* kFullLifeMessage = "Full of Life. Play again!";
    static constexpr const char* kTypeKey = "localNotificationType";
    static constexpr int kFullLifeNotificationType = 1000;

    static KPLocalNotificationsManager& sharedManager();

    // Cancels any lives notification, then schedules one for `date` (none: schedules nothing).
    void scheduleFullLifeRegenNotification(std::optional<double> date);
    // Cancels every scheduled notification tagged as a lives notification; others stay.
    void deleteFullLifeRegenNotifications();
    // Systems before 8.0: yes. Later ones: only when the user's settings allow alerts.
    bool shouldDoLocalNotification() const;

    // The fire date of the scheduled lives notification, if one is.
    std::optional<double> scheduledFullLifeDate() const;

    void setApplicationBadgeNumber(int number) { badge_ = number; }
    int applicationBadgeNumber() const { return badge_; }

    // Nothing scheduled, every notification type allowed, badge 0 (tests).
    void reset();

private:
    static LocalNotification fullLifeNotification(double date);
    static bool isFullLifeNotification(const LocalNotification& notification);

    int badge_ = 0;
};

}  // namespace zel
