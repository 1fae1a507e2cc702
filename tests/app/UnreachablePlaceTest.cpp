// A file of the data folder that a run could not reach when it read it (a file where its folder
// belongs, its folder without permission, the data folder itself a file, the file itself
// unreadable) is not "no file yet": it may be there, and comes back when the player mends the
// place. Every reader and writer of the data folder keeps its hands off it until the next start,
// also once the place is mended while the run goes on, before or after its first save, and also
// when another part of the game reads the file again in between (a prompt reading the stored
// progress, a store read afresh): that read gets nothing, and the next save writes nothing. The
// file is said once in the log.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../platform/UnreadableFiles.h"
#include "../services/SocialTestSupport.h"
#include "app/PopUpFacebookConnect.h"
#include "app/PopUpReviewApp.h"
#include "model/KPDefaultHelper.h"
#include "model/KPSettingsToggle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePackList.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/AppInfo.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"
#include "services/GameCenterStandIn.h"
#include "services/KPDesktopStore.h"
#include "services/LocalNotificationScheduler.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// One reader and writer of the data folder: where its file lies, the player's file made before
// the run, how the run starts on it, how another part of the game reads it again later, and how the
// run saves a change.
struct Store {
    const char* name;
    std::string relativePath;
    std::function<void()> write;
    std::function<void()> start;
    std::function<void()> readAgain;
    std::function<void(int change)> save;
};

// A way the place of a file is spoiled, and mended as the player would mend it.
struct Spoil {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& relative)> spoil;
    std::function<void(const fs::path& data, const fs::path& relative)> mend;
};

// The folder the file's place hangs on: its own folder, or the data folder for its own files.
fs::path placeOf(const fs::path& data, const fs::path& relative) {
    return relative.has_parent_path() ? data / *relative.begin() : data;
}

fs::path asideOf(const fs::path& place) { return place.string() + ".player-moved-it"; }

