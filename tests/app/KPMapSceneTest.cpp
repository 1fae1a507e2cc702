// The map scene: what it queues on entry and in which order, the level tap and Start, the states
// of its menus and overlay, the lives refill and the update banner. Time runs on the virtual clock.
#include "app/KPMapScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../game/StoreTestSupport.h"
#include "../ui/SystemVersionScope.h"
#include "AppTestSupport.h"
#include "app/HUDWithMapBottomMenu.h"
#include "app/HUDWithUpdateAvailableInfo.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "app/KPLoadingScene.h"
#include "app/KPMapScrollView.h"
#include "game/HUDTopBar.h"
#include "game/HUDwithGameMenu.h"
#include "game/PopUpPostcard.h"
#include "game/SideButtonForHUD.h"
#include "game/KivoGameDirector.h"
#include "game/KivoTutorialDirector.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/GCManager.h"
#include "services/GameCenterStandIn.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPDarkEmptyOverlay.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPThemeManager.h"
#include "ui/KPToggleButton.h"
#include "ui/PopUp.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace {

using zel::KPMapScene;

// Fixture for the map scene tests. Its helpers enter the map, read the modal queue by pop-up name,
// empty the lives, set up a finished quest, read the analytics screen, tap a node's middle and
// open the side menu.
class MapSceneTest : public zeltest::AppFixture {
protected:
    // Runs the new scene and then one more pass. The tests read the modal queue right after this,
    // so whatever the entry queues must be there after that single pass.
    std::shared_ptr<KPMapScene> enterMap() {
        auto map = KPMapScene::create();
        harness->runScene(map);
        harness->step();
        return map;
    }
    // Names in queue order, front first; an empty vector when nothing is queued.
    static std::vector<std::string> queued(const KPMapScene& map) {
        std::vector<std::string> names;
        for (const auto& popUp : map.modalWindowContainer()->queue()) names.push_back(popUp->name());
        return names;
    }
    // Takes one life per possible life, so it leaves zero only when lives start full, as they do
    // for the fresh player of each test or case.
    void noLivesLeft() {
        for (int i = 0; i < zel::KivoPuzzleLives::kMaximumLives; ++i) player().lives()->decreaseLife();
    }
    // The Quests tutorial is marked done and the quest is neither new nor unfinished, with its
    // goal's amount set to 5. On entry the first test then sees the Quest Pop Up, two more crates
    // and no current quest.
    void completedQuest() {
        zel::KPDefaultHelper::completeTutorialPackWithName(KPMapScene::kQuestsTutorialPack);
        auto quest = zel::KPQuest::questWithTitle("Test Quest", 0, 5, 2, 1);
        quest->setShowingQuestForFirstTime(false);
        quest->questGoal()->setCurrentAmount(5);
        player().setCurrentQuest(quest);
    }
    static std::string screen() { return zel::LocalyticsEventsManager::sharedManager().currentScreen(); }

    // A finger on the middle of a node laid out around its position, then past the button's lock.
    void tapOn(const fw::Node& node) {
        // The bounding box is in the parent's space, so its middle goes through the parent to
        // reach the world point the harness taps.
        const fw::Rect box = node.boundingBox();
        harness->tap(node.parent()->convertToWorldSpace({box.midX(), box.midY()}));
        harness->advance(0.4);
    }
    // The map with its side menu slid in.
    std::shared_ptr<KPMapScene> mapWithSideMenuOpen() {
        auto map = enterMap();
        // Clears whatever the entry queued, so the menu tap meets an empty queue.
        map->modalWindowContainer()->dequeueAll();
        map->onTopBarMenuTapped(*map->topBar()->menuButton()->bgButton());
        // The side menu's slide; after 1.6 seconds the main content has moved aside (see the
        // states test).
        harness->advance(1.6);
        return map;
    }

    // The sender of a button target (the map's targets do not read it).
    std::shared_ptr<fw::Button> button = fw::Button::create();
};

