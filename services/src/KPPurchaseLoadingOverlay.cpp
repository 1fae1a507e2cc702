/*
 * A full-screen overlay that takes every touch while it runs one in-app purchase. It checks that
 * purchases are allowed and the network reachable, shows a loading box and asks the store for the
 * product. It then saves the price string, starts the payment and shows a success or failure box.
 * Each attempt gets a new purchaseNumber_; store callbacks hold only a weak pointer and that
 * number, so answers for a vanished overlay or a replaced or cancelled attempt are ignored. The
 * delegate hears shown and hidden, and the caller's block runs once when the user closes the
 * result box.
 */
#include "services/KPPurchaseLoadingOverlay.h"

#include <algorithm>
#include <source_location>
#include <string>
#include <version>

#include "model/KPDefaultHelper.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "services/CrashReporter.h"
#include "services/InAppPurchaseManager.h"
#include "services/KPNetworkReachability.h"
#include "services/KPPurchaseLoadingOverlayDelegate.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zel {
namespace {

// Opaque black faded in behind each box.
constexpr fw::Color4F kBackdrop{0.0f, 0.0f, 0.0f, 1.0f};

void dismiss(const std::shared_ptr<PopUpMessagesWithButtonForOverlay>& box) {
    // A null box is ignored. The box fades out and leaves the screen but stays a child, unlike
    // with removeBox.
    if (!box) return;
    box->fadeOutFadeOverlay();
    box->transitionOffScreenWithDelay(0.0f);
}

// "<operation> line <n> $ <what>" in the crash reporter's log.
void crashLogAt(const char* operation, unsigned line, const char* what) {
    CrashReporter::sharedReporter().log(std::string(operation) + " line " + std::to_string(line) + " $ " + what);
}

#if defined(__cpp_lib_source_location)
void crashLog(const char* what, const std::source_location where = std::source_location::current()) {
    // The function name and line come from the default argument, so they are those of the caller,
    // not of this helper.
    crashLogAt(where.function_name(), where.line(), what);
}
#else
// libstdc++'s std::source_location needs a builtin that clang gained only in version 15; the older
// builtins give the operation's short name and the line.
void crashLog(const char* what, const char* operation = __builtin_FUNCTION(), unsigned line = __builtin_LINE()) {
    crashLogAt(operation, line, what);
}
#endif

void removeBox(std::shared_ptr<PopUpMessagesWithButtonForOverlay>& box) {
    // Detached with cleanup and reset, so the slot is empty for the next box.
    if (box) box->removeFromParentAndCleanup(true);
    box.reset();
}

}  // namespace

std::shared_ptr<KPPurchaseLoadingOverlay> KPPurchaseLoadingOverlay::create() {
    auto overlay = std::make_shared<KPPurchaseLoadingOverlay>();
    // Sized to the screen with touches enabled; since touchBegan claims every touch, nothing
    // beneath gets input.
    overlay->setContentSize({KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()});
    overlay->setUserInteractionEnabled(true);
    return overlay;
}

std::shared_ptr<KPPurchaseLoadingOverlay> KPPurchaseLoadingOverlay::self() {
    // Works only on an overlay owned by a shared_ptr, as create gives; otherwise shared_from_this
    // throws bad_weak_ptr.
    return std::static_pointer_cast<KPPurchaseLoadingOverlay>(shared_from_this());
}

bool KPPurchaseLoadingOverlay::touchBegan(const fw::Touch&) { return true; }

void KPPurchaseLoadingOverlay::tellShown() {
    if (auto owner = delegate()) owner->purchaseOverlayShown();
}

void KPPurchaseLoadingOverlay::tellHidden() {
    if (auto owner = delegate()) owner->purchaseOverlayHidden();
}

