#include "app/AppDelegate.h"

#include <utility>

#include "app/KPHomeScene.h"
#include "fw/Director.h"
#include "fw/ResourceLocator.h"
#include "fw/SpriteFrameCache.h"
#include "model/KPDefaultHelper.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzle.h"
#include "model/KPPushSettings.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RunLoop.h"
#include "services/CrashReporter.h"
#include "services/GCManager.h"
#include "services/InAppPurchaseManager.h"
#include "services/InstallAttributionTracker.h"
#include "services/KPAdvertisingInfo.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPFacebookManager.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/LocalNotificationScheduler.h"
#include "services/KPServiceKeys.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

const char* const AppDelegate::kSpriteSheets[kSpriteSheetCount] = {
    "backTilesSprites.plist", "zezuSprites.plist",   "DotTepelort.plist",    "fireDot.plist",
    "DynamiteDot.plist",      "TeleporterParticles.plist", "bombPulse.plist", "LaserShot.plist",
    "limiterFlasher.plist",   "PowerUpSpinner.plist", "SquidGrabBack.plist", "SquidGrabFront.plist",
    "SquareMaker.plist",      "questPop.plist"};

namespace {

const std::shared_ptr<KivoPuzzlePlayerMe>& playerMe() { return KivoPuzzlePlayerManager::sharedManager().playerMe(); }

}  // namespace

bool AppDelegate::applicationDidFinishLaunching(const plat::Value::Map& launchOptions) {
    auto& frames = fw::SpriteFrameCache::shared();
    for (const char* sheet : kSpriteSheets) frames.addSpriteFramesWithFileWhenNeeded(sheet);
    plat::logInfo("launch: {} sprite sheets loaded", kSpriteSheetCount);
    // File-name suffixes per device class ("-hd" retina phone and standard iPad, "-ipadhd" retina
    // iPad) are the resource locator's, fixed by the device class.
    const plat::DeviceClass deviceClass = plat::deviceConfig().deviceClass;
    const std::string suffix = fw::ResourceLocator::suffixForDeviceClass(deviceClass);
    plat::logInfo("launch: device class {}, file suffix {}", plat::deviceClassName(deviceClass),
                  suffix.empty() ? std::string("none") : "\"" + suffix + "\"");
    // The director runs in portrait without statistics; the host set its view.
    const auto size = fw::Director::shared().winSize();
    plat::logInfo("launch: director at {}x{} points", size.width, size.height);

    auto& facebook = KPFacebookManager::sharedManager();
    if (facebook.hasCachedTokenSession()) {
        facebook.connectFacebookWithShowingUI(false);
    } else {
        plat::logInfo("launch: no cached social-network session");
    }

    const KPServiceKeys keys = KPServiceKeys::fromSettings();
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.configureClient();
    analytics.createEventAppOpenedWithLaunchOptions(launchOptions);
    CrashReporter::sharedReporter().startWithAPIKey(keys.crashReporterApiKey);
    auto& tracker = InstallAttributionTracker::sharedTracker();
    tracker.initWithAdvertiser(keys.attributionAdvertiserId, keys.attributionConversionKey);
    tracker.setAdvertisingInfo(KPAdvertisingInfo::current());

    sendAdvertisingIdentifier();

    plat::RunLoop::main().performAfterDelay(kStoreStartDelaySeconds, [] { InAppPurchaseManager::sharedManager().loadStore(); });
    GCManager::sharedManager().authenticateLocalUser();
    repairProgress();
    return true;
}

void AppDelegate::sendAdvertisingIdentifier() {
    if (!KPDefaultHelper::shouldUserSendIDFAToDatabase()) {
        plat::logInfo("Won't send IDFA to server");
        return;
    }
    if (!KPAdvertisingInfo::current().sendableIdentifier()) {
        // Nothing to send, or the user limits tracking: the identifier stays on the device.
        plat::logInfo("launch: no advertising identifier to send");
        return;
    }
    KPDatabaseConnectionManager::sharedClient().sendIDFAWithSuccess(
        [] {
            plat::logInfo("IDFA sent to server");
            KPDefaultHelper::userSentIDFAToDatabase();
        },
        [] { plat::logInfo("Failed to send IDFA to server. Will try again on app open next time."); });
}

void AppDelegate::repairProgress() {
    const auto& player = playerMe();
    const int progress = player->getProgress();
    for (const int level : kRepairedProgress) {
        if (progress != level || player->getStarsViaGlobalPuzzleIndex(level) < 1) continue;
        player->levelUpFrom(level);
        player->archiveMe();
        plat::logInfo("launch: progress moved past level {}", level);
    }
}

void AppDelegate::checkIfAppWasUpdated() {
    const std::string running = plat::appShortVersion();
    // Settings this run could not read (kept), or that lost the version to damage (each said once
    // by their read), tell no version: the start is not taken for an update, and the interrupted
    // level stays. The running version is stored where it can be (kept settings are not written).
    if (KPDefaultHelper::isPreviousVersionUnknown()) {
        KPDefaultHelper::setPreviousVersion(running);
        return;
    }
    const std::string seen = KPDefaultHelper::getPreviousVersion();
    if (KPDeviceHelper::compareVersions(running, seen) <= 0) return;
    const auto storeVersion = [running] { KPDefaultHelper::setPreviousVersion(running); };
    // The version follows the record without the level: a kill between the two writes, or a
    // save that fails, leaves the update to be seen again, with the level still on the disk.
    if (dropInterruptedLevelAtStart("the program was updated from version " + seen + " to " + running)) {
        storeVersion();
    } else {
        plat::logWarning("start: version {} is stored once the record without the dropped level is saved", running);
        playerMe()->runAfterNextSave(storeVersion);
    }
}

