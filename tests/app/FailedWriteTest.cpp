// Every action that writes the player's record and a second file (a flag of the settings, the
// purchase totals, the version), run while one of the writes fails rather than being cut by a
// kill: the record's (Documents/ cannot be written), the settings' (Preferences/ cannot be
// written), or the settings this run could not read at its start (kept). The run ends, the place
// is mended, and the next start reads the disk afresh.
//
// What must hold:
// - on the disk after the failing run, a flag that follows a grant never stands set without the
//   record that holds the grant (nor a freed take's flag cleared while the record holds it);
// - a kept settings file is never written by the run;
// - the next start holds the grant once or not at all, its flags saying what its record says, and
//   the game then gives what the failing run gave only in memory, once: nothing is spent for good
//   by a run that could not save it, nothing is given twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../game/StoreTestSupport.h"
#include "../platform/UnreadableFiles.h"
#include "AppTestSupport.h"
#include "ChainPlayer.h"
#include "app/AppDelegate.h"
#include "board/BoardSpriteSheets.h"
#include "game/KivoGameDirector.h"
#include "game/LivesRefill.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/AppInfo.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "platform/UserDefaults.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseGrant.h"
#include "services/KPPurchaseLedger.h"
#include "services/LocalyticsEventsManager.h"

namespace zeltest {
namespace {

namespace fs = std::filesystem;
using zel::KivoPuzzlePlayerMe;

enum class Failing { TheRecord, TheSettings, TheSettingsKept };

const char* nameOf(Failing failing) {
    switch (failing) {
        case Failing::TheRecord: return "the record's write fails";
        case Failing::TheSettings: return "the settings' write fails";
        case Failing::TheSettingsKept: return "the settings are kept (unreadable at the start)";
    }
    return "?";
}

KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
bool flagSpent(int type) { return zel::KivoPuzzlePowerUp::isFreeFirstUseSpent(type); }
bool refilled() { return me().lives()->currentNumberOfLives() == zel::KivoPuzzleLives::kMaximumLives; }
int paidInForce() { return me().currentPuzzle() && me().paidPowerUpInForceForCurrentPuzzle() ? 1 : 0; }
bool freeTakeHeld(int type) { return me().currentPuzzle() && me().freePowerUpInForceForCurrentPuzzle() == type; }

class RestoredLevelScene : public fw::Scene {};

// What level 12's out-of-moves offer holds: moves and a bomb.
constexpr int kOffered = zel::kPowerUpMovesAndBomb;

class FailedWriteTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zel::loadBoardSpriteSheets();
        zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
    }
    void TearDown() override {
        plat::setWriteFaultInjector(nullptr);
        AppFixture::TearDown();
    }

