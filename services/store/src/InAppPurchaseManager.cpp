/*
 * Connects the game's purchase calls to whichever Store is set. Product requests are answered
 * through their blocks, each buy waits in waiting_ until the store's observer reports its outcome,
 * and a paid transaction is granted through the purchase ledger before the store is told to finish
 * it. Every callback handed to the store carries the storeGeneration_ of its time, and setStore
 * and reset bump it, so answers from a replaced store are dropped. Prices are written from a small
 * per-locale table.
 */
#include "services/InAppPurchaseManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "services/KPPurchaseGrant.h"
#include "services/KPPurchaseLedger.h"

namespace zel {
namespace {

constexpr const char* kNoStoreError = "There is no store on this system.";

// How a store locale writes a price; the locales the store answers in.
struct CurrencyFormat {
    const char* locale;
    const char* symbol;
    bool symbolFirst;
    const char* symbolGap;  // between the symbol and the number
    char decimalSeparator;
    char groupSeparator;
    // Digits after the separator, and the power of ten formatPrice scales by: 2 counts in
    // hundredths, while 0 (ja_JP) writes whole units only.
    int decimals;
};

constexpr CurrencyFormat kCurrencyFormats[] = {
    {"en_US", "$", true, "", '.', ',', 2},   {"en_CA", "$", true, "", '.', ',', 2},
    {"en_AU", "$", true, "", '.', ',', 2},   {"en_GB", "£", true, "", '.', ',', 2},
    {"de_DE", "€", false, " ", ',', '.', 2}, {"de_AT", "€", true, " ", ',', '.', 2},
    {"fr_FR", "€", false, " ", ',', ' ', 2}, {"es_ES", "€", false, " ", ',', '.', 2},
    {"it_IT", "€", false, " ", ',', '.', 2}, {"nl_NL", "€", true, " ", ',', '.', 2},
    {"ja_JP", "¥", true, "", '.', ',', 0},
};
// A locale outside the table: the number alone, as the store gave it.
constexpr CurrencyFormat kPlainFormat{"", "", true, "", '.', ',', 2};

// When there is no '@', find gives npos and substr keeps the whole name. An unknown locale logs a
// warning and gets the symbol-less plain format.
const CurrencyFormat& currencyFormatFor(const std::string& priceLocale) {
    // "de_DE@currency=EUR" and "de-DE" name the same locale as "de_DE".
    std::string locale = priceLocale.substr(0, priceLocale.find('@'));
    std::replace(locale.begin(), locale.end(), '-', '_');
    for (const auto& format : kCurrencyFormats) {
        if (locale == format.locale) return format;
    }
    plat::logWarning("store: no currency format for the price locale \"{}\"", priceLocale);
    return kPlainFormat;
}

// Inserts the separator every three digits, counted from the right: 1234567 with ',' becomes
// "1234,567" and then "1,234,567". Three digits or fewer get no separator. Expects whole >= 0,
// which formatPrice ensures with fabs.
std::string groupedDigits(std::int64_t whole, char separator) {
    std::string digits = std::to_string(whole);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, separator);
    }
    return digits;
}

// Example: 1234.5 in de_DE gives units 123450 and whole part 1234, written "1.234". The fraction
// is 50, giving "1.234,50", and the symbol follows a space: "1.234,50 €". A negative price is
// formatted from its absolute value, then "-" goes before the number, inside the symbol: -1.5 in
// en_US reads "$-1.50".
std::string formatPrice(double price, const CurrencyFormat& format) {
    std::int64_t scale = 1;
    for (int i = 0; i < format.decimals; ++i) scale *= 10;
    // Whole minor units first, so 0.99 stored as a float still reads 0.99.
    const std::int64_t units = std::llround(std::fabs(price) * static_cast<double>(scale));
    std::string number = groupedDigits(units / scale, format.groupSeparator);
    if (format.decimals > 0) {
        std::string fraction = std::to_string(units % scale);
        // Pads with leading zeros: 1.05 gives units 105 and fraction "5", written "05".
        fraction.insert(0, static_cast<std::size_t>(format.decimals) - fraction.size(), '0');
        number += format.decimalSeparator + fraction;
    }
    if (price < 0) number.insert(0, "-");
    if (!*format.symbol) return number;
    return format.symbolFirst ? format.symbol + std::string(format.symbolGap) + number
                              : number + format.symbolGap + format.symbol;
}

}  // namespace

