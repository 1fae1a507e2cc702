// The purchase overlay over the desktop store: the goods are granted when the payment is made, the
// success box only confirms them, Cancel abandons the product request but never a running payment.
#include <gtest/gtest.h>

#include <memory>

#include "StoreFixture.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/KPPurchaseLoadingOverlayDelegate.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zeltest {
namespace {

using zel::KPPurchaseLoadingOverlay;

// Puts the overlay on the test scene when told, and forgets it when hidden, as the map does.
class ForgettingDelegate : public zel::KPPurchaseLoadingOverlayDelegate {
public:
    explicit ForgettingDelegate(std::shared_ptr<fw::Scene> scene) : scene_(std::move(scene)) {}
    void purchaseOverlayShown() override {
        ++shown;
        // The parent check keeps a repeated shown call from adding the overlay to the scene a
        // second time.
        if (overlay && overlay->parent() != scene_.get()) scene_->addChild(overlay, 100);
    }
    void purchaseOverlayHidden() override {
        ++hidden;
        if (overlay) overlay->removeFromParent(false);
        // Dropping this reference lets the overlay be destroyed once the test drops its own, even
        // with a payment still running.
        if (forgetOnHidden) overlay.reset();
    }
    std::shared_ptr<KPPurchaseLoadingOverlay> overlay;
    // Set to false, the overlay stays reachable through the delegate after it is hidden, so its
    // boxes can still be inspected.
    bool forgetOnHidden = true;
    int shown = 0;
    int hidden = 0;

private:
    std::shared_ptr<fw::Scene> scene_;
};

class KPPurchaseLoadingOverlayTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The delegate receives the fixture's scene, which only exists once StoreFixture::SetUp
        // has run.
        delegate = std::make_shared<ForgettingDelegate>(scene);
    }
    void TearDown() override {
        // The delegate and the overlay it holds are released before the base fixture's TearDown
        // runs.
        delegate.reset();
        StoreFixture::TearDown();
    }
    // A lives purchase whose Let's Play and OK are counted.
    std::shared_ptr<KPPurchaseLoadingOverlay> buyLives() {
        auto overlay = KPPurchaseLoadingOverlay::create();
        // The delegate and its overlay pointer are set before the purchase starts, because the
        // disabled box can appear synchronously inside purchaseItemWithIdentifier.
        overlay->setDelegate(delegate);
        delegate->overlay = overlay;
        // The first block counts Let's Play (from the success box), the second counts OK (from the
        // failure box).
        overlay->purchaseItemWithIdentifier("lives", [this] { ++letsPlay; }, [this] { ++okTapped; });
        return overlay;
    }

    std::shared_ptr<ForgettingDelegate> delegate;
    int letsPlay = 0;
    int okTapped = 0;
};

TEST_F(KPPurchaseLoadingOverlayTest, WithPaymentsNotAllowedTheDisabledBoxShowsAtOnceAndNothingIsRequested) {
    store->setPaymentsAllowed(false);
    const auto overlay = buyLives();
    // The failure box exists right after buyLives, before any time has advanced.
    ASSERT_TRUE(overlay->failureBox());
    EXPECT_FALSE(overlay->loadingBox());
    harness->advance(2.0);
    EXPECT_EQ(store->productRequestCount(), 0);
    EXPECT_EQ(store->paymentCount(), 0);
}

TEST_F(KPPurchaseLoadingOverlayTest, ThePaidLivesAreSavedBeforeTheSuccessBoxAndSurviveAQuitBeforeLetsPlay) {
    noLivesLeft();
    const auto overlay = buyLives();
    // kSheetSeconds plus half a second covers the product reply and the whole payment sheet.
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    ASSERT_TRUE(overlay->successBox());
    // Lives are already at the maximum while letsPlay is still 0, so the grant does not wait for
    // the box's button.
    EXPECT_EQ(lives(), zel::KivoPuzzleLives::kMaximumLives) << "the box confirms a grant already made";
    EXPECT_EQ(letsPlay, 0);

    startRun();  // the program was closed with the box up
    EXPECT_EQ(lives(), zel::KivoPuzzleLives::kMaximumLives) << "saved with the purchase";
    // No unfinished transaction remains, so a relaunch has nothing to redeliver.
    EXPECT_TRUE(store->unfinishedTransactions().empty());
    noLivesLeft();
    startRun();
    // After zeroing the lives and relaunching, they stay at zero: the transaction is not granted a
    // second time.
    EXPECT_EQ(lives(), 0) << "granted exactly once";
}

