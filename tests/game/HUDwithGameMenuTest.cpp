// The side menu in its two forms: what each holds, where it rests, the switches (stored as
// "YES"/"NO" and applied at once, tapped with the finger), the refresh on opening, the version
// text, and the map form's tutorials list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/Label.h"
#include "game/GameMenuTutorialsDelegate.h"
#include "game/HUDwithGameMenu.h"
#include "model/KPSettingsToggle.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "services/GCManager.h"
#include "services/KPFacebookConnectModule.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPToggleButton.h"
#include "../ui/SystemVersionScope.h"
#include "../ui/UiTestSupport.h"

namespace zel {
namespace {

using zeltest::SystemVersionScope;

// Keeps every pack the menu asks to open, in order, so a test can compare it with the registry's
// own pack object.
class RecordingTutorialsDelegate : public GameMenuTutorialsDelegate {
public:
    void openTutorialPack(const std::shared_ptr<KivoTutorialPack>& pack) override { opened.push_back(pack); }
    std::vector<std::shared_ptr<KivoTutorialPack>> opened;
};

class HUDwithGameMenuTest : public zeltest::UiFixture {
protected:
    // The menu on stage, slid in.
    std::shared_ptr<HUDwithGameMenu> showMenu(std::shared_ptr<HUDwithGameMenu> menu) {
        // Each step runs one frame, so the entry and the placement take effect before the test
        // reads positions or taps.
        scene->addChild(menu, 9);
        harness->step();
        menu->placeToActivePosition();
        harness->step();
        return menu;
    }

    // The world point at the middle of a node laid out around its position.
    static fw::Vec2 middleOf(const fw::Node& node) {
        // The bounding box is in the parent's space, so the middle is converted through the
        // parent; the node must have one.
        const fw::Rect box = node.boundingBox();
        return node.parent()->convertToWorldSpace({box.midX(), box.midY()});
    }

    void tapOn(const fw::Node& node) {
        // The 0.4 s wait lets two taps on the same switch in a row both count.
        harness->tap(middleOf(node));
        harness->advance(0.4);  // past the button's lock after a touch
    }

