#pragma once
// The store wrapper: the one object between the game and the platform's store. It asks for product
// information, starts payments, observes the payment queue and turns a product's price into the
// text the buy buttons show.
//
// Every purchased or restored transaction goes through the purchase ledger before it is finished:
// the goods are put in the player's record together with the transaction's id and the record is
// saved; only a saved record lets the transaction be finished, so a purchase is neither lost (the
// store hands an unfinished transaction again at the next start) nor granted twice (the ledger
// knows it). A transaction is matched to the payment of this run that waits for it (same product);
// one that no payment waits for (an earlier run's, or a restored one) is granted from the catalogue.
//
// No store is installed on a system without one: every product request and payment fails on the
// next run-loop pass.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {

class InAppPurchaseManager {
public:
    struct Product {
        std::string productID;
        std::string localizedTitle;
        double price = 0.0;
        // The store locale the price is in ("de_DE"), whatever the process locale.
        std::string priceLocale;
    };

    struct ProductsReply {
        std::vector<Product> products;
        std::vector<std::string> invalidProductIdentifiers;
        // Set when the request failed (no network, store error); the lists are then empty.
        std::optional<std::string> error;
    };

    enum class TransactionState { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3, Deferred = 4 };

    struct Transaction {
        std::string transactionID;
        std::string productID;
        TransactionState state = TransactionState::Purchasing;
        // Failed transactions: why (the player's cancel in the sheet included).
        std::optional<std::string> error;
        // Restored transactions: the id of the purchase they restore.
        std::string originalTransactionID;

        // The purchase this transaction stands for: a restored one and its original are one purchase.
        const std::string& purchaseID() const {
            return originalTransactionID.empty() ? transactionID : originalTransactionID;
        }
    };

    using TransactionObserver = std::function<void(const std::vector<Transaction>&)>;

    // The platform's store. Replies and transaction updates come on the main thread, never from
    // inside the call that caused them.
    class Store {
    public:
        virtual ~Store() = default;
        virtual bool canMakePayments() const = 0;
        // Answers exactly once, through `completion`.
        virtual void requestProducts(const std::vector<std::string>& productIDs,
                                     std::function<void(const ProductsReply&)> completion) = 0;
        // The payment queue's one observer. Transactions left unfinished are reported to it again.
        virtual void setTransactionObserver(TransactionObserver observer) = 0;
        // One unit of the product; its transaction reaches the observer.
        virtual void addPayment(const std::string& productID) = 0;
        virtual void finishTransaction(const std::string& transactionID) = 0;
        // Completed purchases come to the observer again as restored transactions.
        virtual void restoreCompletedTransactions() = 0;
    };

    using ProductsSuccess = std::function<void(const std::vector<Product>&)>;
    // No error: the store answered but knew none of the products.
    using ProductsFailure = std::function<void(const std::optional<std::string>& error)>;
    using PaymentFailure = std::function<void(const std::optional<std::string>& error)>;

    static InAppPurchaseManager& sharedManager();

    // Starts observing the payment queue (once); transactions left unfinished come in then.
    void loadStore();
    bool isObservingPaymentQueue() const { return observing_; }
    // Not observing, no store installed, nothing waiting (tests).
    void reset();

    // None by default (the desktop has no platform store).
    void setStore(std::shared_ptr<Store> store);
    // Whether the store allows payments. With no store nothing forbids them: the product request
    // fails instead (the store cannot be reached).
    bool canMakePurchases() const;

    // The six products whose prices are fetched at every activation.
    static std::vector<std::string> getAllProductIdentifiers();
    // Each request answers its own blocks. The products come sorted by price, highest first; a
    // reply with none of them runs `failure` with no error.
    void requestAllInAppPurchaseDataWithSuccess(ProductsSuccess success, ProductsFailure failure);
    void requestDataForProduct(const std::string& productID, ProductsSuccess success, ProductsFailure failure);
    // The latest reply that held a product, sorted.
    const std::vector<Product>& products() const { return products_; }

    // Pays for one unit of the product. Once the store reports it purchased, `grant` puts the
    // goods in the player's record (none: the catalogue's goods), the ledger saves the record,
    // then `success` runs. `failure` runs when the payment fails or is cancelled in the sheet.
    // The blocks stay with the wrapper until the payment ends, whoever started it.
    void purchaseProduct(const Product& product, std::function<void()> grant, std::function<void()> success,
                         PaymentFailure failure);
    void restoreCompletedTransactions();
    // Payments started and not yet ended.
    std::size_t waitingPaymentCount() const { return waiting_.size(); }

    // The price as currency text of its store locale ("$0.99", "0,99 €", "¥120").
    static std::string localizePrice(double price, const std::string& priceLocale);

private:
    struct WaitingPayment {
        std::string productID;
        std::string transactionID;  // empty until the store reports the payment's transaction
        std::function<void()> grant;
        std::function<void()> success;
        PaymentFailure failure;
    };

    void requestProducts(std::vector<std::string> productIDs, ProductsSuccess success, ProductsFailure failure);
    void handleProductsReply(const ProductsReply& reply, const ProductsSuccess& success,
                             const ProductsFailure& failure);
    void observeStore();
    void paymentQueueUpdatedTransactions(const std::vector<Transaction>& transactions);
    void transactionWaiting(const Transaction& transaction);
    void transactionPurchased(const Transaction& transaction);
    void transactionFailed(const Transaction& transaction);
    std::optional<WaitingPayment> takeWaitingPayment(const Transaction& transaction);
    WaitingPayment* findWaitingPayment(const Transaction& transaction);

    bool observing_ = false;
    std::shared_ptr<Store> store_;
    std::vector<Product> products_;
    std::vector<WaitingPayment> waiting_;
    // Bumped by reset and by a new store, so a store's late answers to an earlier one do nothing.
    int storeGeneration_ = 0;
};

}  // namespace zel
