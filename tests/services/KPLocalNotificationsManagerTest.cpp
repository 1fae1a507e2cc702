/*
 * Tests the lives-full notification manager against the shared local notification scheduler. Each
 * test acts through the manager and then reads the scheduler's pending list to check what will
 * fire, when, and with which user info. The fixture sets the device's system version to 8.1 before
 * each test and restores the saved device config afterwards. The permission test varies both the
 * system version and the granted notification types to show when the manager acts at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/AppInfo.h"
#include "platform/TestSandbox.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/LocalNotificationScheduler.h"

namespace zel::test {
namespace {

using Scheduler = LocalNotificationScheduler;

class KPLocalNotificationsManagerTest : public ::testing::Test {
protected:
    // Every test starts on system version 8.1, where the permission cases show that scheduling
    // needs the Alert type; tests that need another version call useSystemVersion.
    KPLocalNotificationsManagerTest() { useSystemVersion("8.1"); }
    ~KPLocalNotificationsManagerTest() override {
        // Puts back the device captured when the fixture was built, so a version set by one test
        // does not carry into the next, and then resets the shared manager.
        plat::setDeviceConfig(previousDevice_);
        manager.reset();
    }
    void useSystemVersion(const std::string& version) {
        // Copies the saved config rather than the current one, so only the version differs from
        // the device the test started with.
        auto config = previousDevice_;
        config.systemVersion = version;
        plat::setDeviceConfig(config);
    }
    // Builds a notification that is not the lives notification; the cancellation test varies only
    // its user info.
    static LocalNotification otherNotification(plat::Value userInfo) {
        LocalNotification notification;
        notification.fireDate = 1400000100.0;
        notification.alertBody = "Something else";
        notification.userInfo = std::move(userInfo);
        return notification;
    }
    static const std::vector<LocalNotification>& scheduled() { return Scheduler::shared().scheduledLocalNotifications(); }

    plat::TestSandbox sandbox;  // the schedule is kept in the data folder
    // Member initialisers run before the constructor body, so this holds the device as it was
    // before useSystemVersion changed it.
    plat::DeviceConfig previousDevice_ = plat::deviceConfig();
    KPLocalNotificationsManager& manager = KPLocalNotificationsManager::sharedManager();
};

TEST_F(KPLocalNotificationsManagerTest, TheNotificationTellsThatLivesAreFull) {
    // The user info tag localNotificationType 1000 checked at the end is the mark the cancellation
    // test relies on.
    manager.scheduleFullLifeRegenNotification(1400003600.0);
    ASSERT_EQ(scheduled().size(), 1u);
    const LocalNotification& notification = scheduled().front();
    EXPECT_EQ(notification.fireDate, 1400003600.0);
    EXPECT_TRUE(notification.usesSystemTimeZone);
    EXPECT_EQ(notification.alertBody, "Full of Life. Play again!");
    EXPECT_EQ(notification.alertAction, "OK");
    EXPECT_EQ(notification.soundName, Scheduler::kDefaultSoundName);
    EXPECT_FALSE(notification.alertLaunchImage);
    EXPECT_EQ(notification.applicationIconBadgeNumber, 1);
    EXPECT_EQ(notification.userInfo, plat::Value(plat::Value::Map{{"localNotificationType", 1000}}));
}

TEST_F(KPLocalNotificationsManagerTest, SchedulingReplacesTheEarlierLivesNotification) {
    // A second call with a later date leaves a single pending notification carrying the later
    // date, and a nullopt date cancels without scheduling anything.
    manager.scheduleFullLifeRegenNotification(1400003600.0);
    manager.scheduleFullLifeRegenNotification(1400007200.0);
    ASSERT_EQ(scheduled().size(), 1u);
    EXPECT_EQ(scheduled().front().fireDate, 1400007200.0);

    manager.scheduleFullLifeRegenNotification(std::nullopt);
    EXPECT_TRUE(scheduled().empty()) << "no date: the pending one goes and none comes";
}

TEST_F(KPLocalNotificationsManagerTest, OnlyTaggedLivesNotificationsAreCancelled) {
    // These are near misses of the lives tag: no user info, another number, the number as a
    // string, and the number under another key.
    const plat::Value::Map infos[] = {{}, {{"localNotificationType", 1001}}, {{"localNotificationType", "1000"}},
                                      {{"otherKey", 1000}}};
    for (const auto& info : infos) Scheduler::shared().scheduleLocalNotification(otherNotification(plat::Value(info)));
    manager.scheduleFullLifeRegenNotification(1400003600.0);
    manager.deleteFullLifeRegenNotifications();
    // Only the lives notification scheduled after them is gone; the four others stay, in the order
    // they were scheduled.
    ASSERT_EQ(scheduled().size(), std::size(infos));
    for (std::size_t i = 0; i < std::size(infos); ++i) EXPECT_EQ(scheduled()[i].userInfo, plat::Value(infos[i]));
}

TEST_F(KPLocalNotificationsManagerTest, ThePermissionTestFollowsSystemAndSettings) {
    // Below version 8 the answer is true whatever types are granted; from 8.0 on it is true only
    // when Alert is among them, so 8.1 with Badge|Sound gives false and 10.3 with all three gives
    // true.
    const struct {
        const char* version;
        unsigned types;
        bool allowed;
    } cases[] = {
        {"7.1", Scheduler::None, true},
        {"7.1.2", Scheduler::Badge, true},
        {"8.0", Scheduler::None, false},
        {"8.1", Scheduler::Badge, false},
        {"8.1", Scheduler::Badge | Scheduler::Sound, false},
        {"8.1", Scheduler::Alert, true},
        {"10.3", Scheduler::Badge | Scheduler::Sound | Scheduler::Alert, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " types " + std::to_string(c.types));
        useSystemVersion(c.version);
        Scheduler::shared().setCurrentNotificationTypes(c.types);
        EXPECT_EQ(manager.shouldDoLocalNotification(), c.allowed);
    }
}

TEST_F(KPLocalNotificationsManagerTest, WithoutAlertPermissionNothingIsScheduledOrCancelled) {
    // The first schedule goes through under the scheduler's starting types; once only Badge is
    // granted, neither the reschedule nor the delete touches it, and scheduledFullLifeDate still
    // reports the first date.
    manager.scheduleFullLifeRegenNotification(1400003600.0);
    Scheduler::shared().setCurrentNotificationTypes(Scheduler::Badge);
    manager.scheduleFullLifeRegenNotification(1400007200.0);
    manager.deleteFullLifeRegenNotifications();
    ASSERT_EQ(scheduled().size(), 1u);
    EXPECT_EQ(scheduled().front().fireDate, 1400003600.0) << "the earlier one stays";
    EXPECT_EQ(manager.scheduledFullLifeDate(), 1400003600.0);
}

}  // namespace
}  // namespace zel::test
