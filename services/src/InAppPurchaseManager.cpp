/*
 * Stands in for the system store: the shared instance forwards product and purchase requests to
 * store_ when it is set. When store_ is empty, it posts each failure callback onto the main run
 * loop instead. Requests for every product never reach store_ and always fail. Prices are
 * formatted locally, without the store.
 */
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
    // Only the first call sets observing_ and logs; every later call returns at once.
    if (observing_) return;
    observing_ = true;
    plat::logInfo("store: observing the payment queue");
}

void InAppPurchaseManager::requestAllInAppPurchaseDataWithSuccess(
    std::function<void(const std::vector<Product>&)> /*success*/, std::function<void()> failure) {
    // The failure is posted rather than called, so it runs after the caller has returned; a null
    // failure is skipped.
    plat::RunLoop::main().post([failure = std::move(failure)] {
        plat::logDebug("store: no store on this system, no product information");
        if (failure) failure();
    });
}

void InAppPurchaseManager::requestDataForProduct(const std::string& productID,
                                                 std::function<void(const Product&)> success,
                                                 std::function<void()> failure) {
    if (store_) {
        store_->requestProduct(productID, std::move(success), std::move(failure));
        return;
    }
    // productID is copied into the lambda, since the caller's string may be gone when the posted
    // task runs.
    plat::RunLoop::main().post([productID, failure = std::move(failure)] {
        plat::logInfo("store: no store on this system, no product \"{}\"", productID);
        if (failure) failure();
    });
}

void InAppPurchaseManager::purchaseProduct(const Product& product, std::function<void()> success,
                                           std::function<void()> failure) {
    if (store_) {
        store_->purchaseProduct(product, std::move(success), std::move(failure));
        return;
    }
    plat::RunLoop::main().post([productID = product.productID, failure = std::move(failure)] {
        plat::logInfo("store: no store on this system, \"{}\" not bought", productID);
        if (failure) failure();
    });
}

// The currency code is prefixed as it is, not turned into a symbol: price 4.5 with "USD" gives
// "USD 4.50". Text past 63 characters is cut off by snprintf.
std::string InAppPurchaseManager::localizePrice(double price, const std::string& currencyCode) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f", currencyCode.c_str(), price);
    return text;
}

}  // namespace zel
