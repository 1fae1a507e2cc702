// The record of an attempt at a level: its 34 attributes, "Not Applicable" for what is missing,
// the end reasons, the attempt counter, and the open record kept by the analytics layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoStarScore.h"
#include "platform/TestSandbox.h"
#include "services/KPShareManager.h"
#include "services/LevelEndedEvent.h"
#include "services/LocalyticsEventsManager.h"

namespace zel::test {
namespace {

class LevelEndedEventTest : public ::testing::Test {
protected:
    // Packs are installed and the player manager is reset here and again in the destructor, so
    // player state set by one test does not reach the next.
    LevelEndedEventTest() {
        installBuiltInPacks();
        KivoPuzzlePlayerManager::resetSharedManager();
    }
    ~LevelEndedEventTest() override { KivoPuzzlePlayerManager::resetSharedManager(); }

    // A level of the type with two goals (5 and 20 to do) and stars at 10, 20, 30 points.
    static std::shared_ptr<KivoPuzzle> level(int type, int index = 7) {
        auto puzzle = std::make_shared<KivoPuzzle>();
        puzzle->setPuzzleIndex(index);
        puzzle->setPuzzleType(type);
        // A limiter of 12 at start is reported as "Limiter - At Start" 012.
        puzzle->setLimiterAmount(12);
        // Goal 0 needs 5 and goal 1 needs 20, so Objective 1 and Objective 2 exist and Objectives
        // 3 to 5 are Not Applicable.
        puzzle->setGoalsList({KivoPuzzleGoal::goalWithType(kGoalAnyZezu, 5), KivoPuzzleGoal::goalWithType(1, 20)});
        puzzle->setStars(KivoStarScore::starsWithValue1(10, 20, 30));
        return puzzle;
    }

    // A missing attribute gives <missing>, which keeps it distinct from the Not Applicable filler.
    static std::string at(const plat::Value::Map& attributes, const std::string& name) {
        const auto found = attributes.find(name);
        return found == attributes.end() ? "<missing>" : found->second.asString();
    }

