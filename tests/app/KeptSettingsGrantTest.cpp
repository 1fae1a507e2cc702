// A record that does not know a one-time grant (one from a build before the grant's key, or a new
// one) and a start whose settings it could not read (kept: a folder where their file should be).
// The record learns nothing from those settings: its saves keep the grant "not known", and the
// first start that reads the settings again learns it from the flag, added to what the record
// spent in the meantime, never freeing it. Each start with the settings kept runs in a child
// process of its own, as the program would; the parent, which never found the settings unreadable,
// is the next start once the player has mended the folder.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "../platform/UnreadableFiles.h"
#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "fw/Scene.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace zeltest {
namespace {

namespace fs = std::filesystem;
using zel::KivoPuzzlePlayerMe;

KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
bool flagSpent(int type) { return zel::KivoPuzzlePowerUp::isFreeFirstUseSpent(type); }

// The free takes an older build spent: moves and time go together, and the bomb placer.
const std::vector<int> kSpentBefore = {zel::kPowerUpAddMoves, zel::kPowerUpAddTime, zel::kPowerUpBombPlacer};

// One grant: what the older build left (the record's word and the settings' flag), and the key(s)
// its record did not have.
struct Grant {
    const char* name;
    const char* key;
    std::function<void(KivoPuzzlePlayerMe&)> give;
    std::function<bool(const KivoPuzzlePlayerMe&)> given;
    std::function<bool()> flagged;
};

std::vector<Grant> grants() {
    const auto eachSpent = [](auto spent) {
        for (const int kind : kSpentBefore) {
            if (!spent(kind)) return false;
        }
        return true;
    };
    return {
        {"the free takes", "freeTakesSpent",
         [](KivoPuzzlePlayerMe& player) {
             player.spendFreeTake(zel::kPowerUpAddMoves);
             player.spendFreeTake(zel::kPowerUpBombPlacer);
         },
         [eachSpent](const KivoPuzzlePlayerMe& player) {
             return eachSpent([&player](int kind) { return player.isFreeFirstUseSpent(kind); });
         },
         [eachSpent] { return eachSpent(flagSpent); }},
        {"the free lives refill", "usedFreeLives", [](KivoPuzzlePlayerMe& player) { player.useFreeLives(); },
         [](const KivoPuzzlePlayerMe& player) { return player.haveUsedFreeLives(); },
         [] { return flagSpent(zel::kPowerUpLivesRefill); }},
        {"the first quest", "gotFirstQuest", [](KivoPuzzlePlayerMe& player) { player.markFirstQuestGiven(); },
         [](const KivoPuzzlePlayerMe& player) { return player.gotFirstQuest(); },
         [] { return zel::KPDefaultHelper::didUserGotFirstQuest(); }},
        {"the first supply crates", "gotFirstSupplyCrates",
         [](KivoPuzzlePlayerMe& player) { player.grantFirstSupplyCrates(0); },
         [](const KivoPuzzlePlayerMe& player) { return player.gotFirstSupplyCrates(); },
         [] { return zel::KPDefaultHelper::didUserGotFirstSupplyCrates(); }},
    };
}

class RestoredLevelScene : public fw::Scene {};

class KeptSettingsGrantTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
        ASSERT_TRUE(plat::UserDefaults::standard().synchronize());
    }
    void TearDown() override {
        plat::setWriteFaultInjector(nullptr);
        AppFixture::TearDown();
    }

    // The game killed: only what the data folder holds is left for the next start.
    static void kill() {
        plat::UserDefaults::resetAll();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    static std::string settingsPath() { return plat::UserDefaults::standard().filePath(); }
    static std::string recordPath() {
        return plat::joinPath(plat::documentsDirectory(), KivoPuzzlePlayerMe::kArchiveFileName);
    }

    // The program's start: the record read, the first scene chosen (an interrupted level restored).
    static void start() {
        (void)me();
        zel::AppDelegate delegate;
        delegate.setRestoreSceneBuilder([](auto) { return std::make_shared<RestoredLevelScene>(); });
        (void)delegate.startScene();
    }

    // The record on the disk as a build before `keys` wrote it: today's record with the keys taken out.
    static void takeOutOfTheRecord(std::initializer_list<const char*> keys) {
        auto archive = nlohmann::ordered_json::parse(plat::readFile(recordPath()).value_or("{}"));
        auto& fields = archive["root"]["v"];
        for (const char* key : keys) ASSERT_EQ(fields.erase(key), 1u) << key;
        ASSERT_TRUE(plat::writeFileAtomically(recordPath(), archive.dump(2) + "\n"));
    }

    // One start with the settings kept, in a child process: the settings' file moved aside and a
    // folder in its place, the game started and `play` run. The child's answer: whether every step
    // went as asked. The settings' file is back in place afterwards, as it was.
    bool startWithTheSettingsKept(const std::function<bool()>& play) {
        const std::string settings = settingsPath();
        const std::string aside = settings + ".aside";
        fs::rename(settings, aside);
        fs::create_directory(settings);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            kill();
            start();
            ::_exit(zel::KPDefaultHelper::areSettingsKept() && play() ? 0 : 1);
        }
        int status = 0;
        if (child > 0) ::waitpid(child, &status, 0);
        fs::remove_all(settings);
        fs::rename(aside, settings);
        return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The next start, in this process: the settings readable again as they were. Nothing that
    // was given is free again, and no line says so.
    void startWithTheSettingsRead() {
        kill();
        plat::LogCapture log;
        start();
        const std::regex freed(R"(power-up\(s\) [0-9, ]+ free|not given|does not know)");
        for (const auto& line : log.lines()) EXPECT_FALSE(std::regex_search(line.text, freed)) << line.text;
    }

    // Every grant as given, in the record and the flag; and so again at the start after, its
    // record's keys now known.
    void expectEveryGrantGiven(const char* when) {
        SCOPED_TRACE(when);
        for (const auto& grant : grants()) {
            EXPECT_TRUE(grant.given(me())) << grant.name << ": the record's word";
            EXPECT_TRUE(grant.flagged()) << grant.name << ": the flag";
        }
    }
    void expectEveryGrantGivenForGood() {
        expectEveryGrantGiven("the start that reads the settings");
        ASSERT_TRUE(me().archiveMe());
        kill();
        expectEveryGrantGiven("its flags on the disk");
        start();
        expectEveryGrantGiven("the start after");
    }

    // What an older build left: every grant given, its flag set, and the record without `keys`.
    static void leaveTheOlderBuildsState(std::initializer_list<const char*> keys) {
        for (const auto& grant : grants()) grant.give(me());
        ASSERT_TRUE(me().archiveMe());
        takeOutOfTheRecord(keys);
    }
};

