// The record's one-time grants (a free take spent, the free lives refill, the first quest, the
// first supply crates) and the settings' flags that follow them. The record is the one truth: the
// run asks it, each flag follows a save of it that reached the disk (both ways), a failed save
// changes no flag, and the run's load settles the flags from a record that carries the grant's
// key, or teaches a record from before the key what its flag says.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../platform/UnreadableFiles.h"
#include "PlayerTestSupport.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace zel::test {
namespace {

struct Grant {
    const char* name;
    const char* key;  // the record's key
    plat::Value givenValue;
    plat::Value notGivenValue;
    std::function<void(KivoPuzzlePlayerMe&)> give;  // in memory only
    std::function<bool(const KivoPuzzlePlayerMe&)> recorded;
    std::function<bool()> flag;
    std::function<void(bool)> setFlag;
};

plat::Value kinds(std::initializer_list<std::int64_t> codes) {
    plat::Value::Array array;
    for (const auto code : codes) array.emplace_back(code);
    return plat::Value(std::move(array));
}

std::vector<Grant> grants() {
    return {
        {"a free take (the expander)", "freeTakesSpent", kinds({kPowerUpExpander}), kinds({}),
         [](KivoPuzzlePlayerMe& me) { me.spendFreeTake(kPowerUpExpander); },
         [](const KivoPuzzlePlayerMe& me) { return me.isFreeFirstUseSpent(kPowerUpExpander); },
         [] { return KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpExpander); },
         [](bool set) { KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpExpander, set); }},
        {"the free lives refill", "usedFreeLives", plat::Value(true), plat::Value(false),
         [](KivoPuzzlePlayerMe& me) { me.useFreeLives(); },
         [](const KivoPuzzlePlayerMe& me) { return me.haveUsedFreeLives(); },
         [] { return KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpLivesRefill); },
         [](bool set) { KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpLivesRefill, set); }},
        {"the first quest", "gotFirstQuest", plat::Value(true), plat::Value(false),
         [](KivoPuzzlePlayerMe& me) { me.markFirstQuestGiven(); },
         [](const KivoPuzzlePlayerMe& me) { return me.gotFirstQuest(); }, [] { return KPDefaultHelper::didUserGotFirstQuest(); },
         [](bool set) { KPDefaultHelper::setUserGotFirstQuest(set); }},
        {"the first supply crates", "gotFirstSupplyCrates", plat::Value(true), plat::Value(false),
         [](KivoPuzzlePlayerMe& me) { me.grantFirstSupplyCrates(1); },
         [](const KivoPuzzlePlayerMe& me) { return me.gotFirstSupplyCrates(); },
         [] { return KPDefaultHelper::didUserGotFirstSupplyCrates(); },
         [](bool set) { KPDefaultHelper::setUserGotFirstSupplyCrates(set); }},
    };
}

class GrantFlagsTest : public PlayerTest {
protected:
    ~GrantFlagsTest() override { plat::setWriteFaultInjector(nullptr); }

    static std::string archivePath() {
        return plat::joinPath(plat::documentsDirectory(), KivoPuzzlePlayerMe::kArchiveFileName);
    }
    // Every write into `folder` fails at its open, as in a read-only folder.
    static void failWritesInside(const std::string& folder) {
        plat::setWriteFaultInjector([folder](plat::WriteStep step, const std::string& path) {
            return step == plat::WriteStep::Open && plat::isPathInside(path, folder);
        });
    }
    static std::string settingsFolder() { return plat::parentDirectory(plat::UserDefaults::standard().filePath()); }
    // The game killed: the settings read again from the disk at the next access.
    static void kill() { plat::UserDefaults::resetAll(); }
    static void writeRecord(const std::function<void(plat::Coder&)>& keys) {
        RawRecord root(KivoPuzzlePlayerMe::kArchiveClassName, [&](plat::Coder& coder) {
            coder.encodeInteger("progress", 7);
            keys(coder);
        });
        ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(root, KivoPuzzlePlayerMe::kArchiveFileName));
    }
};

