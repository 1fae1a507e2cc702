/*
 * Keeps the local-notification schedule for the data folder in force in two parallel lists, the
 * notifications and their delivery state, and mirrors both in a JSON array file together with the
 * desktop ids still owed a close. Each public call first runs load(), which switches schedules
 * when the data folder has changed. A change saves the file, rearm() sets the single timer, and
 * deliverDue() asks the notifier to show the due notifications; the notifier's answers come back
 * through shown(). Cancelling turns shown ids into owed closes, which closeOwed() and
 * closeAnswered() settle. Every callback carries generation_, so an answer for an earlier schedule
 * does nothing.
 */
#include "services/LocalNotificationScheduler.h"

#include <algorithm>
#include <utility>

#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DataFile.h"
#include "platform/DesktopNotifier.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace zel {
namespace {

constexpr unsigned kEveryType =
    LocalNotificationScheduler::Badge | LocalNotificationScheduler::Sound | LocalNotificationScheduler::Alert;

// One this run could not read is kept (plat::DataFile): left as it is, and this run's schedule
// lives in memory only.
plat::DataFile scheduleFile() { return plat::DataFile(LocalNotificationScheduler::kFileName, "notifications"); }

// shownId is written so that a later run knows the notification was already shown and does not
// show it again. alertLaunchImage is written only when set, so reading the file back leaves it
// empty.
plat::Value toValue(const LocalNotification& notification, const std::optional<std::uint32_t>& shownId) {
    plat::Value::Map entry{{"fireDate", notification.fireDate},
                           {"usesSystemTimeZone", notification.usesSystemTimeZone},
                           {"alertBody", notification.alertBody},
                           {"alertAction", notification.alertAction},
                           {"soundName", notification.soundName},
                           {"applicationIconBadgeNumber", notification.applicationIconBadgeNumber},
                           {"userInfo", notification.userInfo}};
    if (notification.alertLaunchImage) entry["alertLaunchImage"] = *notification.alertLaunchImage;
    if (shownId) entry["shownId"] = static_cast<std::int64_t>(*shownId);
    return plat::Value(std::move(entry));
}

// A notification cancelled but not yet closed on the desktop. It has no fire date, so a reader
// that knows only notifications passes over it.
plat::Value owedCloseValue(std::uint32_t id) {
    return plat::Value(plat::Value::Map{{"closeOwed", static_cast<std::int64_t>(id)}});
}

// Accepts only integers from 0 to 0xffffffff. For example, -1 or 4294967296 gives nullopt, so a
// "closeOwed" entry holding such a value falls through to fromValue, has no fire date and is
// counted as unreadable.
std::optional<std::uint32_t> idOf(const plat::Value& entry, const char* key) {
    const plat::Value* id = entry.find(key);
    if (!id || !id->isInteger() || id->asInteger() < 0 || id->asInteger() > 0xffffffffLL) return std::nullopt;
    return static_cast<std::uint32_t>(id->asInteger());
}

// The platform's default sound name becomes the notifier's own default; any other name, empty
// included, passes through unchanged. The badge, launch image and user info do not reach the
// desktop.
plat::DesktopNotification desktopNotificationOf(const LocalNotification& notification) {
    plat::DesktopNotification shown;
    shown.title = plat::appName();
    shown.body = notification.alertBody;
    shown.actionLabel = notification.alertAction;
    shown.soundName = notification.soundName == LocalNotificationScheduler::kDefaultSoundName
                          ? std::string(plat::DesktopNotification::kDefaultSound)
                          : notification.soundName;
    return shown;
}

// A missing field or one that is not a string reads as empty text.
std::string text(const plat::Value& entry, const char* key) {
    const plat::Value* field = entry.find(key);
    return field && field->isString() ? field->asString() : std::string();
}

// Only the fire date is required. usesSystemTimeZone is false only when it is stored as the bool
// false, and other fields that are missing or of the wrong type keep their defaults.
std::optional<LocalNotification> fromValue(const plat::Value& entry) {
    const plat::Value* fireDate = entry.find("fireDate");
    if (!entry.isMap() || !fireDate || !fireDate->isNumber()) return std::nullopt;
    LocalNotification notification;
    notification.fireDate = fireDate->asDouble();
    const plat::Value* zone = entry.find("usesSystemTimeZone");
    notification.usesSystemTimeZone = !zone || !zone->isBool() || zone->asBool();
    notification.alertBody = text(entry, "alertBody");
    notification.alertAction = text(entry, "alertAction");
    notification.soundName = text(entry, "soundName");
    if (const plat::Value* image = entry.find("alertLaunchImage"); image && image->isString()) {
        notification.alertLaunchImage = image->asString();
    }
    if (const plat::Value* badge = entry.find("applicationIconBadgeNumber"); badge && badge->isNumber()) {
        notification.applicationIconBadgeNumber = static_cast<int>(badge->asInteger());
    }
    if (const plat::Value* info = entry.find("userInfo")) notification.userInfo = *info;
    return notification;
}

}  // namespace

