#pragma once
// A store for the game tests: the platform's store (none on the desktop) replaced by one that knows
// every product and pays or refuses, with the network reachable, for one test.
#include <functional>
#include <memory>
#include <string>

#include "fw/Node.h"
#include "platform/RunLoop.h"
#include "services/InAppPurchaseManager.h"
#include "services/KPNetworkReachability.h"

namespace zeltest {

// A store that knows every product and answers on the next run-loop pass: it pays, or refuses.
class FakeStore : public zel::InAppPurchaseManager::Store {
public:
    bool pays = true;
    int purchases = 0;
    void requestProduct(const std::string& productID,
                        std::function<void(const zel::InAppPurchaseManager::Product&)> found,
                        std::function<void()>) override {
        plat::RunLoop::main().post([productID, found] { found({productID, 0.99, "USD", "Product " + productID}); });
    }
    void purchaseProduct(const zel::InAppPurchaseManager::Product&, std::function<void()> paid,
                         std::function<void()> failed) override {
        ++purchases;
        plat::RunLoop::main().post([this, paid, failed] { pays ? paid() : failed(); });
    }
};

// Installs a store and the network for one test; the desktop's none afterwards.
class StoreScope {
public:
    StoreScope() : store(std::make_shared<FakeStore>()) {
        zel::InAppPurchaseManager::sharedManager().setStore(store);
        zel::KPNetworkReachability::setInternetReachable(true);
    }
    ~StoreScope() {
        zel::InAppPurchaseManager::sharedManager().reset();
        zel::KPNetworkReachability::setInternetReachable(false);
    }
    std::shared_ptr<FakeStore> store;
};

// The world point at the middle of the node's content.
inline fw::Vec2 centreOf(const fw::Node& node) {
    return node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2});
}

}  // namespace zeltest
