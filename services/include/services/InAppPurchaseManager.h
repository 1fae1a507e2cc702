#pragma once
// The store wrapper, as far as the start-up and the return to the front need it. There is no
// store on the desktop: observing the payment queue is a state, and the product request fails.
#include <functional>
#include <string>
#include <vector>

namespace zel {

class InAppPurchaseManager {
public:
    struct Product {
        std::string productID;
        double price = 0.0;
        std::string currencyCode;  // ISO 4217, e.g. "USD"
    };

    static InAppPurchaseManager& sharedManager();

    // Starts observing the payment queue (once).
    void loadStore();
    bool isObservingPaymentQueue() const { return observing_; }
    // Not observing (tests).
    void reset() { observing_ = false; }

    // Product information for every product identifier. No store: `failure` runs (when given) on
    // the next run-loop pass and `success` never does.
    void requestAllInAppPurchaseDataWithSuccess(std::function<void(const std::vector<Product>&)> success,
                                                std::function<void()> failure);
    // The price with two decimals after its currency code ("USD 0.99").
    static std::string localizePrice(double price, const std::string& currencyCode);

private:
    bool observing_ = false;
};

}  // namespace zel