LocalNotificationScheduler& LocalNotificationScheduler::shared() {
    static LocalNotificationScheduler scheduler;
    return scheduler;
}

// Also runs when the data folder changes during the run: the earlier schedule is dropped without
// being saved, the new file is read, its timer is armed, and its owed closes are asked for.
void LocalNotificationScheduler::load() {
    const std::string folder = plat::dataDirectory();
    if (loadedFrom_ == folder) return;
    forget();
    loadedFrom_ = folder;
    readFile();
    rearm();
    closeOwed();
}

// Bumping generation_ makes every pending timer, show, close and save callback of the dropped
// schedule a no-op.
void LocalNotificationScheduler::forget() {
    if (timer_) plat::RunLoop::main().cancel(*timer_);
    timer_.reset();
    scheduled_.clear();
    deliveries_.clear();
    closesOwed_.clear();
    closing_.clear();
    ++generation_;
    saveDue_ = false;
}

void LocalNotificationScheduler::readFile() {
    const plat::DataFile file = scheduleFile();
    const auto contents = file.read();
    // The read answers nothing both for a missing file and for one already kept as unreadable.
    if (!contents) return;  // none, or kept (said by the read)
    const auto parsed = plat::Json::parse(*contents);
    if (!parsed || !parsed->isArray()) {
        const auto aside = file.moveAside();
        // When the file cannot be moved aside it is kept, so save() never overwrites it.
        if (!aside) file.keep();
        plat::logError("notifications: {} is not a list of notifications; {}; starting with none scheduled",
                       file.path(), aside ? "moved to " + *aside : "it stays as it is and is not written over");
        return;
    }
    std::size_t unreadable = 0;
    // Entries read from the file get fresh serials and are neither showing nor failed, so rearm()
    // picks up every one not yet shown.
    for (const plat::Value& entry : parsed->asArray()) {
        if (const auto owed = idOf(entry, "closeOwed")) {
            closesOwed_.push_back(*owed);
        } else if (auto notification = fromValue(entry)) {
            scheduled_.push_back(std::move(*notification));
            deliveries_.push_back(Delivery{nextSerial(), idOf(entry, "shownId"), false, false});
        } else {
            ++unreadable;
        }
    }
    if (unreadable > 0) plat::logWarning("notifications: {} entries of {} cannot be read; dropped", unreadable, file.path());
}

// saveDue_ is cleared first, so a write already posted by saveAtNextPass finds nothing to do. The
// file lists notifications first, then owed closes.
void LocalNotificationScheduler::save() {
    saveDue_ = false;
    const plat::DataFile file = scheduleFile();
    if (file.isKept()) return;
    plat::Value::Array entries;
    entries.reserve(scheduled_.size() + closesOwed_.size());
    for (std::size_t i = 0; i < scheduled_.size(); ++i) entries.push_back(toValue(scheduled_[i], deliveries_[i].shownId));
    for (const std::uint32_t id : closesOwed_) entries.push_back(owedCloseValue(id));
    file.write(plat::Json::serialize(plat::Value(std::move(entries)), true));
}

// At most one write is posted at a time: with a thousand close answers in one pass, the first
// answer posts it and the rest return at once.
void LocalNotificationScheduler::saveAtNextPass() {
    if (saveDue_) return;
    saveDue_ = true;
    // Posted from inside a pass, it runs at the next one, after the answers of this pass.
    plat::RunLoop::main().postInBackgroundToo([this, generation = generation_] {
        if (generation == generation_ && saveDue_) save();
    });
}