    static std::optional<std::string> stored(const std::string& key) {
        // Returns the raw stored string, so tests can check for "YES" or "NO", or nullopt when the
        // key was never written.
        return plat::UserDefaults::standard().stringForKey(key);
    }
};

TEST_F(HUDwithGameMenuTest, EachFormHoldsItsOwnButtons) {
    // Missing buttons are null pointers, hence ASSERT_TRUE before any title is read. Titles carry
    // a space on each side.
    const auto level = HUDwithGameMenu::inLevelMenu();
    ASSERT_TRUE(level->restartGameButton());
    ASSERT_TRUE(level->exitGameButton());
    EXPECT_EQ(level->restartGameButton()->titleLabel()->string(), " Restart ");
    EXPECT_EQ(level->exitGameButton()->titleLabel()->string(), " Exit to Map ");
    EXPECT_FALSE(level->achievementsButton());
    EXPECT_FALSE(level->tutorialsButton());

    const auto map = HUDwithGameMenu::HUDwithMapMenu();
    EXPECT_FALSE(map->restartGameButton());
    ASSERT_TRUE(map->achievementsButton());
    EXPECT_EQ(map->achievementsButton()->titleLabel()->string(), " Achievements ");
    EXPECT_EQ(map->exitGameButton()->titleLabel()->string(), " Return Home ");
    ASSERT_TRUE(map->tutorialsButton());
    EXPECT_EQ(map->tutorialsButtonLabel()->string(), "Tutorials");

    // Social panel over the two buttons, top to bottom, 16 points apart.
    for (const auto& menu : {level, map}) {
        // The level form has Restart under the social panel and the map form has Achievements.
        // Exit comes last in both forms.
        const auto& second = menu->type() == HUDwithGameMenu::kTypeMap ? menu->achievementsButton()
                                                                        : menu->restartGameButton();
        const auto& third = menu->exitGameButton();
        // The panel lays its 36-point button around its origin.
        const float panelBottom = middleOf(*menu->fbConnectModule()->btnFacebookConnect()).y - 18.0f;
        EXPECT_NEAR(panelBottom - (middleOf(*second).y + 18.0f), 16.0f, 0.5f);
        EXPECT_NEAR(middleOf(*second).y - 18.0f - (middleOf(*third).y + 18.0f), 16.0f, 0.5f);
    }
}

TEST_F(HUDwithGameMenuTest, TheSocialPanelOfEitherFormStartsAConnectionWhenTapped) {
    // Runs once with each factory, so both forms are checked with the same steps.
    for (const auto make : {&HUDwithGameMenu::inLevelMenu, &HUDwithGameMenu::HUDwithMapMenu}) {
        const auto menu = showMenu(make());
        SCOPED_TRACE(menu->type());
        const auto& panel = menu->fbConnectModule();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->displayType(), KPFacebookConnectModule::kPanelMode) << "no leaderboard in the menu";
        EXPECT_EQ(panel->contentSize(), (fw::Size{180.0f, 36.0f}));
        EXPECT_EQ(panel->btnFacebookConnect()->title(), KPFacebookConnectModule::connectTitle());
        ASSERT_FALSE(panel->btnCancel()->isVisible());
        tapOn(*panel->btnFacebookConnect());
        EXPECT_TRUE(panel->btnCancel()->isVisible()) << "connecting, with its cancel button";
        // Ends the connection attempt before the menu is removed, so it does not run on into the
        // next form's round.
        panel->onCancelClicked();
        menu->removeFromParent(true);
    }
}

// On a 320-point screen the menu is 270 wide. It enters at x 320 + 135 = 455, so its left edge
// sits on the right screen edge. It rests at 160 + 25 = 185, so it spans 50 to 320 and leaves the
// 50-point strip on the left.
TEST_F(HUDwithGameMenuTest, RestsRightOfTheStripAndWaitsBeyondTheRightEdge) {
    const auto menu = HUDwithGameMenu::inLevelMenu();
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    EXPECT_FLOAT_EQ(menu->menuWidth(), width - 50.0f);
    scene->addChild(menu, 9);
    harness->step();
    EXPECT_FLOAT_EQ(menu->position().x, width + (width - 50.0f) / 2.0f) << "enters beyond the right edge";
    EXPECT_FLOAT_EQ(menu->activePosition().x, width / 2.0f + 25.0f);
    EXPECT_FLOAT_EQ(menu->activePosition().y, height / 2.0f);
    menu->placeToActivePosition();
    // With the menu placed, the background's edges in world space show the strip and the right
    // edge.
    const fw::Rect background = menu->background()->boundingBox();
    EXPECT_NEAR(menu->convertToWorldSpace({background.minX(), 0}).x, 50.0f, 0.5f) << "a 50-point strip stays";
    EXPECT_NEAR(menu->convertToWorldSpace({background.maxX(), 0}).x, width, 0.5f);
}

// SystemVersionScope sets the system version the menu sees for its block. Under 7.1 a third line
// holds only the push switch, stored under "pushEnabled". The inner braces end that scope before
// 8.0 is set.
TEST_F(HUDwithGameMenuTest, SwitchLinesDependOnTheSystemVersion) {
    {
        SystemVersionScope old("7.1");
        const auto menu = HUDwithGameMenu::inLevelMenu();
        ASSERT_EQ(menu->switchLines().size(), 3u);
        ASSERT_EQ(menu->switchLines()[2].size(), 1u);
        EXPECT_EQ(menu->switchLines()[2][0], menu->pushButton());
        ASSERT_TRUE(menu->pushButton());
        EXPECT_EQ(menu->pushButton()->toggle()->keyForDefaults(), "pushEnabled");
    }
    SystemVersionScope current("8.0");
    const auto menu = HUDwithGameMenu::inLevelMenu();
    // From 8.0 there are two lines of two switches and no push switch.
    ASSERT_EQ(menu->switchLines().size(), 2u);
    EXPECT_FALSE(menu->pushButton());
    const std::vector<std::vector<std::string>> keys = {{"sfxEnabled", "musicEnabled"},
                                                        {"colorBlindEnabled", "vibrateEnabled"}};
    for (std::size_t line = 0; line < keys.size(); ++line) {
        for (std::size_t i = 0; i < keys[line].size(); ++i) {
            EXPECT_EQ(menu->switchLines()[line][i]->toggle()->keyForDefaults(), keys[line][i]);
        }
        // Left of right, on one line.
        const auto& pair = menu->switchLines()[line];
        EXPECT_LT(middleOf(*pair[0]).x, middleOf(*pair[1]).x);
        EXPECT_FLOAT_EQ(middleOf(*pair[0]).y, middleOf(*pair[1]).y);
    }
    // The sound line lies above the colour-blind line.
    EXPECT_GT(middleOf(*menu->sfxButton()).y, middleOf(*menu->colorBlindButton()).y);
}

TEST_F(HUDwithGameMenuTest, TappedSwitchesStoreTheirValueAndApplyItAtOnce) {
    const auto menu = showMenu(HUDwithGameMenu::inLevelMenu());
    // Sets a non-default volume first, so switching effects back on is seen to restore the earlier
    // 0.7 rather than a fixed level.
    audio->setEffectsVolume(0.7f);
    int colourBlindPosts = 0;
    // The observer counts colour-blind notifications for the rest of the test.
    auto token = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationColorBlindToggleSwitched, [&](const plat::Notification&) { ++colourBlindPosts; });