InAppPurchaseManager& InAppPurchaseManager::sharedManager() {
    static InAppPurchaseManager manager;
    return manager;
}

// Drops the store, the cached products and every waiting buy; their blocks never run. The
// generation bump makes callbacks already held by the old store return at once.
void InAppPurchaseManager::reset() {
    observing_ = false;
    store_.reset();
    products_.clear();
    waiting_.clear();
    ++storeGeneration_;
}

// Waiting buys belonged to the old store and are dropped unanswered. If loadStore already ran, the
// new store is observed at once.
void InAppPurchaseManager::setStore(std::shared_ptr<Store> store) {
    store_ = std::move(store);
    waiting_.clear();
    ++storeGeneration_;
    if (observing_) observeStore();
}

// True without a store, so the buy goes ahead and purchaseProduct then fails it with
// kNoStoreError.
bool InAppPurchaseManager::canMakePurchases() const { return !store_ || store_->canMakePayments(); }

// Repeated calls do nothing. The flag also lets setStore observe a store that is set later.
void InAppPurchaseManager::loadStore() {
    if (observing_) return;
    observing_ = true;
    plat::logInfo("store: observing the payment queue");
    observeStore();
}

void InAppPurchaseManager::observeStore() {
    if (!store_) return;
    // The generation is captured now: if this store is later replaced and still calls the
    // observer, its updates are ignored.
    store_->setTransactionObserver([this, generation = storeGeneration_](const std::vector<Transaction>& update) {
        if (generation != storeGeneration_) return;
        // A copy: finishing a transaction may change the store's own list.
        paymentQueueUpdatedTransactions(std::vector<Transaction>(update));
    });
}

std::vector<std::string> InAppPurchaseManager::getAllProductIdentifiers() {
    return {"lives",
            "powerUpMoves",
            "powerUpBomb",
            "ExtraLargeSupplyCratesPack",
            "SuperLargeSupplyCratesPack",
            "SmallSupplyCratesPack"};
}

void InAppPurchaseManager::requestAllInAppPurchaseDataWithSuccess(ProductsSuccess success, ProductsFailure failure) {
    requestProducts(getAllProductIdentifiers(), std::move(success), std::move(failure));
}

void InAppPurchaseManager::requestDataForProduct(const std::string& productID, ProductsSuccess success,
                                                 ProductsFailure failure) {
    requestProducts({productID}, std::move(success), std::move(failure));
}

void InAppPurchaseManager::requestProducts(std::vector<std::string> productIDs, ProductsSuccess success,
                                           ProductsFailure failure) {
    // Without a store the failure is posted to the main run loop rather than called, so it comes
    // after the caller returns, as a store answer would.
    if (!store_) {
        plat::RunLoop::main().post([failure = std::move(failure)] {
            plat::logInfo("store: no store on this system, no product information");
            if (failure) failure(std::string(kNoStoreError));
        });
        return;
    }
    store_->requestProducts(productIDs, [this, generation = storeGeneration_, success = std::move(success),
                                         failure = std::move(failure)](const ProductsReply& reply) {
        if (generation != storeGeneration_) return;
        handleProductsReply(reply, success, failure);
    });
}

// Sorted dearest first; stable_sort keeps the store's order among equal prices. An empty reply
// without an error fails with no message, and only a non-empty reply replaces products_.
void InAppPurchaseManager::handleProductsReply(const ProductsReply& reply, const ProductsSuccess& success,
                                               const ProductsFailure& failure) {
    if (reply.error) {
        plat::logInfo("store: product request failed: {}", *reply.error);
        if (failure) failure(reply.error);
        return;
    }
    std::vector<Product> sorted = reply.products;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Product& a, const Product& b) { return a.price > b.price; });
    if (sorted.empty()) {
        if (failure) failure(std::nullopt);
        return;
    }
    products_ = sorted;
    if (success) success(sorted);
}

void InAppPurchaseManager::purchaseProduct(const Product& product, std::function<void()> grant,
                                           std::function<void()> success, PaymentFailure failure) {
    if (!store_) {
        plat::RunLoop::main().post([productID = product.productID, failure = std::move(failure)] {
            plat::logInfo("store: no store on this system, \"{}\" not bought", productID);
            if (failure) failure(std::string(kNoStoreError));
        });
        return;
    }
    // The buy waits with an empty transaction id, so the first transaction of its product that the
    // store reports claims it. Two buys of one product are matched in the order they were made.
    waiting_.push_back({product.productID, "", std::move(grant), std::move(success), std::move(failure)});
    store_->addPayment(product.productID);
}