TEST_F(MapSceneTest, EntryQueuesQuestThenPostcardsThenOutOfLives) {
    completedQuest();
    player().setProgress(41);  // no prompt is due there
    player().addPostcardForPackWithIndex(0, false);
    player().addPostcardForPackWithIndex(1, false);
    noLivesLeft();
    // Crates counted before the entry, where the finished quest pays out.
    const int crates = player().supplyCrateQuantity();
    auto map = enterMap();
    // The entry queues in this order: quest, postcards in pack order, then the refill; no prompt
    // joins at progress 41.
    EXPECT_EQ(queued(*map), (std::vector<std::string>{"Quest Pop Up", "Postcard Pop Up", "Postcard Pop Up", "Out Of Life"}));
    EXPECT_EQ(player().supplyCrateQuantity(), crates + 2) << "the quest's reward";
    EXPECT_FALSE(player().currentQuest());
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kPopUpsShowing);

    // The postcard behind the quest shows at once when the quest goes.
    map->modalWindowContainer()->dequeue();
    // One pass lets the container bring the next pop-up, the first postcard, onto the screen.
    harness->step();
    EXPECT_TRUE(player().postcards()[0]->isSeen());
    EXPECT_FALSE(player().postcards()[1]->isSeen()) << "still waiting";
}

TEST_F(MapSceneTest, EntryEndsWithTheDuePromptAndSubmitsPendingAchievements) {
    struct Case {
        int progress;
        const char* prompt;
        const char* sceneWithPromptInFront;  // the analytics screen of the map
    };
    const std::vector<Case> cases = {
        {40, "Review Pop Up", "Map"},
        {25, "Facebook Map Pop Up", "Facebook Map Popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // A fresh player manager per case, so progress and lives from the previous case do not
        // carry over.
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        player().setProgress(c.progress);
        // Saves the progress set just above, since the prompts read the saved value.
        player().archiveMe();  // the prompts read the saved progress
        noLivesLeft();
        zel::GCManager::setGameCenter(nullptr);
        zel::GCManager::standIn()->signIn("ann");
        zel::GCManager::sharedManager().addPendingAchievementWithId("pendingOnEntry");
        auto map = enterMap();
        EXPECT_EQ(queued(*map), (std::vector<std::string>{"Out Of Life", c.prompt}));
        // The entry submits what was pending, so nothing is left pending right after it.
        EXPECT_TRUE(zel::GCManager::sharedManager().pendingAchievements().empty());
        harness->step(3);  // Game Center answers on later passes
        EXPECT_EQ(zel::GCManager::sharedManager().earnedAchievementCache().value().at("pendingOnEntry"), 100.0);
        // With the refill at the front the map reports "Map". Once the refill goes, the prompt
        // fronts, and the screen becomes "Map" for the review prompt and "Facebook Map Popup" for
        // the Facebook one.
        EXPECT_EQ(map->getCurrentScene(), "Map");
        map->modalWindowContainer()->dequeue();
        harness->step();
        EXPECT_EQ(map->getCurrentScene(), c.sceneWithPromptInFront);
    }
    zel::GCManager::setGameCenter(nullptr);
}

TEST_F(MapSceneTest, OnlyAPostcardFirstInTheQueueWaitsThreeSeconds) {
    player().setProgress(41);  // no prompt is due there
    player().addPostcardForPackWithIndex(0, false);
    auto map = enterMap();
    ASSERT_EQ(queued(*map), (std::vector<std::string>{"Postcard Pop Up"}));
    const auto card = map->modalWindowContainer()->queue().front();
    const fw::Vec2 waiting = card->position();
    // 2.9 and then 3.1 seconds bracket the three-second wait: the card has not moved and is unseen
    // before it, and it has moved and is seen after it.
    harness->advance(2.9);
    EXPECT_EQ(card->position(), waiting);
    EXPECT_FALSE(player().postcards()[0]->isSeen()) << "not on screen yet";
    harness->advance(0.2);
    EXPECT_NE(card->position(), waiting);
    EXPECT_TRUE(player().postcards()[0]->isSeen());
}

TEST_F(MapSceneTest, PostcardsDroppedByAConnectAreQueuedAgainUnseen) {
    player().setProgress(41);  // no prompt is due there
    player().addPostcardForPackWithIndex(0, false);
    player().addPostcardForPackWithIndex(1, false);
    auto map = enterMap();
    // One second in, inside the postcard's wait, so neither postcard has been seen when the
    // notification comes.
    harness->advance(1.0);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
    // Both postcards are queued again, and the first is seen after a single pass, without the
    // entry's three-second wait.
    EXPECT_EQ(queued(*map), (std::vector<std::string>{"Postcard Pop Up", "Postcard Pop Up"}));
    harness->step();
    EXPECT_TRUE(player().postcards()[0]->isSeen());
    EXPECT_FALSE(player().postcards()[1]->isSeen());
}

TEST_F(MapSceneTest, PostcardCardsShowTheirPostcardAsNewUntilSeen) {
    player().setProgress(41);  // no prompt is due there
    player().addPostcardForPackWithIndex(0, false);
    auto map = enterMap();
    ASSERT_EQ(queued(*map), (std::vector<std::string>{"Postcard Pop Up"}));
    const auto postcard = player().postcards()[0];
    const auto card = std::dynamic_pointer_cast<zel::PopUpPostcard>(map->modalWindowContainer()->queue().front());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->postcard(), postcard);
    // An unseen postcard's card prefixes "New Postcard - " to the postcard's text.
    EXPECT_EQ(card->textCopyLabel()->string(), "New Postcard - " + postcard->textCopy());
    harness->advance(3.1);
    ASSERT_TRUE(postcard->isSeen());
    map->modalWindowContainer()->dequeue();

    // Once seen, the same postcard opened from the drawer shows its text without the prefix, and
    // analytics names the pop-up.
    map->postcardTapped(postcard);  // from the drawer's grid
    const auto again = std::dynamic_pointer_cast<zel::PopUpPostcard>(map->modalWindowContainer()->queue().front());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->textCopyLabel()->string(), postcard->textCopy());
    EXPECT_EQ(screen(), "Postcard Pop Up");
}

