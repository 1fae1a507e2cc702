// What the gameplay scene hands the services: queued achievements and the record of an attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/KivoPuzzle.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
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

TEST(GameServicesTest, TutorialDoneNamesThePackItsStepsAndWhereItWasStarted) {
    KivoTutorialPack pack;
    pack.setPackName("Squares");
    for (int i = 0; i < 4; ++i) pack.addTutorial(std::make_shared<KivoTutorial>());
    KivoPuzzle puzzle;
    puzzle.setPuzzleIndex(12);
    auto& analytics = LocalyticsEventsManager::sharedManager();

    struct Case {
        const char* name;
        bool beforeLevel;
        const char* level;
        const char* previousScreen;
    };
    for (const Case& c : {Case{"before a level", true, "012", "In Level"},
                          Case{"from the settings", false, "Not Applicable", "Settings"}}) {
        SCOPED_TRACE(c.name);
        if (c.beforeLevel) {
            analytics.tagEventTutorialsDone(pack, puzzle);
        } else {
            analytics.tagEventTutorialsDoneFromSettings(pack);
        }
        const auto& event = analytics.events().back();
        EXPECT_EQ(event.name, "Tutorial Done");
        EXPECT_EQ(event.attributes.at("Level #").asString(), c.level);
        EXPECT_EQ(event.attributes.at("Previous Screen").asString(), c.previousScreen);
        EXPECT_EQ(event.attributes.at("Tutorial Name").asString(), "Squares");
        EXPECT_EQ(event.attributes.at("Left Before End").asString(), "No");
        EXPECT_EQ(event.attributes.at("Tutorial Steps - Total").asString(), "4");
        EXPECT_EQ(event.attributes.at("Tutorial Steps - Completed").asString(), "4");
    }
}

}  // namespace
}  // namespace zel::test