void InAppPurchaseManager::restoreCompletedTransactions() {
    if (store_) store_->restoreCompletedTransactions();
}

void InAppPurchaseManager::paymentQueueUpdatedTransactions(const std::vector<Transaction>& transactions) {
    for (const Transaction& transaction : transactions) {
        // Checked before each transaction, because a grant or caller block run for an earlier one
        // may reset the manager. The remaining transactions are then left unhandled.
        if (!store_) return;
        switch (transaction.state) {
            case TransactionState::Purchasing:
            case TransactionState::Deferred:
                transactionWaiting(transaction);
                break;
            case TransactionState::Purchased:
            case TransactionState::Restored:
                transactionPurchased(transaction);
                break;
            case TransactionState::Failed:
                transactionFailed(transaction);
                break;
        }
    }
}

// Example: two buys of "lives" wait. Transaction A, reported Purchasing, binds the first and B
// binds the second; when A later arrives Purchased, the id search finds the first again.
InAppPurchaseManager::WaitingPayment* InAppPurchaseManager::findWaitingPayment(const Transaction& transaction) {
    for (auto& payment : waiting_) {
        if (payment.transactionID == transaction.transactionID) return &payment;
    }
    // A transaction not seen before belongs to the oldest payment of its product still without one.
    for (auto& payment : waiting_) {
        if (payment.transactionID.empty() && payment.productID == transaction.productID) return &payment;
    }
    return nullptr;
}

std::optional<InAppPurchaseManager::WaitingPayment> InAppPurchaseManager::takeWaitingPayment(
    const Transaction& transaction) {
    WaitingPayment* found = findWaitingPayment(transaction);
    if (!found) return std::nullopt;
    WaitingPayment payment = std::move(*found);
    waiting_.erase(waiting_.begin() + (found - waiting_.data()));
    return payment;
}

void InAppPurchaseManager::transactionWaiting(const Transaction& transaction) {
    // The store reports the transaction again when its state changes; until then it is bound to
    // its payment, so a later transaction of the same product does not take that payment's blocks.
    if (WaitingPayment* payment = findWaitingPayment(transaction)) payment->transactionID = transaction.transactionID;
}

void InAppPurchaseManager::transactionPurchased(const Transaction& transaction) {
    // A restored transaction is an earlier purchase: no payment of this run waits for it.
    auto payment = transaction.state == TransactionState::Purchased ? takeWaitingPayment(transaction) : std::nullopt;
    // Uses the buy's own grant when it has one. Otherwise, and for restored or unclaimed
    // transactions, the catalogue decides the goods.
    std::function<void()> grant = payment ? payment->grant : nullptr;
    if (!grant) {
        grant = [productID = transaction.productID] { KPPurchaseGrant::grantFromCatalogue(productID); };
    }
    if (!payment) {
        plat::logInfo("store: \"{}\" paid with no buy waiting; the catalogue grants it", transaction.productID);
    }
    // Also finishes when the ledger already held this purchase; in that case the grant does not
    // run again.
    if (KPPurchaseLedger::grantOnce(transaction.purchaseID(), grant)) {
        store_->finishTransaction(transaction.transactionID);
    } else {
        plat::logWarning("store: transaction {} stays unfinished until the player's record is saved",
                         transaction.transactionID);
    }
    // The buyer's success block runs whether or not the ledger's save succeeded. An unfinished
    // transaction is left with the store.
    if (payment && payment->success) payment->success();
}

// Nothing was granted, so the transaction is finished at once. The failure block gets the store's
// error, which may be empty.
void InAppPurchaseManager::transactionFailed(const Transaction& transaction) {
    auto payment = takeWaitingPayment(transaction);
    store_->finishTransaction(transaction.transactionID);
    plat::logInfo("store: payment for \"{}\" failed: {}", transaction.productID,
                  transaction.error.value_or("no reason"));
    if (payment && payment->failure) payment->failure(transaction.error);
}

std::string InAppPurchaseManager::localizePrice(double price, const std::string& priceLocale) {
    return formatPrice(price, currencyFormatFor(priceLocale));
}

}  // namespace zel