    plat::TestSandbox sandbox;
};

TEST_F(LevelEndedEventTest, AWonAttemptLeftFromTheEndCardReportsTheFinalState) {
    auto puzzle = level(kMoves);
    // The event is created before play, so it records the starting limiter of 12 and counts this
    // as attempt 001.
    auto event = LevelEndedEvent::createEventForPuzzle(puzzle);
    // The round ends with 4 moves left and 25 points; the bonus then adds 9 more.
    puzzle->setLimiterAmount(4);
    puzzle->goalsList()[0]->setCurrentAmount(5);
    puzzle->goalsList()[1]->setCurrentAmount(32);
    puzzle->stars()->updateStarScore(25);
    // Takes the state at round end: limiter 4 and 25 points become 004 and Pre-bomb 0025. The
    // later limiter 0 and 9 bonus points show only in Post-bomb, 25 + 9 = 34.
    event->setGameOverAttributes();
    puzzle->setLimiterAmount(0);
    puzzle->stars()->updateStarScore(9);
    event->setPostLevelButton("Back Arrow");
    event->setPostLevelAction("Back To Map");
    const auto attributes = event->tagEvent();

    // There are 34 attributes in all, and the table below checks only some of them.
    EXPECT_EQ(attributes.size(), 34u);
    // Counts are padded to three digits and points to four, though lives are not. Objective 2's
    // difference is 32 done minus 20 required = 012. The 3 stars match the final 34 points against
    // the 30 threshold, not the 25 at round end.
    const struct {
        const char* name;
        const char* value;
    } kExpected[] = {
        {"End Reason", "Success 1st Time"},
        {"Level #", "007"},
        {"Level Pack #", "2147483647"},  // a level made here belongs to no registered pack
        {"# of lives remaining", "5"},
        {"Used Supply Crate", "NO"},
        {"Attempt #", "001"},
        {"Game Mode", "Moves"},
        {"Tutorial Displayed", "NO"},
        {"Post-level Action", "Back To Map"},
        {"Post-level Button", "Back Arrow"},
        {"Previous Screen", "Map"},
        {"Limiter - At Start", "012"},
        {"Limiter - At Completion", "004"},
        {"Time to Load Level", "Not Applicable"},
        {"# of Objectives - Total", "2"},
        {"# of Objectives - Completed", "2"},
        {"# of Stars Earned", "3"},
        {"# of Points Earned - Pre-bomb", "0025"},
        {"# of Points Earned - Post-bomb", "0034"},
        {"Objective 1 - Required", "005"},
        {"Objective 2 - Completed", "032"},
        {"Objective 2 - Difference", "012"},
        {"Objective 3 - Required", "Not Applicable"},
        {"Objective 5 - Difference", "Not Applicable"},
    };
    for (const auto& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(at(attributes, expected.name), expected.value);
    }
}

// In these cases, a win counts as a repeat when progress is past the level index of 7. A loss's
// reason follows the level type: moves, time or a fixed board.
TEST_F(LevelEndedEventTest, EndReasonsByOutcomeAndLevelType) {
    const struct {
        const char* name;
        int type;
        bool won;
        int progress;
        const char* reason;
    } kCases[] = {
        {"first win", kMoves, true, 7, "Success 1st Time"},
        {"win of a level beaten before", kTimed, true, 8, "Success 2nd or Later"},
        {"moves ran out", kMoves, false, 7, "Out Of Moves"},
        {"time ran out", kTimed, false, 7, "Out Of Time"},
        {"fixed board stuck", kFixed, false, 7, "No More Possible Moves"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        KivoPuzzlePlayerManager::sharedManager().playerMe()->setProgress(c.progress);
        auto puzzle = level(c.type);
        if (c.won) {
            // A win means meeting every goal's target and reaching the first star threshold of 10.
            for (const auto& goal : puzzle->goalsList()) goal->setCurrentAmount(goal->targetAmount());
            puzzle->stars()->updateStarScore(10);
        }
        auto event = LevelEndedEvent::createEventForPuzzle(puzzle);
        event->setGameOverAttributes();
        EXPECT_EQ(event->endReason(), c.reason);
    }
}

TEST_F(LevelEndedEventTest, AttemptsCountPerLevelAndAMissingEndIsNotApplicable) {
    auto puzzle = level(kFixed);
    // Goal 0 at 0 of 5 produces the difference checked below: 0 - 5 = -05, a sign and two padded
    // digits.
    puzzle->goalsList()[0]->setCurrentAmount(0);
    // Each event created counts an attempt at its level, and a different level index starts its
    // own count at 001.
    EXPECT_EQ(at(LevelEndedEvent::createEventForPuzzle(puzzle)->tagEvent(), "Attempt #"), "001");
    const auto second = LevelEndedEvent::createEventForPuzzle(puzzle)->tagEvent();
    EXPECT_EQ(at(second, "Attempt #"), "002");
    EXPECT_EQ(at(LevelEndedEvent::createEventForPuzzle(level(kMoves, 8))->tagEvent(), "Attempt #"), "001");

    // Without setGameOverAttributes, the end-of-round fields stay Not Applicable.
    EXPECT_EQ(at(second, "End Reason"), "Not Applicable");
    EXPECT_EQ(at(second, "Limiter - At Completion"), "Not Applicable");
    EXPECT_EQ(at(second, "Objective 1 - Difference"), "-05") << "five short";
    EXPECT_EQ(at(second, "Game Mode"), "Fixed");
}

// The analytics manager holds one open record. Creating it opens the record, the setters fill it,
// and the first tag sends and closes it.
TEST_F(LevelEndedEventTest, TheAnalyticsLayerSendsTheOpenRecordOnceWithItsFilledAttributes) {
    auto& analytics = LocalyticsEventsManager::sharedManager();
    const auto eventsBefore = analytics.events().size();
    auto puzzle = level(kMoves, 12);
    analytics.createLevelEndedEventForPuzzle(puzzle);
    analytics.setUsedSupplyCrate();
    // Makes the record's End Reason "Replay", as the sent attributes show.
    analytics.setReplayAttributesForLevelEnded();
    analytics.setPostLevelButtonLevelEnded("Replay in Menu");
    analytics.setPostLevelActionLevelEnded("Replay");
    analytics.setPreviousScreenForLevelEnded("Same Game");
    // Read before tagging, because sending adds one to the session count and records level 12 as
    // the last played.
    const int played = analytics.levelsPlayedInSession();
    analytics.tagLevelEndedEvent();
    analytics.tagLevelEndedEvent();  // nothing open any more: logged, nothing sent

    ASSERT_EQ(analytics.events().size(), eventsBefore + 1);
    const auto& sent = analytics.events().back();
    EXPECT_EQ(sent.name, "Level Ended");
    EXPECT_EQ(at(sent.attributes, "End Reason"), "Replay");
    EXPECT_EQ(at(sent.attributes, "Used Supply Crate"), "YES");
    EXPECT_EQ(at(sent.attributes, "Post-level Button"), "Replay in Menu");
    EXPECT_EQ(at(sent.attributes, "Previous Screen"), "Same Game");
    EXPECT_EQ(analytics.levelsPlayedInSession(), played + 1);
    EXPECT_EQ(analytics.lastLevelPlayed(), 12);
    EXPECT_FALSE(analytics.levelEndedEvent());
}

TEST_F(LevelEndedEventTest, CompletedSharesReportTheirMethodAndCancelledOnesNothing) {
    auto& analytics = LocalyticsEventsManager::sharedManager();
    KPShareManager::ShareItems offered;
    // The stub answers with the activity type held in answer, or calls no completion when answer
    // is empty, as a cancelled sheet does.
    std::string answer = "com.apple.UIKit.activity.PostToTwitter";
    KPShareManager::setShareSheet([&](const KPShareManager::ShareItems& items, fw::Vec2,
                                      const KPShareManager::Completion& completed) {
        offered = items;
        if (!answer.empty()) completed(answer);
    });
    const auto before = analytics.events().size();
    // An image name instead of pixels lands in imageName, and screenshot stays false.
    KPShareManager::sharedManager().shareAchievementWithImage("card.png", "Sunset", {10, 20}, [](const std::string& type) {
        LocalyticsEventsManager::sharedManager().tagEventPostcardSharedWithShareMethod(type);
    });
    EXPECT_EQ(offered.text, "Sunset: #Zelvane\n");
    EXPECT_EQ(offered.imageName, "card.png");
    EXPECT_FALSE(offered.screenshot);
    ASSERT_EQ(analytics.events().size(), before + 1);
    // Method is the service reduced from the full activity type; Type marks a postcard, and the
    // pack number is 0.
    EXPECT_EQ(at(analytics.events().back().attributes, "Method"), "Twitter");
    EXPECT_EQ(at(analytics.events().back().attributes, "Type"), "Postcard");
    EXPECT_EQ(at(analytics.events().back().attributes, "Pack #"), "0");

    answer.clear();  // the player cancels
    KPShareManager::sharedManager().shareCurrentScreenWithText("Score", {}, [](const std::string& type) {
        LocalyticsEventsManager::sharedManager().tagEventScoreSharedWithShareMethod(type);
    });
    EXPECT_TRUE(offered.screenshot);
    // A cancel calls no completion, so no event is added.
    EXPECT_EQ(analytics.events().size(), before + 1);
    // Unset because the stub captures this test's locals by reference and must not run after they
    // are gone.
    KPShareManager::setShareSheet(nullptr);
}

}  // namespace
}  // namespace zel::test
