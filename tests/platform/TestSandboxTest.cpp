#include <gtest/gtest.h>

#include <vector>

#include "platform/Calendar.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"

namespace {

// A countdown as the game's one-second timers run it: a repeating timer on the main loop that
// posts a notification per tick and stops itself when the due date has passed.
TEST(TestSandbox, DrivesTheMainLoopOnItsVirtualClock) {
    plat::TestSandbox sandbox;
    const double due = plat::now() + 3.0;
    std::vector<std::int64_t> remaining;
    auto token = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationPlayerLivesCountDownUpdated,
        [&](const plat::Notification& n) { remaining.push_back(n.userInfo.asInteger()); });
    auto timer = plat::RunLoop::main().scheduleTimer(1.0, true, [&](plat::Timer& t) {
        const auto left = plat::timeComponentsBetween(plat::now(), due).totalSeconds();
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationPlayerLivesCountDownUpdated, nullptr, left);
        if (left <= 0) t.invalidate();
    });

    sandbox.advance(10.0, 0.25);  // frames of a quarter second
    EXPECT_EQ(remaining, (std::vector<std::int64_t>{2, 1, 0}));
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
}

TEST(TestSandbox, GivesEachSandboxFreshFilesAndRestoresTheProcessAfterwards) {
    std::string folder;
    {
        plat::TestSandbox sandbox(5000.0);
        folder = sandbox.dataDirectory();
        EXPECT_EQ(plat::dataDirectory(), folder);
        EXPECT_EQ(plat::now(), 5000.0);
        plat::UserDefaults::standard().setInteger(1, "x");
        plat::UserDefaults::standard().synchronize();
        plat::RunLoop::main().performAfterDelay(1.0, [] {});
        const int first = plat::rand();
        plat::srandom(1);
        EXPECT_EQ(plat::rand(), first);  // the sequence starts seeded with 1
    }
    EXPECT_FALSE(plat::fileExists(folder));
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
    EXPECT_GT(plat::now(), 1.6e9);
    plat::TestSandbox next;
    EXPECT_EQ(plat::UserDefaults::standard().objectForKey("x"), std::nullopt);
}

} // namespace
