#pragma once
// The application's local-notification scheduler and the user's notification settings, on the
// desktop. The schedule is kept in the data folder ("local_notifications.json"), so it outlives the
// run; while the game runs, each notification is delivered at its fire date (a date of the process
// clock, not play time: it comes in the background too, and at once when the clock was moved past
// it) through the installed desktop notifier (plat::DesktopNotifier), and stays scheduled until
// the game cancels it, which closes it on the desktop too. Without a notifier, or when it cannot
// show one, the notification stays scheduled (logged).
//
// The notifier answers later, on the main run loop; nothing here waits for it. A notification
// cancelled while the desktop is still showing it, or whose close did not reach the desktop, is
// owed a close: kept in the file and tried again at the next chance (the next schedule, cancel
// or delivery, and the next start), until the desktop answers.
//
// Every change writes the file once, whatever the schedule's length; cancelling many at once
// (cancelLocalNotifications) writes it once for all. The desktop's answers to closes come one by
// one, a thousand in one pass of the run loop at a start that owes as many: they write the file
// once, at the next pass, for all the answers of the pass before. One timer waits for the
// earliest date. A file that cannot be read (no permission, a folder or a pipe in its place) is
// kept as it is and never written over: the schedule then lasts this run only (one log line); a
// damaged one is moved aside.
//
// The settings: with a notifier installed, every type is allowed while its service answers and
// none otherwise; without one every type is allowed. Tests may set them.
#include <cstdint>
#include <functional>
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
    // Cancels every scheduled notification `which` picks, closing the ones shown; the file is
    // written once. Answers how many were cancelled.
    std::size_t cancelLocalNotifications(const std::function<bool(const LocalNotification&)>& which);
    // The desktop's id of a scheduled notification that was shown, if it was.
    std::optional<std::uint32_t> shownId(const LocalNotification& notification);
    // The desktop's ids of notifications cancelled but not yet closed there.
    const std::vector<std::uint32_t>& closesOwed();

    unsigned currentNotificationTypes() const;
    void setCurrentNotificationTypes(unsigned types) { typesSet_ = types; }

    // Nothing scheduled (the data folder's file is left alone until the next change), the settings
    // back to the notifier's (tests).
    void reset();

private:
    struct Delivery {
        std::uint64_t serial = 0;  // names the entry to an answer of the notifier
        std::optional<std::uint32_t> shownId;
        bool showing = false;  // asked to show, no answer yet
        bool failed = false;   // could not be shown; tried again with the next schedule or start
    };

    // Reads the schedule of the data folder in force when it is not the one read last.
    void load();
    // Drops the schedule in memory, its timer and the answers still to come for it.
    void forget();
    void readFile();
    void save();
    // Writes the file at the next pass of the run loop, once for every answer to a close until
    // then (answers come on the main run loop, in the background too).
    void saveAtNextPass();
    // The one timer, at the earliest date of a notification not shown yet.
    void rearm();
    // Shows every notification whose date has come and that was not shown yet.
    void deliverDue();
    void shown(std::uint64_t serial, std::optional<std::uint32_t> id);
    // Asks the desktop to close every notification owed a close, one request at a time per id.
    void closeOwed();
    void closeAnswered(std::uint32_t id, bool closed);
    // Takes the entries `which` picks out of the schedule; their shown ids become owed closes.
    std::size_t takeOut(const std::function<bool(std::size_t)>& which);
    std::uint64_t nextSerial() { return ++lastSerial_; }

    std::optional<std::string> loadedFrom_;
    // Bumped whenever another folder's schedule is read: answers for the earlier one are dropped.
    std::uint64_t generation_ = 0;
    // A write is asked for the next pass and not yet done.
    bool saveDue_ = false;
    // Parallel lists: a notification and its delivery.
    std::vector<LocalNotification> scheduled_;
    std::vector<Delivery> deliveries_;
    std::vector<std::uint32_t> closesOwed_;
    std::vector<std::uint32_t> closing_;  // owed closes asked for, no answer yet
    std::optional<plat::CallId> timer_;
    std::uint64_t lastSerial_ = 0;
    std::optional<unsigned> typesSet_;
    // What the desktop's notification service was when last asked (nothing before the first time).
    mutable std::optional<bool> serviceWasAvailable_;
};

}  // namespace zel