void KPPurchaseLoadingOverlay::purchaseItemWithIdentifier(const std::string& productID, Block success,
                                                          Block failure, Block grant) {
    // Boxes left from a previous attempt are removed before anything is shown.
    clearAllChildren();
    tellShown();
    purchaseSuccess_ = std::move(success);
    purchaseFailure_ = std::move(failure);
    // Taking a new number voids the callbacks of any earlier attempt still pending.
    const int number = ++purchaseNumber_;
    // Reset so that cancelLoad can void this attempt until the payment starts.
    paymentRunning_ = false;
    auto& store = InAppPurchaseManager::sharedManager();
    // The disabled and offline cases show a failure box at once; its OK button runs
    // cancelPurchase, which calls the failure block.
    if (!store.canMakePurchases()) {
        displayPurchasesDisabled();
        return;
    }
    if (!KPNetworkReachability::isInternetReachable()) {
        displayUnsuccessfulAccessData();
        LocalyticsEventsManager::sharedManager().tagEventErrorOfType("In-App Purchase Data Request Fail - Offline");
        crashLog("PURCHASE DATA FAILED - OFFLINE");
        return;
    }
    showLoading();
    std::weak_ptr<KPPurchaseLoadingOverlay> weak = self();
    // Returns the overlay only while it is alive and this attempt is still the latest; otherwise
    // it returns null.
    const auto current = [weak, number]() -> std::shared_ptr<KPPurchaseLoadingOverlay> {
        auto overlay = weak.lock();
        return overlay && overlay->purchaseNumber_ == number ? overlay : nullptr;
    };
    store.requestDataForProduct(
        productID,
        [current, productID, grant = std::move(grant)](const std::vector<InAppPurchaseManager::Product>& products) {
            auto overlay = current();
            const auto product = std::find_if(products.begin(), products.end(), [&](const auto& p) {
                return p.productID == productID;
            });
            // A reply without the product leaves the loading box up.
            if (!overlay || product == products.end()) return;
            // The formatted price, for example "USD 0.99", is stored under the product ID.
            KPDefaultHelper::setPriceString(InAppPurchaseManager::localizePrice(product->price, product->priceLocale),
                                            productID);
            // From here on cancelLoad no longer voids the attempt, so the payment's answer still
            // reaches the overlay.
            overlay->paymentRunning_ = true;
            // grant is handed to the store as it is, without the current() check that the next two
            // callbacks make.
            InAppPurchaseManager::sharedManager().purchaseProduct(
                *product, grant,
                [current, title = product->localizedTitle] {
                    if (auto paid = current()) {
                        paid->displaySuccessfulWithName(title);
                        crashLog("SUCCESFULL PURCHASE");
                    }
                },
                [current](const std::optional<std::string>&) {
                    auto failed = current();
                    // A failure is not shown over a result box that is already up.
                    if (!failed || failed->isShowingResult()) return;
                    failed->displayUnsuccessfulPurchase();
                    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("In-App Purchase Fail");
                    crashLog("PURCHASE FAILED");
                });
        },
        [current](const std::optional<std::string>&) {
            auto overlay = current();
            if (!overlay || overlay->isShowingResult()) return;
            overlay->displayUnsuccessfulAccessData();
            LocalyticsEventsManager::sharedManager().tagEventErrorOfType("In-App Purchase Data Request Fail");
        });
}

void KPPurchaseLoadingOverlay::showLoading() {
    loadingBox_ = PopUpMessagesWithButtonForOverlay::popUpWithTopMessage(plat::localized("Loading..."), "",
                                                                       plat::localized("Cancel"));
    std::weak_ptr<KPPurchaseLoadingOverlay> weak = self();
    // The Cancel button reaches the overlay through a weak pointer, so a press after the overlay
    // is gone does nothing.
    loadingBox_->activeButton()->setTarget([weak](fw::Button&) {
        if (auto overlay = weak.lock()) overlay->cancelLoad();
    });
    addChild(loadingBox_, kZBox);
    loadingBox_->fadeInFadeOverlayWithColor(kBackdrop, 0.0f);
    loadingBox_->transitionOnScreenWithDelay(0.0f);
}

void KPPurchaseLoadingOverlay::hideLoading() { dismiss(loadingBox_); }

