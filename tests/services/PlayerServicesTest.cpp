/*
 * Tests how the player services, installed over the shared player manager, feed the widget suite
 * of user defaults, report achievements, handle a failed or successful score upload, and post
 * notifications and analytics events. Each test gets a fixture that installs the built-in packs,
 * the archive classes and the services before resetting the shared player manager, and undoes the
 * manager and services afterwards. The fixture's sandbox supplies the clock that timed values are
 * checked against. Replies and notifications arrive through passes of the main run loop, so tests
 * run it before checking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "services/GCManager.h"
#include "services/GameCenterStandIn.h"
#include "services/KPFacebookManager.h"
#include "services/LocalyticsEventsManager.h"
#include "services/PlayerServicesInstall.h"

namespace zel::test {
namespace {

using Map = plat::Value::Map;

class PlayerServicesTest : public ::testing::Test {
protected:
    // The manager is reset after everything is installed, so each test starts from a fresh manager
    // and player record rather than one left by an earlier test.
    PlayerServicesTest() {
        installBuiltInPacks();
        registerModelArchiveClasses();
        installPlayerServices();
        KivoPuzzlePlayerManager::resetSharedManager();
    }
    // Resetting again and clearing the services with nullptr keeps this test's player and services
    // from reaching the next test.
    ~PlayerServicesTest() override {
        KivoPuzzlePlayerManager::resetSharedManager();
        setPlayerServices(nullptr);
    }
    // A key missing from the widget suite yields an empty Value, so a missing entry fails the
    // comparison instead of throwing.
    static plat::Value widget(const std::string& key) {
        return plat::UserDefaults::suite(plat::kWidgetSuiteName).objectForKey(key).value_or(plat::Value());
    }

    plat::TestSandbox sandbox;
};

TEST_F(PlayerServicesTest, TheWidgetFeedHoldsProgressLivesAndQuest) {
    auto& me = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    me.setProgress(12);
    EXPECT_EQ(widget("progressInfo"), plat::Value(12));

    // Losing one of five lives leaves 4, and the next life is due 1200 seconds after the sandbox
    // clock's current time.
    const double now = sandbox.clock().now();
    me.decreaseLife();
    EXPECT_EQ(widget("livesInfo"), plat::Value(Map{{"lives_num", 4}, {"time_next_life", plat::Value::date(now + 1200)}}));
    // At full lives the widget's time_next_life holds the three-blank text instead of a date.
    me.refillLivesToMaximum();
    EXPECT_EQ(widget("livesInfo"), plat::Value(Map{{"lives_num", 5}, {"time_next_life", "   "}}));

    playerServices()->storeQuestInfo("Zezu Master", "Connect Zezu On Any Level", "icon.png", "3 / 150");
    EXPECT_EQ(widget("questInfo").find("goal_progress")->asString(), "3 / 150");
    EXPECT_EQ(widget("questInfo").find("time_next_quest")->asString(), "   ");
    // Storing only a next-quest time replaces the whole entry: the four quest texts become
    // three-blank texts and only the date remains.
    playerServices()->storeQuestInfoWithTimeForNextQuest(now + 60);
    EXPECT_EQ(widget("questInfo"), plat::Value(Map{{"quest_title", "   "},
                                                    {"quest_messaging", "   "},
                                                    {"goal_icon", "   "},
                                                    {"goal_progress", "   "},
                                                    {"time_next_quest", plat::Value::date(now + 60)}}));
}

TEST_F(PlayerServicesTest, AnAchievementIsReportedOnceUnlessItRises) {
    GCManager::setGameCenter(nullptr);
    GCManager::standIn()->signIn("ann");
    auto& gc = GCManager::sharedManager();
    // Four passes let replies that are posted while earlier replies are handled also run.
    const auto answered = [] {
        for (int pass = 0; pass < 4; ++pass) plat::RunLoop::main().runDue();
    };
    KivoPuzzlePlayerManager::sharedManager().playerMe()->addPostcardForPackWithIndex(2, true);
    answered();
    EXPECT_EQ(gc.earnedAchievementCache().value().at("antarcticPack"), 100.0);
    // The second, lower value is not reported, so the cache keeps 50.
    gc.submitAchievement("firstSquare", 50.0);
    gc.submitAchievement("firstSquare", 20.0);
    answered();
    EXPECT_EQ(gc.earnedAchievementCache().value().at("firstSquare"), 50.0);
    GCManager::setGameCenter(nullptr);
}

TEST_F(PlayerServicesTest, AFailedUploadMergesTheCachedReplyOrReportsTheFailure) {
    int failed = 0, processed = 0;
    auto onFailed = plat::NotificationCenter::defaultCenter().addObserver(plat::kNotificationDBDataProcessFailed,
                                                                          [&](const plat::Notification&) { ++failed; });
    auto onProcessed = plat::NotificationCenter::defaultCenter().addObserver(plat::kNotificationDBDataProcessed,
                                                                             [&](const plat::Notification&) { ++processed; });
    // With nothing archived, the failed contact posts one failure notification and records an "App
    // Error" event naming the cause.
    KPFacebookManager::sharedManager().contactDB();
    plat::RunLoop::main().runDue();
    EXPECT_EQ(failed, 1);
    const auto& events = LocalyticsEventsManager::sharedManager().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "App Error");
    EXPECT_EQ(events.back().attributes.at("Type"), plat::Value("FB Data Process Failed / Database closed"));

    auto& players = KivoPuzzlePlayerManager::sharedManager();
    // With a cached reply archived, the next failed contact merges it: the processed notification
    // comes, the failure count stays at 1, and progress becomes 11.
    players.archiveFriendsAndMe(plat::Value(Map{{"progress", 11}}));
    KPFacebookManager::sharedManager().contactDB();
    plat::RunLoop::main().runDue();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(players.playerMe()->getProgress(), 11);
    EXPECT_EQ(players.playerMe()->postcards().size(), 1u) << "the postcards of the progress";
}

TEST_F(PlayerServicesTest, AReplyClearsOnlyWhatTheUploadSent) {
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    auto& me = *players.playerMe();
    me.setProgress(3);
    players.updateMeWithCurrentScore(500, 1);
    // The snapshot holds puzzle 1, the only puzzle changed so far, and stands for what the upload
    // sent.
    const auto sent = me.snapshotPuzzlesChangedDuringSession();
    players.updateMeWithCurrentScore(600, 2);  // won while the upload was in flight
    // Only the snapshot's puzzles are cleared, so puzzle 2, changed after it, stays; the reply is
    // stored under "friendsAndMeHighScores".
    KPFacebookManager::sharedManager().uploadSucceeded(plat::Value(Map{{"progress", 3}, {"scores", Map{{"puzzle1", 500}}}}), sent);
    EXPECT_EQ(me.puzzlesChangedDuringSession(), (std::vector<int>{2}));
    EXPECT_EQ(plat::UserDefaults::standard().objectForKey("friendsAndMeHighScores"),
              plat::Value(Map{{"progress", 3}, {"scores", Map{{"puzzle1", 500}}}}));
}

}  // namespace
}  // namespace zel::test
