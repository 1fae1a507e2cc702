// A start that drops the interrupted level (an update) leaves what the level's round held exactly
// once at every instant: given back (crates for what was paid, a free take free again) and saved,
// or still held. DataFolderCopies keeps every state the data folder passes through from the start
// on (a kill leaves one of them), with and without a map visit (the prompts' look at the stored
// record) before the next save; each state is read again by a fresh start, then started once
// more. A start whose settings it could not read is no update: the level stays, with its round.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../game/DataFolderCopies.h"
#include "../platform/UnreadableFiles.h"
#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/PopUpPrompt.h"
#include "fw/Scene.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace zeltest {
namespace {

namespace fs = std::filesystem;
using zel::KivoPuzzlePlayerMe;
using OnBoard = KivoPuzzlePlayerMe::PowerUpOnBoard;

class RestoredLevelScene : public fw::Scene {};

bool spent(int type) { return zel::KivoPuzzlePowerUp::powerUpWithType(type)->isTutorialWatched(); }

// What the interrupted level's round holds, and how "exactly once" reads on a record.
struct HeldRound {
    const char* name;
    std::function<void(KivoPuzzlePlayerMe&, const std::shared_ptr<zel::KivoPuzzle>&)> hold;
    std::function<void(KivoPuzzlePlayerMe&)> expectOnce;
};

int paidInForce(KivoPuzzlePlayerMe& me) { return me.currentPuzzle() && me.paidPowerUpInForceForCurrentPuzzle() ? 1 : 0; }

void expectFreeTakeOnce(KivoPuzzlePlayerMe& me, int type) {
    const bool held = me.currentPuzzle() && me.freePowerUpInForceForCurrentPuzzle() == type;
    EXPECT_EQ(spent(type), held) << "spent: in force in the saved round; not held: free again";
    EXPECT_EQ(me.supplyCrateQuantity(), 0) << "a free take is never given back as bought";
}

std::vector<HeldRound> heldRounds() {
    return {
        {"a supply crate opened at its start",
         [](KivoPuzzlePlayerMe& me, const auto& level) {
             me.setSupplyCrateQuantity(1);
             ASSERT_TRUE(me.openSupplyCrateForPuzzle(level, zel::kPowerUpDynamite));
         },
         [](KivoPuzzlePlayerMe& me) { EXPECT_EQ(me.supplyCrateQuantity() + paidInForce(me), 1); }},
        {"a paid power-up kept for its board",
         [](KivoPuzzlePlayerMe& me, const auto& level) {
             me.setCurrentPuzzle(level);
             ASSERT_TRUE(me.keepPowerUpForPuzzle(*level, zel::kPowerUpAddMoves));
         },
         [](KivoPuzzlePlayerMe& me) {
             const int kept = me.currentPuzzle() ? static_cast<int>(me.powerUpsForCurrentPuzzle().size()) : 0;
             EXPECT_EQ(me.supplyCrateQuantity() + kept, 1);
         }},
        {"a paid power-up in force, waiting on its board",
         [](KivoPuzzlePlayerMe& me, const auto& level) {
             me.setCurrentPuzzle(level);
             ASSERT_TRUE(me.holdPaidPowerUpInForceForPuzzle(*level, zel::kPowerUpMovesAndBomb));
             me.keepPowerUpOnBoardForPuzzle(*level, OnBoard{zel::kPowerUpMovesAndBomb, true});
         },
         [](KivoPuzzlePlayerMe& me) { EXPECT_EQ(me.supplyCrateQuantity() + paidInForce(me), 1); }},
        {"a free take of moves in force",
         [](KivoPuzzlePlayerMe& me, const auto& level) {
             me.setCurrentPuzzle(level);
             ASSERT_TRUE(me.holdFreePowerUpInForceForPuzzle(*level, zel::kPowerUpAddMoves));
         },
         [](KivoPuzzlePlayerMe& me) {
             expectFreeTakeOnce(me, zel::kPowerUpAddMoves);
             EXPECT_EQ(spent(zel::kPowerUpAddTime), spent(zel::kPowerUpAddMoves)) << "with its companion";
         }},
        {"a free bomb in force, waiting on its board",
         [](KivoPuzzlePlayerMe& me, const auto& level) {
             me.setCurrentPuzzle(level);
             ASSERT_TRUE(me.holdFreePowerUpInForceForPuzzle(*level, zel::kPowerUpBombPlacer));
             me.keepPowerUpOnBoardForPuzzle(*level, OnBoard{zel::kPowerUpBombPlacer, false});
         },
         [](KivoPuzzlePlayerMe& me) { expectFreeTakeOnce(me, zel::kPowerUpBombPlacer); }},
    };
}

class StartDropTest : public AppFixture {
protected:
    static KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    static std::shared_ptr<zel::KivoPuzzle> level(int index) {
        return zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(index);
    }
    static std::shared_ptr<fw::Scene> start() {
        zel::AppDelegate delegate;
        delegate.setRestoreSceneBuilder([](auto) { return std::make_shared<RestoredLevelScene>(); });
        return delegate.startScene();
    }
    // The game killed: only what the data folder holds is left for the next start.
    static void kill() {
        plat::UserDefaults::resetAll();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    static void startAfresh(const DataFolderCopies::Copy& copy) {
        kill();
        DataFolderCopies::restore(plat::dataDirectory(), copy);
        kill();
    }

    // The record holding the round of level 5, saved by an older version of the program; what
    // the round holds is the player's, the settings' flags following the record.
    static void holdARoundSavedByAnOlderVersion(const HeldRound& round) {
        startAfresh({});
        zel::KPDefaultHelper::setPreviousVersion("0.0.1");
        round.hold(me(), level(5));
        ASSERT_TRUE(me().archiveMe());
        kill();  // the next start's load sets the flags the record says were spent
        ASSERT_TRUE(me().currentPuzzle());
        kill();
    }
};

TEST_F(StartDropTest, AnUpdateLeavesWhatTheDroppedRoundHeldOnceAtEveryInstant) {
    for (const auto& round : heldRounds()) {
        for (const bool mapVisit : {false, true}) {
            SCOPED_TRACE(std::string(round.name) + (mapVisit ? ", the map visited before the next save" : ""));
            holdARoundSavedByAnOlderVersion(round);
            if (HasFatalFailure()) return;
            std::vector<DataFolderCopies::Copy> states;
            {
                DataFolderCopies copies(plat::dataDirectory());
                plat::LogCapture log;
                EXPECT_FALSE(std::dynamic_pointer_cast<RestoredLevelScene>(start())) << "an update: home";
                EXPECT_TRUE(log.contains("the interrupted level 5 is dropped: the program was updated"));
                EXPECT_FALSE(me().currentPuzzle());
                round.expectOnce(me());
                if (mapVisit) (void)zel::PopUpPrompt::storedProgress();
                round.expectOnce(me());
                me().archiveMe();
                states = copies.stop();
            }
            ASSERT_GE(states.size(), 3u) << "the start's save, the version, the next save";
            for (std::size_t i = 0; i < states.size(); ++i) {
                SCOPED_TRACE("killed before write " + std::to_string(i + 1) + " of " + std::to_string(states.size() - 1));
                startAfresh(states[i]);
                round.expectOnce(me());
                // Started once more: an update not yet stored drops again, once.
                (void)start();
                round.expectOnce(me());
                kill();
                round.expectOnce(me());
                EXPECT_EQ(zel::KPDefaultHelper::getPreviousVersion(), plat::appShortVersion());
            }
        }
    }
}

// The start's lines name what the dropped round gave back as what it was (a supply crate's prize,
// a power-up bought, a free take) and give the drop's own reason.
TEST_F(StartDropTest, TheDropSaysWhatEachRoundGaveBackAndWhy) {
    const std::vector<std::pair<const char*, std::string>> said = {
        {"a supply crate opened at its start", "the supply crate spent on level 5's round (its prize, power-up 11) is given back"},
        {"a paid power-up kept for its board", "1 paid power-up(s) given back as supply crates: bought for level 5"},
        {"a paid power-up in force, waiting on its board", "1 paid power-up(s) given back as supply crates: bought for level 5"},
        {"a free take of moves in force", "the free take of power-up 1 in level 5's round is free again"},
        {"a free bomb in force, waiting on its board", "the free take of power-up 3 in level 5's round is free again"},
    };
    const auto rounds = heldRounds();
    ASSERT_EQ(rounds.size(), said.size());
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        SCOPED_TRACE(rounds[i].name);
        ASSERT_EQ(std::string(rounds[i].name), said[i].first);
        holdARoundSavedByAnOlderVersion(rounds[i]);
        if (HasFatalFailure()) return;
        plat::LogCapture log;
        (void)start();
        const std::string why = "the program was updated from version 0.0.1 to " + plat::appShortVersion();
        EXPECT_TRUE(log.contains(said[i].second)) << said[i].second;
        int givenBack = 0;
        for (const auto& line : log.lines()) {
            if (line.level == plat::LogLevel::Debug || line.text.rfind("Player: ", 0) != 0) continue;
            ++givenBack;
            EXPECT_NE(line.text.find(why), std::string::npos) << "the drop's own reason: " << line.text;
            EXPECT_EQ(line.text.find("no longer the interrupted"), std::string::npos) << line.text;
            const bool paid = rounds[i].name == std::string("a paid power-up kept for its board") ||
                              rounds[i].name == std::string("a paid power-up in force, waiting on its board");
            if (!paid) {
                EXPECT_EQ(line.text.find("bought"), std::string::npos) << "not bought: " << line.text;
            }
        }
        EXPECT_EQ(givenBack, 1) << "one line for what the round held";
    }
}

// Settings the start could not read hold no version it can know: the start is no update, the
// interrupted level is restored with its round, the kept file is said once and no drop is said.
// Mended while the game runs, the settings stay unread and unwritten for the run, and a look at
// the stored record (the map's prompts) changes nothing.
TEST_F(StartDropTest, ASettingsFileTheStartCannotReadIsNoUpdate) {
    const struct {
        const char* name;
        std::function<void(const std::string& settingsPath)> spoil;
    } forms[] = {
        {"the settings file a folder",
         [](const std::string& path) {
             fs::remove_all(path);
             fs::create_directories(path);
         }},
        {"Preferences/ a file",
         [](const std::string& path) {
             const auto folder = fs::path(path).parent_path();
             fs::remove_all(folder);
             std::ofstream(folder) << "not a folder";
         }},
    };
    for (const auto& form : forms) {
        for (const auto& round : heldRounds()) {
            SCOPED_TRACE(std::string(form.name) + ", " + round.name);
            DataFolderOfItsOwn folder(sandbox);
            holdARoundSavedByAnOlderVersion(round);
            if (HasFatalFailure()) return;
            const std::string path = plat::UserDefaults::standard().filePath();
            form.spoil(path);
            kill();
            plat::LogCapture log;
            EXPECT_TRUE(std::dynamic_pointer_cast<RestoredLevelScene>(start())) << "restored, not dropped";
            ASSERT_TRUE(me().currentPuzzle());
            EXPECT_TRUE(me().holdsRoundOfCurrentPuzzle());
            EXPECT_FALSE(log.contains("is dropped"));
            int kept = 0;
            for (const auto& line : log.lines()) {
                const bool said = line.level != plat::LogLevel::Debug;
                kept += said && line.text.find("not written over") != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(kept, 1) << "the kept settings said once";

            // The player mends the folder while the game runs.
            fs::remove_all(fs::path(path).parent_path());
            fs::create_directories(fs::path(path).parent_path());
            {
                std::ofstream mended(path);
                mended << "{\"format\": \"zelvane-user-defaults\", \"version\": 1, \"values\": {}}\n";
            }
            const std::string mendedBytes = describePath(path);
            (void)zel::PopUpPrompt::storedProgress();
            EXPECT_TRUE(me().archiveMe());
            zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
            EXPECT_EQ(describePath(path), mendedBytes) << "kept for the run: never written over";
            ASSERT_TRUE(me().currentPuzzle());
            const auto stored = KivoPuzzlePlayerMe::storedRecord();
            ASSERT_TRUE(stored);
            EXPECT_TRUE(stored->holdsRoundOfCurrentPuzzle()) << "the round still saved";
        }
    }
}

// Settings found damaged at the start are moved aside with their readable keys kept: where the
// version was among those lost, the start is no update either (the running version is stored);
// where it was read, it counts as it is.
TEST_F(StartDropTest, DamagedSettingsThatLostTheVersionAreNoUpdate) {
    const struct {
        const char* name;
        const char* settings;
        bool dropped;
    } cases[] = {
        {"not JSON", "{\"format\": \"zelvane-user-defaults\", \"vers", false},
        {"the version lost with a damaged key",
         "{\"format\": \"zelvane-user-defaults\", \"version\": 1, \"values\": {\"kVersionNumber\": {\"t\": \"?\"}}}\n", false},
        {"the older version read beside a damaged key",
         "{\"format\": \"zelvane-user-defaults\", \"version\": 1, \"values\": {\"kVersionNumber\": {\"t\": \"string\", "
         "\"v\": \"0.0.1\"}, \"broken\": {\"t\": \"?\"}}}\n",
         true},
    };
    const HeldRound round = heldRounds().front();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdARoundSavedByAnOlderVersion(round);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(plat::writeFileAtomically(plat::UserDefaults::standard().filePath(), c.settings));
        kill();
        EXPECT_EQ(std::dynamic_pointer_cast<RestoredLevelScene>(start()) == nullptr, c.dropped);
        round.expectOnce(me());
        EXPECT_EQ(zel::KPDefaultHelper::getPreviousVersion(), plat::appShortVersion());
        kill();
        EXPECT_EQ(me().currentPuzzle() == nullptr, c.dropped) << "as the next start finds it";
        round.expectOnce(me());
    }
}

// What the record says was granted once stays granted once when the start cannot read the
// settings whose flags follow it: the free takes spent, the free lives refill, the first supply
// crates and the first quest are not given again in that run.
TEST_F(StartDropTest, ASettingsFileTheStartCannotReadGrantsNothingTwice) {
    DataFolderOfItsOwn folder(sandbox);
    startAfresh({});
    const auto level = StartDropTest::level(5);
    me().setCurrentPuzzle(level);
    ASSERT_TRUE(me().holdFreePowerUpInForceForPuzzle(*level, zel::kPowerUpExpander));
    me().endRoundOfCurrentPuzzle();  // the take used by its round
    me().useFreeLives();
    me().handOutFirstSupplyCrates(1);
    zel::KPDefaultHelper::completeTutorialPackWithName("Quests");
    zel::KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    ASSERT_TRUE(me().currentQuest());
    me().setCurrentQuest(nullptr);  // rewarded: waiting for the next one
    me().setTimeForNextQuest(plat::now() + 3600.0);
    ASSERT_TRUE(me().archiveMe());
    kill();
    (void)me();
    ASSERT_TRUE(spent(zel::kPowerUpExpander)) << "the flag set by the record's load";

    const std::string settings = plat::UserDefaults::standard().filePath();
    fs::remove_all(settings);
    fs::create_directories(settings);
    kill();
    (void)start();
    EXPECT_TRUE(spent(zel::kPowerUpExpander)) << "offered free a second time";
    EXPECT_FALSE(spent(zel::kPowerUpBombPlacer)) << "a take never spent stays free";
    EXPECT_TRUE(me().haveUsedFreeLives()) << "the free refill a second time";
    me().handOutFirstSupplyCrates(1);
    EXPECT_EQ(me().supplyCrateQuantity(), 1) << "the first crates a second time";
    zel::KPDefaultHelper::completeTutorialPackWithName("Quests");  // the tutorial played again
    zel::KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    EXPECT_FALSE(me().currentQuest()) << "the first quest a second time";
}

}  // namespace
}  // namespace zeltest
