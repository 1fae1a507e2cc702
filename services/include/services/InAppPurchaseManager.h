#pragma once
// The store wrapper: product information and payments, through the platform's store. There is no
// store on the desktop: observing the payment queue is a state, and every product request fails on
// the next run-loop pass. A program (or a test) may install a store of its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class InAppPurchaseManager {
public:
    struct Product {
        std::string productID;
        double price = 0.0;
        std::string currencyCode;  // ISO 4217, e.g. "USD"
        std::string localizedTitle;
    };

    // The platform's store. Each call answers exactly once, through one of its two blocks, on the
    // main thread.
    class Store {
    public:
        virtual ~Store() = default;
        virtual void requestProduct(const std::string& productID, std::function<void(const Product&)> found,
                                    std::function<void()> failed) = 0;
        virtual void purchaseProduct(const Product& product, std::function<void()> paid,
                                     std::function<void()> failed) = 0;
    };

    static InAppPurchaseManager& sharedManager();

    // Starts observing the payment queue (once).
    void loadStore();
    bool isObservingPaymentQueue() const { return observing_; }
    // Not observing, no store installed (tests).
    void reset() {
        observing_ = false;
        store_.reset();
    }

    // None by default (the desktop has no store).
    void setStore(std::shared_ptr<Store> store) { store_ = std::move(store); }
    // Whether payments are allowed on this system.
    bool canMakePurchases() const { return true; }
    // One product's information. Without a store `failure` runs on the next run-loop pass.
    void requestDataForProduct(const std::string& productID, std::function<void(const Product&)> success,
                               std::function<void()> failure);
    // Pays for one unit of the product. Without a store `failure` runs on the next run-loop pass.
    void purchaseProduct(const Product& product, std::function<void()> success, std::function<void()> failure);

    // Product information for every product identifier. No store: `failure` runs (when given) on
    // the next run-loop pass and `success` never does.
    void requestAllInAppPurchaseDataWithSuccess(std::function<void(const std::vector<Product>&)> success,
                                                std::function<void()> failure);
    // The price with two decimals after its currency code ("USD 0.99").
    static std::string localizePrice(double price, const std::string& currencyCode);

private:
    bool observing_ = false;
    std::shared_ptr<Store> store_;
};

}  // namespace zel