void KPPurchaseLoadingOverlay::displayPurchasesDisabled() {
    showResultBox(failureBox_, plat::localized("Uh oh! It looks like your phone\nis not allowed to make purchases."),
                  "", plat::localized("OK"), &KPPurchaseLoadingOverlay::cancelPurchase);
}

void KPPurchaseLoadingOverlay::displayUnsuccessfulAccessData() {
    showResultBox(failureBox_, plat::localized("Uh oh! We couldn't\nconnect to the iTunes Store."),
                  plat::localized("Please check your\nconnection and try again."), plat::localized("OK"),
                  &KPPurchaseLoadingOverlay::cancelPurchase);
}

void KPPurchaseLoadingOverlay::displayUnsuccessfulPurchase() {
    showResultBox(failureBox_, plat::localized("Uh oh! We couldn't\ncomplete your purchase."),
                  plat::localized("Please check your\nconnection and try again."), plat::localized("OK"),
                  &KPPurchaseLoadingOverlay::cancelPurchase);
}

void KPPurchaseLoadingOverlay::displaySuccessfulWithName(const std::string& title) {
    showResultBox(successBox_, plat::localized("Nice!"), plat::localized("You just unlocked\n") + title,
                  plat::localized("Let's Play"), &KPPurchaseLoadingOverlay::closeSuccess);
}

void KPPurchaseLoadingOverlay::showResultBox(std::shared_ptr<PopUpMessagesWithButtonForOverlay>& slot,
                                             const std::string& top, const std::string& bottom,
                                             const std::string& button, void (KPPurchaseLoadingOverlay::*action)()) {
    // The delegate hears shown again for each result box, so it can get more than one shown per
    // attempt.
    tellShown();
    // The old box in the slot is removed first, so at most one box of each kind exists. The
    // loading box is dismissed only after the new box is added.
    removeBox(slot);
    slot = PopUpMessagesWithButtonForOverlay::popUpWithTopMessage(top, bottom, button);
    std::weak_ptr<KPPurchaseLoadingOverlay> weak = self();
    // action is a member pointer, run on the press through a weak pointer: cancelPurchase for
    // failures, closeSuccess for success.
    slot->activeButton()->setTarget([weak, action](fw::Button&) {
        if (auto overlay = weak.lock()) ((*overlay).*action)();
    });
    addChild(slot, kZBox);
    hideLoading();
    slot->fadeInFadeOverlayWithColor(kBackdrop, 0.0f);
    slot->transitionOnScreenWithDelay(0.0f);
}

void KPPurchaseLoadingOverlay::cancelLoad() {
    // The loading box is removed outright, not faded out.
    removeBox(loadingBox_);
    // Before the payment nothing is owed: the product request's answer is dropped.
    if (!paymentRunning_) ++purchaseNumber_;
    tellHidden();
    // Only purchaseCancel_ runs here; the failure block is kept.
    if (purchaseCancel_) purchaseCancel_();
}

void KPPurchaseLoadingOverlay::cancelPurchase() {
    hideLoading();
    dismiss(failureBox_);
    tellHidden();
    // The block is moved out and both blocks are cleared before the call. A failure block that
    // starts a new purchase therefore keeps its fresh blocks, and each block runs at most once.
    auto failure = std::move(purchaseFailure_);
    purchaseSuccess_ = nullptr;
    purchaseFailure_ = nullptr;
    if (failure) failure();
}

void KPPurchaseLoadingOverlay::closeSuccess() {
    hideLoading();
    dismiss(successBox_);
    tellHidden();
    // The blocks go once used: they may hold their scene, which holds this overlay.
    auto success = std::move(purchaseSuccess_);
    purchaseSuccess_ = nullptr;
    purchaseFailure_ = nullptr;
    if (success) success();
}

void KPPurchaseLoadingOverlay::clearAllChildren() {
    removeBox(loadingBox_);
    removeBox(failureBox_);
    removeBox(successBox_);
}

}  // namespace zel
