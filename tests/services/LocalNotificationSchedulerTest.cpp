// The lives notification on the desktop: kept in the data folder, shown through the desktop's
// notifier when its date comes (the clock moved past it included), closed when cancelled, and
// kept when no notification service answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppInfo.h"
#include "platform/DesktopNotifier.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/LocalNotificationScheduler.h"

namespace zel::test {
namespace {

// A notification service that records what it was asked.
class RecordingNotifier : public plat::DesktopNotifier {
public:
    bool available() override { return up; }
    std::optional<std::uint32_t> show(const std::string& title, const std::string& body) override {
        if (!up || !showsWork) return std::nullopt;
        shown.push_back(title + "|" + body);
        return nextId++;
    }
    bool close(std::uint32_t id) override {
        closed.push_back(id);
        return up;
    }

    bool up = true;
    bool showsWork = true;
    std::uint32_t nextId = 7;
    std::vector<std::string> shown;
    std::vector<std::uint32_t> closed;
};

class LocalNotificationSchedulerTest : public ::testing::Test {
protected:
    LocalNotificationSchedulerTest() {
        auto config = previousDevice_;
        config.systemVersion = "8.1";
        plat::setDeviceConfig(config);
        manager.reset();
        plat::setDesktopNotifier(notifier);
    }
    ~LocalNotificationSchedulerTest() override {
        plat::setDesktopNotifier(nullptr);
        manager.reset();
        plat::setDeviceConfig(previousDevice_);
    }
    std::optional<plat::Value> storedSchedule() const {
        const auto text = plat::readFile(plat::joinPath(sandbox.dataDirectory(), LocalNotificationScheduler::kFileName));
        return text ? plat::Json::parse(*text) : std::nullopt;
    }
    std::string shownLives() const { return plat::appName() + "|" + KPLocalNotificationsManager::kFullLifeMessage; }

    plat::TestSandbox sandbox;
    plat::DeviceConfig previousDevice_ = plat::deviceConfig();
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    KPLocalNotificationsManager& manager = KPLocalNotificationsManager::sharedManager();
    double now = sandbox.clock().now();
};

TEST_F(LocalNotificationSchedulerTest, TheNotificationIsShownWhenItsDateComesAndClosedWhenCancelled) {
    manager.scheduleFullLifeRegenNotification(now + 60.0);
    const auto stored = storedSchedule();
    ASSERT_TRUE(stored && stored->isArray() && stored->asArray().size() == 1u);
    EXPECT_EQ(stored->asArray()[0].find("fireDate")->asDouble(), now + 60.0);

    sandbox.advance(59.0);
    EXPECT_TRUE(notifier->shown.empty());
    sandbox.advance(2.0);
    EXPECT_EQ(notifier->shown, std::vector<std::string>{shownLives()});
    EXPECT_EQ(manager.scheduledFullLifeDate(), now + 60.0) << "shown, it stays until the game cancels it";
    sandbox.advance(60.0);
    EXPECT_EQ(notifier->shown.size(), 1u) << "shown once";

    manager.deleteFullLifeRegenNotifications();
    EXPECT_EQ(notifier->closed, std::vector<std::uint32_t>{7});
    EXPECT_FALSE(manager.scheduledFullLifeDate());
    EXPECT_TRUE(storedSchedule()->asArray().empty());
}

TEST_F(LocalNotificationSchedulerTest, TheDateComesAtOnceWhenTheClockIsMovedPastIt) {
    manager.scheduleFullLifeRegenNotification(now + 3600.0);
    sandbox.clock().setNow(now + 7200.0);  // the game clock stands still
    plat::RunLoop::main().runDatedCalls();
    EXPECT_EQ(notifier->shown, std::vector<std::string>{shownLives()});
}

TEST_F(LocalNotificationSchedulerTest, SchedulingAgainLeavesOneAndClosesTheOneShown) {
    manager.scheduleFullLifeRegenNotification(now + 10.0);
    sandbox.advance(11.0);
    manager.scheduleFullLifeRegenNotification(now + 100.0);
    EXPECT_EQ(LocalNotificationScheduler::shared().scheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(notifier->closed, std::vector<std::uint32_t>{7});
    sandbox.advance(100.0);
    EXPECT_EQ(notifier->shown.size(), 2u);
}

TEST_F(LocalNotificationSchedulerTest, WithoutANotificationServiceTheScheduleIsKept) {
    manager.scheduleFullLifeRegenNotification(now + 60.0);
    notifier->up = false;
    manager.scheduleFullLifeRegenNotification(now + 600.0);  // no permission: neither cancels nor schedules
    EXPECT_EQ(manager.scheduledFullLifeDate(), now + 60.0);
    sandbox.advance(61.0);
    EXPECT_TRUE(notifier->shown.empty());
    EXPECT_EQ(manager.scheduledFullLifeDate(), now + 60.0) << "not shown: still scheduled";
}

TEST_F(LocalNotificationSchedulerTest, AMissingServiceIsLoggedOnceUntilItComesBack) {
    auto& scheduler = LocalNotificationScheduler::shared();
    const auto noServiceLines = [](const plat::LogCapture& log) {
        const auto lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [](const plat::LogCapture::Line& line) {
            return line.text.find("no notification service") != std::string::npos;
        });
    };
    plat::LogCapture log;
    notifier->up = false;
    EXPECT_EQ(scheduler.currentNotificationTypes(), LocalNotificationScheduler::None);
    EXPECT_EQ(scheduler.currentNotificationTypes(), LocalNotificationScheduler::None);
    EXPECT_EQ(noServiceLines(log), 1);
    notifier->up = true;
    EXPECT_NE(scheduler.currentNotificationTypes(), LocalNotificationScheduler::None);
    notifier->up = false;
    scheduler.currentNotificationTypes();
    EXPECT_EQ(noServiceLines(log), 2) << "gone again after it came back";
}

TEST_F(LocalNotificationSchedulerTest, AServiceThatVanishedMidRunLeavesTheNotificationScheduled) {
    manager.scheduleFullLifeRegenNotification(now + 60.0);
    notifier->showsWork = false;
    sandbox.advance(61.0);
    EXPECT_TRUE(notifier->shown.empty());
    const auto& scheduled = LocalNotificationScheduler::shared().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_FALSE(LocalNotificationScheduler::shared().shownId(scheduled.front()));
}

TEST_F(LocalNotificationSchedulerTest, TheScheduleOutlivesTheRunAndIsDeliveredAtTheNextOne) {
    manager.scheduleFullLifeRegenNotification(now + 60.0);
    {
        // Another data folder in force meanwhile: its own (empty) schedule.
        plat::ScratchFolder other;
        plat::setDataDirectoryOverride(other.path());
        EXPECT_FALSE(manager.scheduledFullLifeDate());
        plat::setDataDirectoryOverride(sandbox.dataDirectory());
    }
    EXPECT_EQ(manager.scheduledFullLifeDate(), now + 60.0) << "read back from the data folder";
    sandbox.advance(61.0);
    EXPECT_EQ(notifier->shown, std::vector<std::string>{shownLives()});
}

}  // namespace
}  // namespace zel::test
