/*
 * Exercises the player record through its public calls: the creation defaults, saving to and
 * loading from the archive in the sandbox's documents folder, the bookkeeping of scores, stars,
 * medals, crates and postcards, and the mending a load does on damaged parts while it keeps the
 * rest. Most tests either build a record in memory or write a raw archive with RawRecord, then
 * call KivoPuzzlePlayerMe::player() to read it back as a new run would. The power-up tests follow
 * a paid or free power-up tied to the interrupted level through a save and a load, and then either
 * a round played to its end or a level left unplayed, counting the supply crates given back. Each
 * test runs in the PlayerTest fixture, whose sandbox supplies the clock and whose services object
 * records what the player reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "../platform/UnreadableFiles.h"
#include "PlayerTestSupport.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoStarScore.h"
#include "model/PowerUpType.h"
#include "platform/KeyedArchive.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;
using Type = plat::Value::Type;

// The ways an interrupted level goes without being played again.
struct WayTheLevelGoes {
    // Passed to SCOPED_TRACE so that a failing assertion names the way that was taken.
    const char* name;
    // Changes the player so its interrupted level is no longer the one to resume; the callers then
    // check that what was held with that level is cleared or given back.
    std::function<void(KivoPuzzlePlayerMe&)> leave;
};
// Level 2 of the test packs, numbered as such.
std::shared_ptr<KivoPuzzle> levelTwo() {
    // A plain test level 2; the index is set explicitly so it matches the puzzleIndex 2 that the
    // raw records in these tests also write.
    auto level = makeTestLevel(2);
    level->setPuzzleIndex(2);
    return level;
}

// Each power-up test runs every one of these three ways: the level cleared, replaced by level 3,
// or saved in a form the next load refuses, so the loss also happens while a record is read and
// not only in memory.
std::vector<WayTheLevelGoes> waysTheLevelGoesUnplayed() {
    return {
        {"the level dropped", [](KivoPuzzlePlayerMe& p) { p.setCurrentPuzzle(nullptr); }},
        {"another level interrupted", [](KivoPuzzlePlayerMe& p) { p.setCurrentPuzzle(makeTestLevel(3)); }},
        {"a saved level that cannot be played again",
         [](KivoPuzzlePlayerMe& p) {
             // A negative move count makes the saved level one that the load refuses (see the
             // damage test below), so the record read back has no interrupted level.
             p.currentPuzzle()->setLimiterAmount(-1);
             // The save must reach the disk, or the reload below would read an older archive or
             // none.
             ASSERT_TRUE(p.archiveMe());
             // Assigning a fresh load over the caller's object makes the give-back happen while
             // reading, as in a new run, and the caller's checks then read the loaded state.
             p = *KivoPuzzlePlayerMe::player();
         }},
    };
}

// Adds archive helpers on top of the sandbox that PlayerTest sets up for each test.
class KivoPuzzlePlayerMeTest : public PlayerTest {
protected:
    // The file that player() reads and archiveMe() writes: the archive's file name under the
    // sandbox's documents directory.
    static std::string archivePath() { return plat::joinPath(plat::documentsDirectory(), KivoPuzzlePlayerMe::kArchiveFileName); }
    // Files next to the archive whose names start with "current_player.file.damaged".
    static std::vector<std::string> damagedFiles() {
        std::vector<std::string> names;
        // A missing documents folder means no file was moved aside; it is checked first because
        // directory_iterator throws on a folder that does not exist.
        if (!fs::exists(plat::documentsDirectory())) return names;
        for (const auto& entry : fs::directory_iterator(plat::documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 matches only at the start, so this is a prefix test and any
            // suffix after the prefix is accepted.
            if (name.rfind("current_player.file.damaged", 0) == 0) names.push_back(name);
        }
        return names;
    }
    static void writeArchive(const plat::Archivable& root) {
        // ASSERT_TRUE in a void helper leaves only the helper; the test goes on, so a failed write
        // shows up as mismatches in the checks that follow.
        ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(root, KivoPuzzlePlayerMe::kArchiveFileName));
    }
};

// With no archive on the disk, player() returns a record holding the creation values: progress and
// last played at 1, five lives with no due dates, and no scores, stars, medals, crates, quest or
// interrupted level.
TEST_F(KivoPuzzlePlayerMeTest, FreshInstallGetsTheCreationValuesAndWritesNothing) {
    auto me = KivoPuzzlePlayerMe::player();
    EXPECT_EQ(me->type(), 1);
    EXPECT_EQ(me->deviceID(), plat::vendorIdentifier());
    EXPECT_EQ(me->getProgress(), 1);
    EXPECT_EQ(me->getLastPlayed(), 1);
    EXPECT_TRUE(me->getTopScores().empty());
    EXPECT_TRUE(me->getStarsDict().empty());
    EXPECT_TRUE(me->medals().empty());
    EXPECT_EQ(me->lives()->currentNumberOfLives(), 5);
    EXPECT_TRUE(me->lives()->lifeRegenDatesList().empty());
    EXPECT_TRUE(me->postcards().empty());
    EXPECT_EQ(me->supplyCrateQuantity(), 0);
    EXPECT_FALSE(me->facebookEmail());
    EXPECT_FALSE(me->haveUsedFreeLives());
    EXPECT_TRUE(me->puzzlesChangedDuringSession().empty());
    EXPECT_FALSE(me->currentPuzzle());
    EXPECT_FALSE(me->currentQuest());
    EXPECT_FALSE(me->timeForNextQuest());
    EXPECT_FALSE(me->isInProgressToNewLevel());
    EXPECT_EQ(me->getCompletedPackNameInProgress(), "");
    EXPECT_FALSE(me->image()) << "no social-network id, no picture";
    // Only a save creates the archive; the first load must not.
    EXPECT_FALSE(plat::fileExists(archivePath()));
}

// Sets every part of the record, saves it once, then checks both the raw type stored under each
// key and the values that a fresh load returns.
TEST_F(KivoPuzzlePlayerMeTest, ArchiveIsWrittenWholeOwnerOnlyAndReadBackWithEveryKey) {
    auto me = KivoPuzzlePlayerMe::player();
    me->setFacebookId(std::string("1234567"));
    me->setFacebookName(std::string("Ada"));
    me->setFacebookEmail(std::string("ada@example.com"));
    me->setFacebookAccessToken(std::string("secret"));
    me->setProgress(14);
    me->setTopScore(450, 12);
    me->setStars(2, 12);
    me->receiveMedal(kMedalSilver, 12);
    me->setSupplyCrateQuantity(4);
    me->useFreeLives();
    me->addPuzzleIndexToPuzzlesChangedDuringSession(12);
    me->addPuzzleIndexToPuzzlesChangedDuringSession(3);
    me->addPostcardForPackWithIndex(0, false);
    // One life spent, so the reload must show four lives and the same list of due dates.
    me->decreaseLife();
    auto interrupted = makeTestLevel(13);
    interrupted->setPuzzleIndex(13);
    me->setCurrentPuzzle(interrupted);
    me->setCurrentQuest(KPQuest::questWithTitle("Deep Sea Diver", kGoalAnchors, 12, 1, 11));
    me->currentQuest()->questGoal()->setCurrentAmount(5);
    // A next-quest time 500 seconds past the sandbox clock; the load must return exactly this
    // value.
    me->setTimeForNextQuest(sandbox.clock().now() + 500.0);
    ASSERT_TRUE(me->archiveMe());

    struct stat info {};
    ASSERT_EQ(::stat(archivePath().c_str(), &info), 0);
    // Only the owner's read and write bits may be set: 0600 gives the group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // probeArchive opens the raw keys the save wrote, apart from what a load would make of them.
    probeArchive(*me, [](plat::Decoder& decoder) {
        // These keys are written but hold nothing, so they are stored as Null.
        for (const char* key : {"name", "player_id"}) EXPECT_EQ(storedType(decoder, key), Type::Null) << key;
        for (const char* key : {"image", "deviceID", "facebookId", "facebookName", "facebookEmail"}) {
            EXPECT_EQ(storedType(decoder, key), Type::String) << key;
        }
        // Counts are stored as integers, and per-level results as maps keyed by the text puzzle
        // followed by the global level index.
        for (const char* key : {"type", "progress", "supplyCrateQuantity"}) EXPECT_EQ(storedType(decoder, key), Type::Integer) << key;
        for (const char* key : {"topscores", "_medals", "_stars"}) EXPECT_EQ(storedType(decoder, key), Type::Map) << key;
        EXPECT_EQ(decoder.decodeValue("_stars")->asMap().at("puzzle12"), plat::Value(2));
        EXPECT_EQ(storedType(decoder, "usedFreeLives"), Type::Bool);
        // The list of levels changed this session is written under puzzlesFinishedDuringSession.
        EXPECT_EQ(storedType(decoder, "puzzlesFinishedDuringSession"), Type::Array);
        EXPECT_EQ(storedType(decoder, "timeForNextQuest"), Type::Date);
        // The picture address is derived from the social-network id when the record is saved.
        EXPECT_EQ(decoder.decodeString("image"), "http://graph.facebook.com/1234567/picture?width=160&height=160");
    });

    auto back = KivoPuzzlePlayerMe::player();
    EXPECT_EQ(back->facebookId(), "1234567");
    EXPECT_EQ(back->facebookName(), "Ada");
    EXPECT_EQ(back->facebookEmail(), "ada@example.com");
    EXPECT_FALSE(back->facebookAccessToken()) << "the token is kept in memory only";
    EXPECT_EQ(back->getProgress(), 14);
    // Last played reads back as 14, the same as the progress loaded.
    EXPECT_EQ(back->getLastPlayed(), 14);
    EXPECT_EQ(back->getTopScoreViaGlobalPuzzleIndex(12), 450);
    EXPECT_EQ(back->getStarsViaGlobalPuzzleIndex(12), 2);
    EXPECT_EQ(back->getMedalInPuzzle(12), kMedalNone) << "medals are handed out again by the manager";
    // Since medals are not restored, every medal tally starts again at zero.
    EXPECT_EQ(back->medalCountTotal, 0);
    EXPECT_EQ(back->supplyCrateQuantity(), 4);
    EXPECT_TRUE(back->haveUsedFreeLives());
    // The changed-level list keeps the order of addition, 12 before 3.
    EXPECT_EQ(back->puzzlesChangedDuringSession(), (std::vector<int>{12, 3}));
    ASSERT_EQ(back->postcards().size(), 1u);
    EXPECT_EQ(back->postcards()[0]->achievementId(), "homeBasePack");
    EXPECT_FALSE(back->postcards()[0]->isSeen()) << "an unseen postcard is shown once more";
    EXPECT_EQ(back->lives()->currentNumberOfLives(), 4);
    // Compared with the in-memory record's list, so the save neither drops nor adds a due date.
    EXPECT_EQ(back->lives()->lifeRegenDatesList(), me->lives()->lifeRegenDatesList());
    ASSERT_TRUE(back->currentPuzzle());
    EXPECT_EQ(back->currentPuzzle()->puzzleIndex(), 13);
    // The interrupted board is compared cell by cell with the level that was saved.
    EXPECT_EQ(*back->currentPuzzle()->dotLayout(), *interrupted->dotLayout());
    ASSERT_TRUE(back->currentQuest());
    EXPECT_EQ(back->currentQuest()->questTitle(), "Deep Sea Diver");
    EXPECT_EQ(back->currentQuest()->questGoal()->currentAmount(), 5);
    EXPECT_EQ(back->timeForNextQuest(), me->timeForNextQuest());
    EXPECT_FALSE(back->isInProgressToNewLevel());
    EXPECT_EQ(services->progressStored.back(), 14) << "loading tells the widget feed the progress";
}

// A score is stored only when it strictly beats the best so far; stars store the first value even
// when it is 0 and after that only a higher one.
TEST_F(KivoPuzzlePlayerMeTest, ResultsOnlyRiseAndTheFirstStarsCountEvenWhenZero) {
    KivoPuzzlePlayerMe me;
    EXPECT_FALSE(me.setTopScore(0, 4)) << "a score of 0 is never stored";
    EXPECT_TRUE(me.setTopScore(120, 4));
    EXPECT_FALSE(me.setTopScore(120, 4)) << "equal is not better";
    EXPECT_FALSE(me.setTopScore(90, 4));
    EXPECT_EQ(me.getTopScoreViaGlobalPuzzleIndex(4), 120);

    EXPECT_TRUE(me.setStars(0, 4)) << "the first entry is stored even when 0";
    EXPECT_FALSE(me.setStars(0, 4));
    EXPECT_TRUE(me.setStars(2, 4));
    EXPECT_FALSE(me.setStars(1, 4));
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(4), 2);
    // A level with no entry reads as 0 stars.
    EXPECT_EQ(me.getStarsViaGlobalPuzzleIndex(5), 0);
}

// levelUpFrom moves progress only when the level won is the frontier; winning an older level
// changes last played and nothing else.
TEST_F(KivoPuzzlePlayerMeTest, LevelUpMovesOnlyTheFrontierAndCompletesPacks) {
    KivoPuzzlePlayerMe me;
    me.setProgress(7);
    me.levelUpFrom(3);  // an older level replayed
    EXPECT_EQ(me.getProgress(), 7);
    EXPECT_EQ(me.getLastPlayed(), 3);
    EXPECT_FALSE(me.isInProgressToNewLevel());
    EXPECT_EQ(me.getCompletedPackNameInProgress(), "");
    EXPECT_TRUE(services->levelsCompleteDimension.empty());

    // Winning level 7, the frontier, moves progress to 8 and reports 8 to both the progress feed
    // and the levels-complete dimension.
    me.levelUpFrom(7);
    EXPECT_EQ(me.getProgress(), 8);
    EXPECT_TRUE(me.isInProgressToNewLevel());
    EXPECT_EQ(me.getCompletedPackNameInProgress(), "");
    EXPECT_EQ(services->progressStored.back(), 8);
    EXPECT_EQ(services->levelsCompleteDimension.back(), 8);

    me.setProgress(10);  // the last level of the first pack
    // Winning level 10 crosses into the next pack: the pack name in progress is set, its postcard
    // is added unseen, and its achievement is reported at 100.
    me.levelUpFrom(10);
    EXPECT_EQ(me.getProgress(), 11);
    EXPECT_EQ(me.getCompletedPackNameInProgress(), "packNameHomeBase");
    ASSERT_EQ(me.postcards().size(), 1u);
    EXPECT_EQ(me.postcards()[0]->achievementId(), "homeBasePack");
    EXPECT_FALSE(me.postcards()[0]->isSeen());
    EXPECT_EQ(services->achievements, (std::vector<std::pair<std::string, double>>{{"homeBasePack", 100.0}}));
    // The pack name stays until cleared, so a caller can show the completion once and then clear
    // it.
    me.clearCompletedPackNameInProgress();
    EXPECT_EQ(me.getCompletedPackNameInProgress(), "");
}

// Winning the last level leaves progress one past the level count, with no next level to step
// into.
TEST_F(KivoPuzzlePlayerMeTest, WinningTheLastLevelGoesPastItAndGrantsEveryPostcard) {
    KivoPuzzlePlayerMe me;
    me.setProgress(kTestLevelCount);
    me.setTopScore(250, kTestLevelCount);
    me.levelUpFrom(kTestLevelCount);
    EXPECT_EQ(me.getProgress(), kTestLevelCount + 1);
    EXPECT_FALSE(me.isInProgressToNewLevel()) << "no level to step to";
    EXPECT_EQ(me.getCompletedPackNameInProgress(), "packNameBeyondTwo");
    EXPECT_EQ(me.getLastPlayed(), kTestLevelCount);

    // Fills in postcards for every passed pack; the one added by levelUpFrom stays first and
    // unseen, the others arrive marked seen.
    me.getAllPostcardsForCurrentProgress();
    ASSERT_EQ(me.postcards().size(), 8u);
    EXPECT_EQ(me.postcards()[0]->achievementId(), "beyondPack_Part2") << "the pack completion came first";
    EXPECT_FALSE(me.postcards()[0]->isSeen());
    for (std::size_t k = 1; k < 8; ++k) EXPECT_TRUE(me.postcards()[k]->isSeen());
    EXPECT_EQ(services->achievements.size(), 8u) << "each postcard's achievement reported once";
}

// Maps progress to the number of postcards held: a pack counts once progress is past its last
// level, and at the final level a best score there counts as passing it, so the same progress
// gives 7 or 8.
TEST_F(KivoPuzzlePlayerMeTest, PostcardsForTheProgressAreTheOnesOfPassedPacks) {
    struct Row {
        int progress;
        int bestOnLevel;  // best score on the level at the progress
        std::size_t postcards;
    } rows[] = {
        {1, 0, 0}, {10, 0, 0}, {11, 0, 1}, {36, 0, 2}, {kTestLevelCount, 0, 7}, {kTestLevelCount, 300, 8}, {kTestLevelCount + 1, 0, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        KivoPuzzlePlayerMe me;
        me.setProgress(row.progress);
        // A score is set only where the row gives one; at the final level it decides the eighth
        // postcard.
        if (row.bestOnLevel) me.setTopScore(row.bestOnLevel, row.progress);
        me.getAllPostcardsForCurrentProgress();
        me.getAllPostcardsForCurrentProgress();  // nothing changes for those held
        EXPECT_EQ(me.postcards().size(), row.postcards);
    }
}

TEST_F(KivoPuzzlePlayerMeTest, PostcardTableAndSamePostcardHeldOnce) {
    // The postcard table is looked up by pack index; index 8 is past it and gives a postcard whose
    // fields are all empty rather than no postcard.
    auto six = KivoPuzzlePostcard::postcardForPuzzlePackIndex(6);
    EXPECT_EQ(six->achievementId(), "beyondPack_Part1");
    EXPECT_EQ(six->textCopy(), "Beyond Compare");
    EXPECT_EQ(six->imageName(), "BeyondPartOnePack.jpg");
    EXPECT_EQ(six->thumbnailName(), "Thumbnail_BeyondPartOnePack.jpg");
    EXPECT_EQ(six->shareImageName(), "BeyondPartOnePack-ipadhd.jpg");
    EXPECT_FALSE(six->isSeen());
    auto none = KivoPuzzlePostcard::postcardForPuzzlePackIndex(8);
    EXPECT_EQ(none->achievementId(), "");
    EXPECT_EQ(none->imageName(), "");
    EXPECT_EQ(none->textCopy(), "");

    KivoPuzzlePlayerMe me;
    me.addPostcardForPackWithIndex(3, false);
    // The second add for the same pack is ignored, seen flag included, so the first stays unseen
    // and its achievement is reported once.
    me.addPostcardForPackWithIndex(3, true);
    ASSERT_EQ(me.postcards().size(), 1u);
    EXPECT_FALSE(me.postcards()[0]->isSeen());
    EXPECT_EQ(services->achievements.size(), 1u);
    // Pack index 3's postcard is found by its achievement id.
    EXPECT_TRUE(me.hasPostcardWithAchievementId("fireForestPack"));
}

// Medal tallies count each kind over all levels; a new medal on a level replaces that level's old
// one in the tallies, so the total counts levels with a medal.
TEST_F(KivoPuzzlePlayerMeTest, MedalCountsFollowEveryChange) {
    KivoPuzzlePlayer player;
    player.receiveMedal(kMedalSilver, 5);
    player.receiveMedal(kMedalGold, 5);  // silver to gold
    EXPECT_EQ(player.medalCountGold, 1);
    EXPECT_EQ(player.medalCountSilver, 0);
    EXPECT_EQ(player.medalCountTotal, 1);
    player.receiveMedal(kMedalBronze, 6);
    player.receiveMedal(kMedalNone, 6);  // pushed to fourth
    // Bronze on level 6 replaced by none: the bronze tally falls back to 0 and the total to 1,
    // leaving only the gold on level 5.
    EXPECT_EQ(player.medalCountBronze, 0);
    EXPECT_EQ(player.medalCountTotal, 1);
    EXPECT_EQ(player.getMedalInPuzzle(6), kMedalNone);
    // A level never given a medal also reads none.
    EXPECT_EQ(player.getMedalInPuzzle(7), kMedalNone);
    // Clears the medal map and every tally.
    player.throwAwayAllMedals();
    EXPECT_EQ(player.medalCountGold + player.medalCountTotal, 0);
    EXPECT_TRUE(player.medals().empty());
}

// Stars on levels 1 to 12 with progress at 9: the repair moves progress to 13, the first level
// without stars, reports one error and saves.
TEST_F(KivoPuzzlePlayerMeTest, ProgressRepairMovesPastLevelsWithStars) {
    KivoPuzzlePlayerMe me;
    for (int level = 1; level <= 12; ++level) me.setStars(1, level);
    me.setProgress(9);
    me.doubleCheckMyProgress();
    EXPECT_EQ(me.getProgress(), 13);
    EXPECT_EQ(me.getLastPlayed(), 9) << "the last played level stays";
    EXPECT_EQ(services->errors, (std::vector<std::string>{"User progress out of sync. Advanced user to newer level."}));
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->getProgress(), 13) << "saved";

    me.doubleCheckMyProgress();  // already in step
    // A second check, already in step, reports nothing more.
    EXPECT_EQ(services->errors.size(), 1u);
}

// Server scores are merged level by level: the key must be puzzle followed by an existing level
// index, the value a non-negative number or decimal text, and it replaces only a lower local best.
TEST_F(KivoPuzzlePlayerMeTest, ServerScoresRaiseOnlyLowerScoresOfExistingLevels) {
    KivoPuzzlePlayerMe me;
    me.setTopScore(600, 8);
    me.setTopScore(100, 7);
    plat::LogCapture log;
    me.cherryPickTopScoresWithDictionary(plat::Value(plat::Value::Map{
        {"puzzle7", 500},
        {"puzzle8", 550},
        {"puzzle9", "450"},   // numbers may come as decimal text
        {"score10", 900},     // no "puzzle"
        {"puzzle10x", 900},   // not a level key
        {"xpuzzle11", 900},
        {"puzzle0", 900},
        {"puzzle186", 900},   // no such level
        {"puzzle12", -40},    // no negative scores
        {"puzzle13", "lots"},
    }));
    // Level 7: 500 beats the local 100.
    EXPECT_EQ(me.getTopScoreViaGlobalPuzzleIndex(7), 500);
    // Level 8: 550 loses to the local 600.
    EXPECT_EQ(me.getTopScoreViaGlobalPuzzleIndex(8), 600);
    // Level 9 had no entry and takes 450 from the text value.
    EXPECT_EQ(me.getTopScoreViaGlobalPuzzleIndex(9), 450);
    // Only levels 7, 8 and 9 hold scores; every other entry was rejected.
    EXPECT_EQ(me.getTopScores().size(), 3u);
    EXPECT_TRUE(me.getStarsDict().empty()) << "stars are the manager's";
    // Rejected entries are logged with their key or their value.
    EXPECT_TRUE(log.contains("puzzle186"));
    EXPECT_TRUE(log.contains("-40"));
}

// An archive that cannot be read was logged at every save: 168 lines in 5 s.
TEST_F(KivoPuzzlePlayerMeTest, AnArchiveThatCannotBeReadIsKeptAndSaidOncePerRun) {
    // Each unreadable form gets its own pass: the archive is made unreadable after a readable one
    // existed, and the run must keep the file untouched, go on in memory, refuse every save and
    // log one line.
    for (const auto& form : zeltest::unreadableForms()) {
        SCOPED_TRACE(form.name);
        // A data folder of its own per form: a file kept stays kept for the run.
        zeltest::DataFolderOfItsOwn folder(sandbox);
        // A readable archive first.
        ASSERT_TRUE(plat::writeFileAtomically(archivePath(), plat::KeyedArchiver::archivedText(KivoPuzzlePlayerMe())));
        // Confirms the archive was readable before the form is applied, so what follows is down to
        // the form alone.
        ASSERT_TRUE(plat::KeyedArchiver::unarchiveObjectWithFile(KivoPuzzlePlayerMe::kArchiveFileName));
        form.make(archivePath());
        // A description of the file before the run, compared at the end to show that no save
        // changed it.
        const std::string before = zeltest::describePath(archivePath());
        plat::LogCapture log;
        auto me = KivoPuzzlePlayerMe::player();
        for (int save = 0; save < 50; ++save) {
            // Progress cycles 2, 3, 4; the last of the 50 saves sets 2 + 49 % 3 = 3.
            me->setProgress(2 + save % 3);
            EXPECT_FALSE(me->archiveMe());
        }
        EXPECT_EQ(me->getProgress(), 3) << "the run goes on in memory";
        // Fifty refused saves and the load together yield exactly one log line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("not written over"));
        EXPECT_EQ(zeltest::describePath(archivePath()), before) << "the file is kept as it was";
    }
}

// Text that is not an archive at all is moved aside under the damaged prefix and the load starts a
// fresh record; the next save writes a new archive next to the kept copy.
TEST_F(KivoPuzzlePlayerMeTest, DamagedArchiveIsMovedAsideAndAFreshRecordSavedBesideIt) {
    ASSERT_TRUE(plat::writeFileAtomically(archivePath(), "{ this is not an archive"));
    plat::LogCapture log;
    auto me = KivoPuzzlePlayerMe::player();
    EXPECT_EQ(me->getProgress(), 1);
    const auto aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file no longer sits under the archive's name, so the next save does not meet it.
    EXPECT_FALSE(plat::fileExists(archivePath()));
    EXPECT_FALSE(log.lines().empty());

    me->setProgress(3);
    ASSERT_TRUE(me->archiveMe());
    EXPECT_EQ(damagedFiles(), aside) << "the damaged file is kept as it was";
    // The moved copy holds exactly the bytes that were there.
    EXPECT_EQ(plat::readFile(plat::joinPath(plat::documentsDirectory(), aside[0])), "{ this is not an archive");
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->getProgress(), 3);
}

// A record whose parts are out of range is mended at load: progress clipped, bad scores dropped,
// stars clipped, lives matched to their due dates, and parts that cannot be played dropped, with
// log lines naming them.
TEST_F(KivoPuzzlePlayerMeTest, LoadingMendsWhatCannotBePlayedAndKeepsTheRest) {
    const double now = sandbox.clock().now();
    RawRecord lives("KivoPuzzleLives", [now](plat::Coder& coder) {
        coder.encodeInteger("currentLives", 5);  // five lives yet two due dates
        coder.encodeInteger("maxLives", 5);
        coder.encodeString("countDown", std::string("10:00"));
        coder.encodeValue("lifeRegenDateList",
                          plat::Value(plat::Value::Array{plat::Value::date(now + 1800), plat::Value::date(now + 600)}));
    });
    RawRecord ragged("KivoPuzzle", [](plat::Coder& coder) {
        coder.encodeInteger("puzzleIndex", 4);
        coder.encodeValue("dotLayout", plat::Value(plat::Value::Array{plat::Value(plat::Value::Array{1, 2, 3}),
                                                                      plat::Value(plat::Value::Array{1})}));
    });
    RawRecord goalless("KPQuest", [](plat::Coder& coder) { coder.encodeString("questTitle", std::string("Zezu Master")); });
    RawRecord root("KivoPuzzlePlayerMe", [&](plat::Coder& coder) {
        // Progress 500 is past the last level; the load sets it to one past the level count.
        coder.encodeInteger("progress", 500);
        // Only puzzle3 survives: the negative score and the key that names no level are dropped.
        coder.encodeValue("topscores", plat::Value(plat::Value::Map{{"puzzle3", 120}, {"puzzle4", -5}, {"bogus", 7}}));
        // Stars read back as 3 for the 7, 0 for the -1 and 2 as stored.
        coder.encodeValue("_stars", plat::Value(plat::Value::Map{{"puzzle3", 7}, {"puzzle5", -1}, {"puzzle6", 2}}));
        coder.encodeInteger("supplyCrateQuantity", 6);
        coder.encodeObject("lives", &lives);
        coder.encodeObject("currentPuzzle", &ragged);
        coder.encodeObject("currentQuest", &goalless);
    });
    writeArchive(root);

    plat::LogCapture log;
    auto me = KivoPuzzlePlayerMe::player();
    EXPECT_EQ(me->getProgress(), kTestLevelCount + 1);
    EXPECT_EQ(me->getStarsViaGlobalPuzzleIndex(3), 3);
    EXPECT_EQ(me->getStarsViaGlobalPuzzleIndex(5), 0);
    EXPECT_EQ(me->getStarsViaGlobalPuzzleIndex(6), 2);
    EXPECT_EQ(me->getTopScores(), (KivoPuzzlePlayer::LevelResults{{3, 120}}));
    EXPECT_EQ(me->supplyCrateQuantity(), 6);
    // Two pending due dates mean two lives regenerating, so 5 - 2 = 3 lives, whatever currentLives
    // said.
    EXPECT_EQ(me->lives()->currentNumberOfLives(), 3) << "the counts follow the due dates";
    EXPECT_EQ(me->lives()->lifeRegenDatesList().size(), 2u);
    // Pending due dates mean the regeneration timer runs after the load.
    EXPECT_TRUE(me->lives()->hasLivesTimer());
    EXPECT_FALSE(me->currentPuzzle()) << "a level whose layouts make no board is dropped";
    EXPECT_FALSE(me->currentQuest()) << "a quest without a goal is dropped";
    EXPECT_TRUE(me->postcards().empty()) << "an absent list reads as empty";
    EXPECT_TRUE(log.contains("progress 500"));
    EXPECT_TRUE(log.contains("interrupted level 4"));
    EXPECT_TRUE(damagedFiles().empty()) << "a mended record is not a damaged file";

    // A record with progress 0 and no lives part: progress rises to 1 and the lives start full at
    // 5.
    RawRecord noLives("KivoPuzzlePlayerMe", [](plat::Coder& coder) { coder.encodeInteger("progress", 0); });
    writeArchive(noLives);
    auto again = KivoPuzzlePlayerMe::player();
    EXPECT_EQ(again->getProgress(), 1);
    ASSERT_TRUE(again->lives());
    EXPECT_EQ(again->lives()->currentNumberOfLives(), 5);
}

// One bad value in the interrupted level or in the lives used to throw the whole record away
// (progress, scores, crates); a negative move count restored as "-5 MOVES"; a due date of 1e300
// was kept and turned into a 64-bit integer.
TEST_F(KivoPuzzlePlayerMeTest, DamageInTheInterruptedLevelOrTheLivesCostsOnlyThatPart) {
    using Array = plat::Value::Array;
    // Due dates are set from the sandbox clock so they are still pending at load; each case
    // damages only the level or only the lives, and the rest of the record (progress 7, the level
    // 3 score, six crates) must survive.
    const double now = sandbox.clock().now();
    const double inf = std::numeric_limits<double>::infinity();
    // Builds a sound level 2 and applies one change, so each case differs from a sound level in
    // one respect only.
    auto level = [](const std::function<void(KivoPuzzle&)>& change) {
        auto puzzle = levelTwo();
        change(*puzzle);
        return std::shared_ptr<plat::Archivable>(puzzle);
    };
    // Writes a level whose dot layout is any value, for shapes that a KivoPuzzle would not produce
    // itself.
    auto levelWithDots = [](const plat::Value& dots) {
        return std::make_shared<RawRecord>("KivoPuzzle", [dots](plat::Coder& coder) {
            coder.encodeInteger("puzzleIndex", 2);
            coder.encodeValue("dotLayout", dots);
        });
    };
    // Writes a lives part with any currentLives value and the given due dates, with five as the
    // most.
    auto lives = [](const plat::Value& current, const Array& dates) {
        return std::make_shared<RawRecord>("KivoPuzzleLives", [current, dates](plat::Coder& coder) {
            coder.encodeValue("currentLives", current);
            coder.encodeInteger("maxLives", 5);
            coder.encodeString("countDown", std::string("10:00"));
            coder.encodeValue("lifeRegenDateList", plat::Value(dates));
        });
    };
    const auto sound = level([](KivoPuzzle&) {});
    // Two pending dates give three lives left, the count the sound-lives cases expect.
    const Array twoDue{plat::Value::date(now + 1800), plat::Value::date(now + 600)};
    const auto soundLives = lives(3, twoDue);
    struct Case {
        const char* name;
        std::shared_ptr<plat::Archivable> interrupted;
        std::shared_ptr<plat::Archivable> lives;
        bool levelKept;
        int livesLeft;
        const char* logged;
    };
    // A level case expects the level dropped with the lives at 3; a lives case keeps the level and
    // logs the field. A running score at kMostScore is kept while int max is not, so the bound is
    // inclusive. A due date of 1e300 or infinity is dropped, leaving one pending date and 4 lives.
    const std::vector<Case> cases = {
        {"a sound record", sound, soundLives, true, 3, nullptr},
        {"a layout that is not a list", levelWithDots(5), soundLives, false, 3, "interrupted level"},
        {"a cell of 2.5", levelWithDots(Array{plat::Value(Array{1, 2.5})}), soundLives, false, 3, "interrupted level"},
        {"a negative move count", level([](KivoPuzzle& p) { p.setLimiterAmount(-5); }), soundLives, false, 3,
         "interrupted level 2"},
        {"a level type that does not exist", level([](KivoPuzzle& p) { p.setPuzzleType(7); }), soundLives, false, 3,
         "interrupted level 2"},
        {"a negative goal target", level([](KivoPuzzle& p) { p.goalsList()[0]->setTargetAmount(-20); }), soundLives,
         false, 3, "interrupted level 2"},
        {"a place past the last level", level([](KivoPuzzle& p) { p.setPuzzleIndex(kTestLevelCount + 1); }),
         soundLives, false, 3, "interrupted level"},
        {"a running score of 2147483647",
         level([](KivoPuzzle& p) { p.stars()->setCurrentScore(std::numeric_limits<int>::max()); }), soundLives, false,
         3, "interrupted level 2"},
        {"a running score at its bound", level([](KivoPuzzle& p) { p.stars()->setCurrentScore(KivoStarScore::kMostScore); }),
         soundLives, true, 3, nullptr},
        {"a fixed board that offers no first move",
         level([](KivoPuzzle& p) {
             p.setPuzzleType(kFixed);
             // Cells are set where r + c is odd, a 4 by 4 checkerboard in which no two set cells
             // share a side.
             Layout checkered(4, LayoutRow(4, LayoutCell(0)));
             for (std::size_t r = 0; r < 4; ++r) {
                 for (std::size_t c = (r + 1) % 2; c < 4; c += 2) checkered[r][c] = LayoutCell(1);
             }
             p.setInitialDotLayout(makeLayout(std::move(checkered)));
             // The current board copies the initial one, so both layouts are the checkerboard.
             p.setDotLayout(p.initialDotLayout());
         }),
         soundLives, false, 3, "interrupted level 2"},
        {"a lives count in words", sound, lives(std::string("three"), twoDue), true, 3, "currentLives"},
        {"a lives count of 2.5", sound, lives(2.5, twoDue), true, 3, "currentLives"},
        {"a due date of 1e300", sound, lives(3, Array{plat::Value::date(1e300), plat::Value::date(now + 600)}), true, 4,
         "due date"},
        {"a due date that is not finite", sound, lives(3, Array{plat::Value::date(inf), plat::Value::date(now + 600)}),
         true, 4, "due date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case shares this root, so only the lives and the level vary between cases.
        RawRecord root("KivoPuzzlePlayerMe", [&](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            coder.encodeValue("topscores", plat::Value(plat::Value::Map{{"puzzle3", 120}}));
            coder.encodeInteger("supplyCrateQuantity", 6);
            coder.encodeObject("lives", c.lives.get());
            coder.encodeObject("currentPuzzle", c.interrupted.get());
        });
        writeArchive(root);
        plat::LogCapture log;
        auto me = KivoPuzzlePlayerMe::player();
        EXPECT_EQ(me->getProgress(), 7) << "the rest of the record is kept";
        EXPECT_EQ(me->getTopScores(), (KivoPuzzlePlayer::LevelResults{{3, 120}}));
        EXPECT_EQ(me->supplyCrateQuantity(), 6);
        EXPECT_EQ(me->currentPuzzle() != nullptr, c.levelKept);
        ASSERT_TRUE(me->lives());
        EXPECT_EQ(me->lives()->currentNumberOfLives(), c.livesLeft) << "the lives follow their usable due dates";
        // Due dates and lives always add up to five: two dates at 3 lives, one at 4.
        EXPECT_EQ(me->lives()->lifeRegenDatesList().size(), static_cast<std::size_t>(5 - c.livesLeft));
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        } else {
            // A sound case must log nothing at all.
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_TRUE(damagedFiles().empty()) << "a mended record is not a damaged file";
    }
}

// A next-quest time of 1e300, infinity or NaN is dropped with a log line while progress 7 is kept;
// a real time a day ahead reads back unchanged.
TEST_F(KivoPuzzlePlayerMeTest, ANextQuestTimeThatIsNoCalendarDateIsDropped) {
    for (const double bad : {1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        RawRecord root("KivoPuzzlePlayerMe", [bad](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            coder.encodeDate("timeForNextQuest", bad);
        });
        writeArchive(root);
        plat::LogCapture log;
        auto me = KivoPuzzlePlayerMe::player();
        EXPECT_EQ(me->getProgress(), 7);
        EXPECT_FALSE(me->timeForNextQuest());
        EXPECT_TRUE(log.contains("next-quest time"));
    }
    // 86400 seconds past the sandbox clock.
    const double tomorrow = sandbox.clock().now() + 86400;
    RawRecord root("KivoPuzzlePlayerMe", [tomorrow](plat::Coder& coder) { coder.encodeDate("timeForNextQuest", tomorrow); });
    writeArchive(root);
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->timeForNextQuest(), tomorrow);
}

// isRestorableLevel accepts integer or decimal-text cells with a tile layout the same size as the
// dots, and refuses text that is no number, a missing or empty dot layout, and a tile layout of
// another size.
TEST_F(KivoPuzzlePlayerMeTest, RestorableLevelsHaveRectangularWellFormedLayouts) {
    auto good = makeTestLevel(2);
    EXPECT_TRUE(KivoPuzzlePlayerMe::isRestorableLevel(*good));
    auto textCells = makeTestLevel(2);
    // The board as the save writes it: the level's own size, every cell as decimal text.
    textCells->setDotLayout(makeLayout(Layout(4, LayoutRow{LayoutCell::text("1"), LayoutCell::text("9"),
                                                            LayoutCell::text("1"), LayoutCell::text("9")})));
    textCells->setTileLayout(makeLayout(Layout(4, LayoutRow(4, LayoutCell::text("8")))));
    EXPECT_TRUE(KivoPuzzlePlayerMe::isRestorableLevel(*textCells)) << "the save writes cells as decimal text";

    auto damaged = makeTestLevel(2);
    damaged->setDotLayout(makeLayout({LayoutRow{LayoutCell::text("1x"), 2}}));
    auto noDots = makeTestLevel(2);
    noDots->setDotLayout(nullptr);
    auto empty = makeTestLevel(2);
    empty->setDotLayout(makeLayout(Layout{}));
    auto mismatched = makeTestLevel(2);
    // One row of two tiles against the level's own dots, so the sizes differ.
    mismatched->setTileLayout(makeLayout({LayoutRow{8, 8}}));
    for (const auto& bad : {damaged, noDots, empty, mismatched}) EXPECT_FALSE(KivoPuzzlePlayerMe::isRestorableLevel(*bad));
}

// Granted purchases are read back only once a save holds them; a record saved before any were
// recorded has none.
TEST_F(KivoPuzzlePlayerMeTest, GrantedPurchasesAreSavedWithTheRecord) {
    KivoPuzzlePlayerMe me;
    ASSERT_TRUE(me.archiveMe());
    EXPECT_FALSE(KivoPuzzlePlayerMe::player()->hasGrantedPurchase("T-1")) << "a record without the ledger";

    me.recordGrantedPurchase("T-1");
    me.recordGrantedPurchase("T-2");
    // player() reads the archive on the disk, which still lacks both.
    EXPECT_FALSE(KivoPuzzlePlayerMe::player()->hasGrantedPurchase("T-1")) << "not saved yet";
    ASSERT_TRUE(me.archiveMe());
    const auto read = KivoPuzzlePlayerMe::player();
    EXPECT_TRUE(read->hasGrantedPurchase("T-1"));
    EXPECT_TRUE(read->hasGrantedPurchase("T-2"));
    EXPECT_FALSE(read->hasGrantedPurchase("T-3"));
}

// Buying a crate pack adds crates and saves at once; unlocking sets progress to the level count;
// contacting the server needs both an id and a non-empty token.
TEST_F(KivoPuzzlePlayerMeTest, CratesUnlockingAndUploadReadiness) {
    KivoPuzzlePlayerMe me;
    me.getSupplyCrates(*KPPurchaseItem::purchaseItemWithProductID("LargeSupplyCratesPack"));
    EXPECT_GT(me.supplyCrateQuantity(), 0);
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->supplyCrateQuantity(), me.supplyCrateQuantity()) << "saved";

    me.unlockAllPuzzles();
    EXPECT_EQ(me.getProgress(), kTestLevelCount);
    EXPECT_EQ(services->progressStored.back(), kTestLevelCount);

    EXPECT_FALSE(me.hasSufficientDataToContactDB());
    me.setFacebookId(std::string("42"));
    EXPECT_FALSE(me.hasSufficientDataToContactDB());
    me.setFacebookAccessToken(std::string(""));
    // An empty token counts as none.
    EXPECT_FALSE(me.hasSufficientDataToContactDB());
    me.setFacebookAccessToken(std::string("token"));
    EXPECT_TRUE(me.hasSufficientDataToContactDB());
}

// 2^31-1 crates and a crate pack made a signed overflow.
TEST_F(KivoPuzzlePlayerMeTest, CrateCountsStopAtTheBoundsOfTheirType) {
    // addSupplyCrates saturates at the int bounds instead of wrapping: kMost - 1 plus 1 is kMost,
    // kMost plus 150 stays kMost, and kLeast minus 1 stays kLeast.
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    const struct {
        const char* name;
        int before;
        int added;
        int after;
    } cases[] = {
        {"an ordinary pack", 3, 10, 13},
        {"the last crate that fits", kMost - 1, 1, kMost},
        {"a pack onto the most crates", kMost, 150, kMost},
        {"the most onto the most", kMost, kMost, kMost},
        {"a crate taken", 1, -1, 0},
        {"taken below the least", kLeast, -1, kLeast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzlePlayerMe me;
        me.setSupplyCrateQuantity(c.before);
        me.addSupplyCrates(c.added);
        EXPECT_EQ(me.supplyCrateQuantity(), c.after);
    }
    KivoPuzzlePlayerMe me;
    me.setSupplyCrateQuantity(kMost);
    // The largest pack bought at the bound saves kMost, checked through a fresh load.
    me.getSupplyCrates(*KPPurchaseItem::purchaseItemWithProductID("SuperLargeSupplyCratesPack"));
    EXPECT_EQ(KivoPuzzlePlayerMe::player()->supplyCrateQuantity(), kMost) << "saved at the bound";
}

// A paid power-up waits in the record with the interrupted level until it reaches the board; when
// the level goes without being played it comes back as a supply crate.
TEST_F(KivoPuzzlePlayerMeTest, PaidPowerUpsAreKeptWithTheInterruptedLevelOrGivenBack) {
    // A paid power-up is kept only for the interrupted level and only when it is a level power-up;
    // each refusal becomes one supply crate.
    KivoPuzzlePlayerMe me;
    auto level = levelTwo();
    // No interrupted level is set yet, so this one is refused and refunded as one crate.
    EXPECT_FALSE(me.keepPowerUpForPuzzle(*level, kPowerUpAddMoves)) << "not the interrupted level";
    EXPECT_EQ(me.supplyCrateQuantity(), 1) << "given back";

    me.setCurrentPuzzle(level);
    EXPECT_TRUE(me.keepPowerUpForPuzzle(*level, kPowerUpBombPlacer));
    // The lives refill is refused here, which gives the second crate.
    EXPECT_FALSE(me.keepPowerUpForPuzzle(*level, kPowerUpLivesRefill)) << "no power-up of a level";
    EXPECT_EQ(me.supplyCrateQuantity(), 2);
    ASSERT_TRUE(me.archiveMe());

    auto read = KivoPuzzlePlayerMe::player();
    ASSERT_TRUE(read->currentPuzzle());
    EXPECT_EQ(read->powerUpsForCurrentPuzzle(), std::vector<int>{kPowerUpBombPlacer}) << "saved with the level";
    EXPECT_FALSE(read->takePowerUpForCurrentPuzzle(kPowerUpAddMoves));
    EXPECT_TRUE(read->takePowerUpForCurrentPuzzle(kPowerUpBombPlacer));
    EXPECT_FALSE(read->takePowerUpForCurrentPuzzle(kPowerUpBombPlacer)) << "taken once";
    read->setCurrentPuzzle(nullptr);
    EXPECT_EQ(read->supplyCrateQuantity(), 2) << "nothing was left to give back";

    // For each way the level goes: both kept power-ups are refunded, one crate each, and a log
    // line says so.
    for (const auto& way : waysTheLevelGoesUnplayed()) {
        SCOPED_TRACE(way.name);
        KivoPuzzlePlayerMe player;
        auto interrupted = levelTwo();
        player.setCurrentPuzzle(interrupted);
        player.keepPowerUpForPuzzle(*interrupted, kPowerUpAddMoves);
        player.keepPowerUpForPuzzle(*interrupted, kPowerUpMovesAndBomb);
        plat::LogCapture log;
        way.leave(player);
        EXPECT_TRUE(player.powerUpsForCurrentPuzzle().empty());
        EXPECT_EQ(player.supplyCrateQuantity(), 2) << "one crate for each";
        EXPECT_TRUE(log.contains("given back"));
    }
}

// Entries of the kept list that name no power-up a level sells still stood for a payment.
TEST_F(KivoPuzzlePlayerMeTest, KeptPowerUpsThatCannotBeReadAreGivenBack) {
    auto interrupted = levelTwo();
    const struct {
        const char* name;
        plat::Value kept;
        std::vector<int> read;
        int crates;
    } cases[] = {
        {"sound", plat::Value(plat::Value::Array{1, 5}), {1, 5}, 0},
        {"a lives refill, a crate's power-up and words",
         plat::Value(plat::Value::Array{0, 9, std::string("bomb"), 3}), {3}, 3},
        {"a code past 32 bits", plat::Value(plat::Value::Array{std::int64_t{1} << 32 | 1}), {}, 1},
        {"not a list", plat::Value(std::string("1,2")), {}, 1},
    };
    // In the second row three entries are dropped and 3 kept, so three crates; the code with bit
    // 32 set is dropped, not cut to its low bits; text that is no list counts as one lost entry,
    // one crate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawRecord root("KivoPuzzlePlayerMe", [&](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            coder.encodeObject("currentPuzzle", interrupted.get());
            coder.encodeValue("powerUpsForCurrentPuzzle", c.kept);
        });
        writeArchive(root);
        auto me = KivoPuzzlePlayerMe::player();
        EXPECT_EQ(me->powerUpsForCurrentPuzzle(), c.read);
        EXPECT_EQ(me->supplyCrateQuantity(), c.crates);
    }
}

// The power-up waiting on the saved board goes with the level: kept and read back with it, taken
// once by the level's running scene, and, where the level goes without being played again, given
// back as a crate when it was paid (a free first take is not).
TEST_F(KivoPuzzlePlayerMeTest, APowerUpWaitingOnTheSavedBoardGoesWithTheLevel) {
    using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;
    // The power-up waiting on the board is a type plus a paid flag, saved and read with the
    // interrupted level and taken at most once.
    KivoPuzzlePlayerMe me;
    auto level = levelTwo();
    me.setCurrentPuzzle(level);
    me.keepPowerUpOnBoardForPuzzle(*level, OnBoard{kPowerUpMovesAndBomb, true});
    ASSERT_TRUE(me.archiveMe());
    auto read = KivoPuzzlePlayerMe::player();
    ASSERT_TRUE(read->currentPuzzle());
    EXPECT_EQ(read->powerUpOnBoardForCurrentPuzzle(), (OnBoard{kPowerUpMovesAndBomb, true})) << "saved with the level";
    EXPECT_EQ(read->takePowerUpOnBoardForCurrentPuzzle(), (OnBoard{kPowerUpMovesAndBomb, true}));
    EXPECT_FALSE(read->takePowerUpOnBoardForCurrentPuzzle()) << "taken once";
    read->setCurrentPuzzle(nullptr);
    EXPECT_EQ(read->supplyCrateQuantity(), 0) << "taken to a board: nothing to give back";

    // Passing nullopt clears what waits on the board without giving a crate; the one crate below
    // comes from the extra moves.
    me.keepPowerUpOnBoardForPuzzle(*level, std::nullopt);
    EXPECT_FALSE(me.powerUpOnBoardForCurrentPuzzle()) << "used by the next save: nothing kept";
    me.keepPowerUpOnBoardForPuzzle(*level, OnBoard{kPowerUpAddMoves, true});
    EXPECT_FALSE(me.powerUpOnBoardForCurrentPuzzle()) << "extra moves do not wait on a board";
    EXPECT_EQ(me.supplyCrateQuantity(), 1) << "given back";

    // A paid power-up waiting on the board comes back as one crate when the level goes unplayed; a
    // free one gives none.
    for (const auto& way : waysTheLevelGoesUnplayed()) {
        for (const bool paid : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (paid ? ", paid" : ", free"));
            KivoPuzzlePlayerMe player;
            auto interrupted = levelTwo();
            player.setCurrentPuzzle(interrupted);
            player.keepPowerUpOnBoardForPuzzle(*interrupted, OnBoard{kPowerUpBombPlacer, paid});
            way.leave(player);
            EXPECT_FALSE(player.powerUpOnBoardForCurrentPuzzle());
            EXPECT_EQ(player.supplyCrateQuantity(), paid ? 1 : 0);
        }
    }
}

// A supply crate opened at a level's start is spent on its round: one crate fewer and the level
// held with the prize in force and still to go onto its board, read back together; used when the
// round ends in play, given back when the level goes without being played again.
TEST_F(KivoPuzzlePlayerMeTest, ASupplyCrateOpenedForALevelIsHeldWithItsRound) {
    using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;
    // Opening a crate takes one and makes the level the interrupted one, with the prize both in
    // force and waiting on the board; no crates, or a prize no crate holds, is refused with
    // nothing changed.
    const struct {
        const char* name;
        int crates;
        int prize;
        bool opened;
    } cases[] = {{"a crate and a crate's prize", 2, kPowerUpDynamite, true},
                 {"no crate", 0, kPowerUpDynamite, false},
                 {"a code no crate holds", 2, kPowerUpBombPlacer, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzlePlayerMe me;
        me.setSupplyCrateQuantity(c.crates);
        const auto level = levelTwo();
        EXPECT_EQ(me.openSupplyCrateForPuzzle(level, c.prize), c.opened);
        if (!c.opened) {
            EXPECT_EQ(me.supplyCrateQuantity(), c.crates) << "nothing taken";
            // A refused opening does not set the interrupted level either.
            EXPECT_FALSE(me.currentPuzzle());
            continue;
        }
        // Saved so that the reload shows one crate fewer together with the round held.
        ASSERT_TRUE(me.archiveMe());
        const auto read = KivoPuzzlePlayerMe::player();
        EXPECT_EQ(read->supplyCrateQuantity(), c.crates - 1);
        ASSERT_TRUE(read->currentPuzzle());
        EXPECT_EQ(read->paidPowerUpInForceForCurrentPuzzle(), c.prize);
        EXPECT_EQ(read->powerUpOnBoardForCurrentPuzzle(), (OnBoard{c.prize, true}));
        // A fire freeze that holds is saved with the moves it has left.
        read->keepPowerUpOnBoardForPuzzle(*read->currentPuzzle(), OnBoard{kPowerUpFireFreeze, true, 3});
        ASSERT_TRUE(read->archiveMe());
        // The fire freeze's third field, 3 moves left, survives the save.
        EXPECT_EQ(KivoPuzzlePlayerMe::player()->powerUpOnBoardForCurrentPuzzle(), (OnBoard{kPowerUpFireFreeze, true, 3}));

        // Two fresh loads of the same saved record test the two endings apart.
        const auto gone = KivoPuzzlePlayerMe::player();
        gone->setCurrentPuzzle(nullptr);
        // The count is back to c.crates: the crate spent on the round returns.
        EXPECT_EQ(gone->supplyCrateQuantity(), c.crates) << "the level went unplayed: the crate comes back";
        const auto played = KivoPuzzlePlayerMe::player();
        // Ending the round as played keeps the crate spent and releases the level.
        played->endRoundOfCurrentPuzzle();
        EXPECT_EQ(played->supplyCrateQuantity(), c.crates - 1) << "used by its round";
        EXPECT_FALSE(played->currentPuzzle());
    }
}

// The Quests tutorial's crate is given once: the record says so in the save that holds it.
TEST_F(KivoPuzzlePlayerMeTest, TheFirstSupplyCratesAreGivenOnceAcrossSaves) {
    KivoPuzzlePlayerMe me;
    // The first grant returns true and adds the crate; a second call in the same run returns
    // false.
    EXPECT_TRUE(me.grantFirstSupplyCrates(1));
    EXPECT_FALSE(me.grantFirstSupplyCrates(1));
    ASSERT_TRUE(me.archiveMe());
    const auto read = KivoPuzzlePlayerMe::player();
    EXPECT_TRUE(read->gotFirstSupplyCrates());
    EXPECT_FALSE(read->grantFirstSupplyCrates(1)) << "a kill before the settings' flag gives it no second time";
    // One crate in all, from the first call.
    EXPECT_EQ(read->supplyCrateQuantity(), 1);
}

// A paid power-up put on the interrupted level's board keeps the level in the record with it: read
// back with it, ended with its round (nothing given back but what never reached the board), and
// given back once when the level goes without being played again, also while it waits on the board.
TEST_F(KivoPuzzlePlayerMeTest, APaidPowerUpInForceKeepsItsLevelUntilTheRoundEnds) {
    using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;
    // A paid power-up in force plus the same one on the board: the level is saved with both, and
    // ending the round refunds only a kept power-up that never reached the board.
    KivoPuzzlePlayerMe me;
    auto level = levelTwo();
    me.setCurrentPuzzle(level);
    EXPECT_FALSE(me.holdsPaidPowerUpsForCurrentPuzzle());
    ASSERT_TRUE(me.holdPaidPowerUpInForceForPuzzle(*level, kPowerUpMovesAndBomb));
    me.keepPowerUpOnBoardForPuzzle(*level, OnBoard{kPowerUpMovesAndBomb, true});
    EXPECT_TRUE(me.holdsPaidPowerUpsForCurrentPuzzle());
    ASSERT_TRUE(me.archiveMe());

    auto read = KivoPuzzlePlayerMe::player();
    ASSERT_TRUE(read->currentPuzzle());
    EXPECT_EQ(read->paidPowerUpInForceForCurrentPuzzle(), kPowerUpMovesAndBomb) << "saved with the level";
    EXPECT_EQ(read->powerUpOnBoardForCurrentPuzzle(), (OnBoard{kPowerUpMovesAndBomb, true}));
    EXPECT_TRUE(read->holdsPaidPowerUpsForCurrentPuzzle());

    // A kept extra moves is added so that the round's end has one thing to give back.
    ASSERT_TRUE(read->keepPowerUpForPuzzle(*read->currentPuzzle(), kPowerUpAddMoves));
    read->endRoundOfCurrentPuzzle();
    EXPECT_FALSE(read->currentPuzzle());
    EXPECT_FALSE(read->paidPowerUpInForceForCurrentPuzzle());
    EXPECT_FALSE(read->powerUpOnBoardForCurrentPuzzle());
    EXPECT_TRUE(read->powerUpsForCurrentPuzzle().empty());
    EXPECT_EQ(read->supplyCrateQuantity(), 1) << "only the one that never reached the board goes back";

    // Each row pairs a paid power-up in force with what waits on the board, left unplayed every
    // way; paid or free on the board, exactly one crate comes back.
    const struct {
        const char* name;
        std::optional<OnBoard> onBoard;
    } held[] = {
        {"extra moves in force", std::nullopt},
        {"a paid bomb in force, waiting on the board", OnBoard{kPowerUpBombPlacer, true}},
        {"moves in force, a free bomb waiting", OnBoard{kPowerUpBombPlacer, false}},
    };
    for (const auto& h : held) {
        for (const auto& way : waysTheLevelGoesUnplayed()) {
            SCOPED_TRACE(std::string(h.name) + ", " + way.name);
            KivoPuzzlePlayerMe player;
            auto interrupted = levelTwo();
            player.setCurrentPuzzle(interrupted);
            // The power-up in force is the paid one on the board when there is one, else extra
            // moves, so a paid bomb on the board is the same payment as the one in force and is
            // refunded once.
            const int type = h.onBoard && h.onBoard->paid ? h.onBoard->powerUpType : kPowerUpAddMoves;
            ASSERT_TRUE(player.holdPaidPowerUpInForceForPuzzle(*interrupted, type));
            player.keepPowerUpOnBoardForPuzzle(*interrupted, h.onBoard);
            way.leave(player);
            EXPECT_FALSE(player.paidPowerUpInForceForCurrentPuzzle());
            EXPECT_EQ(player.supplyCrateQuantity(), 1) << "paid once, given back once";
        }
    }
}

// The free first take of an offered power-up in force holds its level as a paid one does, and its
// kind's spent flag (in the settings, another file) follows the record: set with the save that
// holds the take, and by the load of a record holding it (a kill may have come between the two
// writes), kept when the round ends in play, cleared with the save of a record whose level went
// without being played again. Nothing is given back as bought.
TEST_F(KivoPuzzlePlayerMeTest, AFreeTakeInForceKeepsItsLevelAndItsSpentFlagFollowsTheRecord) {
    using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;
    // The spent flag is read as the power-up's tutorial-watched state.
    const auto spent = [](int type) { return KivoPuzzlePowerUp::powerUpWithType(type)->isTutorialWatched(); };
    KivoPuzzlePlayerMe me;
    auto level = levelTwo();
    me.setCurrentPuzzle(level);
    ASSERT_TRUE(me.holdFreePowerUpInForceForPuzzle(*level, kPowerUpAddMoves));
    EXPECT_TRUE(me.holdsRoundOfCurrentPuzzle());
    EXPECT_FALSE(me.holdsPaidPowerUpsForCurrentPuzzle());
    ASSERT_TRUE(me.archiveMe());
    EXPECT_TRUE(spent(kPowerUpAddMoves)) << "with the save that holds it";
    EXPECT_TRUE(spent(kPowerUpAddTime)) << "with its companion";
    // Killed before the flag's write.
    KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpAddMoves, false);
    KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpAddTime, false);

    // The load finds the free take in the record and sets both flags again.
    auto read = KivoPuzzlePlayerMe::player();
    ASSERT_TRUE(read->currentPuzzle());
    EXPECT_EQ(read->freePowerUpInForceForCurrentPuzzle(), kPowerUpAddMoves) << "saved with the level";
    EXPECT_FALSE(read->paidPowerUpInForceForCurrentPuzzle());
    EXPECT_TRUE(spent(kPowerUpAddMoves)) << "set as the record holding it is read";
    EXPECT_TRUE(spent(kPowerUpAddTime)) << "with its companion";
    // Letting go at a return to the front keeps a level whose round is held.
    read->letGoOfInterruptedLevelAtReturn();
    EXPECT_TRUE(read->currentPuzzle()) << "a return to the front keeps the round";
    read->endRoundOfCurrentPuzzle();
    EXPECT_FALSE(read->currentPuzzle());
    EXPECT_FALSE(read->freePowerUpInForceForCurrentPuzzle());
    EXPECT_TRUE(spent(kPowerUpAddMoves)) << "used by the round that ended";
    EXPECT_EQ(read->supplyCrateQuantity(), 0);

    const struct {
        const char* name;
        int type;
        std::optional<OnBoard> onBoard;
    } held[] = {
        {"free extra moves in force", kPowerUpAddMoves, std::nullopt},
        {"a free bomb in force, waiting on the board", kPowerUpBombPlacer, OnBoard{kPowerUpBombPlacer, false}},
    };
    // For each way the level goes unplayed, the flag starts set, the take is free again in memory,
    // and the flag clears only after a save succeeds.
    for (const auto& h : held) {
        for (const auto& way : waysTheLevelGoesUnplayed()) {
            SCOPED_TRACE(std::string(h.name) + ", " + way.name);
            // Marked spent first, so clearing it is the save's work.
            KivoPuzzlePowerUp::powerUpWithType(h.type)->setTutorialWatched();
            KivoPuzzlePlayerMe player;
            auto interrupted = levelTwo();
            player.setCurrentPuzzle(interrupted);
            ASSERT_TRUE(player.holdFreePowerUpInForceForPuzzle(*interrupted, h.type));
            player.keepPowerUpOnBoardForPuzzle(*interrupted, h.onBoard);
            way.leave(player);
            EXPECT_FALSE(player.freePowerUpInForceForCurrentPuzzle());
            EXPECT_FALSE(player.isFreeFirstUseSpent(h.type)) << "free again";
            ASSERT_TRUE(player.archiveMe());
            EXPECT_FALSE(spent(h.type)) << "the flag follows the save";
            // Only extra moves has a companion, extra time, whose flags clear with it.
            if (h.type == kPowerUpAddMoves) {
                EXPECT_FALSE(player.isFreeFirstUseSpent(kPowerUpAddTime)) << "with its companion";
                EXPECT_FALSE(spent(kPowerUpAddTime)) << "with its companion";
            }
            EXPECT_EQ(player.supplyCrateQuantity(), 0) << "not given back as bought";
        }
    }

    // Only the interrupted level holds one, and only a power-up the offer gives.
    KivoPuzzlePlayerMe other;
    // Refused for a level other than the interrupted one and for a crate's prize the free offer
    // does not give.
    other.setCurrentPuzzle(levelTwo());
    EXPECT_FALSE(other.holdFreePowerUpInForceForPuzzle(*makeTestLevel(3), kPowerUpAddMoves));
    EXPECT_FALSE(other.holdFreePowerUpInForceForPuzzle(*other.currentPuzzle(), kPowerUpDynamite));
    EXPECT_FALSE(other.holdsRoundOfCurrentPuzzle());
    EXPECT_EQ(other.supplyCrateQuantity(), 0);
}

// A damaged entry for the free take in force is dropped: its level comes back without it, and
// nothing was paid.
TEST_F(KivoPuzzlePlayerMeTest, AFreeTakeInForceThatCannotBeReadIsDropped) {
    // Each raw record holds the interrupted level and a free take in force; only a readable level
    // power-up code is kept, and no crate is given since nothing was paid.
    auto interrupted = levelTwo();
    const struct {
        const char* name;
        plat::Value type;
        std::optional<int> read;
    } cases[] = {
        {"sound", plat::Value(std::int64_t{kPowerUpBombPlacer}), kPowerUpBombPlacer},
        {"a crate's prize", plat::Value(std::int64_t{kPowerUpDynamite}), std::nullopt},
        {"a word", plat::Value(std::string("bomb")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawRecord root("KivoPuzzlePlayerMe", [&](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            coder.encodeObject("currentPuzzle", interrupted.get());
            coder.encodeValue("freePowerUpInForceForCurrentPuzzle", c.type);
        });
        writeArchive(root);
        auto me = KivoPuzzlePlayerMe::player();
        // The load must still return a record when one entry is damaged.
        ASSERT_TRUE(me);
        EXPECT_TRUE(me->currentPuzzle());
        EXPECT_EQ(me->freePowerUpInForceForCurrentPuzzle(), c.read);
        EXPECT_EQ(me->supplyCrateQuantity(), 0);
    }
}

// A damaged entry for the paid power-up in force stood for a payment: given back, unless the paid
// power-up waiting on the board is that payment and comes back with the level.
TEST_F(KivoPuzzlePlayerMeTest, APaidPowerUpInForceThatCannotBeReadIsGivenBack) {
    // A paid power-up in force that cannot be read is refunded as one crate, unless a paid bomb
    // waits on the board, in which case that entry is the payment and comes back with the level.
    auto interrupted = levelTwo();
    const struct {
        const char* name;
        plat::Value type;
        bool paidBombOnBoard;
        std::optional<int> read;
        int crates;
    } cases[] = {
        {"sound", plat::Value(std::int64_t{kPowerUpAddTime}), false, kPowerUpAddTime, 0},
        {"a lives refill", plat::Value(std::int64_t{kPowerUpLivesRefill}), false, std::nullopt, 1},
        {"a word", plat::Value(std::string("moves")), false, std::nullopt, 1},
        {"a word, the paid bomb on the board", plat::Value(std::string("bomb")), true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawRecord root("KivoPuzzlePlayerMe", [&](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            coder.encodeObject("currentPuzzle", interrupted.get());
            coder.encodeValue("paidPowerUpInForceForCurrentPuzzle", c.type);
            if (c.paidBombOnBoard) {
                coder.encodeInteger("powerUpOnBoardForCurrentPuzzle", kPowerUpBombPlacer);
                coder.encodeBool("powerUpOnBoardIsPaid", true);
            }
        });
        writeArchive(root);
        auto me = KivoPuzzlePlayerMe::player();
        ASSERT_TRUE(me);
        EXPECT_EQ(me->paidPowerUpInForceForCurrentPuzzle(), c.read);
        EXPECT_EQ(me->supplyCrateQuantity(), c.crates);
    }
}

// A damaged entry for the power-up on the saved board: a paid one still stood for a payment.
TEST_F(KivoPuzzlePlayerMeTest, APowerUpOnTheSavedBoardThatCannotBeReadIsGivenBackWhenPaid) {
    using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;
    // The waiting entry needs a board power-up code and a bool paid flag: a type that cannot be
    // used refunds a crate only when marked paid, and a paid flag that cannot be read is taken as
    // free while the type is kept.
    auto interrupted = levelTwo();
    const struct {
        const char* name;
        plat::Value type;
        plat::Value paid;
        std::optional<OnBoard> read;
        int crates;
    } cases[] = {
        {"sound", plat::Value(std::int64_t{4}), plat::Value(true), OnBoard{kPowerUpExpander, true}, 0},
        {"extra moves, paid", plat::Value(std::int64_t{1}), plat::Value(true), std::nullopt, 1},
        {"a word, paid", plat::Value(std::string("bomb")), plat::Value(true), std::nullopt, 1},
        {"a word, free", plat::Value(std::string("bomb")), plat::Value(false), std::nullopt, 0},
        {"paid flag unreadable", plat::Value(std::int64_t{3}), plat::Value(std::string("yes")), OnBoard{3, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawRecord root("KivoPuzzlePlayerMe", [&](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            coder.encodeObject("currentPuzzle", interrupted.get());
            coder.encodeValue("powerUpOnBoardForCurrentPuzzle", c.type);
            coder.encodeValue("powerUpOnBoardIsPaid", c.paid);
        });
        writeArchive(root);
        auto me = KivoPuzzlePlayerMe::player();
        ASSERT_TRUE(me);
        EXPECT_EQ(me->powerUpOnBoardForCurrentPuzzle(), c.read);
        EXPECT_EQ(me->supplyCrateQuantity(), c.crates);
    }
}

// The changed-levels list drops duplicates; purging by a snapshot removes the levels sent unless
// added again after it, so 4 goes, 5 stays because it was improved again, and 6 stays as new.
TEST_F(KivoPuzzlePlayerMeTest, LevelsImprovedWhileAnUploadIsInFlightSurviveItsReply) {
    KivoPuzzlePlayerMe me;
    me.addPuzzleIndexToPuzzlesChangedDuringSession(4);
    me.addPuzzleIndexToPuzzlesChangedDuringSession(5);
    me.addPuzzleIndexToPuzzlesChangedDuringSession(4);
    EXPECT_EQ(me.puzzlesChangedDuringSession(), (std::vector<int>{4, 5}));
    // Taken when the upload starts.
    const auto sent = me.snapshotPuzzlesChangedDuringSession();
    me.addPuzzleIndexToPuzzlesChangedDuringSession(6);  // won while the upload runs
    me.addPuzzleIndexToPuzzlesChangedDuringSession(5);  // improved again: the sent score is old
    me.purgePuzzlesChangedDuringSession(sent);
    EXPECT_EQ(me.puzzlesChangedDuringSession(), (std::vector<int>{5, 6}));

    // Without a snapshot the purge empties the whole list.
    me.purgePuzzlesChangedDuringSession();
    EXPECT_TRUE(me.puzzlesChangedDuringSession().empty());
}

}  // namespace
}  // namespace zel::test