bool AppDelegate::dropInterruptedLevelAtStart(const std::string& why) {
    const auto& player = playerMe();
    const auto& interrupted = player->currentPuzzle();
    if (!interrupted) return true;
    plat::logWarning("start: the interrupted level {} is dropped: {}", interrupted->puzzleIndex(), why);
    // What its round held is given back (crates for what was paid, a free take free again) and
    // saved at once, so the disk never holds the round beside what was given back for it.
    player->dropInterruptedLevel(why);
    return player->archiveMe();
}

void AppDelegate::chooseFirstScene() {
    if (firstSceneChosen_) return;
    firstSceneChosen_ = true;
    checkIfAppWasUpdated();
    const auto interrupted = playerMe()->currentPuzzle();
    if (interrupted && restoreSceneBuilder_) {
        plat::logInfo("start: restoring level {}", interrupted->puzzleIndex());
        firstSceneToHandOver_ = restoreSceneBuilder_(interrupted);
    }
    if (!firstSceneToHandOver_) {
        if (interrupted) dropInterruptedLevelAtStart("no gameplay scene to restore it into");
        firstSceneToHandOver_ = KPHomeScene::create();
    }
    firstScene_ = firstSceneToHandOver_;
}

std::shared_ptr<fw::Scene> AppDelegate::startScene() {
    chooseFirstScene();
    if (firstSceneToHandOver_) return std::exchange(firstSceneToHandOver_, nullptr);
    return firstScene_.lock();
}

void AppDelegate::refreshPrices() {
    InAppPurchaseManager::sharedManager().requestAllInAppPurchaseDataWithSuccess(
        [](const std::vector<InAppPurchaseManager::Product>& products) {
            for (const auto& product : products) {
                KPDefaultHelper::setPriceString(InAppPurchaseManager::localizePrice(product.price, product.priceLocale),
                                                product.productID);
            }
        },
        nullptr);
}

void AppDelegate::applicationDidBecomeActive(fw::Application& application) {
    // The first scene reads the interrupted level, which this step drops.
    chooseFirstScene();
    fw::ApplicationDelegate::applicationDidBecomeActive(application);
    refreshPrices();
    KPFacebookManager::sharedManager().handleDidBecomeActive();
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.setAppKey(KPServiceKeys::fromSettings().analyticsAppKey);
    analytics.startSession();
    analytics.tagEventAppOpened();
    auto& notifications = KPLocalNotificationsManager::sharedManager();
    // The desktop's settings are known at once (a notification service on the session bus), so
    // the return cancels the lives notification here, as the settings' answer does elsewhere; the
    // notifications toggle is the player's own and stays as it is.
    const bool badgeAllowed = !KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.0") ||
                              (LocalNotificationScheduler::shared().currentNotificationTypes() &
                               LocalNotificationScheduler::Badge) != 0;
    if (badgeAllowed) notifications.setApplicationBadgeNumber(0);
    notifications.deleteFullLifeRegenNotifications();
    InstallAttributionTracker::sharedTracker().measureSession();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationAppBecomeActive);
    // A round on a power-up in force (paid, or a free first take) stays saved until it ends, so
    // that a kill restores it; a power-up saved waiting on the level's board is on a running
    // scene's board now (the one that was saved, or the restored one, which took it at its start).
    playerMe()->letGoOfInterruptedLevelAtReturn();
}

void AppDelegate::applicationDidRegisterUserNotificationSettings(bool badgeAllowed) {
    plat::logInfo("AppDelegate::didRegisterUserNotificationSettings");
    if (!KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.0")) return;
    const auto push = KPPushSettings::setting();
    push->setIsSettingActive(true);
    KPDefaultHelper::enableSettingForKey(*push);
    auto& notifications = KPLocalNotificationsManager::sharedManager();
    if (badgeAllowed) notifications.setApplicationBadgeNumber(0);
    notifications.deleteFullLifeRegenNotifications();
}

void AppDelegate::applicationWillResignActive(fw::Application& application) {
    fw::ApplicationDelegate::applicationWillResignActive(application);
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.tagEventAppBackgrounded();
    analytics.endSession();
    playerMe()->archiveMe();
}

void AppDelegate::applicationDidEnterBackground(fw::Application& application) {
    fw::ApplicationDelegate::applicationDidEnterBackground(application);
    LocalyticsEventsManager::sharedManager().endSession();
    const auto& player = playerMe();
    if (player->hasSufficientDataToContactDB()) KPFacebookManager::sharedManager().contactDB();
    if (runningLevelSaver_) {
        if (const auto running = fw::Director::shared().runningScene()) runningLevelSaver_(*running);
    }
    player->archiveMe();
    const auto& lives = player->lives();
    if (KPDefaultHelper::getToggleValueForKey(*KPPushSettings::setting()) && lives && lives->currentNumberOfLives() == 0) {
        KPLocalNotificationsManager::sharedManager().scheduleFullLifeRegenNotification(lives->getFullLifeDate());
    }
}

void AppDelegate::applicationWillEnterForeground(fw::Application& application) {
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.createEventAppOpenedFromBackground();
    fw::ApplicationDelegate::applicationWillEnterForeground(application);
    analytics.startSession();
}

void AppDelegate::applicationWillTerminate(fw::Application& application) {
    LocalyticsEventsManager::sharedManager().endSession();
    playerMe()->archiveMe();
    fw::ApplicationDelegate::applicationWillTerminate(application);
}

}  // namespace zel