    // Each tap stores the new value and applies it on the spot: effects go to volume 0 and back to
    // 0.7, and music is muted.
    tapOn(*menu->sfxButton());
    EXPECT_EQ(stored("sfxEnabled"), "NO");
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
    tapOn(*menu->sfxButton());
    EXPECT_EQ(stored("sfxEnabled"), "YES");
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.7f);

    tapOn(*menu->musicButton());
    EXPECT_EQ(stored("musicEnabled"), "NO");
    EXPECT_TRUE(audio->isBackgroundMusicMuted());

    tapOn(*menu->vibrationButton());
    EXPECT_EQ(stored("vibrateEnabled"), "NO");

    // The colour-blind switch starts off. Each of its taps posts the notification once, so two
    // taps give 2.
    tapOn(*menu->colorBlindButton());
    EXPECT_EQ(stored("colorBlindEnabled"), "YES");
    tapOn(*menu->colorBlindButton());
    EXPECT_EQ(stored("colorBlindEnabled"), "NO");
    EXPECT_EQ(colourBlindPosts, 2);
}

// The values are written straight to defaults after the menu is shown, so update is the only path
// that reads them.
TEST_F(HUDwithGameMenuTest, UpdateReappliesSoundAndMusicButLeavesTheColourBlindLook) {
    const auto menu = showMenu(HUDwithGameMenu::HUDwithMapMenu());
    auto& defaults = plat::UserDefaults::standard();
    defaults.setString("NO", "musicEnabled");
    defaults.setString("NO", "sfxEnabled");
    defaults.setString("YES", "colorBlindEnabled");
    audio->setEffectsVolume(0.7f);
    int colourBlindPosts = 0;
    auto token = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationColorBlindToggleSwitched, [&](const plat::Notification&) { ++colourBlindPosts; });

    // update applies stored music and effects to the audio.
    menu->update();
    EXPECT_TRUE(audio->isBackgroundMusicMuted());
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
    // The colour-blind switch still shows its off frame although "YES" is stored, and no
    // notification is posted.
    EXPECT_EQ(menu->musicButton()->backgroundSpriteFrame(fw::Button::State::Normal), menu->musicButton()->offFrame());
    EXPECT_EQ(menu->colorBlindButton()->backgroundSpriteFrame(fw::Button::State::Normal),
              menu->colorBlindButton()->offFrame())
        << "the colour-blind switch keeps the look it was built with";
    EXPECT_EQ(colourBlindPosts, 0);

    // Switching both back on through defaults restores the music and the earlier 0.7 effects
    // volume.
    defaults.setString("YES", "musicEnabled");
    defaults.setString("YES", "sfxEnabled");
    menu->update();
    EXPECT_FALSE(audio->isBackgroundMusicMuted());
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.7f);
}

