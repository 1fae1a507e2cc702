#include "services/LocalNotificationScheduler.h"

#include <algorithm>
#include <utility>

#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/DesktopNotifier.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace zel {
namespace {

constexpr unsigned kEveryType =
    LocalNotificationScheduler::Badge | LocalNotificationScheduler::Sound | LocalNotificationScheduler::Alert;

std::string schedulePath() {
    return plat::joinPath(plat::dataDirectory(), LocalNotificationScheduler::kFileName);
}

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

std::string text(const plat::Value& entry, const char* key) {
    const plat::Value* field = entry.find(key);
    return field && field->isString() ? field->asString() : std::string();
}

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

std::optional<std::uint32_t> shownIdOf(const plat::Value& entry) {
    const plat::Value* id = entry.find("shownId");
    if (!id || !id->isInteger() || id->asInteger() < 0 || id->asInteger() > 0xffffffffLL) return std::nullopt;
    return static_cast<std::uint32_t>(id->asInteger());
}

}  // namespace

LocalNotificationScheduler& LocalNotificationScheduler::shared() {
    static LocalNotificationScheduler scheduler;
    return scheduler;
}

void LocalNotificationScheduler::load() {
    const std::string folder = plat::dataDirectory();
    if (loadedFrom_ == folder) return;
    for (const Delivery& delivery : deliveries_) plat::RunLoop::main().cancel(delivery.due);
    scheduled_.clear();
    deliveries_.clear();
    loadedFrom_ = folder;
    const auto contents = plat::readFile(schedulePath());
    if (!contents) return;
    const auto parsed = plat::Json::parse(*contents);
    if (!parsed || !parsed->isArray()) {
        plat::logWarning("notifications: {} is not a list; starting with none scheduled", schedulePath());
        return;
    }
    for (const plat::Value& entry : parsed->asArray()) {
        auto notification = fromValue(entry);
        if (!notification) continue;
        scheduled_.push_back(std::move(*notification));
        deliveries_.push_back(Delivery{shownIdOf(entry), 0});
        arm(scheduled_.size() - 1);
    }
}

void LocalNotificationScheduler::save() const {
    plat::Value::Array entries;
    for (std::size_t i = 0; i < scheduled_.size(); ++i) entries.push_back(toValue(scheduled_[i], deliveries_[i].shownId));
    plat::writeFileAtomically(schedulePath(), plat::Json::serialize(plat::Value(std::move(entries)), true));
}

void LocalNotificationScheduler::arm(std::size_t index) {
    if (deliveries_[index].shownId) return;  // shown already, waiting to be cancelled
    // The call is dropped with its notification; one made for another data folder does nothing.
    deliveries_[index].due =
        plat::RunLoop::main().performAtDate(scheduled_[index].fireDate, [this, folder = *loadedFrom_] {
            if (loadedFrom_ == folder) deliverDue();
        });
}

void LocalNotificationScheduler::deliverDue() {
    const double now = plat::now();
    bool shownAny = false;
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
        if (deliveries_[i].shownId || scheduled_[i].fireDate > now) continue;
        deliveries_[i].due = 0;
        const auto notifier = plat::desktopNotifier();
        const auto shown = notifier ? notifier->show(plat::appName(), scheduled_[i].alertBody) : std::nullopt;
        if (!shown) {
            // Kept: the next start (or a new schedule) tries again.
            plat::logWarning("notifications: \"{}\" could not be shown; it stays scheduled", scheduled_[i].alertBody);
            continue;
        }
        deliveries_[i].shownId = shown;
        shownAny = true;
    }
    if (shownAny) save();
}

const std::vector<LocalNotification>& LocalNotificationScheduler::scheduledLocalNotifications() {
    load();
    return scheduled_;
}

void LocalNotificationScheduler::scheduleLocalNotification(LocalNotification notification) {
    load();
    scheduled_.push_back(std::move(notification));
    deliveries_.push_back(Delivery{});
    arm(scheduled_.size() - 1);
    save();
}

void LocalNotificationScheduler::eraseAt(std::size_t index) {
    plat::RunLoop::main().cancel(deliveries_[index].due);
    scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(index));
    deliveries_.erase(deliveries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void LocalNotificationScheduler::cancelLocalNotification(const LocalNotification& notification) {
    load();
    const auto found = std::find(scheduled_.begin(), scheduled_.end(), notification);
    if (found == scheduled_.end()) {
        plat::logWarning("notifications: \"{}\" is not scheduled, nothing to cancel", notification.alertBody);
        return;
    }
    const auto index = static_cast<std::size_t>(found - scheduled_.begin());
    if (const auto shown = deliveries_[index].shownId) {
        const auto notifier = plat::desktopNotifier();
        if (!notifier || !notifier->close(*shown)) {
            plat::logWarning("notifications: \"{}\" could not be closed on the desktop", notification.alertBody);
        }
    }
    eraseAt(index);
    save();
}

std::optional<std::uint32_t> LocalNotificationScheduler::shownId(const LocalNotification& notification) {
    load();
    const auto found = std::find(scheduled_.begin(), scheduled_.end(), notification);
    if (found == scheduled_.end()) return std::nullopt;
    return deliveries_[static_cast<std::size_t>(found - scheduled_.begin())].shownId;
}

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

void LocalNotificationScheduler::reset() {
    while (!scheduled_.empty()) eraseAt(scheduled_.size() - 1);
    // Taken as the folder's schedule without reading or writing it: tests reset outside their
    // sandboxes too, and the real data folder is never touched for them.
    loadedFrom_ = plat::dataDirectory();
    typesSet_.reset();
    serviceWasAvailable_.reset();
}

}  // namespace zel
