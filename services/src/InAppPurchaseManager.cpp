#include "services/InAppPurchaseManager.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace zel {

InAppPurchaseManager& InAppPurchaseManager::sharedManager() {
    static InAppPurchaseManager manager;
    return manager;
}

void InAppPurchaseManager::loadStore() {
    if (observing_) return;
    observing_ = true;
    plat::logInfo("store: observing the payment queue");
}

void InAppPurchaseManager::requestAllInAppPurchaseDataWithSuccess(
    std::function<void(const std::vector<Product>&)> /*success*/, std::function<void()> failure) {
    plat::RunLoop::main().post([failure = std::move(failure)] {
        plat::logDebug("store: no store on this system, no product information");
        if (failure) failure();
    });
}

std::string InAppPurchaseManager::localizePrice(double price, const std::string& currencyCode) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f", currencyCode.c_str(), price);
    return text;
}

}  // namespace zel