TEST_F(HUDwithGameMenuTest, VersionTextShowsInALevelAndHidesUnderTheMapTab) {
    // The level form shows "Version " and the app's short version about 20 points above the bottom
    // edge.
    const auto level = showMenu(HUDwithGameMenu::inLevelMenu());
    ASSERT_TRUE(level->versionLabel());
    EXPECT_EQ(level->versionLabel()->string(), "Version " + plat::appShortVersion());
    EXPECT_NEAR(middleOf(*level->versionLabel()).y, 20.0f, 1.0f) << "20 points above the bottom edge";

    // The map form's tutorials tab shows only its top 30 points, its word sits about 14 points up,
    // and the version text lies lower under it.
    const auto map = showMenu(HUDwithGameMenu::HUDwithMapMenu());
    const fw::Vec2 version = middleOf(*map->versionLabel());
    const fw::Rect tab = map->tutorialsButton()->boundingBox();
    const fw::Vec2 tabTop = map->tutorialsButton()->parent()->convertToWorldSpace({tab.midX(), tab.maxY()});
    EXPECT_NEAR(tabTop.y, 30.0f, 0.5f) << "only the tab's top 30 points show";
    EXPECT_LT(version.y, tabTop.y) << "the tab covers the version text";
    EXPECT_NEAR(middleOf(*map->tutorialsButtonLabel()).y, 14.0f, 1.5f) << "the word 14 points above the bottom";
}

// Opens the list from the tab, picks a pack, then closes from the Back button. It reopens with
// tutorialsButtonPressed and closes again from the tab, checking the slides each time.
TEST_F(HUDwithGameMenuTest, TutorialsListIsBuiltOnceAndClosesFromTheTabOrTheBackButton) {
    const auto menu = showMenu(HUDwithGameMenu::HUDwithMapMenu());
    auto delegate = std::make_shared<RecordingTutorialsDelegate>();
    menu->setDelegate(delegate);
    const float height = KPPositionHelper::getScreenHeight();
    const auto& registry = KivoTutorialPackFactory::sharedFactory();

    // The first opening builds the holder and one button per menu pack, in the registry's order.
    tapOn(*menu->tutorialsButton());
    ASSERT_TRUE(menu->isTutorialsShown());
    const auto holder = menu->tutorialsHolder();
    ASSERT_TRUE(holder);
    // A player who has not met quests yet: the four packs before Quests, in order.
    const auto packs = registry.getPacksForMenu();
    ASSERT_EQ(menu->tutorialPackButtons().size(), packs.size());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        // A button shows the pack's button name padded with spaces, and its node name is the pack
        // name.
        EXPECT_EQ(menu->tutorialPackButtons()[i]->titleLabel()->string(), " " + packs[i]->buttonName() + " ");
        EXPECT_EQ(menu->tutorialPackButtons()[i]->name(), packs[i]->packName());
    }
    EXPECT_EQ(menu->tutorialsBackButton()->titleLabel()->string(), " Back to Settings ");
    // After 2 s the list rests at y 0 and the menu holder has moved up by a full screen height.
    harness->advance(2.0);
    EXPECT_NEAR(holder->position().y, 0.0f, 0.5f);
    EXPECT_NEAR(menu->menuHolder()->position().y, height, 0.5f) << "buttons and switches left through the top";

    // Button 1 is the Squares pack. The delegate gets the very object the registry holds.
    tapOn(*menu->tutorialPackButtons()[1]);
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_EQ(delegate->opened[0], registry.getPackByPackName(KivoTutorialPackFactory::kSquares))
        << "the registered pack";
    EXPECT_TRUE(menu->isTutorialsShown()) << "choosing a pack leaves the list up";

    // Back hides the list; after 2 s the menu holder is back at 0 and the list has gone above half
    // the screen height.
    tapOn(*menu->tutorialsBackButton());
    EXPECT_FALSE(menu->isTutorialsShown());
    harness->advance(2.0);
    EXPECT_NEAR(menu->menuHolder()->position().y, 0.0f, 0.5f);
    EXPECT_GT(holder->position().y, height / 2.0f) << "the list left through the top";

    // Reopening keeps the holder already built and adds no buttons.
    menu->tutorialsButtonPressed();  // the tab opens it again: the same list
    EXPECT_EQ(menu->tutorialsHolder(), holder);
    EXPECT_EQ(menu->tutorialPackButtons().size(), packs.size());
    harness->advance(2.0);
    // A tap on the tab while the list is shown closes it.
    tapOn(*menu->tutorialsButton());  // and closes it
    EXPECT_FALSE(menu->isTutorialsShown());
    harness->advance(2.0);
    EXPECT_NEAR(menu->menuHolder()->position().y, 0.0f, 0.5f);
}