// A record from before a grant's key, saved by a start whose settings are kept, then read by a
// start whose settings are readable: the grant spent under the older build stays spent.
TEST_F(KeptSettingsGrantTest, ARecordFromBeforeTheKeyLearnsTheGrantOnlyFromSettingsItRead) {
    for (const auto& grant : grants()) {
        SCOPED_TRACE(grant.name);
        DataFolderOfItsOwn folder(sandbox);
        kill();
        zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
        leaveTheOlderBuildsState({grant.key});
        if (HasFatalFailure()) return;
        const std::string recordBefore = plat::readFile(recordPath()).value_or("");

        ASSERT_TRUE(startWithTheSettingsKept([] { return me().archiveMe(); }));
        EXPECT_NE(plat::readFile(recordPath()).value_or(""), recordBefore) << "the kept start saved the record";
        EXPECT_EQ(plat::readFile(recordPath()).value_or("").find(std::string("\"") + grant.key + "\""),
                  std::string::npos)
            << "written as if the record knew";

        startWithTheSettingsRead();
        expectEveryGrantGivenForGood();
        kill();
    }
}

// Two starts in a row with the settings kept, a free take spent by the first: the start that
// reads them again holds the older build's takes and the one spent in between.
TEST_F(KeptSettingsGrantTest, TakesSpentWhileTheSettingsWereKeptAddToTheOnesLearntLater) {
    leaveTheOlderBuildsState({"freeTakesSpent"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(startWithTheSettingsKept([] {
        const auto level = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(5);
        me().setCurrentPuzzle(level);
        if (me().isFreeFirstUseSpent(zel::kPowerUpExpander)) return false;
        if (!me().holdFreePowerUpInForceForPuzzle(*level, zel::kPowerUpExpander) || !me().archiveMe()) return false;
        me().endRoundOfCurrentPuzzle();
        return me().archiveMe();
    }));
    ASSERT_TRUE(startWithTheSettingsKept([] { return me().isFreeFirstUseSpent(zel::kPowerUpExpander) && me().archiveMe(); }))
        << "the take spent in the first kept start, still spent in the second";

    startWithTheSettingsRead();
    EXPECT_TRUE(me().isFreeFirstUseSpent(zel::kPowerUpExpander)) << "spent in between";
    EXPECT_TRUE(flagSpent(zel::kPowerUpExpander));
    expectEveryGrantGivenForGood();
    EXPECT_TRUE(flagSpent(zel::kPowerUpExpander)) << "and on the disk";
    EXPECT_FALSE(flagSpent(zel::kPowerUpMovesAndIceCracker)) << "a take never spent stays free";
    EXPECT_FALSE(me().isFreeFirstUseSpent(zel::kPowerUpMovesAndIceCracker));
}

// A new record (no file) saved by a start with the settings kept, or a start whose settings are
// kept and whose record cannot be written either: the next start learns every grant from the flags.
TEST_F(KeptSettingsGrantTest, ARecordThatKnowsNoGrantLearnsThemAllFromSettingsItRead) {
    const struct {
        const char* name;
        bool recordOnTheDisk;
        bool documentsUnwritable;
    } cases[] = {
        {"a new record, saved while the settings are kept", false, false},
        {"a record from before the keys, the settings kept and Documents/ unwritable", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderOfItsOwn folder(sandbox);
        kill();
        zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
        leaveTheOlderBuildsState({"freeTakesSpent", "usedFreeLives", "gotFirstQuest", "gotFirstSupplyCrates"});
        ASSERT_FALSE(HasFatalFailure());
        if (!c.recordOnTheDisk) fs::remove(recordPath());
        const std::string recordBefore = plat::readFile(recordPath()).value_or("none");
        const bool documentsUnwritable = c.documentsUnwritable;

        ASSERT_TRUE(startWithTheSettingsKept([documentsUnwritable] {
            if (documentsUnwritable) {
                plat::setWriteFaultInjector([](plat::WriteStep step, const std::string& path) {
                    return step == plat::WriteStep::Open && plat::isPathInside(path, plat::documentsDirectory());
                });
            }
            return me().archiveMe() != documentsUnwritable;
        }));
        if (c.documentsUnwritable) {
            EXPECT_EQ(plat::readFile(recordPath()).value_or("none"), recordBefore) << "nothing written";
        } else {
            EXPECT_TRUE(fs::exists(recordPath())) << "the new record saved";
        }

        startWithTheSettingsRead();
        expectEveryGrantGivenForGood();
        kill();
    }
}

}  // namespace
}  // namespace zeltest