// Shown, showing and failed entries are skipped. For example, with dates 50 (shown) and 100, the
// timer is set for 100; with no eligible entry there is no timer.
void LocalNotificationScheduler::rearm() {
    std::optional<double> earliest;
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
        if (deliveries_[i].shownId || deliveries_[i].showing || deliveries_[i].failed) continue;
        if (!earliest || scheduled_[i].fireDate < *earliest) earliest = scheduled_[i].fireDate;
    }
    if (timer_) plat::RunLoop::main().cancel(*timer_);
    timer_.reset();
    if (!earliest) return;
    timer_ = plat::RunLoop::main().performAtDate(*earliest, [this, generation = generation_] {
        if (generation != generation_) return;  // made for another data folder's schedule
        // Cleared before deliverDue, which calls rearm() again.
        timer_.reset();
        deliverDue();
    });
}

// The check skips only entries that are shown, showing or not yet due, so a failed entry whose
// date has passed is tried again whenever this runs.
void LocalNotificationScheduler::deliverDue() {
    const double now = plat::now();
    const auto notifier = plat::desktopNotifier();
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
        Delivery& delivery = deliveries_[i];
        if (delivery.shownId || delivery.showing || scheduled_[i].fireDate > now) continue;
        if (!notifier) {
            // Kept: the next start (or a new schedule) tries again.
            plat::logWarning("notifications: \"{}\" could not be shown; it stays scheduled", scheduled_[i].alertBody);
            delivery.failed = true;
            continue;
        }
        delivery.showing = true;
        // The answer finds its entry by serial rather than by index, because a cancel can shift
        // the indices before the answer comes.
        notifier->show(desktopNotificationOf(scheduled_[i]),
                       [this, generation = generation_, serial = delivery.serial](std::optional<std::uint32_t> id) {
                           if (generation == generation_) {
                               shown(serial, id);
                           } else if (id) {
                               // Shown for a schedule no longer in force: nothing will cancel it.
                               if (const auto current = plat::desktopNotifier()) current->close(*id, nullptr);
                           }
                       });
    }
    // Entries just marked showing no longer count, so the timer moves on to the next date not yet
    // shown.
    rearm();
    closeOwed();
}

void LocalNotificationScheduler::shown(std::uint64_t serial, std::optional<std::uint32_t> id) {
    const auto found = std::find_if(deliveries_.begin(), deliveries_.end(),
                                    [serial](const Delivery& delivery) { return delivery.serial == serial; });
    if (found == deliveries_.end()) {
        // Cancelled while the desktop was showing it: it goes as soon as it is there.
        if (id) {
            closesOwed_.push_back(*id);
            // The owed close is written at once, before the close request, so a run that ends
            // early still closes it at the next start.
            save();
            closeOwed();
        }
        return;
    }
    // The index is valid in scheduled_ because the two lists always change together.
    const auto index = static_cast<std::size_t>(found - deliveries_.begin());
    found->showing = false;
    if (!id) {
        found->failed = true;
        // Kept: the next start (or a new schedule) tries again.
        plat::logWarning("notifications: \"{}\" could not be shown; it stays scheduled", scheduled_[index].alertBody);
        return;
    }
    // Written at once: a run that ended before a later write would show it again at the next start.
    found->shownId = id;
    save();
}

void LocalNotificationScheduler::closeOwed() {
    const auto notifier = plat::desktopNotifier();
    if (!notifier) return;
    // Ids that already have a request in closing_ are skipped, so each id has at most one request
    // waiting. An id leaves closesOwed_ only when a close succeeds.
    for (const std::uint32_t id : closesOwed_) {
        if (std::find(closing_.begin(), closing_.end(), id) != closing_.end()) continue;
        closing_.push_back(id);
        notifier->close(id, [this, generation = generation_, id](bool closed) {
            if (generation == generation_) closeAnswered(id, closed);
        });
    }
}

void LocalNotificationScheduler::closeAnswered(std::uint32_t id, bool closed) {
    closing_.erase(std::remove(closing_.begin(), closing_.end(), id), closing_.end());
    // The id has already left closing_ but stays owed, so the next closeOwed() asks again.
    if (!closed) {
        plat::logWarning("notifications: notification {} could not be closed on the desktop; tried again later", id);
        return;
    }
    const auto owed = std::find(closesOwed_.begin(), closesOwed_.end(), id);
    if (owed == closesOwed_.end()) return;
    closesOwed_.erase(owed);
    // Many answers come in one pass; a run that ends before the write only asks the close again.
    saveAtNextPass();
}

