// Game Center answering later, as the desktop's stand-in does: one load at a time with the reports
// waiting on it, the cache taking only confirmed reports, failed reports kept for the next flush,
// the achievements of each player kept apart in the data folder, and a change of player midway.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../platform/UnreadableFiles.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "services/GCManager.h"
#include "services/GameCenterStandIn.h"

namespace zel::test {
namespace {

class GameCenterStandInTest : public ::testing::Test {
protected:
    GameCenterStandInTest() {
        installBuiltInPacks();
        KivoPuzzlePlayerManager::resetSharedManager();
        install();
    }
    ~GameCenterStandInTest() override {
        GCManager::setGameCenter(nullptr);
        KivoPuzzlePlayerManager::resetSharedManager();
    }
    // A fresh stand-in (as at the next start) with nobody signed in.
    void install() {
        GCManager::setGameCenter(std::make_unique<GameCenterStandIn>(std::nullopt));
        center = GCManager::standIn();
    }
    // Enough passes of the run loop for every answer, and the answers those lead to.
    static void answerAll() {
        for (int pass = 0; pass < 8; ++pass) plat::RunLoop::main().runDue();
    }
    int reportsOf(const std::string& entry) const {
        const auto& received = center->reportsReceived();
        return static_cast<int>(std::count(received.begin(), received.end(), entry));
    }