TEST_F(MapSceneTest, ALevelTapWithoutLivesOpensTheRefillAndKeepsTheTheme) {
    struct Case {
        const char* name;
        bool noLives;
        std::string screen;
        int theme;
        int selected;
    };
    // Without lives, the tap leaves theme 0 and selects nothing (0). With a life, the Puzzle Info
    // pop-up comes, level 12 is selected and the theme switches to 1.
    const std::vector<Case> cases = {
        {"no life", true, "Out Of Life", 0, 0},
        {"a life", false, "Puzzle Info Popup", 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        // Each case starts on theme 0, so any switch comes from the tap.
        zel::KPThemeManager::sharedManager().switchToTheme(0);
        player().setProgress(20);
        if (c.noLives) noLivesLeft();
        auto map = enterMap();
        // Drops the entry's refill pop-up in the no-life case, so the pop-up at the back comes
        // from the tap.
        map->modalWindowContainer()->dequeueAll();
        map->mapItemTapped(12);
        EXPECT_EQ(queued(*map).back(), c.screen);
        EXPECT_EQ(screen(), c.screen);
        EXPECT_EQ(zel::KPThemeManager::sharedManager().currentThemeType(), c.theme);
        EXPECT_EQ(map->selectedPuzzleIndex(), c.selected);
    }
}

TEST_F(MapSceneTest, FindYourQuestTakesTheWayOfALevelTap) {
    constexpr int kNoWorldsTheme = 7;  // a theme none of the levels below 20 has, so a switch shows
    for (const bool noLives : {true, false}) {
        SCOPED_TRACE(noLives ? "no life" : "a life");
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        zel::KPDefaultHelper::completeTutorialPackWithName(KPMapScene::kQuestsTutorialPack);
        auto quest = zel::KPQuest::questWithTitle("Test Quest", 0, 10, 1, 1);
        quest->setShowingQuestForFirstTime(false);
        player().setCurrentQuest(quest);
        player().setProgress(20);
        if (noLives) noLivesLeft();
        auto map = enterMap();
        map->modalWindowContainer()->dequeueAll();
        // The theme is switched after the entry, so only the button's pick can switch it back.
        zel::KPThemeManager::sharedManager().switchToTheme(kNoWorldsTheme);
        auto& drawer = *map->bottomMenu();
        ASSERT_TRUE(drawer.findQuestButton());
        ASSERT_TRUE(drawer.findQuestButton()->isEnabled());
        drawer.randomQuestButtonPressed(*drawer.findQuestButton());
        const int theme = zel::KPThemeManager::sharedManager().currentThemeType();
        // Without lives the theme stays put and nothing is selected. With a life the picked level
        // lies in 1..19, below the progress of 20, and the theme follows that level.
        if (noLives) {
            EXPECT_EQ(queued(*map).back(), "Out Of Life");
            EXPECT_EQ(theme, kNoWorldsTheme);
            EXPECT_EQ(map->selectedPuzzleIndex(), 0);
        } else {
            EXPECT_EQ(queued(*map).back(), "Puzzle Info Popup");
            const int level = map->selectedPuzzleIndex();
            EXPECT_GE(level, 1);
            EXPECT_LT(level, 20);
            EXPECT_EQ(theme, zel::KPThemeManager::themeTypeForPuzzleIndex(level));
        }
    }
}

TEST_F(MapSceneTest, TheQuestsTutorialComesFromLevelFifteenWithOneCrateOnceAndLeavesTheLevelAlone) {
    auto& registry = zel::KivoPuzzlePackFactory::sharedFactory();
    const auto level21 = registry.getPuzzleByGlobalPuzzleIndex(21);
    const auto own21 = level21->tutorialPackName();
    struct Case {
        int level;
        bool questsDone;
        std::optional<std::string> tutorial;
    };
    // Level 14 gets no tutorial. Levels 15 and 21 get "Quests" until it is done, and then 21 has
    // its own pack. The completion stays set, so the case that sets it must come last.
    const std::vector<Case> cases = {
        {14, false, std::nullopt},
        {15, false, std::string("Quests")},
        {21, false, std::string("Quests")},
        {21, true, own21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.questsDone) zel::KPDefaultHelper::completeTutorialPackWithName("Quests");
        EXPECT_EQ(KPMapScene::tutorialPackBeforePuzzle(*registry.getPuzzleByGlobalPuzzleIndex(c.level)), c.tutorial);
    }
    // The lookup leaves the registry's level as it was, so the replacement by "Quests" is not
    // written back into it.
    EXPECT_EQ(level21->tutorialPackName(), own21) << "the registry's level keeps its own tutorial";
}

TEST_F(MapSceneTest, StartLeavesForTheLevelAndGrantsTheQuestsCrateOnce) {
    struct Case {
        int level;
        int crates;  // after the start
    };
    player().setProgress(20);
    const int before = player().supplyCrateQuantity();
    // The player is not reset between cases. The second start at level 15 keeps the count at one
    // extra crate, which shows the Quests crate comes once.
    for (const Case& c : std::vector<Case>{{14, before}, {15, before + 1}, {15, before + 1}}) {
        SCOPED_TRACE(c.level);
        auto map = enterMap();
        map->modalWindowContainer()->dequeueAll();
        map->mapItemTapped(c.level);
        harness->advance(1.6);
        map->onStartPuzzle(*button);
        EXPECT_EQ(player().supplyCrateQuantity(), c.crates);
        EXPECT_EQ(player().getLastPlayed(), c.level);
        // 0.7 seconds in three parts passes the scene change, so the running scene can be read.
        harness->advance(0.2 + 0.3 + 0.2);
        const auto running = harness->runningScene();
        // Levels above the constant open the tutorial director first; the others run the game on
        // the tapped level.
        if (c.level > KPMapScene::kQuestTutorialAfterLevel) {
            EXPECT_TRUE(std::dynamic_pointer_cast<zel::KivoTutorialDirector>(running)) << "the Quests tutorial first";
        } else {
            const auto game = std::dynamic_pointer_cast<zel::KivoGameDirector>(running);
            ASSERT_TRUE(game) << "the level plays";
            EXPECT_EQ(game->puzzle()->puzzleIndex(), c.level);
        }
    }
}

TEST_F(MapSceneTest, TheStatesFollowTheMenuButtonTheOverlayThePurchaseAndTheSocialNetwork) {
    player().setProgress(20);
    auto map = enterMap();
    fw::Button& menu = *map->topBar()->menuButton()->bgButton();
    // The first menu tap opens the side menu with the dark overlay, and a second tap on the same
    // button closes both.
    map->onTopBarMenuTapped(menu);
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kSideMenuOpen);
    EXPECT_TRUE(map->darkOverlay()->isShowing());
    EXPECT_TRUE(map->sideMenu()->isShowing());
    harness->advance(1.6);
    EXPECT_LT(map->mainContentContainer()->positionX(), 0.0f) << "the map slid aside";
    map->onTopBarMenuTapped(menu);
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);
    EXPECT_FALSE(map->darkOverlay()->isShowing());

    map->willOpenBottomMenu();
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kBottomMenuOpen);
    // A touch on the dark overlay closes the bottom menu and brings the map back to idle.
    map->darkOverlayTouched();
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);
    EXPECT_FALSE(map->bottomMenu()->isShowing());

    map->changeStateTo(KPMapScene::kPurchaseRunning);
    // Hiding the purchase overlay ends the purchase state.
    map->purchaseOverlayHidden();
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);

    // Two level taps queue cards, so the state is pop-ups showing.
    map->mapItemTapped(3);
    map->mapItemTapped(4);
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kPopUpsShowing);
    map->onTopBarMenuTapped(menu);
    // The data notification after the menu tap brings back idle, with the side menu hidden and the
    // queue emptied. The level cards do not come back.
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);
    EXPECT_FALSE(map->sideMenu()->isShowing());
    EXPECT_TRUE(map->modalWindowContainer()->queue().empty()) << "level cards are not queued again";
}