// The reference stays valid only until the next change to the schedule.
const std::vector<LocalNotification>& LocalNotificationScheduler::scheduledLocalNotifications() {
    load();
    return scheduled_;
}

const std::vector<std::uint32_t>& LocalNotificationScheduler::closesOwed() {
    load();
    return closesOwed_;
}

// Clearing failed on every entry lets rearm() include them again.
void LocalNotificationScheduler::scheduleLocalNotification(LocalNotification notification) {
    load();
    scheduled_.push_back(std::move(notification));
    deliveries_.push_back(Delivery{nextSerial(), std::nullopt, false, false});
    // A new schedule tries again the ones that could not be shown.
    for (Delivery& delivery : deliveries_) delivery.failed = false;
    save();
    rearm();
    closeOwed();
}

// Compacts both lists in one pass and keeps their order. For example, with A, B, C and B picked, C
// moves to index 1, the lists shrink to two, and B's shown id, if any, becomes an owed close.
std::size_t LocalNotificationScheduler::takeOut(const std::function<bool(std::size_t)>& which) {
    std::size_t kept = 0;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
        if (which(i)) {
            if (const auto shown = deliveries_[i].shownId) closesOwed_.push_back(*shown);
            ++taken;
            continue;
        }
        if (kept != i) {
            scheduled_[kept] = std::move(scheduled_[i]);
            deliveries_[kept] = deliveries_[i];
        }
        ++kept;
    }
    scheduled_.resize(kept);
    deliveries_.resize(kept);
    return taken;
}

void LocalNotificationScheduler::cancelLocalNotification(const LocalNotification& notification) {
    load();
    // Equality compares every field, user info included; only the first match is cancelled.
    const auto found = std::find(scheduled_.begin(), scheduled_.end(), notification);
    if (found == scheduled_.end()) {
        plat::logWarning("notifications: \"{}\" is not scheduled, nothing to cancel", notification.alertBody);
        return;
    }
    const auto index = static_cast<std::size_t>(found - scheduled_.begin());
    takeOut([index](std::size_t i) { return i == index; });
    save();
    rearm();
    closeOwed();
}

std::size_t LocalNotificationScheduler::cancelLocalNotifications(const std::function<bool(const LocalNotification&)>& which) {
    load();
    const std::size_t taken = takeOut([&](std::size_t i) { return which(scheduled_[i]); });
    // The file is written only when something was taken; rearm and closeOwed still run.
    if (taken > 0) save();
    rearm();
    closeOwed();
    return taken;
}

// nullopt both for a notification that is not scheduled and for one not yet shown.
std::optional<std::uint32_t> LocalNotificationScheduler::shownId(const LocalNotification& notification) {
    load();
    const auto found = std::find(scheduled_.begin(), scheduled_.end(), notification);
    if (found == scheduled_.end()) return std::nullopt;
    return deliveries_[static_cast<std::size_t>(found - scheduled_.begin())].shownId;
}

// A mask set by tests wins. Otherwise the service is asked on every call, and its absence is
// logged only on a change from available, or unknown, to missing: two calls that both find no
// service log once.
unsigned LocalNotificationScheduler::currentNotificationTypes() const {
    if (typesSet_) return *typesSet_;
    const auto notifier = plat::desktopNotifier();
    if (!notifier) return kEveryType;
    const bool available = notifier->available();
    // Asked at launch and on every schedule: the service's absence is told once, until it changes.
    if (!available && serviceWasAvailable_.value_or(true)) {
        plat::logInfo("notifications: no notification service on the session bus");
    }
    serviceWasAvailable_ = available;
    return available ? kEveryType : None;
}

// Marking the current folder as loaded stops load() from reading that file until the folder
// changes.
void LocalNotificationScheduler::reset() {
    forget();
    // Taken as the folder's schedule without reading or writing it: tests reset outside their
    // sandboxes too, and the real data folder is never touched for them.
    loadedFrom_ = plat::dataDirectory();
    typesSet_.reset();
    serviceWasAvailable_.reset();
}

}  // namespace zel