    plat::TestSandbox sandbox;
    GCManager& manager = GCManager::sharedManager();
    GameCenterStandIn* center = nullptr;
};

TEST_F(GameCenterStandInTest, ReportsMadeBeforeTheFirstLoadAnswersGoOutOnceEach) {
    center->signIn("ann");
    manager.submitAchievement("firstSquare", 100.0);
    manager.submitAchievement("bombSuperMove", 100.0);
    manager.submitAchievement("firstSquare", 100.0);  // earned again before any answer
    EXPECT_TRUE(center->reportsReceived().empty()) << "nothing answers in the same pass";
    answerAll();
    EXPECT_EQ(reportsOf("ann:firstSquare@100"), 1);
    EXPECT_EQ(reportsOf("ann:bombSuperMove@100"), 1);
    EXPECT_EQ(center->banners().size(), 2u);
    EXPECT_EQ(center->banners().front(), "Congratulations!|You got 10 points for: firstSquare");

    // Reported again while its report is on its way: still once.
    manager.submitAchievement("bombPowerUp", 100.0);
    manager.submitAchievement("bombPowerUp", 100.0);
    answerAll();
    EXPECT_EQ(reportsOf("ann:bombPowerUp@100"), 1);
}

TEST_F(GameCenterStandInTest, TheCacheTakesOnlyConfirmedReportsAndAFailedOneWaitsForTheNextFlush) {
    center->signIn("ann");
    center->setReportsFail(true);
    manager.addPendingAchievementWithId("movesPowerUp");
    manager.submitPendingAchievements();
    answerAll();
    ASSERT_TRUE(manager.earnedAchievementCache());
    EXPECT_EQ(manager.earnedAchievementCache()->count("movesPowerUp"), 0u) << "not confirmed";
    EXPECT_EQ(manager.pendingAchievements(), std::vector<std::string>{"movesPowerUp"});
    EXPECT_TRUE(center->banners().empty());

    center->setReportsFail(false);
    manager.submitPendingAchievements();
    answerAll();
    EXPECT_EQ(reportsOf("ann:movesPowerUp@100"), 1);
    EXPECT_EQ(manager.earnedAchievementCache()->at("movesPowerUp"), 100.0);
    EXPECT_TRUE(manager.pendingAchievements().empty());
    EXPECT_EQ(center->banners().size(), 1u);
}

TEST_F(GameCenterStandInTest, WithNobodySignedInTheLoadFailsAndReportsAreDropped) {
    manager.submitAchievement("firstSquare", 100.0);
    manager.addPendingAchievementWithId("bombSuperMove");
    manager.submitPendingAchievements();
    answerAll();
    EXPECT_TRUE(center->reportsReceived().empty());
    EXPECT_FALSE(manager.earnedAchievementCache());
    EXPECT_TRUE(manager.pendingAchievements().empty()) << "the queue is emptied all the same";
}

TEST_F(GameCenterStandInTest, EachPlayerHasAchievementsOfTheirOwnThatOutliveTheProcess) {
    center->signIn("ann");
    manager.submitAchievement("firstSquare", 100.0);
    answerAll();
    center->signIn("bob");  // another player: Ann's cache is not Bob's
    answerAll();
    manager.submitAchievement("firstSquare", 100.0);
    answerAll();
    EXPECT_EQ(reportsOf("bob:firstSquare@100"), 1);

    install();  // the next start
    center->signIn("ann");
    answerAll();
    manager.submitAchievement("firstSquare", 100.0);
    answerAll();
    EXPECT_TRUE(center->reportsReceived().empty()) << "Ann's achievement came back from the file";
    EXPECT_EQ(GameCenterStandIn::storedFor("ann"), (GCManager::Achievements{{"firstSquare", 100.0}}));
}

// The stand-in's file that could not be read was written over at the next report.
TEST_F(GameCenterStandInTest, AFileThatCannotBeReadIsKeptAndTheAchievementsLiveInMemory) {
    for (const auto& form : zeltest::unreadableForms()) {
        SCOPED_TRACE(form.name);
        const zeltest::DataFolderOfItsOwn folder(sandbox);
        const std::string file = plat::joinPath(plat::dataDirectory(), GameCenterStandIn::kFileName);
        form.make(file);
        const std::string before = zeltest::describePath(file);
        install();
        plat::LogCapture log;
        center->signIn("ann");
        manager.submitAchievement("firstSquare", 100.0);
        answerAll();
        center->signIn("bob");
        answerAll();
        center->signIn("ann");  // the load after a change of player reads what Ann holds
        answerAll();
        manager.submitAchievement("firstSquare", 100.0);
        answerAll();
        EXPECT_EQ(reportsOf("ann:firstSquare@100"), 1) << "held in memory: not reported twice";
        EXPECT_EQ(zeltest::describePath(file), before) << "never written over";
        EXPECT_EQ(zeltest::linesNaming(log, file), 1) << "said once";
    }
}

TEST_F(GameCenterStandInTest, ADamagedFileIsMovedAsideNotWrittenOver) {
    const std::string file = plat::joinPath(plat::dataDirectory(), GameCenterStandIn::kFileName);
    ASSERT_TRUE(plat::writeFileAtomically(file, "[\"not a map\"]"));
    install();
    center->signIn("ann");
    manager.submitAchievement("firstSquare", 100.0);
    answerAll();
    EXPECT_EQ(reportsOf("ann:firstSquare@100"), 1);
    EXPECT_EQ(GameCenterStandIn::storedFor("ann"), (GCManager::Achievements{{"firstSquare", 100.0}}));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(plat::dataDirectory())) {
        if (entry.path().filename().string().starts_with(std::string(GameCenterStandIn::kFileName) + ".damaged")) {
            ++aside;
            EXPECT_EQ(plat::readFile(entry.path().string()), "[\"not a map\"]");
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(GameCenterStandInTest, SigningOutBetweenTheLoadAndTheReportDropsTheReport) {
    center->signIn("ann");
    manager.getGameCenterAchievementsWithCompletion(nullptr);
    answerAll();
    ASSERT_TRUE(manager.earnedAchievementCache());
    center->signOut();
    EXPECT_FALSE(manager.earnedAchievementCache()) << "the cache was Ann's";
    manager.submitAchievement("bombPowerUp", 100.0);
    answerAll();
    EXPECT_TRUE(center->reportsReceived().empty());

    // A report on its way when the player signs out that fails is kept for the next flush.
    center->signIn("ann");
    answerAll();
    manager.submitAchievement("spacePack", 100.0);
    plat::RunLoop::main().runDue();  // the load answers, the report leaves
    center->signOut();
    center->setReportsFail(true);
    answerAll();
    EXPECT_EQ(manager.pendingAchievements(), std::vector<std::string>{"spacePack"});
}

TEST_F(GameCenterStandInTest, TheLaunchSignInReportsTheConnectionLater) {
    GCManager::setGameCenter(std::make_unique<GameCenterStandIn>());
    center = GCManager::standIn();
    manager.authenticateLocalUser();
    EXPECT_FALSE(manager.isLocalPlayerAuthenticated());
    answerAll();
    EXPECT_TRUE(manager.userAuthenticated());
    EXPECT_EQ(reportsOf(std::string(GameCenterStandIn::kDesktopPlayer) + ":gameCenterConnect@100"), 1);
}

}  // namespace
}  // namespace zel::test