TEST_F(MapSceneTest, TheSideMenuIsTheMapFormWhoseButtonsLeaveTheMap) {
    struct Case {
        const char* name;
        bool tutorial;
    };
    for (const Case& c : std::vector<Case>{{"Return Home", false}, {"a tutorial pack", true}}) {
        SCOPED_TRACE(c.name);
        player().setProgress(20);
        auto map = mapWithSideMenuOpen();
        const auto& menu = map->sideMenu();
        ASSERT_EQ(menu->type(), zel::HUDwithGameMenu::kTypeMap);
        EXPECT_EQ(menu->parent(), map.get());
        EXPECT_EQ(menu->zOrder(), KPMapScene::kZSideMenu);
        // The map itself is the menu's tutorials delegate, compared as that interface's pointer.
        EXPECT_EQ(menu->delegate(), std::static_pointer_cast<zel::GameMenuTutorialsDelegate>(map));
        // The first pack the factory gives for the menu should be the one behind the first pack
        // button.
        const auto firstPack = zel::KivoTutorialPackFactory::sharedFactory().getPacksForMenu().front();
        if (c.tutorial) {
            tapOn(*menu->tutorialsButton());
            // Time for the tutorials list to open before its first pack button is tapped.
            harness->advance(2.0);
            tapOn(*menu->tutorialPackButtons().front());
        } else {
            tapOn(*menu->exitGameButton());
        }
        harness->advance(0.2 + 0.3 + 0.2);
        const auto running = harness->runningScene();
        if (c.tutorial) {
            const auto tutorial = std::dynamic_pointer_cast<zel::KivoTutorialDirector>(running);
            ASSERT_TRUE(tutorial);
            EXPECT_EQ(tutorial->pack()->packName(), firstPack->packName()) << "the pack picked";
            // The tutorial's next scene is a loading scene aimed back at the map.
            const auto back = std::dynamic_pointer_cast<zel::KPLoadingScene>(tutorial->nextScene());
            ASSERT_TRUE(back);
            EXPECT_EQ(back->targetCode(), zel::KPLoadingScene::kTargetMap);
        } else {
            const auto loading = std::dynamic_pointer_cast<zel::KPLoadingScene>(running);
            ASSERT_TRUE(loading);
            EXPECT_EQ(loading->targetCode(), zel::KPLoadingScene::kTargetHome);
        }
    }
}