    // The game killed: only what the data folder holds is left for the next start.
    void kill() {
        harness->runScene(fw::Scene::create());
        harness->step();
        plat::UserDefaults::resetAll();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    // The program's start: an update drops the interrupted level, otherwise it is restored.
    static std::shared_ptr<fw::Scene> start() {
        zel::AppDelegate delegate;
        delegate.setRestoreSceneBuilder([](auto) { return std::make_shared<RestoredLevelScene>(); });
        return delegate.startScene();
    }
    static std::string settingsPath() { return plat::UserDefaults::standard().filePath(); }
    // Every write into `folder` fails at its open, as in a folder without write permission.
    static void failWritesInside(const std::string& folder) {
        plat::setWriteFaultInjector([folder](plat::WriteStep step, const std::string& path) {
            return step == plat::WriteStep::Open && plat::isPathInside(path, folder);
        });
    }

    // ---- the free take at the out-of-moves offer, played as a player plays it -----------------

    bool advanceUntil(const std::function<bool()>& done, double seconds) {
        for (double waited = 0; waited < seconds; waited += 1.0 / 60.0) {
            if (done()) return true;
            harness->step();
        }
        return done();
    }
    // Level 12 lost at its last move; the offer's power-up tapped. The type offered, or 0.
    int takeTheOfferedPowerUp() {
        const auto level = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(12);
        level->resetPuzzle();
        scene_ = zel::KivoGameDirector::initWithPuzzle(level, false);
        harness->runScene(scene_);
        harness->advance(0.5);
        harness->tap({160.0f, 240.0f});  // the start card waits for a tap
        harness->advance(1.5);
        level->setLimiterAmount(1);  // the last move
        const auto chain = nextChain(*scene_->gameBoard(), *scene_->puzzle());
        if (chain.empty()) return 0;
        dragChain(*harness, *scene_->gameBoard(), chain);
        if (!advanceUntil([&] { return scene_->callItQuitsAndPowerUpsPopUp() != nullptr; }, 4.0)) return 0;
        harness->advance(1.5);
        const auto& buttons = scene_->callItQuitsAndPowerUpsPopUp()->powerUpButtons();
        if (buttons.empty()) return 0;
        const int type = buttons.front()->powerUp()->powerUpType();
        harness->tap(centreOf(*buttons.front()));
        harness->step();
        return type;
    }

    // ---- the table -----------------------------------------------------------------------------

    struct Row {
        const char* what;
        std::function<void(FailedWriteTest&)> before;  // the state the action starts from, saved
        std::function<void(FailedWriteTest&)> act;     // what the game does
        // The disk after the failing run, read without loading (the settings and a look at the
        // record): no flag ahead of its record.
        std::function<void(const KivoPuzzlePlayerMe* onDisk)> expectFlagsBehindTheRecord;
        // A state read afresh: the grant held once or not at all, its flags as its record says.
        std::function<void()> expectWhole;
        // Whether the record holds the grant.
        std::function<bool()> given;
        // What the game does the next time it could give it (the map entered again, the store
        // handing its unfinished transaction again, the offer shown again, the program started).
        std::function<void(FailedWriteTest&)> again;
    };

    std::vector<Row> rows();
    void play(const Row& row, Failing failing);

    std::shared_ptr<zel::KivoGameDirector> scene_;
    StoreScope* store_ = nullptr;
};

// The store's grant of a power-up paid at the offer, as the scene hands it to the ledger: kept for
// the interrupted level, the purchase counted once the record holding it is saved.
void buyAPowerUpForTheInterruptedLevel() {
    zel::KPPurchaseLedger::grantOnce("power-up-1", [] {
        zel::KPPurchaseLedger::afterGrantSaved([] {
            zel::LocalyticsEventsManager::sharedManager().tagEventPurchaseItem(
                *zel::KPPurchaseItem::purchaseItemWithProductID("PowerUpMovesAndBomb"), nullptr);
        });
        if (const auto& level = me().currentPuzzle()) me().keepPowerUpForPuzzle(*level, zel::kPowerUpMovesAndBomb);
    });
}

// The record as the disk holds it says the grant was given (a look: nothing changes).
bool recordSays(const KivoPuzzlePlayerMe* onDisk, bool (KivoPuzzlePlayerMe::*given)() const) {
    return onDisk && (onDisk->*given)();
}

std::vector<FailedWriteTest::Row> FailedWriteTest::rows() {
    const auto loseThreeLives = [](FailedWriteTest&) {
        for (int i = 0; i < 3; ++i) me().decreaseLife();
        ASSERT_TRUE(me().archiveMe());
    };
    const auto interruptedRoundOfAnOlderVersion = [](auto hold) {
        return [hold](FailedWriteTest&) {
            const auto level = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(5);
            hold(level);
            ASSERT_TRUE(me().archiveMe());
            zel::KPDefaultHelper::setPreviousVersion("0.0.1");
        };
    };
    const auto refillFlagFollows = [](const KivoPuzzlePlayerMe* onDisk) {
        if (flagSpent(zel::kPowerUpLivesRefill)) {
            EXPECT_TRUE(recordSays(onDisk, &KivoPuzzlePlayerMe::haveUsedFreeLives)) << "the refill's flag ahead";
        }
    };
    return {
        {"the free take at the out-of-moves offer", [](FailedWriteTest&) {},
         [](FailedWriteTest& t) { ASSERT_EQ(t.takeTheOfferedPowerUp(), kOffered) << "the free take of level 12's offer"; },
         [](const KivoPuzzlePlayerMe* onDisk) {
             if (flagSpent(kOffered)) {
                 EXPECT_TRUE(onDisk && onDisk->isFreeFirstUseSpent(kOffered)) << "spent before its record";
             }
         },
         [] {
             const bool spent = me().isFreeFirstUseSpent(kOffered);
             EXPECT_EQ(spent, freeTakeHeld(kOffered)) << "spent: in force in the saved round";
             EXPECT_EQ(flagSpent(kOffered), spent) << "the flag says what the record says";
             EXPECT_EQ(me().supplyCrateQuantity(), 0) << "never given back as bought";
         },
         [] { return me().isFreeFirstUseSpent(kOffered); },
         [](FailedWriteTest& t) {
             // The next time the round runs out the offer is free exactly when the record says so.
             if (!me().isFreeFirstUseSpent(kOffered)) {
                 ASSERT_EQ(t.takeTheOfferedPowerUp(), kOffered);
             }
         }},
        {"a free take freed by an update's drop",
         interruptedRoundOfAnOlderVersion([](const auto& level) {
             me().setCurrentPuzzle(level);
             ASSERT_TRUE(me().holdFreePowerUpInForceForPuzzle(*level, zel::kPowerUpBombPlacer));
         }),
         [](FailedWriteTest&) { (void)start(); },
         [](const KivoPuzzlePlayerMe* onDisk) {
             if (!flagSpent(zel::kPowerUpBombPlacer)) {
                 EXPECT_FALSE(onDisk && onDisk->isFreeFirstUseSpent(zel::kPowerUpBombPlacer)) << "freed before its record";
             }
             if (zel::KPDefaultHelper::getPreviousVersion() == plat::appShortVersion()) {
                 EXPECT_FALSE(onDisk && onDisk->currentPuzzle()) << "the version stored before the drop's save";
             }
         },
         [] {
             const bool spent = me().isFreeFirstUseSpent(zel::kPowerUpBombPlacer);
             EXPECT_EQ(spent, freeTakeHeld(zel::kPowerUpBombPlacer)) << "free, or still held in its round";
             EXPECT_EQ(flagSpent(zel::kPowerUpBombPlacer), spent) << "the flag says what the record says";
             EXPECT_EQ(me().supplyCrateQuantity(), 0) << "never given back as bought";
         },
         [] { return !me().isFreeFirstUseSpent(zel::kPowerUpBombPlacer) && !me().currentPuzzle(); },
         [](FailedWriteTest&) { (void)start(); }},
        {"a free take freed by a level that cannot be played again",
         [](FailedWriteTest&) {
             const auto level = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(5);
             me().setCurrentPuzzle(level);
             ASSERT_TRUE(me().holdFreePowerUpInForceForPuzzle(*level, zel::kPowerUpBombPlacer));
             // Saved with numbers no round can have: the next load drops it.
             const int moves = level->limiterAmount();
             level->setLimiterAmount(-1);
             ASSERT_TRUE(me().archiveMe());
             level->setLimiterAmount(moves);
         },
         [](FailedWriteTest&) { (void)me().archiveMe(); },  // the load dropped it; the run's next save
         [](const KivoPuzzlePlayerMe* onDisk) {
             if (!flagSpent(zel::kPowerUpBombPlacer)) {
                 EXPECT_FALSE(onDisk && onDisk->isFreeFirstUseSpent(zel::kPowerUpBombPlacer)) << "freed before its record";
             }
         },
         [] {
             EXPECT_FALSE(me().currentPuzzle()) << "never restored";
             EXPECT_FALSE(me().isFreeFirstUseSpent(zel::kPowerUpBombPlacer)) << "free again";
             EXPECT_FALSE(flagSpent(zel::kPowerUpBombPlacer)) << "the flag says what the record says";
             EXPECT_EQ(me().supplyCrateQuantity(), 0) << "never given back as bought";
         },
         [] { return !me().isFreeFirstUseSpent(zel::kPowerUpBombPlacer); },
         [](FailedWriteTest&) { (void)me().archiveMe(); }},
        {"a supply crate's round dropped by an update",
         interruptedRoundOfAnOlderVersion([](const auto& level) {
             me().setSupplyCrateQuantity(1);
             ASSERT_TRUE(me().openSupplyCrateForPuzzle(level, zel::kPowerUpDynamite));
         }),
         [](FailedWriteTest&) { (void)start(); },
         [](const KivoPuzzlePlayerMe*) {},
         [] { EXPECT_EQ(me().supplyCrateQuantity() + paidInForce(), 1) << "the crate once: held or given back"; },
         [] { return me().supplyCrateQuantity() == 1 && !me().currentPuzzle(); },
         [](FailedWriteTest&) { (void)start(); }},
        {"the free lives refill", loseThreeLives, [](FailedWriteTest&) { zel::grantFreeLivesRefill(me()); },
         refillFlagFollows,
         [] {
             EXPECT_EQ(refilled(), me().haveUsedFreeLives()) << "spent with its lives, or not at all";
             EXPECT_EQ(flagSpent(zel::kPowerUpLivesRefill), me().haveUsedFreeLives());
         },
         [] { return me().haveUsedFreeLives(); },
         [](FailedWriteTest&) {
             // The map's lives pop-up, tapped: free while the record says so.
             if (!me().haveUsedFreeLives()) zel::grantFreeLivesRefill(me());
         }},
        {"lives bought", loseThreeLives,
         [](FailedWriteTest&) {
             zel::KPPurchaseLedger::grantOnce("lives-1", [] { zel::KPPurchaseGrant::grantFromCatalogue("lives", nullptr); });
         },
         refillFlagFollows,
         [] {
             const bool granted = me().hasGrantedPurchase("lives-1");
             EXPECT_EQ(refilled(), granted) << "the lives with their ledger entry";
             EXPECT_EQ(flagSpent(zel::kPowerUpLivesRefill), me().haveUsedFreeLives());
             EXPECT_LE(zel::KPDefaultHelper::getNumberOfPurchaces(), granted ? 1 : 0) << "a purchase counted twice";
         },
         [] { return me().hasGrantedPurchase("lives-1"); },
         [](FailedWriteTest&) {
             // The store hands its unfinished transaction again.
             zel::KPPurchaseLedger::grantOnce("lives-1", [] { zel::KPPurchaseGrant::grantFromCatalogue("lives", nullptr); });
         }},
        {"a crate pack bought", [](FailedWriteTest&) {},
         [](FailedWriteTest&) {
             zel::KPPurchaseLedger::grantOnce(
                 "pack-1", [] { zel::KPPurchaseGrant::grantFromCatalogue("SmallSupplyCratesPack", nullptr); });
         },
         [](const KivoPuzzlePlayerMe*) {},
         [] {
             const bool granted = me().hasGrantedPurchase("pack-1");
             EXPECT_EQ(me().supplyCrateQuantity(), granted ? 4 : 0) << "granted with its ledger entry";
             EXPECT_LE(zel::KPDefaultHelper::getNumberOfPurchaces(), granted ? 1 : 0) << "a purchase counted twice";
         },
         [] { return me().hasGrantedPurchase("pack-1"); },
         [](FailedWriteTest&) {
             zel::KPPurchaseLedger::grantOnce(
                 "pack-1", [] { zel::KPPurchaseGrant::grantFromCatalogue("SmallSupplyCratesPack", nullptr); });
         }},
        {"a power-up bought at the offer, kept for its level",
         [](FailedWriteTest&) {
             me().setCurrentPuzzle(zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(5));
             ASSERT_TRUE(me().archiveMe());
         },
         [](FailedWriteTest&) { buyAPowerUpForTheInterruptedLevel(); },
         [](const KivoPuzzlePlayerMe*) {},
         [] {
             const bool granted = me().hasGrantedPurchase("power-up-1");
             const int kept = me().currentPuzzle() ? static_cast<int>(me().powerUpsForCurrentPuzzle().size()) : 0;
             EXPECT_EQ(kept + me().supplyCrateQuantity(), granted ? 1 : 0) << "kept with its ledger entry, or given back";
             EXPECT_LE(zel::KPDefaultHelper::getNumberOfPurchaces(), granted ? 1 : 0) << "a purchase counted twice";
         },
         [] { return me().hasGrantedPurchase("power-up-1"); },
         [](FailedWriteTest&) { buyAPowerUpForTheInterruptedLevel(); }},
        {"the first quest", [](FailedWriteTest&) { zel::KPDefaultHelper::completeTutorialPackWithName("Quests"); },
         [](FailedWriteTest&) { zel::KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false); },
         [](const KivoPuzzlePlayerMe* onDisk) {
             if (zel::KPDefaultHelper::didUserGotFirstQuest()) {
                 EXPECT_TRUE(recordSays(onDisk, &KivoPuzzlePlayerMe::gotFirstQuest)) << "the flag ahead of its quest";
             }
         },
         [] {
             EXPECT_EQ(me().currentQuest() != nullptr, me().gotFirstQuest()) << "the quest with the record's word";
             EXPECT_EQ(zel::KPDefaultHelper::didUserGotFirstQuest(), me().gotFirstQuest());
             if (me().currentQuest()) {
                 EXPECT_EQ(me().currentQuest()->questTitle(), "First Quest") << "lost for a random daily quest";
             }
         },
         [] { return me().gotFirstQuest(); },
         [](FailedWriteTest&) { zel::KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false); }},
        {"the first supply crates", [](FailedWriteTest&) {}, [](FailedWriteTest&) { me().handOutFirstSupplyCrates(1); },
         [](const KivoPuzzlePlayerMe* onDisk) {
             if (zel::KPDefaultHelper::didUserGotFirstSupplyCrates()) {
                 EXPECT_TRUE(recordSays(onDisk, &KivoPuzzlePlayerMe::gotFirstSupplyCrates)) << "the flag ahead of its crate";
             }
         },
         [] {
             EXPECT_EQ(me().supplyCrateQuantity(), me().gotFirstSupplyCrates() ? 1 : 0) << "the crate with the record's word";
             EXPECT_EQ(zel::KPDefaultHelper::didUserGotFirstSupplyCrates(), me().gotFirstSupplyCrates());
         },
         [] { return me().gotFirstSupplyCrates(); }, [](FailedWriteTest&) { me().handOutFirstSupplyCrates(1); }},
        {"a quest's reward",
         [](FailedWriteTest&) {
             me().setCurrentQuest(zel::KPQuest::questWithTitle("Collect Zezu", zel::kGoalAnyZezu, 1, 3, 1));
             me().currentQuest()->questGoal()->setCurrentAmount(1);
             ASSERT_TRUE(me().archiveMe());
         },
         [](FailedWriteTest&) { zel::KPQuestManager::sharedManager().rewardPlayerMeAndMarkQuestCompletion(); },
         [](const KivoPuzzlePlayerMe*) {},
         [] {
             const bool paid = me().supplyCrateQuantity() == 3;
             EXPECT_EQ(paid, me().currentQuest() == nullptr) << "paid with the quest closed, or not at all";
         },
         [] { return me().supplyCrateQuantity() == 3; },
         [](FailedWriteTest&) {
             if (zel::KPQuestManager::sharedManager().checkForCurrentQuestCompletion()) {
                 zel::KPQuestManager::sharedManager().rewardPlayerMeAndMarkQuestCompletion();
             }
         }},
    };
}