TEST_F(HUDwithGameMenuTest, AchievementsButtonOpensTheAchievementsScreen) {
    const auto menu = showMenu(HUDwithGameMenu::HUDwithMapMenu());
    // Compared with a count read first, so a count left over from another test does not matter.
    const int before = GCManager::sharedManager().achievementsScreensShown();
    tapOn(*menu->achievementsButton());
    EXPECT_EQ(GCManager::sharedManager().achievementsScreensShown(), before + 1);
}

// A Game Center with the platform's achievements screen, which it counts.
class GameCenterWithScreen : public GCManager::GameCenter {
public:
    // Holds a reference to the caller's counter, so that int must outlive this object and any use
    // of it.
    explicit GameCenterWithScreen(int& presented) : presented_(presented) {}
    bool isAvailable() const override { return true; }
    bool isLocalPlayerAuthenticated() const override { return true; }
    void setAuthenticateHandler(std::function<void()>) override {}
    // Each completion handler is called at once with empty results.
    void loadAchievements(std::function<void(std::optional<GCManager::Achievements>)> done) override { done({}); }
    void reportAchievement(const std::string&, double, std::function<void(bool)> done) override { done(true); }
    void loadAchievementDescriptions(std::function<void(const std::map<std::string, std::string>&, bool)> done) override {
        done({}, false);
    }
    void showBanner(const std::string&, const std::string&) override {}
    void presentAchievementsScreen() override { ++presented_; }
    void dismissAchievementsScreen() override {}
    void resetAchievements() override {}

private:
    int& presented_;
};

TEST_F(HUDwithGameMenuTest, AchievementsSaysSoForAMomentWhereNoScreenCanOpen) {
    const std::string title = " Achievements ";
    {
        SCOPED_TRACE("no achievements screen on this platform");
        GCManager::setGameCenter(nullptr);
        const auto menu = showMenu(HUDwithGameMenu::HUDwithMapMenu());
        tapOn(*menu->achievementsButton());  // 0.4 s pass after each tap
        EXPECT_EQ(menu->achievementsButton()->title(), " Not Available ");
        harness->advance(1.0);
        tapOn(*menu->achievementsButton());  // a second tap starts the moment again
        harness->advance(1.5);
        EXPECT_EQ(menu->achievementsButton()->title(), " Not Available ");
        harness->advance(0.2);
        EXPECT_EQ(menu->achievementsButton()->title(), title);
        menu->removeFromParent(true);
    }
    {
        SCOPED_TRACE("a Game Center with its screen");
        int presented = 0;
        // With a Game Center present, one tap presents its screen once and the title never
        // changes.
        GCManager::setGameCenter(std::make_unique<GameCenterWithScreen>(presented));
        const auto menu = showMenu(HUDwithGameMenu::HUDwithMapMenu());
        tapOn(*menu->achievementsButton());
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(menu->achievementsButton()->title(), title);
        // The stub points at the local counter, so it is removed before the counter goes out of
        // scope.
        GCManager::setGameCenter(nullptr);
    }
}

}  // namespace
}  // namespace zel
