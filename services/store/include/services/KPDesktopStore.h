#pragma once
// The store of the desktop and of the tests, in place of the platform's store. It sells the
// catalogue's products (in US dollars unless given others), keeps every unfinished transaction in
// "store_transactions.json" in the data folder (written atomically after each change) and hands
// them to the observer again when observing starts, as a platform store does after a restart.
//
// Its payment sheet plays a script, one step per payment: approve, cancel, fail, defer then
// approve, or approve after quit (the payment is approved only in the file: this run sees it
// still in the sheet, the next run's store hands it as purchased). With the script used up, the
// sheet approves. The sheet is up for kSheetSeconds; a deferred payment is approved
// kApprovalSeconds later. A payment an earlier run left deferred is settled when observing
// starts, by the sheet's next step (failed for cancel or fail, else approved), and handed over
// once, settled. Every answer comes on the main run loop, on the virtual clock in tests.
//
// The file follows the player record's rule (plat::DataFile): one that cannot be read is kept as
// it is and never written over. A payment is approved only once its approval is in the file, so
// at the next start it is there to be granted whatever happened since: while the file cannot be
// written (kept unread, a full disk) every payment fails, and nothing is charged.
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/DataFile.h"
#include "services/InAppPurchaseManager.h"

namespace zel {

class KPDesktopStore : public InAppPurchaseManager::Store, public std::enable_shared_from_this<KPDesktopStore> {
public:
    using Product = InAppPurchaseManager::Product;
    using Transaction = InAppPurchaseManager::Transaction;
    using TransactionState = InAppPurchaseManager::TransactionState;

    enum class SheetStep { Approve, Cancel, Fail, DeferThenApprove, ApproveAfterQuit };

    static constexpr const char* kFileName = "store_transactions.json";
    static constexpr double kSheetSeconds = 1.0;
    static constexpr double kApprovalSeconds = 2.0;
    static constexpr const char* kCancelledError = "The payment was cancelled.";
    static constexpr const char* kFailedError = "The payment could not be completed.";
    // A payment is taken only while its transaction can be kept in the file: one that cannot
    // (a full disk, a file kept unread) fails before anything is charged.
    static constexpr const char* kUnrecordedError = "The payment could not be recorded. Nothing was charged.";

    // Reads the transactions an earlier run left unfinished. One still in the sheet when that run
    // ended comes back failed: its sheet went with the program.
    static std::shared_ptr<KPDesktopStore> create(std::vector<Product> products = catalogueProducts());
    // Every product of the catalogue at its nominal price, in the "en_US" locale.
    static std::vector<Product> catalogueProducts();
    // "approve", "cancel", "fail", "defer", "quit"; nullopt for any other name.
    static std::optional<SheetStep> sheetStepNamed(const std::string& name);

    void setPaymentsAllowed(bool allowed) { paymentsAllowed_ = allowed; }
    // How long the sheet is up before its step plays (kSheetSeconds unless set).
    void setSheetSeconds(double seconds) { sheetSeconds_ = seconds; }
    void setSheetScript(std::deque<SheetStep> steps) { script_ = std::move(steps); }
    // Set: every product request fails with this error.
    void setProductRequestError(std::optional<std::string> error) { requestError_ = std::move(error); }

    bool canMakePayments() const override { return paymentsAllowed_; }
    void requestProducts(const std::vector<std::string>& productIDs,
                         std::function<void(const InAppPurchaseManager::ProductsReply&)> completion) override;
    void setTransactionObserver(InAppPurchaseManager::TransactionObserver observer) override;
    void addPayment(const std::string& productID) override;
    void finishTransaction(const std::string& transactionID) override;
    void restoreCompletedTransactions() override;

    const std::vector<Transaction>& unfinishedTransactions() const { return unfinished_; }
    int productRequestCount() const { return productRequestCount_; }
    int paymentCount() const { return paymentCount_; }

private:
    explicit KPDesktopStore(std::vector<Product> products);
    void load();
    bool save() const;
    SheetStep takeSheetStep();
    void settleDeferredOfEarlierRun();
    void playSheetStep(const std::string& transactionID, SheetStep step);
    void changeState(const std::string& transactionID, TransactionState state, std::optional<std::string> error = {});
    // Fails a payment whose transaction could not be written, before it is approved.
    void refuseUnrecorded(const std::string& transactionID);
    void deliver(std::vector<Transaction> transactions);
    void afterDelay(double seconds, std::function<void(KPDesktopStore&)> step);
    Transaction* findUnfinished(const std::string& transactionID);

    plat::DataFile file_{kFileName, "store"};
    std::vector<Product> products_;
    bool paymentsAllowed_ = true;
    double sheetSeconds_ = kSheetSeconds;
    std::deque<SheetStep> script_;
    std::optional<std::string> requestError_;
    InAppPurchaseManager::TransactionObserver observer_;
    std::vector<Transaction> unfinished_;
    // Approved in the file only (approve after quit).
    std::set<std::string> approvedInFileOnly_;
    // Left deferred by an earlier run, to be settled when observing starts.
    std::set<std::string> deferredOfEarlierRun_;
    // Purchases finished in this run, for restoring.
    std::vector<Transaction> completed_;
    int productRequestCount_ = 0;
    int paymentCount_ = 0;
};

}  // namespace zel