TEST_F(KPPurchaseLoadingOverlayTest, CancelWhileTheSheetIsUpStillGrantsTheApprovedPayment) {
    noLivesLeft();
    auto overlay = buyLives();
    // After 0.1 s the product reply has arrived and the payment has been submitted, as
    // paymentCount confirms.
    harness->advance(0.1);  // the product came; the sheet is up
    ASSERT_EQ(store->paymentCount(), 1);
    overlay->cancelLoad();
    EXPECT_FALSE(delegate->overlay) << "the scene forgot the overlay";
    const std::weak_ptr<KPPurchaseLoadingOverlay> gone = overlay;
    overlay.reset();
    // The expired weak pointer shows nothing else keeps the overlay alive, so completing the
    // payment cannot depend on it.
    EXPECT_TRUE(gone.expired());
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    // The payment approved in the sheet still grants the lives after the overlay is gone.
    EXPECT_EQ(lives(), zel::KivoPuzzleLives::kMaximumLives);
    EXPECT_TRUE(store->unfinishedTransactions().empty());
}

TEST_F(KPPurchaseLoadingOverlayTest, CancelBeforeTheProductCameAbandonsThePurchase) {
    noLivesLeft();
    delegate->forgetOnHidden = false;
    const auto overlay = buyLives();
    // Cancel comes before any time passes, so the product reply has not arrived yet.
    overlay->cancelLoad();
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    EXPECT_EQ(store->paymentCount(), 0) << "no payment after Cancel";
    EXPECT_FALSE(overlay->successBox() || overlay->failureBox());
    // The overlay was shown once and no box replaced the loading state.
    EXPECT_EQ(delegate->shown, 1);
    EXPECT_EQ(lives(), 0);
}

TEST_F(KPPurchaseLoadingOverlayTest, APaymentCancelledInTheSheetShowsTheFailureBoxAndItsEvent) {
    // The sheet's scripted step is a user cancel instead of an approval.
    store->setSheetScript({Step::Cancel});
    // The event count is read before and after, so events logged by earlier tests do not affect
    // the check.
    const long failures = errorCount("In-App Purchase Fail");
    const auto overlay = buyLives();
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    ASSERT_TRUE(overlay->failureBox());
    EXPECT_FALSE(overlay->successBox());
    EXPECT_EQ(errorCount("In-App Purchase Fail"), failures + 1);
    // Closing the failure box runs only the OK block, never Let's Play.
    overlay->cancelPurchase();
    EXPECT_EQ(okTapped, 1);
    EXPECT_EQ(letsPlay, 0);
}

TEST_F(KPPurchaseLoadingOverlayTest, AFailureAfterTheSuccessBoxChangesNothing) {
    const auto overlay = buyLives();
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    ASSERT_TRUE(overlay->successBox());
    // A second payment for the same product, refused: it reaches only its own blocks.
    store->setSheetScript({Step::Fail});
    // This payment goes straight through the manager with null blocks, so its refusal must not
    // touch the overlay's success box.
    zel::InAppPurchaseManager::sharedManager().purchaseProduct({"lives", "Lives", 0.99, "en_US"}, nullptr, nullptr,
                                                               nullptr);
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    EXPECT_FALSE(overlay->failureBox());
    overlay->closeSuccess();
    // Closing the success box runs the Let's Play block exactly once.
    EXPECT_EQ(letsPlay, 1);
}

TEST_F(KPPurchaseLoadingOverlayTest, AProductTheStoreDoesNotKnowEndsInTheUnreachableBox) {
    // The replacement catalogue lacks "lives", so the product request returns no matching product.
    store = zel::KPDesktopStore::create({{"other", "Other", 0.99, "en_US"}});
    manager().setStore(store);
    const long failures = errorCount("In-App Purchase Data Request Fail");
    const auto overlay = buyLives();
    harness->advance(1.0);
    EXPECT_TRUE(overlay->failureBox());
    // The data-request event is logged, not the purchase event, and no payment is attempted.
    EXPECT_EQ(errorCount("In-App Purchase Data Request Fail"), failures + 1);
    EXPECT_EQ(store->paymentCount(), 0);
}

}  // namespace
}  // namespace zeltest
