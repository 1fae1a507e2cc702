/*
 * Drives AppDelegate through launch, start-scene choice, foreground and background changes and
 * termination. It checks the delegate's log lines, saved player record, settings, analytics
 * events, notifications and network requests. The fixture's harness runs scenes and advances the
 * clock. nextProcessPlayer models a restart by rebuilding the player manager from what was saved,
 * so a value seen there was written to disk. makeDelegate plugs in a restore builder that wraps
 * the puzzle in RestoredLevelScene, letting tests see which level a start restores; tests that
 * build a bare AppDelegate get the path without one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../game/StoreTestSupport.h"
#include "../services/RecordingDesktopNotifier.h"
#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "model/KPDeviceHelper.h"
#include "platform/DesktopNotifier.h"
#include "app/KPHomeScene.h"
#include "fw/Application.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPushSettings.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/PowerUpType.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "services/CrashReporter.h"
#include "services/InstallAttributionTracker.h"
#include "services/KPServiceKeys.h"
#include "services/LocalyticsEventsManager.h"
#include "fw/SpriteFrameCache.h"

namespace zeltest {
namespace {

using zel::AppDelegate;

// A scene standing in for the gameplay scene in restore mode: it remembers its level.
class RestoredLevelScene : public fw::Scene {
public:
    // Keeps the puzzle handed to the restore builder so tests can read which level came back.
    explicit RestoredLevelScene(std::shared_ptr<zel::KivoPuzzle> level) : puzzle(std::move(level)) {}
    std::shared_ptr<zel::KivoPuzzle> puzzle;
};

class AppDelegateTest : public AppFixture {
protected:
    // Without this builder, startScene opens home even for an interrupted level, as
    // WithoutAGameplaySceneARestoreOpensHome shows.
    std::shared_ptr<AppDelegate> makeDelegate() {
        auto delegate = std::make_shared<AppDelegate>();
        delegate->setRestoreSceneBuilder(
            [](std::shared_ptr<zel::KivoPuzzle> puzzle) { return std::make_shared<RestoredLevelScene>(puzzle); });
        return delegate;
    }
    static std::shared_ptr<zel::KivoPuzzle> level(int index) {
        return zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(index);
    }
    // The next process: the archive and the settings as written, nothing in memory.
    static zel::KivoPuzzlePlayerMe& nextProcessPlayer() {
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    }
    // A new install: no player archive.
    static void freshPlayer() {
        std::remove(plat::joinPath(plat::documentsDirectory(), zel::KivoPuzzlePlayerMe::kArchiveFileName).c_str());
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    // With the stored version equal to the running one, startScene sees no update and may restore
    // a level.
    static void storeRunningVersion() { zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion()); }
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrderAndStartsTheStoreAfterThreeSeconds) {
    // Level 85 with stars makes the progress repair act, so its log line closes the order below.
    player().setProgress(85);
    player().setStars(2, 85);
    plat::LogCapture log;
    auto delegate = makeDelegate();
    EXPECT_TRUE(delegate->applicationDidFinishLaunching());

    const auto lines = log.lines();
    const char* const order[] = {"14 sprite sheets loaded", "file suffix",         "director at",
                                 "social-network session",  "client configured",   "\"App Opened\" prepared",
                                 "crash reporter:",         "attribution tracker:", "advertising identifier to send",
                                 "Game Center:",            "progress moved past level 85"};
    int previous = -1;
    for (const char* step : order) {
        SCOPED_TRACE(step);
        const int at = lineIndex(lines, step);
        ASSERT_GE(at, 0);
        EXPECT_GT(at, previous);
        previous = at;
    }
    // Every sheet in kSpriteSheets is loaded by the end of launch.
    for (const char* sheet : AppDelegate::kSpriteSheets) {
        EXPECT_TRUE(fw::SpriteFrameCache::shared().isSheetLoaded(sheet)) << sheet;
    }

    auto& store = zel::InAppPurchaseManager::sharedManager();
    // 2.9 seconds is just short of the 3-second delay; 0.15 more, 3.05 in all, is just past it.
    harness->advance(2.9);
    EXPECT_FALSE(store.isObservingPaymentQueue());
    harness->advance(0.15);
    EXPECT_TRUE(store.isObservingPaymentQueue());
}

// Each device class must log its own name and file suffix; Pad shares "-hd" with RetinaPhone.
TEST_F(AppDelegateTest, TheLaunchLogNamesTheDeviceClassAndTheSuffixInForce) {
    const plat::DeviceConfig before = plat::deviceConfig();
    const struct {
        plat::DeviceClass deviceClass;
        const char* line;
    } cases[] = {
        {plat::DeviceClass::Phone, "launch: device class phone, file suffix none"},
        {plat::DeviceClass::RetinaPhone, "launch: device class retina, file suffix \"-hd\""},
        {plat::DeviceClass::Pad, "launch: device class ipad, file suffix \"-hd\""},
        {plat::DeviceClass::RetinaPad, "launch: device class ipadretina, file suffix \"-ipadhd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        plat::setDeviceConfig(plat::DeviceConfig::forClass(c.deviceClass));
        plat::LogCapture log;
        makeDelegate()->applicationDidFinishLaunching();
        EXPECT_TRUE(log.contains(c.line));
        // The full list of class names is never printed at launch.
        EXPECT_FALSE(log.contains(plat::deviceClassNames())) << "the list of names is for usage texts";
    }
    // Restores the device so later tests run on the original one.
    plat::setDeviceConfig(before);
}

// Only progress exactly 85 or 110 with stars on that level moves on by one; 84 with stars and 86
// without stay put.
TEST_F(AppDelegateTest, ProgressRepairMovesPastEightyFiveAndOneHundredTenOnlyWithStars) {
    const struct {
        const char* name;
        int progress;
        int starsOnIt;
        int expected;
    } cases[] = {
        {"85 with stars moves on", 85, 1, 86},   {"85 without stars stays", 85, 0, 85},
        {"86 stays", 86, 0, 86},                 {"110 with stars moves on", 110, 3, 111},
        {"110 without stars stays", 110, 0, 110}, {"84 with stars stays", 84, 2, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayer();
        auto& me = player();
        // Stars on every earlier level, so only the level at c.progress differs between cases.
        for (int level = 1; level < c.progress; ++level) me.setStars(1, level);
        me.setProgress(c.progress);
        if (c.starsOnIt > 0) me.setStars(c.starsOnIt, c.progress);
        // The archive now holds the unrepaired value, so the "saved" check passes only if
        // repairProgress saves by itself.
        me.archiveMe();
        AppDelegate::repairProgress();
        EXPECT_EQ(player().getProgress(), c.expected);
        EXPECT_EQ(nextProcessPlayer().getProgress(), c.expected) << "saved";
    }
}

// With no stored version the start is home, not level 3, and the interrupted level is dropped from
// the record.
TEST_F(AppDelegateTest, FirstLaunchStoresTheVersionAndOpensHome) {
    player().setCurrentPuzzle(level(3));
    auto delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    const auto scene = delegate->startScene();
    EXPECT_TRUE(std::dynamic_pointer_cast<zel::KPHomeScene>(scene));
    EXPECT_EQ(zel::KPDefaultHelper::getPreviousVersion(), plat::appShortVersion());
    EXPECT_FALSE(player().currentPuzzle());
    EXPECT_EQ(delegate->startScene(), scene) << "chosen once";
}

// startScene hands back the scene it chose only while that scene lives; once the director drops
// it, startScene returns nothing rather than choosing again.
TEST_F(AppDelegateTest, TheFirstSceneGoesOnceTheDirectorReplacesIt) {
    storeRunningVersion();
    const struct {
        const char* name;
        int interruptedLevel;  // 0: none
    } cases[] = {{"home", 0}, {"restored level", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextProcessPlayer().setCurrentPuzzle(c.interruptedLevel > 0 ? level(c.interruptedLevel) : nullptr);
        auto delegate = makeDelegate();
        delegate->applicationDidFinishLaunching();
        harness->runScene(delegate->startScene());
        // A weak pointer, so the test itself does not keep the first scene alive.
        const std::weak_ptr<fw::Scene> first = harness->runningScene();
        ASSERT_FALSE(first.expired());
        EXPECT_EQ(delegate->startScene(), first.lock()) << "the same scene while it runs";
        harness->runScene(std::make_shared<fw::Scene>());
        // Time for the director to let go of the replaced scene.
        harness->advance(0.5);
        EXPECT_TRUE(first.expired()) << "the delegate lives on and must not keep the replaced scene";
        EXPECT_FALSE(delegate->startScene()) << "never chosen twice";
    }
}

// A stored version at or past the running one restores level 5, and "0" does not. expectedStored
// keeps the stored version unless compareVersions ranks the running one higher, in which case the
// running one replaces it.
TEST_F(AppDelegateTest, AnUpdateDropsTheInterruptedLevel) {
    const std::string running = plat::appShortVersion();
    const struct {
        std::string stored;
        bool restores;
    } cases[] = {
        {running, true},          // same version: restored
        {running + ".1", true},   // a newer build ran before: the stored version only grows
        {"0", false},             // nothing seen yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh manager per case, so the record starts from the archive each time.
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        zel::KPDefaultHelper::setPreviousVersion(c.stored);
        player().setCurrentPuzzle(level(5));
        const auto scene = makeDelegate()->startScene();
        const auto restored = std::dynamic_pointer_cast<RestoredLevelScene>(scene);
        EXPECT_EQ(restored != nullptr, c.restores);
        if (restored) {
            EXPECT_EQ(restored->puzzle->puzzleIndex(), 5);
        }
        const std::string expectedStored =
            zel::KPDeviceHelper::compareVersions(running, c.stored) > 0 ? running : c.stored;
        EXPECT_EQ(zel::KPDefaultHelper::getPreviousVersion(), expectedStored);
    }
}

TEST_F(AppDelegateTest, ANumberStoredByAnOlderBuildCountsAsNoVersionSeen) {
    // An integer under the version key, not a string, reads back as "0", the same as no version.
    plat::UserDefaults::standard().setInteger(191, "kVersionNumber");
    EXPECT_EQ(zel::KPDefaultHelper::getPreviousVersion(), "0");
}

// A bare AppDelegate has no restore builder, so even a same-version interrupted level opens home.
TEST_F(AppDelegateTest, WithoutAGameplaySceneARestoreOpensHome) {
    storeRunningVersion();
    player().setCurrentPuzzle(level(4));
    AppDelegate delegate;
    EXPECT_TRUE(std::dynamic_pointer_cast<zel::KPHomeScene>(delegate.startScene()));
}

TEST_F(AppDelegateTest, EachActivationCachesTheStorePricesOfThePrefetchedProducts) {
    // StoreScope supplies a store that counts product requests and answers with prices.
    zeltest::StoreScope store;
    auto delegate = makeDelegate();
    fw::Application::shared().setDelegate(delegate);
    delegate->applicationDidFinishLaunching();
    fw::Application::shared().activate();
    // Lets the store's answer arrive before the cache is read.
    harness->advance(0.2);
    EXPECT_EQ(store.store->productRequestCount(), 1) << "the prefetch asks the store";
    EXPECT_EQ(zel::KPDefaultHelper::getPriceStringForProductID("lives"), "$0.99");
    EXPECT_EQ(zel::KPDefaultHelper::getPriceStringForProductID("SuperLargeSupplyCratesPack"), "$24.99");
    EXPECT_EQ(zel::KPDefaultHelper::getPriceStringForProductID("PowerUpTime"), "") << "not among the six";
}

// activate() clears the current puzzle, yet startScene still restores level 7: the delegate took
// the level before the activation dropped it.
TEST_F(AppDelegateTest, TheFirstSceneIsChosenBeforeTheFirstBecomeActiveDropsTheLevel) {
    storeRunningVersion();
    player().setCurrentPuzzle(level(7));
    auto delegate = makeDelegate();
    fw::Application::shared().setDelegate(delegate);
    delegate->applicationDidFinishLaunching();
    // A platform that reports become-active before asking for the first scene.
    fw::Application::shared().activate();
    EXPECT_FALSE(player().currentPuzzle()) << "become-active drops it";
    const auto restored = std::dynamic_pointer_cast<RestoredLevelScene>(delegate->startScene());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->puzzle->puzzleIndex(), 7);
}

TEST_F(AppDelegateTest, ALevelSavedInTheBackgroundIsRestoredByTheNextProcess) {
    storeRunningVersion();
    auto delegate = makeDelegate();
    int saves = 0;
    // The saver runs on hide with the running scene and writes level 12 into the record.
    delegate->setRunningLevelSaver([&saves](fw::Scene&) {
        ++saves;
        zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->setCurrentPuzzle(level(12));
    });
    auto& application = fw::Application::shared();
    application.setDelegate(delegate);
    delegate->applicationDidFinishLaunching();
    harness->runScene(delegate->startScene());
    application.activate();
    application.hide();
    // One save per hide.
    EXPECT_EQ(saves, 1);

    // The process is killed in the background; the next one starts on the saved level.
    nextProcessPlayer();
    const auto restored = std::dynamic_pointer_cast<RestoredLevelScene>(makeDelegate()->startScene());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->puzzle->puzzleIndex(), 12);
}

TEST_F(AppDelegateTest, ReturningToTheFrontDropsTheSavedLevelAndEndsAnOpenChain) {
    storeRunningVersion();
    auto delegate = makeDelegate();
    auto& application = fw::Application::shared();
    application.setDelegate(delegate);
    harness->runScene(delegate->startScene());
    application.activate();
    // Counts become-active posts to prove show() sends exactly one.
    int posts = 0;
    const auto token = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationAppBecomeActive, [&posts](const plat::Notification&) { ++posts; });
    player().setCurrentPuzzle(level(9));
    application.hide();
    application.show();
    EXPECT_EQ(posts, 1);
    // The return to the front drops the level saved for the background.
    EXPECT_FALSE(player().currentPuzzle());
    const auto& events = zel::LocalyticsEventsManager::sharedManager().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "App Opened");
    // The return opens a new analytics session tagged as a resume.
    EXPECT_EQ(events.back().attributes.at("State").asString(), "Resumed");
    EXPECT_TRUE(zel::LocalyticsEventsManager::sharedManager().isSessionOpen());
}

// A level holding something paid stays saved across a return to the front: a paid power-up not
// yet on its board, or one in force on it (here waiting on the board), or a supply crate opened
// at its start. A game killed afterwards still restores the level with it, once.
TEST_F(AppDelegateTest, ReturningToTheFrontKeepsALevelHoldingPaidPowerUps) {
    using OnBoard = zel::KivoPuzzlePlayerMe::PowerUpOnBoard;
    const struct {
        const char* name;
        bool inForce;
    } cases[] = {{"kept for its board", false}, {"in force, waiting on the board", true}};
    // Runs after the loop, still with the delegate and scene in place. One crate is opened into
    // the round, so the count goes from 1 to 0 and stays 0 after a restart.
    const auto crateCase = [&] {
        SCOPED_TRACE("a supply crate opened at its start");
        freshPlayer();
        player().setSupplyCrateQuantity(1);
        const auto interrupted = level(9);
        ASSERT_TRUE(player().openSupplyCrateForPuzzle(interrupted, zel::kPowerUpDynamite));
        ASSERT_TRUE(player().archiveMe());
        fw::Application::shared().hide();
        fw::Application::shared().show();
        EXPECT_EQ(player().currentPuzzle(), interrupted);
        auto& next = nextProcessPlayer();
        ASSERT_TRUE(next.currentPuzzle()) << "saved";
        EXPECT_EQ(next.paidPowerUpInForceForCurrentPuzzle(), std::optional<int>(zel::kPowerUpDynamite));
        EXPECT_EQ(next.powerUpOnBoardForCurrentPuzzle(), std::optional<OnBoard>(OnBoard{zel::kPowerUpDynamite, true}));
        EXPECT_EQ(next.supplyCrateQuantity(), 0) << "the crate is in the round, not given back";
    };
    storeRunningVersion();
    auto delegate = makeDelegate();
    auto& application = fw::Application::shared();
    application.setDelegate(delegate);
    harness->runScene(delegate->startScene());
    application.activate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayer();
        const auto interrupted = level(9);
        player().setCurrentPuzzle(interrupted);
        // In force means held for the puzzle and also waiting on its board; the other case only
        // keeps the power-up for the board to come.
        if (c.inForce) {
            ASSERT_TRUE(player().holdPaidPowerUpInForceForPuzzle(*interrupted, zel::kPowerUpBombPlacer));
            player().keepPowerUpOnBoardForPuzzle(*interrupted, OnBoard{zel::kPowerUpBombPlacer, true});
        } else {
            ASSERT_TRUE(player().keepPowerUpForPuzzle(*interrupted, zel::kPowerUpAddMoves));
        }
        application.hide();
        application.show();
        EXPECT_EQ(player().currentPuzzle(), interrupted);
        auto& next = nextProcessPlayer();
        ASSERT_TRUE(next.currentPuzzle()) << "saved";
        // A kept power-up is still listed for the puzzle; one in force is not listed but is
        // recorded as in force and on the board.
        EXPECT_EQ(next.powerUpsForCurrentPuzzle(), c.inForce ? std::vector<int>{} : std::vector<int>{zel::kPowerUpAddMoves});
        EXPECT_EQ(next.paidPowerUpInForceForCurrentPuzzle(), c.inForce ? std::optional<int>(zel::kPowerUpBombPlacer) : std::nullopt);
        EXPECT_EQ(next.powerUpOnBoardForCurrentPuzzle(),
                  c.inForce ? std::optional<OnBoard>(OnBoard{zel::kPowerUpBombPlacer, true}) : std::nullopt);
        EXPECT_EQ(next.supplyCrateQuantity(), 0) << "nothing given back";
    }
    crateCase();
}

// A power-up saved waiting on the level's board is on the running scene's board once the game is
// back in front: the level goes from the record with nothing given back for it. A start with no
// scene to restore the level into drops it and gives a paid one back.
TEST_F(AppDelegateTest, APowerUpSavedOnTheBoardGoesWithTheLevelOnlyWhenNoSceneHoldsIt) {
    using OnBoard = zel::KivoPuzzlePlayerMe::PowerUpOnBoard;
    // The first block has a running scene holding the board, so the return to the front drops the
    // level and its on-board power-up with nothing given back. The second starts with no scene to
    // restore into; that start drops the level and returns the paid power-up as one supply crate.
    storeRunningVersion();
    {
        auto delegate = makeDelegate();
        auto& application = fw::Application::shared();
        application.setDelegate(delegate);
        harness->runScene(delegate->startScene());
        application.activate();
        const auto interrupted = level(9);
        player().setCurrentPuzzle(interrupted);
        player().keepPowerUpOnBoardForPuzzle(*interrupted, OnBoard{zel::kPowerUpBombPlacer, true});
        application.hide();
        application.show();
        EXPECT_FALSE(player().currentPuzzle());
        EXPECT_FALSE(player().powerUpOnBoardForCurrentPuzzle());
        EXPECT_EQ(nextProcessPlayer().supplyCrateQuantity(), 0) << "nothing given back: the scene holds it";
    }
    freshPlayer();
    const auto interrupted = level(9);
    player().setCurrentPuzzle(interrupted);
    player().keepPowerUpOnBoardForPuzzle(*interrupted, OnBoard{zel::kPowerUpBombPlacer, true});
    ASSERT_TRUE(player().archiveMe());
    nextProcessPlayer();
    auto delegate = std::make_shared<AppDelegate>();
    // An empty pointer from the builder leaves startScene no scene for the level.
    delegate->setRestoreSceneBuilder([](std::shared_ptr<zel::KivoPuzzle>) { return std::shared_ptr<fw::Scene>(); });
    EXPECT_FALSE(std::dynamic_pointer_cast<RestoredLevelScene>(delegate->startScene()));
    EXPECT_FALSE(player().currentPuzzle()) << "dropped";
    EXPECT_EQ(player().supplyCrateQuantity(), 1) << "given back";
}

// Scheduled only with push on and all 5 lives lost; one life left, or push off, schedules nothing.
TEST_F(AppDelegateTest, TheBackgroundSchedulesTheLivesNotificationOnlyWithPushOnAndNoLifeLeft) {
    const struct {
        const char* name;
        bool push;
        int livesLost;
        bool scheduled;
    } cases[] = {
        {"push on, no life", true, 5, true},
        {"push off, no life", false, 5, false},
        {"push on, one life", true, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlayer();
        // Clears the notifications left by the previous case.
        zel::KPLocalNotificationsManager::sharedManager().reset();
        const auto push = zel::KPPushSettings::setting();
        if (c.push) {
            zel::KPDefaultHelper::enableSettingForKey(*push);
        } else {
            zel::KPDefaultHelper::disableSettingForKey(*push);
        }
        for (int i = 0; i < c.livesLost; ++i) player().decreaseLife();
        AppDelegate delegate;
        delegate.applicationDidEnterBackground(fw::Application::shared());
        const auto& scheduled = zel::KPLocalNotificationsManager::sharedManager().scheduledFullLifeDate();
        EXPECT_EQ(scheduled.has_value(), c.scheduled);
        if (scheduled) {
            // The notification is due when the lives are full again.
            EXPECT_EQ(*scheduled, *player().lives()->getFullLifeDate());
        }
        // Restarts the director's animation so the next case starts with it running.
        fw::Director::shared().startAnimation();
    }
}

// The desktop path: the notification is shown in the background when the lives fill, then closed
// by its id on return, with schedule and badge cleared.
TEST_F(AppDelegateTest, TheLivesNotificationComesInTheBackgroundAndTheReturnClosesIt) {
    auto notifier = std::make_shared<zeltest::RecordingDesktopNotifier>();
    // The id the notifier gives the next notification, checked in closed below.
    notifier->nextId = 21;
    plat::setDesktopNotifier(notifier);
    auto config = plat::deviceConfig();
    const auto previousDevice = config;
    config.systemVersion = "8.1";
    plat::setDeviceConfig(config);
    zel::KPDefaultHelper::enableSettingForKey(*zel::KPPushSettings::setting());
    for (int i = 0; i < 5; ++i) player().decreaseLife();
    auto delegate = makeDelegate();
    auto& application = fw::Application::shared();
    application.setDelegate(delegate);
    harness->runScene(delegate->startScene());
    application.activate();
    // Drops anything shown during startup so only the lives notification counts.
    notifier->shown.clear();

    application.hide();
    const auto& notifications = zel::KPLocalNotificationsManager::sharedManager();
    ASSERT_TRUE(notifications.scheduledFullLifeDate());
    // One second past the scheduled date makes the next step fire it.
    harness->clock().setNow(*notifications.scheduledFullLifeDate() + 1.0);
    harness->step();
    harness->step();  // the desktop's answer
    EXPECT_EQ(notifier->shownBodies(), std::vector<std::string>{"Full of Life. Play again!"});

    application.show();
    application.activate();
    EXPECT_EQ(notifier->closed, std::vector<std::uint32_t>{21});
    EXPECT_FALSE(notifications.scheduledFullLifeDate());
    EXPECT_EQ(notifications.applicationBadgeNumber(), 0);
    plat::setDesktopNotifier(nullptr);
    plat::setDeviceConfig(previousDevice);
}

// deactivate() saves the record, tags "App Backgrounded" and closes the session. terminate() saves
// too, shown by progress 14 and then 15 read back from the archive.
TEST_F(AppDelegateTest, ResignAndTerminateSaveThePlayer) {
    auto delegate = makeDelegate();
    auto& application = fw::Application::shared();
    application.setDelegate(delegate);
    harness->runScene(delegate->startScene());
    application.activate();
    player().setProgress(14);
    application.deactivate();
    EXPECT_EQ(nextProcessPlayer().getProgress(), 14);
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().events().back().name, "App Backgrounded");
    EXPECT_FALSE(zel::LocalyticsEventsManager::sharedManager().isSessionOpen());

    player().setProgress(15);
    application.terminate();
    EXPECT_EQ(nextProcessPlayer().getProgress(), 15);
}

TEST_F(AppDelegateTest, GrantedNotificationSettingsSwitchPushOnAndClearTheBadge) {
    const auto push = zel::KPPushSettings::setting();
    zel::KPDefaultHelper::disableSettingForKey(*push);
    auto& notifications = zel::KPLocalNotificationsManager::sharedManager();
    notifications.setApplicationBadgeNumber(3);
    notifications.scheduleFullLifeRegenNotification(100.0);
    AppDelegate delegate;
    // false keeps the badge at 3 and true clears it; either call switches push on and removes the
    // scheduled lives notification.
    delegate.applicationDidRegisterUserNotificationSettings(false);
    EXPECT_TRUE(zel::KPDefaultHelper::getToggleValueForKey(*zel::KPPushSettings::setting()));
    EXPECT_EQ(notifications.applicationBadgeNumber(), 3) << "badges not allowed";
    EXPECT_FALSE(notifications.scheduledFullLifeDate());
    delegate.applicationDidRegisterUserNotificationSettings(true);
    EXPECT_EQ(notifications.applicationBadgeNumber(), 0);
}

// The transport checks the upload request and answers 200. Limited tracking sends nothing and
// keeps the send flag set, allowed tracking sends once and clears it, and a third launch sends
// nothing. The identifier never reaches the log.
TEST_F(AppDelegateTest, TheAdvertisingIdentifierIsNeverLoggedNorSentWhenTrackingIsLimited) {
    const std::string identifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    int sent = 0;
    zel::KPDatabaseConnectionManager::sharedClient().setTransport(
        [&sent, identifier](const zel::KPServerRequest& request, zel::KPServerReply reply) {
            ++sent;
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.url, std::string(zel::KPDatabaseConnectionManager::kBaseAddress) + "/api/puzzles/upload-idfa");
            EXPECT_EQ(request.body, "idfa=" + identifier);
            reply(zel::KPServerResponse{200, "{}", "application/json"});
            return nullptr;
        });

    zel::KPAdvertisingInfo::setCurrent({identifier, false});
    {
        plat::LogCapture log;
        makeDelegate()->applicationDidFinishLaunching();
        // Gives the upload two steps to run before the count is checked.
        harness->step(2);
        EXPECT_EQ(sent, 0) << "tracking limited";
        EXPECT_FALSE(zel::InstallAttributionTracker::sharedTracker().hasAdvertisingIdentifier());
        EXPECT_TRUE(zel::KPDefaultHelper::shouldUserSendIDFAToDatabase());
        EXPECT_FALSE(log.contains(identifier));
    }
    zel::KPAdvertisingInfo::setCurrent({identifier, true});
    {
        plat::LogCapture log;
        makeDelegate()->applicationDidFinishLaunching();
        harness->step(2);
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(log.contains("IDFA sent to server"));
        EXPECT_FALSE(zel::KPDefaultHelper::shouldUserSendIDFAToDatabase());
        EXPECT_FALSE(log.contains(identifier));
    }
    {
        plat::LogCapture log;
        makeDelegate()->applicationDidFinishLaunching();
        harness->step(2);
        EXPECT_EQ(sent, 1) << "sent once";
        EXPECT_TRUE(log.contains("Won't send IDFA to server"));
    }
}

// The upload fails here, and the flag staying set is what sends it again at the next launch.
TEST_F(AppDelegateTest, AFailedIdentifierUploadIsTriedAgainAtTheNextLaunch) {
    zel::KPAdvertisingInfo::setCurrent({"6D92078A-8246-4BA4-AE5B-76104861E7DC", true});
    plat::LogCapture log;
    makeDelegate()->applicationDidFinishLaunching();
    harness->step(2);
    EXPECT_TRUE(log.contains("Failed to send IDFA to server. Will try again on app open next time."));
    EXPECT_TRUE(zel::KPDefaultHelper::shouldUserSendIDFAToDatabase());
}

TEST_F(AppDelegateTest, ServiceKeysComeFromTheSettingsAndAreNeverLogged) {
    // Keys of fixed lengths built from repeated characters, searched for in the log below.
    const std::string crashKey(40, 'a');
    const std::string conversionKey(32, 'b');
    const std::string analyticsKey = std::string(23, 'c') + "-" + "0123abcd-0123-4567-89ab-0123456789ab";
    // All four keys go into the one settings map under kSettingsKey.
    plat::UserDefaults::standard().setObject(plat::Value::Map{{"crashReporterApiKey", crashKey},
                                                              {"attributionAdvertiserId", "12345"},
                                                              {"attributionConversionKey", conversionKey},
                                                              {"analyticsAppKey", analyticsKey}},
                                             zel::KPServiceKeys::kSettingsKey);
    plat::LogCapture log;
    auto delegate = makeDelegate();
    fw::Application::shared().setDelegate(delegate);
    delegate->applicationDidFinishLaunching();
    harness->runScene(delegate->startScene());
    fw::Application::shared().activate();
    // Each service started from its key in the settings.
    EXPECT_TRUE(zel::CrashReporter::sharedReporter().isStarted());
    EXPECT_TRUE(zel::InstallAttributionTracker::sharedTracker().isStarted());
    EXPECT_TRUE(zel::LocalyticsEventsManager::sharedManager().hasAppKey());
    // No key value, the advertiser id included, appears in any log line.
    for (const auto& key : {crashKey, conversionKey, analyticsKey, std::string("12345")}) {
        EXPECT_FALSE(log.contains(key)) << key;
    }
}

}  // namespace
}  // namespace zeltest
