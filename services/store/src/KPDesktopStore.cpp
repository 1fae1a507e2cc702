/*
 * Plays the store's side on the desktop. Products come from a fixed list, and each payment's
 * outcome comes from a script of sheet steps, approving when the script is empty. Transactions
 * reach the observer through the main run loop. Every unfinished transaction is written to a file
 * after each change, so one paid but not finished comes back at the next start: create loads the
 * file, and setTransactionObserver hands the kept transactions over. A finished purchase moves to
 * completed_, from which restoreCompletedTransactions makes Restored transactions. When the file
 * cannot be written, a payment is refused rather than approved.
 */
#include "services/KPDesktopStore.h"

#include <algorithm>
#include <cmath>

#include "model/KPPurchaseItem.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/Uuid.h"

namespace zel {
namespace {

// Load gives this error to a payment whose sheet was still open when the program ended, turning
// its Purchasing state into Failed.
constexpr const char* kClosedSheetError = "The payment sheet closed with the program.";

struct ProductName {
    const char* productID;
    const char* title;
};

// The store's own titles of the catalogue's products.
constexpr ProductName kProductNames[] = {
    {"lives", "Lives Refill"},
    {"powerUpBomb", "1 Bomb"},
    {"powerUpExpander", "1 Expander"},
    {"powerUpMoves", "5 Moves"},
    {"PowerUpTime", "10 Seconds"},
    {"SmallSupplyCratesPack", "4 Supply Crates"},
    {"LargeSupplyCratesPack", "10 Supply Crates"},
    {"ExtraLargeSupplyCratesPack", "25 Supply Crates"},
    {"SuperLargeSupplyCratesPack", "150 Supply Crates"},
    {"PowerUpMovesAndBomb", "5 Moves & 1 Bomb"},
    {"PowerUpMovesAndFireExtinguisher", "5 Moves & 1 Extinguisher"},
    {"PowerUpMovesAndIceCracker", "5 Moves & 1 Icepick"},
};

// The state is passed separately so that a payment approved in the file only is written as
// Purchased while this run still holds it as Purchasing. The error and original id are written
// only when set.
plat::Value transactionValue(const InAppPurchaseManager::Transaction& transaction,
                             InAppPurchaseManager::TransactionState state) {
    plat::Value::Map entry{{"id", transaction.transactionID},
                           {"product", transaction.productID},
                           {"state", static_cast<std::int64_t>(state)}};
    if (transaction.error) entry["error"] = *transaction.error;
    if (!transaction.originalTransactionID.empty()) entry["original"] = transaction.originalTransactionID;
    return entry;
}

// A missing or wrongly typed id, product or state, or a state code outside 0 to 4, gives nothing,
// and load drops that entry with an error line. A wrongly typed error or original is simply
// skipped.
std::optional<InAppPurchaseManager::Transaction> transactionFrom(const plat::Value& entry) {
    const plat::Value* id = entry.find("id");
    const plat::Value* product = entry.find("product");
    const plat::Value* state = entry.find("state");
    if (!id || !product || !state || !id->isString() || !product->isString() || !state->isInteger()) {
        return std::nullopt;
    }
    const auto code = state->asInteger(-1);
    if (code < 0 || code > 4) return std::nullopt;
    InAppPurchaseManager::Transaction transaction{id->asString(), product->asString(),
                                                  static_cast<InAppPurchaseManager::TransactionState>(code),
                                                  std::nullopt, ""};
    if (const plat::Value* error = entry.find("error"); error && error->isString()) {
        transaction.error = error->asString();
    }
    if (const plat::Value* original = entry.find("original"); original && original->isString()) {
        transaction.originalTransactionID = original->asString();
    }
    return transaction;
}

}  // namespace

// Load runs before the store is handed out, so the file's transactions are already in unfinished_
// when an observer is set.
std::shared_ptr<KPDesktopStore> KPDesktopStore::create(std::vector<Product> products) {
    std::shared_ptr<KPDesktopStore> store(new KPDesktopStore(std::move(products)));
    store->load();
    return store;
}

KPDesktopStore::KPDesktopStore(std::vector<Product> products) : products_(std::move(products)) {}

std::vector<KPDesktopStore::Product> KPDesktopStore::catalogueProducts() {
    std::vector<Product> products;
    for (const auto& name : kProductNames) {
        const auto item = KPPurchaseItem::purchaseItemWithProductID(name.productID);
        // The catalogue's price is single precision: whole cents again.
        const double price = std::round(static_cast<double>(item->price()) * 100.0) / 100.0;
        // Every product gets the en_US locale, whatever the catalogue item.
        products.push_back({name.productID, name.title, price, "en_US"});
    }
    return products;
}

std::optional<KPDesktopStore::SheetStep> KPDesktopStore::sheetStepNamed(const std::string& name) {
    if (name == "approve") return SheetStep::Approve;
    if (name == "cancel") return SheetStep::Cancel;
    if (name == "fail") return SheetStep::Fail;
    if (name == "defer") return SheetStep::DeferThenApprove;
    if (name == "quit") return SheetStep::ApproveAfterQuit;
    return std::nullopt;
}

// No file means no transactions. A file that fails to parse, or has no "transactions" array, is
// moved aside so its entries are kept, and this run starts empty. Bad entries are dropped one by
// one.
void KPDesktopStore::load() {
    const auto text = file_.read();
    if (!text) return;
    const auto parsed = plat::Json::parse(*text);
    const plat::Value* list = parsed ? parsed->find("transactions") : nullptr;
    if (!list || !list->isArray()) {
        const auto aside = file_.moveAside();
        plat::logError("store: \"{}\" is damaged; its transactions are not handed over; the file was moved to {}",
                       kFileName, aside.value_or("(nowhere: it stays in place)"));
        return;
    }
    for (const plat::Value& entry : list->asArray()) {
        auto transaction = transactionFrom(entry);
        if (!transaction) {
            plat::logError("store: transaction {} dropped", entry.debugDescription());
            continue;
        }
        // A sheet open at exit never answered, so that payment is refused. A payment approved in
        // the file only was written as Purchased and keeps that state.
        if (transaction->state == TransactionState::Purchasing) {
            transaction->state = TransactionState::Failed;
            transaction->error = kClosedSheetError;
        }
        // setTransactionObserver settles these before anything is delivered.
        if (transaction->state == TransactionState::Deferred) deferredOfEarlierRun_.insert(transaction->transactionID);
        unfinished_.push_back(*transaction);
    }
}

// Only unfinished_ is written, while completed_ stays in memory, so restoreCompletedTransactions
// can restore only purchases finished in this run. Returns whether the write succeeded.
bool KPDesktopStore::save() const {
    plat::Value::Array list;
    for (const auto& transaction : unfinished_) {
        const bool approved = approvedInFileOnly_.contains(transaction.transactionID);
        list.push_back(transactionValue(transaction, approved ? TransactionState::Purchased : transaction.state));
    }
    const plat::Value file(plat::Value::Map{{"transactions", std::move(list)}});
    return file_.write(plat::Json::serialize(file, true));
}

// The delayed step holds the store weakly and does nothing once the store is gone.
void KPDesktopStore::afterDelay(double seconds, std::function<void(KPDesktopStore&)> step) {
    std::weak_ptr<KPDesktopStore> weak = weak_from_this();
    plat::RunLoop::main().performAfterDelay(seconds, [weak, step = std::move(step)] {
        if (auto store = weak.lock()) step(*store);
    });
}

// A set requestError_ fails the whole request. Otherwise each asked id is either a known product
// or listed as invalid. The reply is posted, so completion runs after this returns.
void KPDesktopStore::requestProducts(const std::vector<std::string>& productIDs,
                                     std::function<void(const InAppPurchaseManager::ProductsReply&)> completion) {
    ++productRequestCount_;
    InAppPurchaseManager::ProductsReply reply;
    if (requestError_) {
        reply.error = requestError_;
    } else {
        for (const auto& productID : productIDs) {
            const auto found = std::find_if(products_.begin(), products_.end(),
                                            [&](const Product& product) { return product.productID == productID; });
            if (found != products_.end()) {
                reply.products.push_back(*found);
            } else {
                reply.invalidProductIdentifiers.push_back(productID);
            }
        }
    }
    plat::RunLoop::main().post([reply = std::move(reply), completion = std::move(completion)] {
        if (completion) completion(reply);
    });
}

// Settles the earlier run's deferred payments first, then hands every unfinished transaction
// (paid, failed or waiting) over in one update. An empty list delivers nothing.
void KPDesktopStore::setTransactionObserver(InAppPurchaseManager::TransactionObserver observer) {
    observer_ = std::move(observer);
    settleDeferredOfEarlierRun();
    if (!unfinished_.empty()) deliver(unfinished_);
}

void KPDesktopStore::settleDeferredOfEarlierRun() {
    // Its approval was due while the program was closed: the sheet gives it now. Left deferred,
    // it would come back deferred at every start and never end.
    if (deferredOfEarlierRun_.empty()) return;
    for (Transaction& transaction : unfinished_) {
        if (!deferredOfEarlierRun_.contains(transaction.transactionID)) continue;
        // Takes one script step per deferred transaction, in list order. Approve, DeferThenApprove
        // and ApproveAfterQuit all settle it as paid.
        const SheetStep step = takeSheetStep();
        if (step == SheetStep::Cancel || step == SheetStep::Fail) {
            transaction.state = TransactionState::Failed;
            transaction.error = step == SheetStep::Cancel ? kCancelledError : kFailedError;
        } else {
            transaction.state = TransactionState::Purchased;
        }
        plat::logInfo("store: payment {} deferred in an earlier run is settled as {}", transaction.transactionID,
                      transaction.state == TransactionState::Purchased ? "approved" : "refused");
    }
    deferredOfEarlierRun_.clear();
    save();
}

KPDesktopStore::SheetStep KPDesktopStore::takeSheetStep() {
    // An empty script approves every payment.
    if (script_.empty()) return SheetStep::Approve;
    const SheetStep step = script_.front();
    script_.pop_front();
    return step;
}

// The list is copied into the post, and the observer is looked up when the post runs, so whichever
// observer is set by then receives it.
void KPDesktopStore::deliver(std::vector<Transaction> transactions) {
    std::weak_ptr<KPDesktopStore> weak = weak_from_this();
    plat::RunLoop::main().post([weak, transactions = std::move(transactions)] {
        auto store = weak.lock();
        if (store && store->observer_) store->observer_(transactions);
    });
}

// The pointer points into unfinished_ and stays valid only until that list changes.
KPDesktopStore::Transaction* KPDesktopStore::findUnfinished(const std::string& transactionID) {
    const auto found = std::find_if(unfinished_.begin(), unfinished_.end(),
                                    [&](const Transaction& t) { return t.transactionID == transactionID; });
    return found == unfinished_.end() ? nullptr : &*found;
}

void KPDesktopStore::addPayment(const std::string& productID) {
    ++paymentCount_;
    Transaction transaction{plat::makeUuid(), productID, TransactionState::Purchasing, std::nullopt, ""};
    unfinished_.push_back(transaction);
    if (!save()) {
        // A payment the store cannot keep track of would be lost with the program: refused before
        // anything is charged.
        refuseUnrecorded(transaction.transactionID);
        return;
    }
    deliver({transaction});
    // The step is taken from the script now, so steps match payments in the order they were added,
    // not the order their sheets close. The Purchasing state has already been delivered; the
    // outcome follows after sheetSeconds_.
    afterDelay(sheetSeconds_, [id = transaction.transactionID, step = takeSheetStep()](KPDesktopStore& store) {
        store.playSheetStep(id, step);
    });
}

void KPDesktopStore::playSheetStep(const std::string& transactionID, SheetStep step) {
    switch (step) {
        case SheetStep::Approve:
            changeState(transactionID, TransactionState::Purchased);
            break;
        case SheetStep::Cancel:
            changeState(transactionID, TransactionState::Failed, kCancelledError);
            break;
        case SheetStep::Fail:
            changeState(transactionID, TransactionState::Failed, kFailedError);
            break;
        // Delivered as Deferred now, then as Purchased after kApprovalSeconds.
        case SheetStep::DeferThenApprove:
            changeState(transactionID, TransactionState::Deferred);
            afterDelay(kApprovalSeconds, [transactionID](KPDesktopStore& store) {
                store.changeState(transactionID, TransactionState::Purchased);
            });
            break;
        // Nothing is delivered in this run: the file says Purchased while memory keeps Purchasing,
        // so the next start hands the payment over as paid. If the write fails, the payment is
        // refused instead.
        case SheetStep::ApproveAfterQuit:
            approvedInFileOnly_.insert(transactionID);
            if (!save()) {
                approvedInFileOnly_.erase(transactionID);
                refuseUnrecorded(transactionID);
            }
            break;
    }
}

// Does nothing for a transaction already finished. A failed write matters only for Purchased; any
// other new state is still delivered.
void KPDesktopStore::changeState(const std::string& transactionID, TransactionState state,
                                 std::optional<std::string> error) {
    Transaction* transaction = findUnfinished(transactionID);
    if (!transaction) return;
    const TransactionState before = transaction->state;
    transaction->state = state;
    transaction->error = std::move(error);
    if (!save() && state == TransactionState::Purchased) {
        // Approved only once the approval is on the disk: a grant whose record then fails leaves
        // the transaction here for the next start, which it could not find otherwise.
        transaction->state = before;
        if (before == TransactionState::Deferred) {
            // The file says deferred, and the next start settles it so: it waits for its approval
            // until the approval can be kept.
            afterDelay(kApprovalSeconds, [transactionID](KPDesktopStore& store) {
                store.changeState(transactionID, TransactionState::Purchased);
            });
            return;
        }
        refuseUnrecorded(transactionID);
        return;
    }
    deliver({*transaction});
}

// Ends the payment as Failed with kUnrecordedError and delivers that. The delivery goes ahead
// whatever the write returns.
void KPDesktopStore::refuseUnrecorded(const std::string& transactionID) {
    Transaction* transaction = findUnfinished(transactionID);
    if (!transaction) return;
    // The file is named by the line that said why it cannot be written.
    plat::logError("store: payment {} for \"{}\" refused: the store's file cannot be written, so the payment could "
                   "not be kept until it is granted; nothing is charged",
                   transactionID, transaction->productID);
    transaction->state = TransactionState::Failed;
    transaction->error = kUnrecordedError;
    // The file, where it can be written after all, must not hand a refused payment over as paid.
    save();
    deliver({*transaction});
}

void KPDesktopStore::finishTransaction(const std::string& finishedID) {
    // A copy: the caller's id may live in the list this erases from.
    const std::string transactionID = finishedID;
    Transaction* transaction = findUnfinished(transactionID);
    if (!transaction) return;
    // Only Purchased transactions can be restored later; restored and failed ones are dropped
    // here.
    if (transaction->state == TransactionState::Purchased) completed_.push_back(*transaction);
    unfinished_.erase(unfinished_.begin() + (transaction - unfinished_.data()));
    // Clears the file-only approval, so it cannot mark a later entry of this id as Purchased.
    approvedInFileOnly_.erase(transactionID);
    save();
}

// Each purchase finished in this run comes back as a new Restored transaction, with its own id and
// the purchase's id as original. These stay in unfinished_ and the file until they are finished,
// like any other transaction.
void KPDesktopStore::restoreCompletedTransactions() {
    std::vector<Transaction> restored;
    for (const auto& purchase : completed_) {
        restored.push_back({plat::makeUuid(), purchase.productID, TransactionState::Restored, std::nullopt,
                            purchase.transactionID});
    }
    unfinished_.insert(unfinished_.end(), restored.begin(), restored.end());
    save();
    if (!restored.empty()) deliver(std::move(restored));
}

}  // namespace zel
