#pragma once
// The store for tests: the desktop store, which knows every product of the catalogue, installed
// and observed with the network reachable for one test.
#include <deque>
#include <memory>

#include "services/InAppPurchaseManager.h"
#include "services/KPDesktopStore.h"
#include "services/KPNetworkReachability.h"

namespace zeltest {

// Installs the desktop store, observed, with the network reachable, for one test; no store
// afterwards. Its sheet answers on the next run-loop pass and approves unless scripted otherwise.
class StoreScope {
public:
    StoreScope() : store(zel::KPDesktopStore::create()) {
        store->setSheetSeconds(0.0);
        auto& manager = zel::InAppPurchaseManager::sharedManager();
        manager.setStore(store);
        manager.loadStore();
        zel::KPNetworkReachability::setInternetReachable(true);
    }
    ~StoreScope() {
        zel::InAppPurchaseManager::sharedManager().reset();
        zel::KPNetworkReachability::setInternetReachable(false);
    }
    // The next payments end as given, in order.
    void script(std::deque<zel::KPDesktopStore::SheetStep> steps) { store->setSheetScript(std::move(steps)); }
    std::shared_ptr<zel::KPDesktopStore> store;
};

}  // namespace zeltest
