// The lives notification on the desktop: kept in the data folder, shown through the desktop's
// notifier when its date comes (the clock moved past it included), closed when cancelled, and
// kept when no notification service answers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RecordingDesktopNotifier.h"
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

using RecordingNotifier = zeltest::RecordingDesktopNotifier;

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
    // Lets the notifier's answers, and what they lead to, come on the main run loop.
    static void answersCome() {
        for (int pass = 0; pass < 4; ++pass) plat::RunLoop::main().runDue();
    }
    std::optional<plat::Value> storedSchedule() const {
        const auto text = plat::readFile(plat::joinPath(sandbox.dataDirectory(), LocalNotificationScheduler::kFileName));
        return text ? plat::Json::parse(*text) : std::nullopt;
    }
    static std::string shownLives() { return KPLocalNotificationsManager::kFullLifeMessage; }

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
    EXPECT_EQ(notifier->shownBodies(), std::vector<std::string>{shownLives()});
    // What the desktop can show of the notification: the program's name, the action, the sound.
    EXPECT_EQ(notifier->shown[0].title, plat::appName());
    EXPECT_EQ(notifier->shown[0].actionLabel, "OK");
    EXPECT_EQ(notifier->shown[0].soundName, plat::DesktopNotification::kDefaultSound);
    EXPECT_EQ(manager.scheduledFullLifeDate(), now + 60.0) << "shown, it stays until the game cancels it";
    sandbox.advance(60.0);
    EXPECT_EQ(notifier->shown.size(), 1u) << "shown once";

    manager.deleteFullLifeRegenNotifications();
    EXPECT_EQ(notifier->closed, std::vector<std::uint32_t>{7});
    EXPECT_FALSE(manager.scheduledFullLifeDate());
    answersCome();
    EXPECT_TRUE(storedSchedule()->asArray().empty());
}

TEST_F(LocalNotificationSchedulerTest, TheDateComesAtOnceWhenTheClockIsMovedPastIt) {
    manager.scheduleFullLifeRegenNotification(now + 3600.0);
    sandbox.clock().setNow(now + 7200.0);  // the game clock stands still
    plat::RunLoop::main().runDatedCalls();
    EXPECT_EQ(notifier->shownBodies(), std::vector<std::string>{shownLives()});
}

TEST_F(LocalNotificationSchedulerTest, SchedulingAgainLeavesOneAndClosesTheOneShown) {
    manager.scheduleFullLifeRegenNotification(now + 10.0);
    sandbox.advance(11.0);
    answersCome();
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
    EXPECT_EQ(notifier->shownBodies(), std::vector<std::string>{shownLives()});
}

