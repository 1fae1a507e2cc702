#pragma once
// The store's tests: the player record, analytics and the built-in levels on a running test scene,
// the desktop store installed and observed, and program restarts (a fresh store, wrapper and player
// record read back from the data folder, as the next start of the program finds them).
#include <algorithm>
#include <memory>
#include <string>

#include "../ui/PopUpTestSupport.h"
#include "StoreTestSupport.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "services/LocalyticsEventsManager.h"
#include "services/PlayerServicesInstall.h"

namespace zeltest {

class StoreFixture : public PopUpFixture {
protected:
    using Step = zel::KPDesktopStore::SheetStep;
    using State = zel::InAppPurchaseManager::TransactionState;

    void SetUp() override {
        PopUpFixture::SetUp();
        zel::installBuiltInPacks();
        zel::registerModelArchiveClasses();
        zel::installPlayerServices();
        zel::KPNetworkReachability::setInternetReachable(true);
        startRun();
    }
    void TearDown() override {
        store.reset();
        manager().reset();
        zel::KPNetworkReachability::setInternetReachable(false);
        zel::setPlayerServices(nullptr);
        PopUpFixture::TearDown();
    }

    static zel::InAppPurchaseManager& manager() { return zel::InAppPurchaseManager::sharedManager(); }

    // The program starts (again): what was only in memory is gone, the store observed at once.
    void startRun() {
        manager().reset();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        store = zel::KPDesktopStore::create();
        manager().setStore(store);
        manager().loadStore();
        harness->advance(0.1);
    }

    static void noLivesLeft() {
        for (int i = 0; i < zel::KivoPuzzleLives::kMaximumLives; ++i) player().lives()->decreaseLife();
        player().archiveMe();
    }
    static int lives() { return player().lives()->currentNumberOfLives(); }

    static long eventCount(const std::string& name) {
        const auto& events = zel::LocalyticsEventsManager::sharedManager().events();
        return std::count_if(events.begin(), events.end(), [&](const auto& event) { return event.name == name; });
    }

    // "App Error" events of the type.
    static long errorCount(const std::string& type) {
        const auto& events = zel::LocalyticsEventsManager::sharedManager().events();
        return std::count_if(events.begin(), events.end(), [&](const auto& event) {
            const auto found = event.attributes.find("Type");
            return event.name == "App Error" && found != event.attributes.end() && found->second.asString() == type;
        });
    }

    std::shared_ptr<zel::KPDesktopStore> store;
};

}  // namespace zeltest