// At the run's load a record that carries the grant's key decides the flag both ways; a record
// from a build before the key (or none at all) learns the grant from the flag.
TEST_F(GrantFlagsTest, TheLoadSettlesEachFlagFromTheRecordOrTeachesAnOlderRecord) {
    enum class Stored { Given, NotGiven, WithoutTheKey, NoRecord };
    const struct {
        const char* name;
        Stored stored;
        bool flagBefore;
        bool expected;  // the record's word and the flag, after the load
    } cases[] = {
        {"the record says given, the flag is clear (a kill between the writes)", Stored::Given, false, true},
        {"the record says not given, the flag is set (a flag written after a save that failed, or a "
         "freed take whose clearing failed)",
         Stored::NotGiven, true, false},
        {"the record says not given, the flag is clear", Stored::NotGiven, false, false},
        {"a record from before the key, the flag set", Stored::WithoutTheKey, true, true},
        {"a record from before the key, the flag clear", Stored::WithoutTheKey, false, false},
        {"no record, the flag set", Stored::NoRecord, true, true},
    };
    for (const auto& grant : grants()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(grant.name) + ": " + c.name);
            grant.setFlag(c.flagBefore);
            std::filesystem::remove(archivePath());
            if (c.stored != Stored::NoRecord) {
                writeRecord([&](plat::Coder& coder) {
                    if (c.stored == Stored::Given) coder.encodeValue(grant.key, grant.givenValue);
                    if (c.stored == Stored::NotGiven) coder.encodeValue(grant.key, grant.notGivenValue);
                });
            }
            kill();
            const auto me = KivoPuzzlePlayerMe::player();
            EXPECT_EQ(grant.recorded(*me), c.expected) << "the record's word";
            EXPECT_EQ(grant.flag(), c.expected) << "the flag in memory";
            kill();
            EXPECT_EQ(grant.flag(), c.expected) << "the flag on the disk";
        }
    }
}

// What one load changes is said in one line, also where the settings could not be read and every
// flag is set in memory only.
TEST_F(GrantFlagsTest, TheFlagsALoadSetsAreSaidInOneLine) {
    writeRecord([](plat::Coder& coder) {
        coder.encodeValue("freeTakesSpent", kinds({kPowerUpAddMoves, kPowerUpAddTime, kPowerUpBombPlacer,
                                                   kPowerUpExpander, kPowerUpMovesAndBomb}));
        coder.encodeBool("usedFreeLives", true);
        coder.encodeBool("gotFirstQuest", true);
        coder.encodeBool("gotFirstSupplyCrates", false);
    });
    KPDefaultHelper::setUserGotFirstSupplyCrates(true);
    KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpMovesAndIceCracker, true);
    kill();
    plat::LogCapture log;
    const auto linesOnFlags = [&log] {
        std::vector<std::string> said;
        for (const auto& line : log.lines()) {
            const bool onFlags = line.text.find("flag") != std::string::npos || line.text.find("free take") != std::string::npos;
            if (line.level != plat::LogLevel::Debug && onFlags) said.push_back(line.text);
        }
        return said;
    };
    (void)KivoPuzzlePlayerMe::player();
    const auto said = linesOnFlags();
    ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.front() + " / " + said.back());
    for (const char* part : {"power-up(s) 1, 2, 3, 4, 5 spent", "power-up(s) 7 free", "the free lives refill given",
                             "the first quest given", "the first supply crates not given"}) {
        EXPECT_NE(said.front().find(part), std::string::npos) << part;
    }

    kill();
    log.clear();
    (void)KivoPuzzlePlayerMe::player();
    EXPECT_TRUE(linesOnFlags().empty()) << "nothing to settle, nothing said";
}

// Settings this run could not read teach nothing: a record that does not know a grant keeps it
// not known, says so in the load's one line, and its save claims no knowledge it lacks.
TEST_F(GrantFlagsTest, ALoadWhoseSettingsAreKeptLearnsNothingAndSaysSoOnce) {
    zeltest::DataFolderOfItsOwn folder(sandbox);
    // Spent under a record that did not know the other takes; the first quest known given.
    writeRecord([](plat::Coder& coder) {
        coder.encodeValue("freeTakesKnownSpent", kinds({kPowerUpExpander}));
        coder.encodeBool("gotFirstQuest", true);
    });
    const std::string settings = plat::UserDefaults::standard().filePath();
    std::filesystem::create_directories(settings);
    kill();
    plat::LogCapture log;
    const auto me = KivoPuzzlePlayerMe::player();
    ASSERT_TRUE(KPDefaultHelper::areSettingsKept());
    std::vector<std::string> said;
    for (const auto& line : log.lines()) {
        if (line.text.find("Player:") != std::string::npos && line.level != plat::LogLevel::Debug) said.push_back(line.text);
    }
    ASSERT_EQ(said.size(), 1u);
    for (const char* part : {"the record does not know whether the free takes it does not list are spent, whether "
                             "the free lives refill is used and whether the first supply crates were given",
                             "power-up(s) 4 spent"}) {
        EXPECT_NE(said.front().find(part), std::string::npos) << part << " in: " << said.front();
    }
    EXPECT_TRUE(me->isFreeFirstUseSpent(kPowerUpExpander));
    EXPECT_FALSE(me->isFreeFirstUseSpent(kPowerUpBombPlacer));
    EXPECT_TRUE(me->gotFirstQuest());

    me->spendFreeTake(kPowerUpBombPlacer);
    ASSERT_TRUE(me->archiveMe());
    const std::string saved = plat::readFile(archivePath()).value_or("");
    for (const char* key : {"\"freeTakesSpent\"", "\"usedFreeLives\"", "\"gotFirstSupplyCrates\""}) {
        EXPECT_EQ(saved.find(key), std::string::npos) << key << " written as if known";
    }
    EXPECT_NE(saved.find("\"gotFirstQuest\""), std::string::npos) << "a grant known stays written";
    kill();
    const auto look = KivoPuzzlePlayerMe::storedRecord();
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->isFreeFirstUseSpent(kPowerUpExpander) && look->isFreeFirstUseSpent(kPowerUpBombPlacer))
        << "what it spent, kept";
}

