// What the gameplay scene hands the services: queued achievements and the record of an attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/KivoPuzzle.h"
#include "services/GCManager.h"
#include "services/LocalyticsEventsManager.h"

namespace zel::test {
namespace {

int timesQueued(const std::string& id) {
    const auto& pending = GCManager::sharedManager().pendingAchievements();
    return static_cast<int>(std::count(pending.begin(), pending.end(), id));
}

TEST(GameServicesTest, AnAchievementIsQueuedOnceAndNeverWhenEarned) {
    auto& gc = GCManager::sharedManager();
    gc.addPendingAchievementWithId("testSquareQueued");
    gc.addPendingAchievementWithId("testSquareQueued");
    EXPECT_EQ(timesQueued("testSquareQueued"), 1);

    gc.submitAchievement("testBombEarned", 100.0);
    gc.addPendingAchievementWithId("testBombEarned");
    EXPECT_EQ(timesQueued("testBombEarned"), 0);

    gc.submitAchievement("testHalfway", 50.0);
    gc.addPendingAchievementWithId("testHalfway");
    EXPECT_EQ(timesQueued("testHalfway"), 1) << "an achievement not yet complete can be queued";
}

}  // namespace
}  // namespace zel::test
