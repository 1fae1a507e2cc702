// What the gameplay scene hands the services: queued achievements and the record of an attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "services/GCManager.h"
#include "services/LocalyticsEventsManager.h"

namespace zel::test {
namespace {

// Counts how often id sits in the shared manager's pending queue, so a test can tell a single
// queueing from a duplicate.
int timesQueued(const std::string& id) {
    const auto& pending = GCManager::sharedManager().pendingAchievements();
    return static_cast<int>(std::count(pending.begin(), pending.end(), id));
}

// Game Center as a test sets it up: what it holds, whether its loads and reports succeed, and
// what the manager sent it.
struct GameCenterRecord {
    // What the fake reports as earned, by id and percent. Every report raises it, so a later load,
    // even by a new fake on this record, sees it.
    GCManager::Achievements held;
    // Titles handed back by the description load; a banner uses the title in place of the id, as
    // the Boom banner in the first test shows.
    std::map<std::string, std::string> titles;
    // When set, loadAchievements answers with no value, as a failed load.
    bool loadFails = false;
    bool authenticated = false;
    // Counts loadAchievements calls; tests set it back to zero by hand between cases.
    int loads = 0;
    std::vector<std::pair<std::string, double>> reports;
    std::vector<std::string> banners;
    // The handler the manager installs when it signs in; tests call it in place of the platform's
    // sign-in callbacks.
    std::function<void()> authenticateHandler;
};

// Answers every call at once, inside the call, so each manager call finishes its whole
// load-and-report path before it returns. Every effect lands in the shared record, which outlives
// a fake that setGameCenter replaces.
class FakeGameCenter : public GCManager::GameCenter {
public:
    explicit FakeGameCenter(GameCenterRecord& record) : r_(record) {}
    bool isAvailable() const override { return true; }
    bool isLocalPlayerAuthenticated() const override { return r_.authenticated; }
    void setAuthenticateHandler(std::function<void()> handler) override { r_.authenticateHandler = std::move(handler); }
    void loadAchievements(std::function<void(std::optional<GCManager::Achievements>)> done) override {
        ++r_.loads;
        // Hands back a copy of held as it is at the time of the call, or nothing when loads fail.
        done(r_.loadFails ? std::nullopt : std::optional(r_.held));
    }
    void reportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override {
        r_.reports.emplace_back(id, percent);
        // Every report succeeds and is stored as held, so a later load sees it.
        r_.held[id] = percent;
        done(true);
    }
    void loadAchievementDescriptions(
        std::function<void(const std::map<std::string, std::string>&, bool)> done) override {
        done(r_.titles, false);
    }
    void showBanner(const std::string& title, const std::string& message) override {
        r_.banners.push_back(title + "|" + message);
    }
    void presentAchievementsScreen() override {}
    void dismissAchievementsScreen() override {}
    void resetAchievements() override {}

private:
    GameCenterRecord& r_;
};

class GameCenterTest : public ::testing::Test {
protected:
    // Packs and a fresh player manager come before the fake, so every test starts from the same
    // player, with a manager that answers to this test's record.
    GameCenterTest() {
        installBuiltInPacks();
        KivoPuzzlePlayerManager::resetSharedManager();
        GCManager::setGameCenter(std::make_unique<FakeGameCenter>(gc));
    }
    // Removes the fake, which refers to gc, before gc is destroyed with the fixture.
    ~GameCenterTest() override {
        GCManager::setGameCenter(nullptr);
        KivoPuzzlePlayerManager::resetSharedManager();
    }
    GameCenterRecord gc;
    GCManager& manager = GCManager::sharedManager();
};

TEST_F(GameCenterTest, AReportIsSentOnlyWhenItRaisesWhatGameCenterHolds) {
    gc.titles = {{"bombPowerUp", "Boom"}};
    struct Case {
        const char* name;
        std::optional<double> held;
        double reported;
        bool sent;
    };
    // A report goes out, with its banner, only when it is above the held percent or nothing is
    // held. A report of 100 over a held 100, or 20 under a held 50, sends nothing.
    for (const Case& c : {Case{"held at 100", 100.0, 100.0, false}, Case{"held at 50", 50.0, 100.0, true},
                          Case{"held at 50, lower report", 50.0, 20.0, false},
                          Case{"not held", std::nullopt, 100.0, true}}) {
        SCOPED_TRACE(c.name);
        gc.held.clear();
        if (c.held) gc.held["bombPowerUp"] = *c.held;
        gc.reports.clear();
        gc.banners.clear();
        // Installing a new fake on the same record makes the manager load again before this
        // report, as the check of gc.loads below expects.
        GCManager::setGameCenter(std::make_unique<FakeGameCenter>(gc));
        manager.submitAchievement("bombPowerUp", c.reported);
        EXPECT_EQ(gc.loads, 1) << "the first report of a process loads the achievements first";
        gc.loads = 0;
        EXPECT_EQ(gc.reports.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(gc.banners, c.sent ? std::vector<std::string>{"Congratulations!|You got 10 points for: Boom"}
                                     : std::vector<std::string>{});
    }
}

// With every load failing, neither the direct report nor the flushed queue reaches the fake, and
// the manager keeps no cache.
TEST_F(GameCenterTest, ReportsAreDroppedWhileTheAchievementsCannotBeLoaded) {
    gc.loadFails = true;
    manager.submitAchievement("firstSquare", 100.0);
    manager.addPendingAchievementWithId("bombSuperMove");
    manager.submitPendingAchievements();
    EXPECT_TRUE(gc.reports.empty());
    EXPECT_TRUE(manager.pendingAchievements().empty()) << "the queue is emptied all the same";
    EXPECT_FALSE(manager.earnedAchievementCache());
}

TEST_F(GameCenterTest, AnAchievementIsQueuedOnceAndNeverWhenGameCenterHoldsIt) {
    manager.addPendingAchievementWithId("firstSquare");
    manager.addPendingAchievementWithId("firstSquare");
    EXPECT_EQ(timesQueued("firstSquare"), 1) << "queued before the cache is loaded";

    gc.held = {{"bombSuperMove", 30.0}};
    // The load fills the cache, so an id found there is not queued, even at 30 percent.
    manager.getGameCenterAchievementsWithCompletion(nullptr);
    manager.addPendingAchievementWithId("bombSuperMove");
    EXPECT_EQ(timesQueued("bombSuperMove"), 0) << "held at any percent";

    // However many squares are made, the first-square achievement goes out once.
    for (int square = 0; square < 3; ++square) {
        manager.addPendingAchievementWithId("firstSquare");
        // Across the three flushes only one report of firstSquare at 100 reaches the fake, as the
        // count below checks.
        manager.submitPendingAchievements();
    }
    EXPECT_EQ(std::count(gc.reports.begin(), gc.reports.end(), std::pair<std::string, double>("firstSquare", 100.0)),
              1);
}

TEST_F(GameCenterTest, ASignInReportsTheConnectionAndEveryPostcardOnce) {
    // Postcards for packs 0, 2 and 5 are earned before sign-in; the sign-in reports them along
    // with the connection, except the one the fake already holds at 100.
    auto& me = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    for (int pack : {0, 2, 5}) me.addPostcardForPackWithIndex(pack, true);
    gc.reports.clear();
    gc.banners.clear();
    // A new fake after the postcards, and antarcticPack held at 100, so the manager's load at
    // sign-in sees that postcard as already earned.
    GCManager::setGameCenter(std::make_unique<FakeGameCenter>(gc));
    gc.held["antarcticPack"] = 100.0;

    manager.authenticateLocalUser();
    ASSERT_TRUE(gc.authenticateHandler);
    gc.authenticateHandler();  // the sign-in screen is up: nothing yet
    EXPECT_TRUE(gc.reports.empty());
    gc.authenticated = true;
    gc.authenticateHandler();
    // The handler has already seen the sign-in, so this call adds no report.
    manager.authenticationChanged();
    manager.authenticationChanged();  // no change: nothing more
    using Report = std::pair<std::string, double>;
    EXPECT_EQ(gc.reports, (std::vector<Report>{{"gameCenterConnect", 100.0}, {"homeBasePack", 100.0},
                                               {"spacePack", 100.0}}));
    EXPECT_EQ(gc.banners.size(), 3u) << "none for the postcard Game Center held at 100";
    EXPECT_TRUE(manager.userAuthenticated());

    // A sign-out seen by authenticationChanged clears userAuthenticated.
    gc.authenticated = false;
    manager.authenticationChanged();
    EXPECT_FALSE(manager.userAuthenticated());
}

// Both entry points tag the same Tutorial Done event, and only Level # and Previous Screen differ.
// Puzzle index 12 shows padded to three digits as 012, and a start from the settings has no level.
TEST(GameServicesTest, TutorialDoneNamesThePackItsStepsAndWhereItWasStarted) {
    KivoTutorialPack pack;
    pack.setPackName("Squares");
    for (int i = 0; i < 4; ++i) pack.addTutorial(std::make_shared<KivoTutorial>());
    KivoPuzzle puzzle;
    puzzle.setPuzzleIndex(12);
    auto& analytics = LocalyticsEventsManager::sharedManager();

    struct Case {
        const char* name;
        bool beforeLevel;
        const char* level;
        const char* previousScreen;
    };
    for (const Case& c : {Case{"before a level", true, "012", "In Level"},
                          Case{"from the settings", false, "Not Applicable", "Settings"}}) {
        SCOPED_TRACE(c.name);
        if (c.beforeLevel) {
            analytics.tagEventTutorialsDone(pack, puzzle);
        } else {
            analytics.tagEventTutorialsDoneFromSettings(pack);
        }
        // Reads the newest tagged event, so each case checks the event it just made.
        const auto& event = analytics.events().back();
        EXPECT_EQ(event.name, "Tutorial Done");
        EXPECT_EQ(event.attributes.at("Level #").asString(), c.level);
        EXPECT_EQ(event.attributes.at("Previous Screen").asString(), c.previousScreen);
        EXPECT_EQ(event.attributes.at("Tutorial Name").asString(), "Squares");
        EXPECT_EQ(event.attributes.at("Left Before End").asString(), "No");
        // Steps total and completed both count the four tutorials added to the pack.
        EXPECT_EQ(event.attributes.at("Tutorial Steps - Total").asString(), "4");
        EXPECT_EQ(event.attributes.at("Tutorial Steps - Completed").asString(), "4");
    }
}

}  // namespace
}  // namespace zel::test