TEST_F(MapSceneTest, OpeningTheSideMenuAppliesSettingsChangedElsewhere) {
    player().setProgress(20);
    auto map = enterMap();
    map->modalWindowContainer()->dequeueAll();
    // Stored directly, so the audio stays unmuted until the map reads the setting again when the
    // side menu opens.
    plat::UserDefaults::standard().setString("NO", "musicEnabled");  // as the in-level menu leaves it
    ASSERT_FALSE(audio->isBackgroundMusicMuted());
    map->onTopBarMenuTapped(*map->topBar()->menuButton()->bgButton());
    EXPECT_TRUE(audio->isBackgroundMusicMuted());
    // The music button shows its off frame to match the stored setting.
    EXPECT_EQ(map->sideMenu()->musicButton()->backgroundSpriteFrame(fw::Button::State::Normal),
              map->sideMenu()->musicButton()->offFrame());
}

TEST_F(MapSceneTest, TheRefillsNotifyButtonSwitchesNotificationsOnThroughTheMenu) {
    struct Case {
        const char* system;
        const char* stored;  // "pushEnabled" before the tap
        const char* after;
    };
    const std::vector<Case> cases = {
        {"7.1", "NO", "YES"},
        {"7.1", "YES", "YES"},
        {"8.1", "NO", "NO"},  // later systems: the menu has no switch, nothing more happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.stored);
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        // Sets the reported system version for the case only.
        zeltest::SystemVersionScope version(c.system);
        plat::UserDefaults::standard().setString(c.stored, "pushEnabled");
        player().setProgress(20);
        noLivesLeft();
        auto map = enterMap();
        ASSERT_EQ(queued(*map), (std::vector<std::string>{"Out Of Life"}));
        // The button empties the queue on every system. On 7.1 it stores "YES" whatever was stored
        // before; on 8.1 the stored "NO" stays.
        map->onLivesPopUpNotificationButtonTapped(*button);
        EXPECT_TRUE(map->modalWindowContainer()->queue().empty());
        EXPECT_EQ(plat::UserDefaults::standard().stringForKey("pushEnabled"), c.after);
    }
}

