/*
 * Tests the player manager, which holds the local player and a friend list. It merges server
 * replies into them, awards medals per level by score rank and builds leaderboards. A reply is a
 * plain Value map with progress, scores keyed "puzzleN" and a friends array; friendEntry builds
 * one friend. A win goes through updateMeWithCurrentScore, which records stars, top score and
 * progress and saves the local record; it uploads a better score only when connected with an id
 * and token. The shared manager is reset before and after each test, and the stored player record
 * is read back to check what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace zel::test {
namespace {

using Map = plat::Value::Map;
using Array = plat::Value::Array;

class KivoPuzzlePlayerManagerTest : public PlayerTest {
protected:
    // Resetting on both sides keeps the process-wide shared manager from carrying a player or
    // friends from one test into another.
    KivoPuzzlePlayerManagerTest() { KivoPuzzlePlayerManager::resetSharedManager(); }
    ~KivoPuzzlePlayerManagerTest() override { KivoPuzzlePlayerManager::resetSharedManager(); }

    static plat::Value friendEntry(const std::string& id, plat::Value progress, Map scores) {
        return plat::Value(Map{{"fb_id", id}, {"fb_name", "Friend " + id}, {"progress", std::move(progress)}, {"scores", std::move(scores)}});
    }
    // Lists players by id, in order; the local player has no id and appears as "me".
    static std::vector<std::string> ids(const KivoPuzzlePlayerManager::PlayerList& players) {
        std::vector<std::string> out;
        for (const auto& p : players) out.push_back(p->facebookId().value_or("me"));
        return out;
    }
    // Loads the stored local record, so the value shows what the last save wrote.
    static int savedProgress() { return KivoPuzzlePlayerMe::player()->getProgress(); }
};

TEST_F(KivoPuzzlePlayerManagerTest, AWinRecordsStarsAndScoreLevelsUpAndSaves) {
    KivoPuzzlePlayerManager manager;
    auto& me = *manager.playerMe();
    // Offline a win is still recorded but earns no medal: 250 on level 1 gives 2 stars, progress 2
    // and level 1 marked as changed.
    EXPECT_EQ(manager.updateMeWithCurrentScore(250, 1), kMedalNone) << "not connected";
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(1), 2);
    EXPECT_EQ(me.getTopScoreViaGlobalPuzzleIndex(1), 250);
    EXPECT_EQ(me.getProgress(), 2);
    EXPECT_EQ(me.puzzlesChangedDuringSession(), (std::vector<int>{1}));
    EXPECT_EQ(savedProgress(), 2);
    EXPECT_EQ(services->uploads, 0) << "no social-network id and token";

    // A first win below the one-star threshold still counts: its stars entry is new.
    me.setProgress(2);
    // A score of 50 is below one star, but level 2 had no stars entry, so one is added and the
    // level joins the changed list.
    manager.updateMeWithCurrentScore(50, 2);
    EXPECT_EQ(me.getStarsDict().count(2), 1u);
    EXPECT_EQ(me.puzzlesChangedDuringSession(), (std::vector<int>{1, 2}));

    // A replay that does not beat the record: no change, no upload, but still saved and levelled.
    me.setFacebookId(std::string("77"));
    me.setFacebookAccessToken(std::string("token"));
    services->connected = true;
    // Level 1 already holds gold, so a replay below the record of 250 must not report it again.
    // The record stays, and only the last played level changes.
    me.receiveMedal(kMedalGold, 1);
    EXPECT_EQ(manager.updateMeWithCurrentScore(200, 1), kMedalNone) << "no medal shown for a replay";
    EXPECT_EQ(services->uploads, 0);
    EXPECT_EQ(me.getLastPlayed(), 1);

    // 320 beats 250, giving three stars and one upload, and gold because no friend has a score on
    // that level.
    EXPECT_EQ(manager.updateMeWithCurrentScore(320, 1), kMedalGold) << "alone on the level";
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(1), 3);
    EXPECT_EQ(services->uploads, 1);

    plat::LogCapture log;
    // Level 0 and one past the last level are both rejected with a log line and no medal.
    EXPECT_EQ(manager.updateMeWithCurrentScore(320, 0), kMedalNone);
    EXPECT_EQ(manager.updateMeWithCurrentScore(320, kTestLevelCount + 1), kMedalNone);
    EXPECT_TRUE(log.contains("no such level"));
}

TEST_F(KivoPuzzlePlayerManagerTest, MedalsGoToTheFirstThreeAndFollowTheRanking) {
    KivoPuzzlePlayerManager manager;
    // Level 3 scores are friend 1 at 500, me at 450 and friend 2 at 400, so gold, silver and
    // bronze go out in that order.
    manager.parseFriendsAndMe(plat::Value(Map{{"friends", Array{friendEntry("1", 5, Map{{"puzzle3", 500}}),
                                                                 friendEntry("2", 5, Map{{"puzzle3", 400}})}}}));
    auto& me = *manager.playerMe();
    me.setTopScore(450, 3);
    EXPECT_EQ(manager.issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(3), kMedalSilver);
    EXPECT_EQ(manager.playerFriends()[0]->getMedalInPuzzle(3), kMedalGold);
    EXPECT_EQ(manager.playerFriends()[1]->getMedalInPuzzle(3), kMedalBronze);

    // Two new friends beat the bronze holder: fourth place loses the bronze.
    manager.parseFriendsAndMe(plat::Value(Map{{"friends", Array{friendEntry("1", 5, Map{{"puzzle3", 500}}),
                                                                 friendEntry("3", 5, Map{{"puzzle3", 480}}),
                                                                 friendEntry("4", 5, Map{{"puzzle3", 470}})}}}));
    // Parsing the new reply issues the medals again: at 450 the local player now ranks fourth
    // behind 500, 480 and 470, so its medal and every count fall to 0.
    EXPECT_EQ(me.getMedalInPuzzle(3), kMedalNone);
    EXPECT_EQ(me.medalCountBronze, 0);
    EXPECT_EQ(me.medalCountSilver, 0);
    EXPECT_EQ(me.medalCountTotal, 0);
    EXPECT_EQ(manager.issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(3), kMedalNone);
    // No one has a level 4 score, so no medal is given.
    EXPECT_EQ(manager.issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(4), kMedalNone) << "no score, no medal";
}

TEST_F(KivoPuzzlePlayerManagerTest, RepliesMergeProgressScoresAndFriends) {
    KivoPuzzlePlayerManager manager;
    auto& me = *manager.playerMe();
    me.setProgress(4);
    Array friends;
    // 150 friends with ids 1000 to 1149; entries 1 to 3 are then replaced by odd ones.
    for (int k = 0; k < 150; ++k) friends.push_back(friendEntry(std::to_string(1000 + k), 3, Map{{"puzzle1", 100 + k}}));
    friends[1] = plat::Value(Map{{"fb_id", "2001"}, {"progress", nullptr}});
    friends[2] = plat::Value(Map{{"fb_id", "2002"}});
    friends[3] = plat::Value(Map{{"fb_id", "../../etc"}, {"progress", 9}});  // an id no address may be built from
    // The string "12" is read as progress 12, which also becomes the last played level.
    manager.parseFriendsAndMe(plat::Value(Map{{"progress", "12"}, {"scores", Map{{"puzzle5", 240}, {"puzzle9", 120}}},
                                              {"friends", friends}, {"status", "ok"}}));
    EXPECT_EQ(me.getProgress(), 12);
    EXPECT_EQ(me.getLastPlayed(), 12);
    EXPECT_EQ(me.getTopScoreViaGlobalPuzzleIndex(5), 240);
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(5), 2) << "stars derived from the merged scores";
    // Only the first 101 entries are read, and the one with the unusable id is dropped, leaving
    // 100. Index 3 therefore holds 1004, and the last friend is 1100.
    ASSERT_EQ(manager.playerFriends().size(), 100u) << "the first 101 entries, one of them unusable";
    EXPECT_EQ(manager.playerFriends()[0]->facebookId(), "1000");
    EXPECT_EQ(manager.playerFriends()[1]->getProgress(), 1) << "a null progress reads as 1";
    EXPECT_EQ(manager.playerFriends()[2]->getProgress(), 0) << "a missing one as 0";
    EXPECT_EQ(manager.playerFriends()[3]->facebookId(), "1004");
    EXPECT_EQ(manager.playerFriends().back()->facebookId(), "1100");
    // The picture address is built from the friend's id.
    EXPECT_EQ(manager.playerFriends()[0]->image(), "http://graph.facebook.com/1000/picture?width=160&height=160");

    // Progress is never lowered and never goes past the levels.
    manager.parseFriendsAndMe(plat::Value(Map{{"progress", 3}}));
    // A lower progress of 3 leaves 12, and a reply with no friends array empties the list.
    EXPECT_EQ(me.getProgress(), 12);
    EXPECT_TRUE(manager.playerFriends().empty()) << "a reply without friends leaves none";
    manager.parseFriendsAndMe(plat::Value(Map{{"progress", 100000}}));
    // A progress past the levels is capped at one past the last level.
    EXPECT_EQ(me.getProgress(), kTestLevelCount + 1);
}

TEST_F(KivoPuzzlePlayerManagerTest, TheCachedReplyKeepsOnlyWhatIsReadAndMergesTheSame) {
    KivoPuzzlePlayerManager manager;
    EXPECT_FALSE(manager.hasArchivedFriends());
    // The reply carries keys the manager does not read: a top-level token and a friend's email.
    const plat::Value reply(Map{{"progress", 6},
                                {"scores", Map{{"puzzle2", 180}}},
                                {"token", "not for the cache"},
                                {"friends", Array{plat::Value(Map{{"fb_id", "31"},
                                                                  {"fb_name", "Bo"},
                                                                  {"progress", nullptr},
                                                                  {"email", "bo@example.com"},
                                                                  {"scores", Map{{"puzzle2", 260}}}})}}});
    // Archiving keeps only the keys that are read; the result is stored once through the services
    // stub and under kFriendsAndMeKey.
    manager.archiveFriendsAndMe(reply);
    EXPECT_TRUE(manager.hasArchivedFriends());
    const plat::Value expected(Map{{"progress", 6},
                                   {"scores", Map{{"puzzle2", 180}}},
                                   {"friends", Array{plat::Value(Map{{"fb_id", "31"},
                                                                     {"fb_name", "Bo"},
                                                                     {"progress", nullptr},
                                                                     {"scores", Map{{"puzzle2", 260}}}})}}});
    ASSERT_EQ(services->friendsStored.size(), 1u);
    EXPECT_EQ(services->friendsStored[0], expected);

    plat::UserDefaults::resetAll();  // as after a restart: read from the file
    // The copy read back from the file must equal the filtered reply, null progress included.
    EXPECT_EQ(plat::UserDefaults::standard().objectForKey(KivoPuzzlePlayerManager::kFriendsAndMeKey), expected);
    KivoPuzzlePlayerManager later;
    // Loading the cache runs the same merge as a live reply, so medals are issued again: friend
    // 31's 260 beats the local 180 on level 2.
    later.unArchiveFriendsAndMe();
    EXPECT_EQ(later.playerMe()->getProgress(), 6);
    ASSERT_EQ(later.playerFriends().size(), 1u);
    EXPECT_EQ(later.playerFriends()[0]->getProgress(), 1) << "the null progress survived the cache";
    EXPECT_EQ(later.playerFriends()[0]->getMedalInPuzzle(2), kMedalGold);
    EXPECT_EQ(later.playerMe()->getMedalInPuzzle(2), kMedalSilver);
}

TEST_F(KivoPuzzlePlayerManagerTest, ScoresNamingNoLevelAreSkippedInOneLineAndNeverCached) {
    KivoPuzzlePlayerManager manager;
    // Besides one real score each: keys that name no level, and scores that are none.
    auto scoresWithNoise = [](const std::string& realKey, int realScore) {
        // Each scores map carries three invalid entries (a non-number, a malformed key and a wrong
        // prefix) and 50 keys past the last level, 53 ignored entries in all.
        Map scores{{realKey, realScore}, {"puzzle3", "lots"}, {"puzzle3x", 5}, {"level2", 5}};
        for (int k = 0; k < 50; ++k) scores["puzzle" + std::to_string(kTestLevelCount + 1 + k)] = 100;
        return scores;
    };
    // The third friend's id is unusable, so that friend and its scores are dropped before anything
    // is counted.
    Array friends{friendEntry("1", 3, scoresWithNoise("puzzle1", 300)), friendEntry("2", 3, scoresWithNoise("puzzle2", 90)),
                  plat::Value(Map{{"fb_id", "not an id"}, {"scores", scoresWithNoise("puzzle1", 10)}})};
    const plat::Value reply(Map{{"progress", 2}, {"scores", scoresWithNoise("puzzle1", 120)}, {"friends", friends}});

    plat::LogCapture log;
    manager.parseFriendsAndMe(reply);
    std::vector<std::string> scoreLines;
    for (const auto& line : log.lines()) {
        if (line.text.find("score") != std::string::npos) scoreLines.push_back(line.text);
    }
    ASSERT_EQ(scoreLines.size(), 1u) << "one summary line for the whole reply";
    // 53 ignored entries in each of the three maps that are read (the local player's and two
    // friends') give 3 × 53 = 159.
    EXPECT_NE(scoreLines[0].find("159 score entries ignored"), std::string::npos) << scoreLines[0];
    EXPECT_EQ(manager.playerMe()->getTopScoreViaGlobalPuzzleIndex(1), 120);
    ASSERT_EQ(manager.playerFriends().size(), 2u);
    EXPECT_EQ(manager.playerFriends()[0]->getTopScores(), (KivoPuzzlePlayer::LevelResults{{1, 300}}));

    // The cache keeps the same valid scores and leaves out the unusable friend, matching the
    // merged result.
    manager.archiveFriendsAndMe(reply);
    const plat::Value expected(Map{{"progress", 2},
                                   {"scores", Map{{"puzzle1", 120}}},
                                   {"friends", Array{friendEntry("1", 3, Map{{"puzzle1", 300}}),
                                                     friendEntry("2", 3, Map{{"puzzle2", 90}})}}});
    EXPECT_EQ(plat::UserDefaults::standard().objectForKey(KivoPuzzlePlayerManager::kFriendsAndMeKey), expected);
}

TEST_F(KivoPuzzlePlayerManagerTest, LeaderboardsSortBestFirstWithTheLocalPlayerLastAmongEquals) {
    KivoPuzzlePlayerManager manager;
    auto& me = *manager.playerMe();
    // With no medals anywhere only the local player is listed, and only when it is included.
    EXPECT_EQ(ids(manager.obtainSortedListOfFriendsByMedalCountIncludeMe(true)), (std::vector<std::string>{"me"}))
        << "no medals anywhere: only the local player";
    EXPECT_TRUE(manager.obtainSortedListOfFriendsByMedalCountIncludeMe(false).empty());

    me.setTopScore(300, 1);
    me.setTopScore(100, 2);
    // Friend 3 has no scores. On level 1 friend 2 has 400, friend 1 300 and me 300; on level 2
    // friend 1 has 150 and me 100.
    manager.parseFriendsAndMe(plat::Value(Map{{"friends", Array{friendEntry("1", 3, Map{{"puzzle1", 300}, {"puzzle2", 150}}),
                                                                 friendEntry("2", 3, Map{{"puzzle1", 400}}),
                                                                 friendEntry("3", 3, Map{})}}}));
    // On a tie the local player comes after the friend with the same score.
    EXPECT_EQ(ids(manager.obtainSortedListOfFriendsWhoHasTopScoreInPuzzle(1, true)), (std::vector<std::string>{"2", "1", "me"}));
    EXPECT_EQ(ids(manager.obtainSortedListOfFriendsWhoHasTopScoreInPuzzle(1, false)), (std::vector<std::string>{"2", "1"}));
    // Building the list stores each listed friend's score on that level, here friend 2's 400.
    EXPECT_EQ(manager.playerFriends()[1]->scoreOfCurrentPuzzle, 400);

    // Friend 1: silver + gold; friend 2: gold; me: bronze + silver.
    EXPECT_EQ(ids(manager.obtainSortedListOfFriendsByMedalCountIncludeMe(true)), (std::vector<std::string>{"1", "2", "me"}));
    // Friend 3 holds no medal and is left out of the table.
    EXPECT_EQ(manager.playerFriends()[0]->medalCountWeightedScore, 10001000u);
    EXPECT_EQ(me.medalCountWeightedScore, 1001u);
}

TEST_F(KivoPuzzlePlayerManagerTest, TheMedalTableRanksGoldThenSilverThenBronzeWhateverTheCounts) {
    struct Medals {
        int gold, silver, bronze;
    };
    struct Case {
        const char* name;
        Medals first, second, me;
        std::vector<std::string> order;
    };
    // Each case pits a large count of a lower medal against one more of a higher medal. The
    // expected order is by gold, then silver, then bronze, whatever the totals.
    const std::vector<Case> cases = {
        {"one gold beats 999 silver", {0, 999, 0}, {1, 0, 0}, {0, 0, 0}, {"2", "1", "me"}},
        {"one silver beats 5000 bronze", {0, 0, 5000}, {0, 1, 0}, {0, 0, 0}, {"2", "1", "me"}},
        {"10000 silver stay below one gold more", {3, 10000, 0}, {4, 0, 0}, {0, 0, 0}, {"2", "1", "me"}},
        {"430 gold do not wrap below 429", {429, 0, 0}, {430, 0, 0}, {0, 0, 0}, {"2", "1", "me"}},
        {"equal medals keep the friends' order", {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {"1", "2", "me"}},
        {"a friend stays above the player with the same medals", {0, 0, 0}, {2, 0, 1}, {2, 0, 1}, {"2", "me"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager and two friends with no scores, so only the counts set
        // below decide the order.
        KivoPuzzlePlayerManager manager;
        manager.parseFriendsAndMe(plat::Value(Map{{"friends", Array{friendEntry("1", 3, Map{}), friendEntry("2", 3, Map{})}}}));
        // Sets the counts directly, without issuing medals, with the total as their sum.
        auto give = [](KivoPuzzlePlayer& player, Medals medals) {
            player.medalCountGold = medals.gold;
            player.medalCountSilver = medals.silver;
            player.medalCountBronze = medals.bronze;
            player.medalCountTotal = medals.gold + medals.silver + medals.bronze;
        };
        give(*manager.playerFriends()[0], c.first);
        give(*manager.playerFriends()[1], c.second);
        give(*manager.playerMe(), c.me);
        // A player with no medal is left out, as friend 1 is in the last case.
        EXPECT_EQ(ids(manager.obtainSortedListOfFriendsByMedalCountIncludeMe(true)), c.order);
    }
}

TEST_F(KivoPuzzlePlayerManagerTest, StarsAreDerivedFromScoresOnceAndJoinTheChangedLevels) {
    {
        // Stores a local record with scores 20, 40, ..., 400 on levels 1 to 20 and a stars entry
        // only on level 20. The scope ends before the manager loads it.
        KivoPuzzlePlayerMe me;
        for (int level = 1; level <= 20; ++level) me.setTopScore(level * 20, level);  // 20 .. 400
        me.setStars(3, 20);
        ASSERT_TRUE(me.archiveMe());
    }
    KivoPuzzlePlayerManager manager;  // derives at creation
    const auto& me = *manager.playerMe();
    // Traced here: a score of 80 gives 0 stars, 100 gives 1, 200 gives 2 and 300 gives 3.
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(4), 0);
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(5), 1);
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(10), 2);
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(15), 3);
    // Levels 1 to 4 get no entry and level 20 already had one, so the entries cover levels 5 to
    // 20, 16 in all. The changed list also holds 16 levels, starting with 5.
    EXPECT_EQ(me.getStarsDict().size(), 16u);
    EXPECT_EQ(me.puzzlesChangedDuringSession().size(), 16u);
    EXPECT_EQ(me.puzzlesChangedDuringSession().front(), 5);
    // The derived stars are written back to the stored record.
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->getStarsViaGlobalPuzzleIndex(10), 2) << "saved";
}

TEST_F(KivoPuzzlePlayerManagerTest, TheSharedManagerLoadsThePlayerOnce) {
    KivoPuzzlePlayerMe stored;
    stored.setProgress(9);
    ASSERT_TRUE(stored.archiveMe());
    auto& shared = KivoPuzzlePlayerManager::sharedManager();
    // Repeated calls return the same instance, built from the stored record with no friends.
    EXPECT_EQ(&shared, &KivoPuzzlePlayerManager::sharedManager());
    EXPECT_EQ(shared.playerMe()->getProgress(), 9);
    EXPECT_TRUE(shared.playerFriends().empty());
}

}  // namespace
}  // namespace zel::test
