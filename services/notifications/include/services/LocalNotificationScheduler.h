#pragma once
// The application's local-notification scheduler and the user's notification settings, on the
// desktop. The schedule is kept in the data folder ("local_notifications.json"), so it outlives the
// run; while the game runs, each notification is delivered at its fire date (a date of the process
// clock, not play time: it comes in the background too, and at once when the clock was moved past
// it) through the installed desktop notifier (plat::DesktopNotifier), and stays scheduled until
// the game cancels it, which closes it on the desktop too. Without a notifier, or when it cannot
// show one, the notification stays scheduled (logged).
//
// The settings: with a notifier installed, every type is allowed while its service answers and
// none otherwise; without one every type is allowed. Tests may set them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunLoop.h"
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
    static constexpr const char* kFileName = "local_notifications.json";

    static LocalNotificationScheduler& shared();

    const std::vector<LocalNotification>& scheduledLocalNotifications();
    void scheduleLocalNotification(LocalNotification notification);
    // Cancels the first scheduled notification equal to `notification` (closing it on the desktop
    // when it was shown); none: a log line.
    void cancelLocalNotification(const LocalNotification& notification);
    // The desktop's id of a scheduled notification that was shown, if it was.
    std::optional<std::uint32_t> shownId(const LocalNotification& notification);

    unsigned currentNotificationTypes() const;
    void setCurrentNotificationTypes(unsigned types) { typesSet_ = types; }

    // Nothing scheduled (the data folder's file is left alone until the next change), the settings
    // back to the notifier's (tests).
    void reset();

private:
    struct Delivery {
        std::optional<std::uint32_t> shownId;
        plat::CallId due = 0;
    };

    // Reads the schedule of the data folder in force when it is not the one read last.
    void load();
    void save() const;
    void arm(std::size_t index);
    // Shows every notification whose date has come and that was not shown yet.
    void deliverDue();
    void eraseAt(std::size_t index);

    std::optional<std::string> loadedFrom_;
    // Parallel lists: a notification and its delivery.
    std::vector<LocalNotification> scheduled_;
    std::vector<Delivery> deliveries_;
    std::optional<unsigned> typesSet_;
    // What the desktop's notification service was when last asked (nothing before the first time).
    mutable std::optional<bool> serviceWasAvailable_;
};

}  // namespace zel