TEST_F(MapSceneTest, TheFreeRefillComesOnceThenTheLivesPurchase) {
    player().setProgress(20);
    noLivesLeft();
    auto map = enterMap();
    ASSERT_EQ(queued(*map), (std::vector<std::string>{"Out Of Life"}));
    // The first tap refills for free: full lives, the free refill marked as used, the queue empty
    // and no purchase overlay.
    map->onLivesPopUpButtonTapped(*button);
    EXPECT_EQ(player().lives()->currentNumberOfLives(), zel::KivoPuzzleLives::kMaximumLives);
    EXPECT_TRUE(player().haveUsedFreeLives());
    EXPECT_TRUE(map->modalWindowContainer()->queue().empty());
    EXPECT_FALSE(map->purchaseOverlay());

    noLivesLeft();
    // With lives gone again, a level tap queues the refill once more. This time the tap starts the
    // purchase: the overlay sits on the map at its z order, lives stay 0 and the state is purchase
    // running.
    map->mapItemTapped(5);
    ASSERT_EQ(queued(*map), (std::vector<std::string>{"Out Of Life"}));
    map->onLivesPopUpButtonTapped(*button);
    EXPECT_EQ(screen(), "Buy Lives");
    ASSERT_TRUE(map->purchaseOverlay()) << "the purchase";
    EXPECT_EQ(map->purchaseOverlay()->parent(), map.get());
    EXPECT_EQ(map->purchaseOverlay()->zOrder(), KPMapScene::kZPurchaseOverlay);
    EXPECT_EQ(player().lives()->currentNumberOfLives(), 0);
    EXPECT_TRUE(map->modalWindowContainer()->queue().empty());
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kPurchaseRunning);
}

TEST_F(MapSceneTest, CancelWhileThePaymentSheetIsUpStillGrantsTheApprovedLives) {
    zeltest::StoreScope store;
    // Keeps the payment sheet up for the store's own seconds, so the cancel below lands while it
    // is up.
    store.store->setSheetSeconds(zel::KPDesktopStore::kSheetSeconds);
    player().setProgress(20);
    // Uses up the free refill, so the tap goes straight to the purchase.
    player().useFreeLives();
    noLivesLeft();
    auto map = enterMap();
    map->onLivesPopUpButtonTapped(*button);
    harness->advance(0.2);  // the product came: the sheet is up
    ASSERT_EQ(store.store->paymentCount(), 1);
    ASSERT_TRUE(map->purchaseOverlay());
    // Cancelling drops the map's overlay and brings back idle at once, while the payment goes on.
    map->purchaseOverlay()->cancelLoad();
    EXPECT_FALSE(map->purchaseOverlay()) << "the map forgot its overlay";
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);

    // Once the sheet's time has passed the payment is approved, the lives still arrive, and no
    // transaction is left open.
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);  // approved
    EXPECT_EQ(player().lives()->currentNumberOfLives(), zel::KivoPuzzleLives::kMaximumLives);
    EXPECT_TRUE(store.store->unfinishedTransactions().empty());
}