// A service that answers late (a hung one) holds nothing up: the game's return cancels at once, and
// the notification the desktop shows meanwhile is closed as soon as its id comes. A close that
// does not reach the desktop is kept, in the file too, and asked again at the next chance.
TEST_F(LocalNotificationSchedulerTest, ALateServiceHoldsNothingUpAndACloseThatFailedIsTriedAgain) {
    auto& scheduler = LocalNotificationScheduler::shared();
    manager.scheduleFullLifeRegenNotification(now + 10.0);
    notifier->hold = true;
    sandbox.advance(11.0);
    ASSERT_EQ(notifier->shown.size(), 1u) << "asked to show, no answer yet";

    manager.deleteFullLifeRegenNotifications();  // the return to the game
    EXPECT_FALSE(manager.scheduledFullLifeDate());
    EXPECT_EQ(notifier->closeRequests, 0) << "no id to close yet";
    notifier->release();
    answersCome();
    EXPECT_EQ(notifier->closed, std::vector<std::uint32_t>{7}) << "closed once it is known";
    EXPECT_TRUE(scheduler.closesOwed().empty());

    // Shown, then cancelled while the desktop cannot be reached.
    manager.scheduleFullLifeRegenNotification(now + 20.0);
    sandbox.advance(10.0);
    answersCome();
    ASSERT_EQ(notifier->shown.size(), 2u);
    notifier->closesWork = false;
    manager.deleteFullLifeRegenNotifications();
    answersCome();
    EXPECT_EQ(scheduler.closesOwed(), std::vector<std::uint32_t>{8});
    const auto stored = storedSchedule();
    ASSERT_TRUE(stored && stored->isArray() && stored->asArray().size() == 1u);
    EXPECT_EQ(stored->asArray()[0].find("closeOwed")->asInteger(), 8) << "kept for the next start";

    // The next start asks again, and the desktop answers this time.
    notifier->closesWork = true;
    {
        plat::ScratchFolder other;
        plat::setDataDirectoryOverride(other.path());
        EXPECT_TRUE(scheduler.closesOwed().empty());
        plat::setDataDirectoryOverride(sandbox.dataDirectory());
    }
    EXPECT_EQ(scheduler.closesOwed(), std::vector<std::uint32_t>{8});
    answersCome();
    EXPECT_EQ(notifier->closed, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_TRUE(scheduler.closesOwed().empty());
    EXPECT_TRUE(storedSchedule()->asArray().empty());
}

// Writing the schedule costs one file write (and sync) per change, whatever its length: a start
// that finds a thousand stale lives notifications writes as often as one that finds one.
TEST_F(LocalNotificationSchedulerTest, EachChangeWritesTheScheduleOnceWhateverItsLength) {
    int syncs = 0;
    plat::setWriteFaultInjector([&syncs](plat::WriteStep step, const std::string& path) {
        if (step == plat::WriteStep::Sync && path.find(LocalNotificationScheduler::kFileName) != std::string::npos) {
            ++syncs;
        }
        return false;
    });
    manager.scheduleFullLifeRegenNotification(now - 3600.0);
    const LocalNotification lives = LocalNotificationScheduler::shared().scheduledLocalNotifications().at(0);
    LocalNotification other = lives;
    other.userInfo = plat::Value(plat::Value::Map{{"localNotificationType", 7}});
    other.fireDate = now + 86400.0;

    struct Case {
        const char* name;
        int stale;
        int others;
    };
    for (const Case& c : {Case{"one stale", 1, 0}, Case{"a thousand stale", 1000, 0},
                          Case{"one stale among a thousand others", 1, 1000}}) {
        SCOPED_TRACE(c.name);
        plat::ScratchFolder folder;
        plat::Value::Array entries;
        for (int k = 0; k < c.stale; ++k) {
            plat::Value::Map entry{{"fireDate", now - 3600.0 - k}, {"alertBody", lives.alertBody},
                                   {"userInfo", lives.userInfo}};
            if (k % 2 == 1) entry["shownId"] = static_cast<std::int64_t>(100 + k);
            entries.emplace_back(std::move(entry));
        }
        for (int k = 0; k < c.others; ++k) {
            entries.emplace_back(plat::Value::Map{{"fireDate", other.fireDate + k}, {"alertBody", "other"},
                                                  {"userInfo", other.userInfo}});
        }
        ASSERT_TRUE(plat::writeFileAtomically(plat::joinPath(folder.path(), LocalNotificationScheduler::kFileName),
                                              plat::Json::serialize(plat::Value(std::move(entries)), false)));
        plat::setDataDirectoryOverride(folder.path());
        notifier->shown.clear();
        syncs = 0;
        manager.deleteFullLifeRegenNotifications();  // the start's return to the game
        EXPECT_EQ(syncs, 1);
        EXPECT_FALSE(manager.scheduledFullLifeDate());
        EXPECT_EQ(LocalNotificationScheduler::shared().scheduledLocalNotifications().size(),
                  static_cast<std::size_t>(c.others));
        answersCome();
        EXPECT_TRUE(notifier->shown.empty()) << "nothing stale reaches the desktop";

        syncs = 0;
        manager.scheduleFullLifeRegenNotification(now + 600.0);
        EXPECT_EQ(syncs, 1) << "the cancel of none writes nothing; the schedule once";
        syncs = 0;
        manager.deleteFullLifeRegenNotifications();
        EXPECT_EQ(syncs, 1);
        plat::setDataDirectoryOverride(sandbox.dataDirectory());
    }
    plat::setWriteFaultInjector(nullptr);
}

// A start owing the desktop a thousand closes (notifications cancelled while it could not be
// reached) used to write the schedule again at every answer, a thousand writes and syncs on the
// main thread at once: the answers of one pass of the run loop now write it once, at the next
// pass, in whatever order they come, and the closes that failed stay owed.
TEST_F(LocalNotificationSchedulerTest, AnswersToOwedClosesWriteTheScheduleOncePerPass) {
    constexpr std::uint32_t kOwed = 1000;
    int syncs = 0;
    plat::setWriteFaultInjector([&syncs](plat::WriteStep step, const std::string& path) {
        if (step == plat::WriteStep::Sync && path.find(LocalNotificationScheduler::kFileName) != std::string::npos) {
            ++syncs;
        }
        return false;
    });
    struct Case {
        const char* name;
        std::size_t answersPerPass;  // 0: all at once, in the order asked
        bool closesWork;
    };
    for (const Case& c : {Case{"a prompt service", 0, true}, Case{"out of order, a few per pass", 37, true},
                          Case{"out of order, many per pass", 250, true}, Case{"the closes fail", 0, false}}) {
        SCOPED_TRACE(c.name);
        plat::ScratchFolder folder;
        plat::Value::Array entries;
        for (std::uint32_t id = 1; id <= kOwed; ++id) {
            entries.emplace_back(plat::Value::Map{{"closeOwed", static_cast<std::int64_t>(id)}});
        }
        ASSERT_TRUE(plat::writeFileAtomically(plat::joinPath(folder.path(), LocalNotificationScheduler::kFileName),
                                              plat::Json::serialize(plat::Value(std::move(entries)), false)));
        plat::setDataDirectoryOverride(folder.path());
        notifier->closed.clear();
        notifier->closesWork = c.closesWork;
        notifier->hold = c.answersPerPass > 0;
        syncs = 0;

        auto& scheduler = LocalNotificationScheduler::shared();
        ASSERT_EQ(scheduler.closesOwed().size(), kOwed) << "the start reads them and asks the desktop";
        std::mt19937 random(7);
        int passes = 0;
        int passesWithAnswers = 0;
        while (passes < 5000 && (notifier->heldCount() > 0 || plat::RunLoop::main().pendingCount() > 0)) {
            if (notifier->heldCount() > 0) {
                notifier->releaseSome(c.answersPerPass, random);
                ++passesWithAnswers;
            }
            const int before = syncs;
            plat::RunLoop::main().runDue();
            ++passes;
            EXPECT_LE(syncs - before, 1) << "pass " << passes;
        }
        notifier->hold = false;
        const auto text = plat::readFile(plat::joinPath(folder.path(), LocalNotificationScheduler::kFileName));
        const auto stored = text ? plat::Json::parse(*text) : std::nullopt;
        ASSERT_TRUE(stored && stored->isArray());
        if (c.closesWork) {
            EXPECT_EQ(notifier->closed.size(), kOwed);
            EXPECT_TRUE(scheduler.closesOwed().empty());
            EXPECT_TRUE(stored->asArray().empty()) << "the last answers are written too";
            EXPECT_LE(syncs, std::max(passesWithAnswers, 1));
        } else {
            EXPECT_EQ(scheduler.closesOwed().size(), kOwed) << "owed still, tried again at the next chance";
            EXPECT_EQ(stored->asArray().size(), kOwed);
            EXPECT_EQ(syncs, 0) << "nothing changed";
        }
        if (c.answersPerPass == 0) {
            EXPECT_LE(syncs, 1) << "answers that come together write once";
        }
        plat::setDataDirectoryOverride(sandbox.dataDirectory());
    }
    notifier->closesWork = true;
    plat::setWriteFaultInjector(nullptr);
}

// The desktop's id of a notification it shows is written in the pass that brings it: a run that
// ended before a later write would show the notification again at the next start.
TEST_F(LocalNotificationSchedulerTest, TheIdOfANotificationShownIsWrittenInThePassThatBringsIt) {
    manager.scheduleFullLifeRegenNotification(now + 10.0);
    notifier->hold = true;
    sandbox.advance(11.0);
    ASSERT_EQ(notifier->shown.size(), 1u);
    notifier->release();
    plat::RunLoop::main().runDue();
    const auto stored = storedSchedule();
    ASSERT_TRUE(stored && stored->isArray() && stored->asArray().size() == 1u);
    const plat::Value* shownId = stored->asArray()[0].find("shownId");
    ASSERT_TRUE(shownId);
    EXPECT_EQ(shownId->asInteger(), 7);
}

// A schedule file that cannot be read is kept as it is and never written over; the session goes on
// with a schedule in memory, and says so once.
TEST_F(LocalNotificationSchedulerTest, AnUnreadableScheduleFileIsKeptAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool needsPermissions;  // root reads a file of mode 000 all the same
    };
    const Case cases[] = {
        {"mode 000",
         [](const std::string& path) {
             ASSERT_TRUE(plat::writeFileAtomically(path, "[]"));
             ::chmod(path.c_str(), 0);
         },
         true},
        {"a folder", [](const std::string& path) { ASSERT_TRUE(plat::ensureDirectory(path)); }, false},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) continue;
        plat::ScratchFolder folder;
        const std::string path = plat::joinPath(folder.path(), LocalNotificationScheduler::kFileName);
        c.make(path);
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        plat::setDataDirectoryOverride(folder.path());
        plat::LogCapture log;
        manager.scheduleFullLifeRegenNotification(now + 60.0);
        manager.scheduleFullLifeRegenNotification(now + 120.0);
        EXPECT_EQ(manager.scheduledFullLifeDate(), now + 120.0) << "in memory";
        sandbox.advance(121.0);
        answersCome();
        ASSERT_FALSE(notifier->shown.empty());
        EXPECT_EQ(notifier->shownBodies().back(), shownLives());
        manager.deleteFullLifeRegenNotifications();
        answersCome();

        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        std::size_t said = 0;
        for (const auto& line : log.lines()) said += line.text.find("is not written over") != std::string::npos ? 1 : 0;
        EXPECT_EQ(said, 1u);
        std::size_t aboutTheFile = 0;
        for (const auto& line : log.lines()) aboutTheFile += line.text.find(path) != std::string::npos ? 1 : 0;
        EXPECT_EQ(aboutTheFile, 1u) << "one line, with the reason, says it all";
        plat::setDataDirectoryOverride(sandbox.dataDirectory());
        ::chmod(path.c_str(), 0600);
    }
}

}  // namespace
}  // namespace zel::test