std::vector<Spoil> spoils() {
    const auto fileInPlace = [](const fs::path& place) {
        fs::rename(place, asideOf(place));
        std::ofstream(place) << "not a folder";
    };
    const auto putBack = [](const fs::path& place) {
        fs::remove_all(place);
        fs::rename(asideOf(place), place);
    };
    std::vector<Spoil> all = {
        {"a file where its folder belongs",
         [=](const fs::path& data, const fs::path& relative) { fileInPlace(placeOf(data, relative)); },
         [=](const fs::path& data, const fs::path& relative) { putBack(placeOf(data, relative)); }},
        {"the data folder a file", [=](const fs::path& data, const fs::path&) { fileInPlace(data); },
         [=](const fs::path& data, const fs::path&) { putBack(data); }},
        // The file's own fault, which root meets too: a folder stands in its place.
        {"a folder where the file belongs",
         [=](const fs::path& data, const fs::path& relative) {
             fs::rename(data / relative, asideOf(data / relative));
             fs::create_directory(data / relative);
         },
         [=](const fs::path& data, const fs::path& relative) { putBack(data / relative); }},
    };
    // Root reaches a folder and reads a file without permission all the same.
    if (::geteuid() != 0) {
        all.push_back({"its folder without permission",
                       [](const fs::path& data, const fs::path& relative) {
                           ::chmod(placeOf(data, relative).c_str(), 0);
                       },
                       [](const fs::path& data, const fs::path& relative) {
                           ::chmod(placeOf(data, relative).c_str(), 0700);
                       }});
        all.push_back({"the file without permission",
                       [](const fs::path& data, const fs::path& relative) { ::chmod((data / relative).c_str(), 0); },
                       [](const fs::path& data, const fs::path& relative) {
                           ::chmod((data / relative).c_str(), 0600);
                       }});
    }
    return all;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class UnreachablePlaceTest : public zeltest::SocialFixture {
protected:
    void TearDown() override {
        desktopStore.reset();
        gameCenter.reset();
        forgetStores();
        SocialFixture::TearDown();
    }

    static void forgetStores() {
        KivoPuzzlePlayerManager::resetSharedManager();
        plat::UserDefaults::resetAll();
        plat::SecureStore::shared().reset();
    }

    // The calls the run loop holds (a save at the next pass, an answer made later).
    void pass() { harness->advance(0.05); }

    static const KPSettingsToggle& music() {
        static const auto toggle = KPSettingsToggle::settingsWithType(kSettingsToggleMusic);
        return *toggle;
    }

    static LocalNotification reminder(int change) {
        LocalNotification notification;
        notification.fireDate = 2.0e9 + change;
        notification.alertBody = "Your lives are full " + std::to_string(change);
        return notification;
    }

    std::vector<Store> stores() {
        return {
            {"the player record", "Documents/current_player.file",
             [] {
                 forgetStores();
                 auto& me = *players().playerMe();
                 me.setProgress(40);
                 ASSERT_TRUE(me.archiveMe());
             },
             [] {
                 KivoPuzzlePlayerManager::resetSharedManager();
                 (void)players();
             },
             // The map's prompts read the stored progress from the archive.
             [] {
                 (void)PopUpReviewApp::initWithButtonOnPress({});
                 (void)PopUpFacebookConnect::create();
             },
             [](int change) {
                 players().playerMe()->setProgress(1 + change);
                 players().playerMe()->archiveMe();
             }},
            {"the settings", "Preferences/standard-defaults.json",
             [] {
                 plat::UserDefaults::resetAll();
                 KPDefaultHelper::disableSettingForKey(music());
             },
             [] {
                 plat::UserDefaults::resetAll();
                 (void)KPDefaultHelper::getToggleValueForKey(music());
             },
             // The store read afresh, as a data-folder switch or a second reader would.
             [] {
                 plat::UserDefaults::resetAll();
                 (void)KPDefaultHelper::userWasShownReviewAppPromptAtLevel(40);
             },
             // The player toggles a setting.
             [](int change) {
                 if (change % 2 == 0) {
                     KPDefaultHelper::enableSettingForKey(music());
                 } else {
                     KPDefaultHelper::disableSettingForKey(music());
                 }
             }},
            {"the widget's suite", std::string("Preferences/suite.") + plat::kWidgetSuiteName + ".json",
             [] {
                 plat::UserDefaults::resetAll();
                 plat::UserDefaults::suite(plat::kWidgetSuiteName).setInteger(40, "progress");
                 ASSERT_TRUE(plat::UserDefaults::suite(plat::kWidgetSuiteName).synchronize());
             },
             [] {
                 plat::UserDefaults::resetAll();
                 (void)plat::UserDefaults::suite(plat::kWidgetSuiteName).integerForKey("progress");
             },
             [] {
                 plat::UserDefaults::resetAll();
                 (void)plat::UserDefaults::suite(plat::kWidgetSuiteName).integerForKey("progress");
             },
             [](int change) {
                 plat::UserDefaults::suite(plat::kWidgetSuiteName).setInteger(change, "progress");
                 plat::UserDefaults::suite(plat::kWidgetSuiteName).synchronize();
             }},
            {"the secure items", "Keychain/items.json",
             [] {
                 plat::SecureStore::shared().reset();
                 ASSERT_TRUE(plat::SecureStore::shared().set("servers", "player", "secret"));
             },
             [] {
                 plat::SecureStore::shared().reset();
                 (void)plat::SecureStore::shared().get("servers", "player");
             },
             [] {
                 plat::SecureStore::shared().reset();
                 (void)plat::SecureStore::shared().get("servers", "player");
             },
             [](int change) { plat::SecureStore::shared().set("servers", "player", "new " + std::to_string(change)); }},
            {"the store's transactions", KPDesktopStore::kFileName,
             [this] {
                 auto earlier = KPDesktopStore::create();
                 earlier->addPayment("lives");
                 pass();
             },
             [this] { desktopStore = KPDesktopStore::create(); },
             [] { (void)KPDesktopStore::create(); },
             [this](int) {
                 desktopStore->addPayment("lives");
                 pass();
             }},
            {"the notification schedule", LocalNotificationScheduler::kFileName,
             // Written as an earlier run left it: the scheduler reads each data folder once.
             [] {
                 ASSERT_TRUE(plat::writeFileAtomically(
                     plat::joinPath(plat::dataDirectory(), LocalNotificationScheduler::kFileName),
                     R"([{"fireDate": 2000000000, "alertBody": "Your lives are full"}])"));
             },
             [] { (void)LocalNotificationScheduler::shared().scheduledLocalNotifications(); },
             [] { (void)LocalNotificationScheduler::shared().scheduledLocalNotifications(); },
             [this](int change) {
                 LocalNotificationScheduler::shared().scheduleLocalNotification(reminder(change));
                 pass();
             }},
            {"the editor's packs", "Documents/packs.file",
             [] {
                 ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(
                     KivoPuzzlePackList({KivoPuzzlePackFactory::getDebugDayWithPackName("Saved", 2)}),
                     KivoPuzzlePackFactory::kPacksFileName));
             },
             // What the developer tools read at their start, and read again.
             [] { (void)KivoPuzzlePackFactory::readPacksFile(); },
             [] { (void)KivoPuzzlePackFactory::retrievePacksFromDisk(); },
             // "Save & Play Puzzle".
             [](int) { KivoPuzzlePackFactory::sharedFactory().storePacksToDisk(); }},
            {"the vendor identifier", "vendor-identifier", [] { (void)plat::vendorIdentifier(); },
             [] { (void)plat::vendorIdentifier(); }, [] { (void)plat::vendorIdentifier(); },
             [](int) { (void)plat::vendorIdentifier(); }},
            {"Game Center's achievements", GameCenterStandIn::kFileName,
             [this] {
                 GameCenterStandIn earlier(std::nullopt);
                 earlier.signIn(GameCenterStandIn::kDesktopPlayer);
                 earlier.reportAchievement("first", 100.0, [](bool) {});
                 pass();
             },
             [this] {
                 gameCenter = std::make_unique<GameCenterStandIn>(std::nullopt);
                 gameCenter->signIn(GameCenterStandIn::kDesktopPlayer);
                 gameCenter->loadAchievements([](auto) {});
                 pass();
             },
             [] { (void)GameCenterStandIn::storedFor(GameCenterStandIn::kDesktopPlayer); },
             [this](int change) {
                 gameCenter->reportAchievement("level" + std::to_string(change), 100.0, [](bool) {});
                 pass();
             }},
        };
    }

    std::shared_ptr<KPDesktopStore> desktopStore;
    std::unique_ptr<GameCenterStandIn> gameCenter;
};