// A grant made in memory moves its flag only with a save that reached the disk. A run whose
// record cannot be written spends nothing for good: the next run that can save gives it once.
// A flag's own write that fails is set right by the next load.
TEST_F(GrantFlagsTest, AFlagFollowsOnlyASaveThatReachedTheDisk) {
    for (const auto& grant : grants()) {
        SCOPED_TRACE(grant.name);
        grant.setFlag(false);
        std::filesystem::remove(archivePath());
        kill();

        // Documents/ cannot be written.
        auto me = KivoPuzzlePlayerMe::player();
        grant.give(*me);
        EXPECT_TRUE(grant.recorded(*me)) << "given in this run";
        failWritesInside(plat::documentsDirectory());
        EXPECT_FALSE(me->archiveMe());
        plat::setWriteFaultInjector(nullptr);
        EXPECT_FALSE(grant.flag()) << "not before the record is on the disk";
        kill();
        me = KivoPuzzlePlayerMe::player();
        EXPECT_FALSE(grant.recorded(*me)) << "the next run gives it again";
        grant.give(*me);
        ASSERT_TRUE(me->archiveMe());
        EXPECT_TRUE(grant.flag()) << "with the save that holds it";

        // Preferences/ cannot be written: the record is saved, the flag's write fails.
        grant.setFlag(false);
        std::filesystem::remove(archivePath());
        kill();
        me = KivoPuzzlePlayerMe::player();
        grant.give(*me);
        failWritesInside(settingsFolder());
        ASSERT_TRUE(me->archiveMe());
        plat::setWriteFaultInjector(nullptr);
        kill();
        EXPECT_FALSE(grant.flag()) << "the flag's write failed";
        me = KivoPuzzlePlayerMe::player();
        EXPECT_TRUE(grant.recorded(*me)) << "given once";
        EXPECT_TRUE(grant.flag()) << "set by the load from the record";
    }
}

// A free take freed by its record (the level gone unplayed) is free on the disk only with that
// record's save: a save that fails leaves the round and the flag, a flag's clearing that fails is
// undone by the next load.
TEST_F(GrantFlagsTest, AFreedTakeIsFreeOnlyWithTheSaveThatFreesIt) {
    const auto spent = [] { return KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpAddMoves); };
    const struct {
        const char* name;
        bool failDocuments;
        bool failSettings;
        bool freeAfterTheNextStart;
    } cases[] = {
        {"both saved", false, false, true},
        {"the record's save fails", true, false, false},
        {"the flag's clearing fails", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(archivePath());
        KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpAddMoves, false);
        KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpAddTime, false);
        kill();
        auto me = KivoPuzzlePlayerMe::player();
        auto level = makeTestLevel(2);
        level->setPuzzleIndex(2);
        me->setCurrentPuzzle(level);
        ASSERT_TRUE(me->holdFreePowerUpInForceForPuzzle(*level, kPowerUpAddMoves));
        ASSERT_TRUE(me->archiveMe());
        ASSERT_TRUE(spent());

        me->setCurrentPuzzle(nullptr);
        EXPECT_FALSE(me->isFreeFirstUseSpent(kPowerUpAddMoves)) << "free again in this run";
        if (c.failDocuments) failWritesInside(plat::documentsDirectory());
        if (c.failSettings) failWritesInside(settingsFolder());
        (void)me->archiveMe();
        plat::setWriteFaultInjector(nullptr);
        kill();
        me = KivoPuzzlePlayerMe::player();
        EXPECT_EQ(!me->isFreeFirstUseSpent(kPowerUpAddMoves), c.freeAfterTheNextStart);
        EXPECT_EQ(!spent(), c.freeAfterTheNextStart) << "the flag says what the record says";
        EXPECT_EQ(KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpAddTime), spent()) << "with its companion";
        EXPECT_EQ(me->holdsRoundOfCurrentPuzzle(), !c.freeAfterTheNextStart) << "or still held in its round";
        EXPECT_EQ(me->supplyCrateQuantity(), 0) << "never given back as bought";
    }
}

// What must follow the record waits for its next save that reaches the disk, and runs once.
TEST_F(GrantFlagsTest, AFollowUpRunsOnceAfterTheNextSaveThatReachedTheDisk) {
    KivoPuzzlePlayerMe me;
    int runs = 0;
    me.runAfterNextSave([&runs] { ++runs; });
    failWritesInside(plat::documentsDirectory());
    EXPECT_FALSE(me.archiveMe());
    plat::setWriteFaultInjector(nullptr);
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(me.archiveMe());
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(me.archiveMe());
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace zel::test