void FailedWriteTest::play(const Row& row, Failing failing) {
    row.before(*this);
    if (HasFatalFailure()) return;
    kill();
    const std::string settings = settingsPath();
    const std::string settingsAsSaved = plat::readFile(settings).value_or("");
    if (failing == Failing::TheSettingsKept) {
        fs::remove(settings);
        fs::create_directory(settings);
        kill();
    }
    const std::string keptSettings = describePath(settings);
    (void)me();  // the run's load
    {
        StoreScope store;
        if (failing == Failing::TheRecord) failWritesInside(plat::documentsDirectory());
        if (failing == Failing::TheSettings) failWritesInside(plat::parentDirectory(settings));
        row.act(*this);
        plat::setWriteFaultInjector(nullptr);
        if (HasFatalFailure()) return;
    }
    if (failing == Failing::TheSettingsKept) {
        EXPECT_EQ(describePath(settings), keptSettings) << "a kept file is never written";
    }
    scene_.reset();
    kill();
    // The next run is another process: what this one kept is nothing to it. Its data folder is
    // the same disk under another path, which this process never read.
    plat::ScratchFolder nextRun("next-run");
    fs::copy(plat::dataDirectory(), nextRun.path(), fs::copy_options::recursive);
    struct BackToThisRunsFolder {
        std::string folder;
        ~BackToThisRunsFolder() { plat::setDataDirectoryOverride(folder); }
    } backAtTheEnd{plat::dataDirectory()};
    plat::setDataDirectoryOverride(nextRun.path());
    kill();
    if (failing == Failing::TheSettingsKept) {
        // The player mends the folder: the settings as they were saved before the run.
        fs::remove_all(settingsPath());
        ASSERT_TRUE(plat::writeFileAtomically(settingsPath(), settingsAsSaved));
    }
    {
        SCOPED_TRACE("the disk the failing run left");
        row.expectFlagsBehindTheRecord(KivoPuzzlePlayerMe::storedRecord().get());
    }
    kill();
    {
        SCOPED_TRACE("the next start");
        row.expectWhole();
        StoreScope store;
        row.again(*this);
        if (HasFatalFailure()) return;
        row.expectWhole();
        EXPECT_TRUE(row.given()) << "given once by a run that can save";
    }
    scene_.reset();
    kill();
    SCOPED_TRACE("the start after");
    row.expectWhole();
    EXPECT_TRUE(row.given()) << "and saved";
    kill();
}

TEST_F(FailedWriteTest, AnActionWhoseWriteFailsSpendsNothingForGoodAndGivesNothingTwice) {
    for (const auto& row : rows()) {
        for (const Failing failing : {Failing::TheRecord, Failing::TheSettings, Failing::TheSettingsKept}) {
            SCOPED_TRACE(std::string(row.what) + ", " + nameOf(failing));
            DataFolderOfItsOwn folder(sandbox);
            kill();
            zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
            play(row, failing);
            if (HasFatalFailure()) return;
            kill();
        }
    }
}

}  // namespace
}  // namespace zeltest