TEST_F(UnreachablePlaceTest, AFileTheRunCouldNotReachIsNeverWrittenOverOnceThePlaceIsMended) {
    for (const Store& store : stores()) {
        for (const Spoil& spoil : spoils()) {
            for (const bool mendedBeforeTheFirstSave : {true, false}) {
                SCOPED_TRACE(std::string(store.name) + ", " + spoil.name +
                             (mendedBeforeTheFirstSave ? ", mended before the first save" : ", mended after it"));
                // A data folder of its own: what a run keeps, it keeps for the process.
                zeltest::DataFolderOfItsOwn folder(sandbox);
                const fs::path data = plat::dataDirectory();
                const fs::path file = data / store.relativePath;
                store.write();
                const std::string record = contentsOf(file);
                ASSERT_FALSE(record.empty()) << "the player's file";

                spoil.spoil(data, store.relativePath);
                plat::LogCapture log;
                store.start();
                if (!mendedBeforeTheFirstSave) store.save(1);
                spoil.mend(data, store.relativePath);
                store.readAgain();
                store.save(2);
                store.readAgain();
                store.save(3);

                EXPECT_EQ(contentsOf(file), record) << "the mended file is the player's, byte for byte";
                EXPECT_EQ(zeltest::linesNaming(log, file.string()), 1) << "said once";
                desktopStore.reset();
                gameCenter.reset();
                forgetStores();
            }
        }
    }
}

TEST_F(UnreachablePlaceTest, OnlyNoSuchFileIsAFreshStart) {
    for (const Store& store : stores()) {
        SCOPED_TRACE(store.name);
        // A fresh data folder: neither the file nor its folder is there.
        zeltest::DataFolderOfItsOwn folder(sandbox);
        const fs::path file = fs::path(plat::dataDirectory()) / store.relativePath;
        plat::LogCapture log;
        store.start();
        store.readAgain();
        store.save(1);
        EXPECT_TRUE(fs::exists(file)) << "a missing file is made";
        EXPECT_EQ(zeltest::linesNaming(log, file.string()), 0) << "no file yet is no error";
        desktopStore.reset();
        gameCenter.reset();
        forgetStores();
    }
}

}  // namespace
}  // namespace zel
