/*
 * Checks the shared quest manager: when it gives the local player the first quest or a daily
 * quest, how a finished quest pays crates and sets the next-quest time to the next local midnight,
 * the countdown timer that posts a time stamp every second, and what reaches the widget. The
 * fixture pins the time zone to UTC for its lifetime, resets the shared player, and stops the
 * timer on teardown so no tick survives into the next test. Time is the sandbox's virtual clock.
 * services records widget data, completed quests and next-quest times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuestFactory.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Calendar.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/TimeZoneScope.h"

namespace zel::test {
namespace {

// Builds a UTC instant from calendar parts, in the same double time the virtual clock's setNow
// takes.
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return plat::utcDate(year, month, day, hour, minute, second);
}

class KPQuestManagerTest : public PlayerTest {
protected:
    // zone_ is set in the initializer list, so UTC holds before the constructor body resets the
    // player.
    KPQuestManagerTest() : zone_("UTC") { KivoPuzzlePlayerManager::resetSharedManager(); }
    ~KPQuestManagerTest() override {
        // The timer is stopped before the player is reset; stopping also leaves no pending
        // run-loop work (see the countdown test).
        KPQuestManager::sharedManager().stopTimer();
        KivoPuzzlePlayerManager::resetSharedManager();
    }

    static KivoPuzzlePlayerMe& me() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    static KPQuestManager& quests() { return KPQuestManager::sharedManager(); }
    // Finishing the "Quests" tutorial pack is what lets quests be issued at all.
    static void finishQuestTutorial() { KPDefaultHelper::completeTutorialPackWithName("Quests"); }
    // Gives the player a quest with `reward` crates and completes it.
    static void completeAQuest(int reward) {
        // The amount set next equals the target of 300, so the quest counts as complete.
        me().setCurrentQuest(KPQuest::questWithTitle("Zezu Explorer", kGoalAnyZezu, 300, reward, 1));
        me().currentQuest()->questGoal()->setCurrentAmount(300);
    }

private:
    plat::TimeZoneScope zone_;
};

TEST_F(KPQuestManagerTest, NoQuestBeforeTheQuestTutorialEvenWhenForced) {
    // Even a forced issue gives nothing before the tutorial, and nothing reaches the widget.
    quests().issueADailyQuestToPlayerMeWithForceAdd(true);
    EXPECT_FALSE(me().currentQuest());
    EXPECT_FALSE(KPDefaultHelper::didUserGotFirstQuest());
    EXPECT_TRUE(services->questInfos.empty());
}

TEST_F(KPQuestManagerTest, TheFirstQuestComesOnceThenIssuingOnlyRefreshesTheWidget) {
    finishQuestTutorial();
    me().setProgress(13);  // 13 % 6 == 1: an anchors level
    quests().issueADailyQuestToPlayerMeWithForceAdd(false);
    ASSERT_TRUE(me().currentQuest());
    EXPECT_EQ(me().currentQuest()->questTitle(), "First Quest");
    EXPECT_EQ(me().currentQuest()->questGoal()->goalType(), kGoalAnchors);
    EXPECT_EQ(me().currentQuest()->questGoal()->targetAmount(), 10);
    EXPECT_EQ(me().currentQuest()->rewardQuantity(), 3);
    EXPECT_TRUE(KPDefaultHelper::didUserGotFirstQuest());
    // A running quest has no next-quest time.
    EXPECT_FALSE(me().timeForNextQuest());
    // The record read back through player() holds the quest as well as the in-memory player.
    ASSERT_TRUE(KivoPuzzlePlayerMe::player()->currentQuest()) << "saved";

    const auto held = me().currentQuest();
    held->questGoal()->setCurrentAmount(4);
    // A forced issue with a quest at 4 of 10 keeps the same object and only sends the widget a
    // second entry.
    quests().issueADailyQuestToPlayerMeWithForceAdd(true);
    EXPECT_EQ(me().currentQuest(), held) << "a running quest never expires";
    ASSERT_EQ(services->questInfos.size(), 2u);
    EXPECT_EQ(services->questInfos[1].title, "First Quest");
    EXPECT_EQ(services->questInfos[1].messaging, "Sink Anchors On Any Level");
    EXPECT_EQ(services->questInfos[1].goalProgress, "4 / 10");
    EXPECT_FALSE(services->questInfos[1].goalIcon.empty());
}

// At 18:30 on 13 May, finishing a 2-crate quest with 3 crates held gives 5 crates. The next-quest
// time becomes 00:00 on 14 May, the next midnight in UTC.
TEST_F(KPQuestManagerTest, ARewardPaysTheCratesAndWaitsForTheNextLocalMidnight) {
    sandbox.clock().setNow(utc(2014, 5, 13, 18, 30));
    finishQuestTutorial();
    KPDefaultHelper::setUserGotFirstQuest();
    me().setSupplyCrateQuantity(3);
    completeAQuest(2);
    ASSERT_TRUE(quests().checkForCurrentQuestCompletion());
    quests().rewardPlayerMeAndMarkQuestCompletion();
    EXPECT_EQ(me().supplyCrateQuantity(), 5);
    EXPECT_FALSE(me().currentQuest());
    EXPECT_EQ(me().timeForNextQuest(), utc(2014, 5, 14));
    EXPECT_EQ(services->questsCompleted, (std::vector<std::string>{"Zezu Explorer"}));
    EXPECT_EQ(services->nextQuestTimes, (std::vector<double>{utc(2014, 5, 14)}));
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->supplyCrateQuantity(), 5) << "saved";

    // A second reward without a current quest changes nothing.
    quests().rewardPlayerMeAndMarkQuestCompletion();  // no quest: nothing
    EXPECT_EQ(me().supplyCrateQuantity(), 5);

    // At 23:59 the quest is not yet due, but issuing still sends the widget the next-quest time,
    // making two entries.
    sandbox.clock().setNow(utc(2014, 5, 13, 23, 59));
    quests().issueADailyQuestToPlayerMeWithForceAdd(false);
    EXPECT_FALSE(me().currentQuest());
    EXPECT_EQ(services->nextQuestTimes.size(), 2u) << "the widget hears the next-quest time";
    // Exactly at midnight nothing is issued; one second later a fresh quest comes and the
    // next-quest time is cleared.
    sandbox.clock().setNow(utc(2014, 5, 14));
    quests().issueADailyQuestToPlayerMeWithForceAdd(false);
    EXPECT_FALSE(me().currentQuest()) << "due only strictly after midnight";
    sandbox.clock().setNow(utc(2014, 5, 14, 0, 0, 1));
    quests().issueADailyQuestToPlayerMeWithForceAdd(false);
    ASSERT_TRUE(me().currentQuest());
    EXPECT_FALSE(me().timeForNextQuest());
    EXPECT_EQ(me().currentQuest()->questGoal()->currentAmount(), 0);
}

// A record made fresh after the first quest was handed out (a damaged file replaced, a save lost
// before a restart) holds no quest and no next-quest time; quests used never to come again.
TEST_F(KPQuestManagerTest, AfterTheFirstQuestARecordWithNeitherQuestNorNextTimeGetsADailyQuest) {
    finishQuestTutorial();
    KPDefaultHelper::setUserGotFirstQuest();
    ASSERT_FALSE(me().currentQuest());
    ASSERT_FALSE(me().timeForNextQuest());
    // The first-quest flag is set, so a daily quest is issued instead of "First Quest", and it is
    // saved at once.
    quests().issueADailyQuestToPlayerMeWithForceAdd(false);
    ASSERT_TRUE(me().currentQuest());
    EXPECT_NE(me().currentQuest()->questTitle(), "First Quest");
    EXPECT_FALSE(me().timeForNextQuest());
    EXPECT_TRUE(KivoPuzzlePlayerMe::player()->currentQuest()) << "saved";
}

// The answer is the start of the next local day, as a UTC instant. For example, 02:00 UTC on 14
// May is 22:00 in New York, so the answer is 04:00 UTC. In São Paulo the day began when the clocks
// jumped, so the answer is that jump rather than a 00:00 that never occurred.
TEST_F(KPQuestManagerTest, NextMidnightAcrossMonthsYearsAndDaylightSaving) {
    struct Row {
        const char* zone;
        const char* what;
        double now;
        double midnight;
    } rows[] = {
        {"UTC", "last day of a month", utc(2014, 4, 30, 15), utc(2014, 5, 1)},
        {"UTC", "last day of the year", utc(2014, 12, 31, 23, 59, 59), utc(2015, 1, 1)},
        {"UTC", "leap day", utc(2016, 2, 28, 12), utc(2016, 2, 29)},
        {"America/New_York", "local, not UTC", utc(2014, 5, 14, 2), utc(2014, 5, 14, 4)},  // 22:00 EDT
        {"Europe/Berlin", "clocks go forward that night", utc(2014, 3, 29, 20), utc(2014, 3, 29, 23)},
        {"Europe/Berlin", "clocks go back that night", utc(2014, 10, 25, 20), utc(2014, 10, 25, 22)},
        {"America/Sao_Paulo", "midnight skipped by daylight saving", utc(2014, 10, 18, 12), utc(2014, 10, 19, 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + ": " + row.what);
        // Each row's scope replaces the fixture's UTC zone only while that row runs.
        plat::TimeZoneScope zone(row.zone);
        sandbox.clock().setNow(row.now);
        EXPECT_EQ(KPQuestManager::getTimeForNextQuest(), row.midnight);
    }
}

// From 20:54:55 to midnight is 3 h 5 min 5 s, so the first stamp is "03:05:05". Notifications
// carry no object, and the stamp is in userInfo.
TEST_F(KPQuestManagerTest, TheCountdownTicksEverySecondWithItsTimeStamp) {
    sandbox.clock().setNow(utc(2014, 5, 13, 20, 54, 55));
    std::vector<std::string> stamps;
    auto observer = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationQuestNextQuestTimerUpdated, [&](const plat::Notification& n) {
            EXPECT_EQ(n.object, nullptr);
            stamps.push_back(n.userInfo.find(plat::kNotificationKeyTimeStamp)->asString());
        });
    quests().startTimer();
    // Without a next-quest time, startTimer makes no timer.
    EXPECT_FALSE(quests().hasTimer()) << "no next-quest time, no timer";

    me().setTimeForNextQuest(utc(2014, 5, 14));
    EXPECT_EQ(quests().getTimeStamp(), "03:05:05");
    quests().startTimer();
    // Starting twice leaves one timer, so five seconds give five stamps, not ten.
    quests().startTimer();  // a second display replaces the timer
    // Five one-second steps each fire one tick, counting down from 03:05:04.
    sandbox.advance(5.0, 1.0);
    EXPECT_EQ(stamps, (std::vector<std::string>{"03:05:04", "03:05:03", "03:05:02", "03:05:01", "03:05:00"}));

    sandbox.clock().setNow(utc(2014, 5, 13, 23, 59, 1));
    // Under an hour the hours are dropped: 59 s left reads "00:59".
    EXPECT_EQ(quests().getTimeStamp(), "00:59");
    sandbox.clock().setNow(utc(2014, 5, 14, 0, 0, 2));
    // Two seconds past the time the parts turn negative, and a new quest is due.
    EXPECT_NE(quests().getTimeStamp().find('-'), std::string::npos) << "past the time the parts are negative";
    EXPECT_TRUE(quests().shouldGenerateNextQuest());

    quests().stopTimer();
    EXPECT_FALSE(quests().hasTimer());
    const std::size_t count = stamps.size();
    // After stopTimer, further time brings no stamps and the run loop holds nothing.
    sandbox.advance(3.0, 1.0);
    EXPECT_EQ(stamps.size(), count);
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
}

// Starting at 09:00, each 24-hour step lands past the next midnight, so a quest is due every day.
TEST_F(KPQuestManagerTest, AWeekOfDailyQuestsOnTheVirtualClock) {
    sandbox.clock().setNow(utc(2014, 5, 13, 9));
    finishQuestTutorial();
    me().setProgress(40);
    int rewards = 0;
    for (int day = 0; day < 7; ++day) {
        quests().issueADailyQuestToPlayerMeWithForceAdd(false);
        ASSERT_TRUE(me().currentQuest()) << "day " << day;
        auto goal = me().currentQuest()->questGoal();
        goal->setCurrentAmount(goal->targetAmount());
        ASSERT_TRUE(quests().checkForCurrentQuestCompletion());
        quests().rewardPlayerMeAndMarkQuestCompletion();
        ++rewards;
        sandbox.advance(24 * 3600.0);
    }
    EXPECT_EQ(rewards, 7);
    EXPECT_EQ(services->questsCompleted.size(), 7u);
    EXPECT_EQ(services->questsCompleted.front(), "First Quest");
    // The first quest pays 3 crates; six daily quests pay at least 1 each, so there are at least 9
    // in total.
    EXPECT_GE(me().supplyCrateQuantity(), 3 + 6);
}

// A count past the target is shown as the target: 170 of 150 reads "150 / 150".
TEST_F(KPQuestManagerTest, WidgetProgressIsCappedAtTheTarget) {
    auto quest = KPQuest::questWithTitle("Zezu Master", kGoalAnyZezu, 150, 1, 1);
    quest->questGoal()->setCurrentAmount(170);
    quests().informWidgeDataProxytWithQuest(*quest);
    ASSERT_EQ(services->questInfos.size(), 1u);
    EXPECT_EQ(services->questInfos[0].goalProgress, "150 / 150");
    EXPECT_EQ(services->questInfos[0].messaging, "Connect Zezu On Any Level");
}

}  // namespace
}  // namespace zel::test