TEST_F(MapSceneTest, TheLivesPurchaseEndsInTheOverlaysBoxAndTheMapGoesIdle) {
    enum class Store { Pays, Refuses, None };
    struct Case {
        const char* name;
        Store store;
        int lives;  // after the box's button
    };
    const std::vector<Case> cases = {
        {"paid", Store::Pays, zel::KivoPuzzleLives::kMaximumLives},
        {"refused", Store::Refuses, 0},
        {"no store on this platform", Store::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        // No scope in the "None" case, so the map runs with no store at all.
        std::optional<zeltest::StoreScope> store;
        if (c.store != Store::None) {
            store.emplace();
            // A scripted failing sheet step makes the store refuse the payment.
            if (c.store == Store::Refuses) store->script({zel::KPDesktopStore::SheetStep::Fail});
        }
        player().setProgress(20);
        player().useFreeLives();
        noLivesLeft();
        auto map = enterMap();
        map->onLivesPopUpButtonTapped(*button);
        const auto overlay = map->purchaseOverlay();
        ASSERT_TRUE(overlay);
        // A second tap while the purchase runs keeps the same overlay and, with a store, the
        // payment count stays at one.
        map->onLivesPopUpButtonTapped(*button);  // a second tap while it runs
        EXPECT_EQ(map->purchaseOverlay(), overlay);
        harness->advance(2.0);  // the store's answers, the box slid in
        // Only a paid purchase ends in the success box; refusal and a missing store both end in
        // the failure box.
        const auto& box = c.store == Store::Pays ? overlay->successBox() : overlay->failureBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(map->mapSceneState(), KPMapScene::kPurchaseRunning);
        if (store) {
            EXPECT_EQ(store->store->paymentCount(), 1);
        }
        // The box's button removes the overlay from the scene, drops it from the map and brings
        // back idle. Lives are full only in the paid case.
        tapOn(*box->activeButton());
        EXPECT_EQ(player().lives()->currentNumberOfLives(), c.lives);
        EXPECT_FALSE(map->purchaseOverlay());
        EXPECT_FALSE(overlay->parent()) << "out of the scene";
        EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);
    }
}

TEST_F(MapSceneTest, TheUpdateBannerShowsOnTheFirstMapOfARunOnly) {
    auto& config = zel::ServerConfigManager::sharedClient();
    // A fake transport answers every request at once with status 200 and a far higher latest
    // version, and returns no request handle.
    config.setTransport([](const zel::KPServerRequest&, zel::KPServerReply reply) {
        reply(zel::KPServerResponse{200, R"({"latestVersion": "999.0"})", "application/json"});
        return nullptr;
    });
    config.getVersionInfoWithSuccess(nullptr, nullptr);
    // A pass lets the reply be processed before the newer version is checked.
    harness->step();
    ASSERT_TRUE(config.appHasNewerVersion());
    auto first = enterMap();
    ASSERT_TRUE(first->updateAvailableBar());
    // The banner lives in the main content container, so it moves with the map when the side menu
    // slides it aside.
    EXPECT_EQ(first->updateAvailableBar()->parent(), first->mainContentContainer().get());
    // The second map of the same run gets no banner even though the newer version is still known.
    auto second = enterMap();
    EXPECT_FALSE(second->updateAvailableBar());
}

}  // namespace

// "Add Puzzles" of the developer menu, in a registry without an experimental pack (as without the
// developer switch): no level is added, yet every level unlocks and the scroll view is built anew.
namespace {

TEST_F(MapSceneTest, AddPuzzlesUnlocksEveryLevelAndBuildsTheScrollViewAnew) {
    player().setProgress(3);
    auto map = mapWithSideMenuOpen();
    const auto oldScrollView = map->scrollView();
    // The level count before the tap; the registry has no experimental pack to add from.
    const int levels = zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    map->onBuilderMenuAddPuzzleTapped();
    EXPECT_EQ(zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum(), levels);
    // The progress is raised to the full level count, which unlocks every level.
    EXPECT_EQ(player().getProgress(), levels);
    ASSERT_TRUE(map->scrollView());
    EXPECT_NE(map->scrollView(), oldScrollView);
    // The old scroll view is taken out of the scene, and the new one sits in the main content
    // container.
    EXPECT_FALSE(oldScrollView->parent());
    EXPECT_EQ(map->scrollView()->parent(), map->mainContentContainer().get());
    EXPECT_EQ(map->mapSceneState(), KPMapScene::kIdle);
}

}  // namespace
