// The analytics names of the screens, read from the scene the director runs, and the events that
// carry them when the player leaves the game in the middle of a level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "app/AnalyticsScreens.h"
#include "app/AppDelegate.h"
#include "app/KPHomeScene.h"
#include "app/KPLoadingScene.h"
#include "app/KPMapScene.h"
#include "board/BoardSpriteSheets.h"
#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "game/KivoGameDirector.h"
#include "game/KivoTutorialDirector.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoTutorialPackFactory.h"
#include "services/LocalyticsEventsManager.h"

namespace {

using Analytics = zel::LocalyticsEventsManager;

// SetUp installs the screen source that getCurrentScreen reads; TearDown clears it so no later
// test reads scenes from this one.
class AnalyticsScreensTest : public zeltest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zel::loadBoardSpriteSheets();
        zel::installAnalyticsScreens();
    }
    void TearDown() override {
        Analytics::setRunningScreenSource(nullptr);
        AppFixture::TearDown();
    }

    static Analytics& analytics() { return Analytics::sharedManager(); }
    // Attribute of the most recent event, or "<missing>" so an absent key fails the comparison
    // with a readable value.
    static std::string attribute(const std::string& key) {
        const auto& attributes = analytics().events().back().attributes;
        const auto found = attributes.find(key);
        return found == attributes.end() ? "<missing>" : found->second.asString();
    }
    static std::shared_ptr<zel::KivoGameDirector> gameOnLevel(int index) {
        return zel::KivoGameDirector::initWithPuzzle(
            zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(index), false);
    }
    // The level's round started: the start card taken away by a tap.
    void startRound() {
        // Half a second for the start card, the tap, then time for it to go.
        harness->advance(0.5);
        harness->tap({160.0f, 240.0f});
        harness->advance(1.5);
    }
};

// Each case runs a scene and checks both the direct lookup and the installed source; no scene at
// all is "Unknown".
TEST_F(AnalyticsScreensTest, TheRunningScenesClassDecidesTheScreen) {
    EXPECT_EQ(zel::analyticsScreenOfScene(nullptr).name, "Unknown") << "no scene yet";
    const struct {
        const char* name;
        std::function<std::shared_ptr<fw::Scene>()> make;
        const char* screen;
        // Set only for the gameplay scene, which carries its level index.
        std::optional<int> level;
    } kCases[] = {
        {"the home scene", [] { return zel::KPHomeScene::create(); }, "Home Screen", std::nullopt},
        {"the loading scene", [] { return zel::KPLoadingScene::sceneWithTargetScene(zel::KPLoadingScene::kTargetMap); },
         "Loading Screen", std::nullopt},
        {"the map", [] { return zel::KPMapScene::create(); }, "Map", std::nullopt},
        {"the gameplay scene", [] { return gameOnLevel(14); }, "In Game", 14},
        {"the tutorial",
         [] {
             return zel::KivoTutorialDirector::tutorialDirectorSceneWithTutorialPack(
                 zel::KivoTutorialPackFactory::sharedFactory().getPackByPackName("Squares"), nullptr);
         },
         "In Tutorial - Squares, page 0", std::nullopt},
        {"a scene of no screen", [] { return fw::Scene::create(); }, "Unknown", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        harness->runScene(c.make());
        harness->advance(0.1);
        const auto screen = zel::analyticsScreenOfScene(fw::Director::shared().runningScene().get());
        EXPECT_EQ(screen.name, c.screen);
        EXPECT_EQ(screen.levelIndex, c.level);
        EXPECT_EQ(analytics().getCurrentScreen(), c.screen) << "through the installed source";
    }
}

// Opening the side menu switches the screen to "Settings", and any event tagged then carries it;
// closing the menu goes back to "In Game".
TEST_F(AnalyticsScreensTest, TheGameplayScenesScreenFollowsItsSideMenu) {
    auto game = gameOnLevel(14);
    harness->runScene(game);
    startRound();
    EXPECT_EQ(analytics().getCurrentScreen(), "In Game");
    game->onTopBarMenuClicked();
    EXPECT_EQ(analytics().getCurrentScreen(), "Settings");
    analytics().tagEventErrorOfType("In-App Purchase Fail");
    EXPECT_EQ(attribute("Current Screen"), "Settings");
    game->onTopBarMenuClicked();
    EXPECT_EQ(analytics().getCurrentScreen(), "In Game");
}

// Leaving the game (the application resigning active) in the states a level can be in.
TEST_F(AnalyticsScreensTest, BackgroundingNamesTheScreenAndTheLevelOnlyInGame) {
    // The level attribute is the index padded to three digits, 23 giving "023". It is "Not
    // Applicable" once the screen is not "In Game".
    const struct {
        const char* name;
        bool menuOpen;
        const char* screen;
        const char* level;
    } kCases[] = {
        {"in the middle of the level", false, "In Game", "023"},
        {"with the side menu open", true, "Settings", "Not Applicable"},
    };
    // The delegate on the application is what turns deactivate() into the "App Backgrounded"
    // event.
    auto delegate = std::make_shared<zel::AppDelegate>();
    auto& application = fw::Application::shared();
    application.setDelegate(delegate);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so the second does not start with the first one's menu state.
        auto game = gameOnLevel(23);
        harness->runScene(game);
        application.activate();
        startRound();
        if (c.menuOpen) game->onTopBarMenuClicked();
        harness->advance(0.5);
        application.deactivate();
        ASSERT_EQ(analytics().events().back().name, "App Backgrounded");
        EXPECT_EQ(attribute("Current Screen"), c.screen);
        EXPECT_EQ(attribute("Level #"), c.level);
        // Played count padded to two digits, "00" here, and the lives untouched at 5.
        EXPECT_EQ(attribute("# of Levels - Played"), "00");
        EXPECT_EQ(attribute("# of lives remaining"), "5");
        EXPECT_EQ(attribute("Setting 1"), "Music On") << "a fresh install";
        EXPECT_EQ(attribute("Setting 4"), "Vibrate On");
    }
}

}  // namespace
