#pragma once
// The application's local-notification scheduler and the user's notification settings. The desktop
// has no notification centre: scheduled notifications are kept in memory (nothing is shown when
// one is due), and every notification type counts as allowed, since the player's own
// notifications toggle is the only switch there.
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace zel {

struct LocalNotification {
    // Seconds since the epoch, read as wall-clock time in the system's default time zone.
    double fireDate = 0.0;
    bool usesSystemTimeZone = true;
    std::string alertBody;
    std::string alertAction;
    // kDefaultSoundName for the platform's default sound; empty for none.
    std::string soundName;
    std::optional<std::string> alertLaunchImage;
    int applicationIconBadgeNumber = 0;
    plat::Value userInfo;

    bool operator==(const LocalNotification&) const = default;
};

class LocalNotificationScheduler {
public:
    // The type mask of the user's notification settings.
    enum Type : unsigned { None = 0, Badge = 1u << 0, Sound = 1u << 1, Alert = 1u << 2 };
    static constexpr const char* kDefaultSoundName = "default";

    static LocalNotificationScheduler& shared();

    const std::vector<LocalNotification>& scheduledLocalNotifications() const { return scheduled_; }
    void scheduleLocalNotification(LocalNotification notification);
    // Cancels the first scheduled notification equal to `notification`; none: a log line.
    void cancelLocalNotification(const LocalNotification& notification);

    unsigned currentNotificationTypes() const { return types_; }
    void setCurrentNotificationTypes(unsigned types) { types_ = types; }

    // Nothing scheduled, every type allowed (tests).
    void reset();

private:
    std::vector<LocalNotification> scheduled_;
    unsigned types_ = Badge | Sound | Alert;
};

}  // namespace zel
