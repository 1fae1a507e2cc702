#pragma once
// Runs one in-app purchase from the caller's request to the caller's success or failure block: a
// full-screen node that takes every touch while it is up, shows "Loading..." while the store
// fetches the product, caches the product's price text, buys it through InAppPurchaseManager and
// ends with a success or failure box whose button closes it and runs the caller's block.
//
// The overlay never adds or removes itself: it tells its delegate (held weakly), which puts it into
// its scene on `purchaseOverlayShown` and takes it out on `purchaseOverlayHidden`. Each purchase
// starts from a clean overlay. The first result stands: a failure that arrives after a result box
// is up changes nothing.
//
// The goods are granted when the store reports the payment made, before the success box shows:
// the box confirms a grant already saved, and Let's Play only runs the caller's success block.
// Cancel abandons the product request only: once the payment runs, its outcome still grants
// (the store wrapper holds the grant, whatever becomes of the overlay) and still shows its box.
#include <functional>
#include <memory>
#include <string>

#include "fw/Node.h"

namespace zel {

class KPPurchaseLoadingOverlayDelegate;
class PopUpMessagesWithButtonForOverlay;

class KPPurchaseLoadingOverlay : public fw::Node {
public:
    using Block = std::function<void()>;
    static constexpr int kZBox = 100;

    static std::shared_ptr<KPPurchaseLoadingOverlay> create();

    void setDelegate(const std::shared_ptr<KPPurchaseLoadingOverlayDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<KPPurchaseLoadingOverlayDelegate> delegate() const { return delegate_.lock(); }

    // `grant` puts the goods in the player's record once the payment is made (none: the catalogue's
    // goods); `success` runs on Let's Play, `failure` on the OK of a failure box.
    void purchaseItemWithIdentifier(const std::string& productID, Block success, Block failure,
                                    Block grant = nullptr);

    // Run by Cancel when set.
    void setPurchaseCancel(Block cancel) { purchaseCancel_ = std::move(cancel); }

    // The loading box's Cancel: the box goes at once; only the cancel block runs. A product request
    // under way is abandoned; a payment under way goes on.
    void cancelLoad();
    // OK of a failure box: the failure block runs (when given).
    void cancelPurchase();
    // Let's Play of the success box: the success block runs (when given).
    void closeSuccess();
    void clearAllChildren();

    bool touchBegan(const fw::Touch& touch) override;

    const std::shared_ptr<PopUpMessagesWithButtonForOverlay>& loadingBox() const { return loadingBox_; }
    const std::shared_ptr<PopUpMessagesWithButtonForOverlay>& failureBox() const { return failureBox_; }
    const std::shared_ptr<PopUpMessagesWithButtonForOverlay>& successBox() const { return successBox_; }

private:
    void showLoading();
    void hideLoading();
    void displayUnsuccessfulAccessData();
    void displayUnsuccessfulPurchase();
    void displaySuccessfulWithName(const std::string& title);
    void displayPurchasesDisabled();
    void showResultBox(std::shared_ptr<PopUpMessagesWithButtonForOverlay>& slot, const std::string& top,
                       const std::string& bottom, const std::string& button, void (KPPurchaseLoadingOverlay::*action)());
    bool isShowingResult() const { return failureBox_ || successBox_; }
    void tellShown();
    void tellHidden();
    std::shared_ptr<KPPurchaseLoadingOverlay> self();

    Block purchaseSuccess_;
    Block purchaseFailure_;
    Block purchaseCancel_;
    std::shared_ptr<PopUpMessagesWithButtonForOverlay> loadingBox_;
    std::shared_ptr<PopUpMessagesWithButtonForOverlay> failureBox_;
    std::shared_ptr<PopUpMessagesWithButtonForOverlay> successBox_;
    std::weak_ptr<KPPurchaseLoadingOverlayDelegate> delegate_;
    // Bumped by every purchase (and by a Cancel before the payment), so the store's late answers
    // to an earlier or abandoned request do nothing.
    int purchaseNumber_ = 0;
    bool paymentRunning_ = false;
};

}  // namespace zel
