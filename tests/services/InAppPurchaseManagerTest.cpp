// The store wrapper: prices in the product's own locale, product replies to their own request,
// and every paid transaction granted exactly once through the ledger before it is finished.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Paths.h"
#include "services/InAppPurchaseManager.h"

namespace zeltest {
namespace {

using zel::InAppPurchaseManager;

TEST(InAppPurchaseManagerPriceTest, APriceReadsAsItsStoreLocaleWritesIt) {
    // localizePrice formats from the locale string alone: separators, symbol place and decimals
    // follow it. Yen rounds to whole units, so 99.6 gives ¥100, and an unknown locale gives the
    // number with two decimals and no symbol.
    const struct {
        const char* name;
        double price;
        const char* locale;
        const char* text;
    } cases[] = {
        {"US dollars", 0.99, "en_US", "$0.99"},
        {"euros in Germany: comma, symbol after", 0.99, "de_DE", "0,99 €"},
        {"euros with thousands", 1234.5, "de_DE", "1.234,50 €"},
        {"the locale with its currency", 4.99, "de_DE@currency=EUR", "4,99 €"},
        {"pounds", 24.99, "en_GB", "£24.99"},
        {"yen: no decimals", 120.0, "ja_JP", "¥120"},
        {"yen rounds to whole yen", 99.6, "ja_JP", "¥100"},
        {"yen with thousands", 12000.0, "ja_JP", "¥12,000"},
        {"a single-precision catalogue price", static_cast<double>(0.99f), "en_US", "$0.99"},
        {"an unknown locale: the number alone", 1.5, "xx_XX", "1.50"},
    };
    // 0.99f widened to double is 0.9900000095367431640625, yet it still shows as $0.99, so the
    // price is rounded to the locale's decimals rather than printed with all its digits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InAppPurchaseManager::localizePrice(c.price, c.locale), c.text);
    }
}

// Runs the store wrapper against the fixture's desktop store, whose sheet outcomes the tests
// script; harness->advance moves the fixture's clock on by the given seconds.
class InAppPurchaseManagerTest : public StoreFixture {
protected:
    // What a product request's callbacks delivered: the ids in reply order, whether the failure
    // block ran, and its error if there was one.
    struct Answer {
        std::vector<std::string> products;  // in the order the reply gave them
        bool failed = false;
        std::optional<std::string> error;
    };
    // Both record helpers capture the answer by reference, so the answer must outlive the reply;
    // the tests declare it in the same scope before they advance the clock.
    static InAppPurchaseManager::ProductsSuccess recordProducts(Answer& answer) {
        return [&answer](const std::vector<InAppPurchaseManager::Product>& products) {
            for (const auto& product : products) answer.products.push_back(product.productID);
        };
    }
    static InAppPurchaseManager::ProductsFailure recordFailure(Answer& answer) {
        return [&answer](const std::optional<std::string>& error) {
            answer.failed = true;
            answer.error = error;
        };
    }
    // Buys the product with a grant that counts; the counts are read after the store answered.
    struct Purchase {
        int grants = 0;
        int successes = 0;
        int failures = 0;
        std::optional<std::string> error;
        // The order in which grant and success ran, used to check that the grant comes first and
        // that the ledger already holds the transaction when success runs.
        std::vector<std::string> order;
    };
    void buy(const std::string& productID, Purchase& purchase) {
        // The product is built here at 0.99 in en_US, with its id in both of its first two fields,
        // so no product request is needed before buying.
        InAppPurchaseManager::Product product{productID, productID, 0.99, "en_US"};
        manager().purchaseProduct(
            product,
            [&purchase] {
                ++purchase.grants;
                purchase.order.push_back("grant");
            },
            [this, &purchase] {
                ++purchase.successes;
                purchase.order.push_back(player().hasGrantedPurchase(lastGranted()) ? "success after the ledger"
                                                                                     : "success before the ledger");
            },
            [&purchase](const std::optional<std::string>& error) {
                ++purchase.failures;
                purchase.error = error;
            });
    }
    std::string lastGranted() const { return lastPurchaseID_; }
    // Remembers the store's newest transaction, so the test can name it.
    void noteNewestTransaction() {
        const auto& unfinished = store->unfinishedTransactions();
        // The newest unfinished transaction is the one buy just started, so it must be read before
        // the sheet ends and the transaction is finished.
        if (!unfinished.empty()) lastPurchaseID_ = unfinished.back().transactionID;
    }

    std::string lastPurchaseID_;
};

TEST_F(InAppPurchaseManagerTest, ProductRepliesAreSortedAndAnswerTheirOwnRequest) {
    Answer all;
    Answer one;
    manager().requestAllInAppPurchaseDataWithSuccess(recordProducts(all), recordFailure(all));
    manager().requestDataForProduct("PowerUpTime", recordProducts(one), recordFailure(one));
    harness->advance(0.1);
    // Products sort by price, highest first, and ties keep the store's order; the single-product
    // request that overlaps this one still gets only its own product.
    EXPECT_EQ(all.products, (std::vector<std::string>{"SuperLargeSupplyCratesPack", "ExtraLargeSupplyCratesPack",
                                                      "lives", "powerUpMoves", "powerUpBomb", "SmallSupplyCratesPack"}))
        << "highest price first; equal prices keep the store's order";
    EXPECT_EQ(one.products, std::vector<std::string>{"PowerUpTime"}) << "the overlapping request kept its own reply";
    EXPECT_FALSE(all.failed || one.failed);
    EXPECT_EQ(store->productRequestCount(), 2) << "the prefetch asks the store";
}

// A reply that knows none of the products runs the failure block with no error and keeps the list
// from the earlier reply; a request error passes its text on.
TEST_F(InAppPurchaseManagerTest, AReplyWithoutProductsOrAFailedRequestRunsTheFailureBlock) {
    Answer known;
    manager().requestDataForProduct("lives", recordProducts(known), recordFailure(known));
    harness->advance(0.1);
    ASSERT_EQ(manager().products().size(), 1u);

    Answer unknown;
    manager().requestDataForProduct("noSuchProduct", recordProducts(unknown), recordFailure(unknown));
    harness->advance(0.1);
    EXPECT_TRUE(unknown.failed);
    EXPECT_FALSE(unknown.error) << "the store answered, knowing none";
    EXPECT_EQ(manager().products().size(), 1u) << "kept from the last reply with products";

    store->setProductRequestError("offline");
    Answer failed;
    manager().requestDataForProduct("lives", recordProducts(failed), recordFailure(failed));
    harness->advance(0.1);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.error, "offline");
}

TEST_F(InAppPurchaseManagerTest, PaymentsAreAllowedOnlyWhenTheStoreAllowsThem) {
    EXPECT_TRUE(manager().canMakePurchases());
    store->setPaymentsAllowed(false);
    EXPECT_FALSE(manager().canMakePurchases());
    manager().reset();
    EXPECT_TRUE(manager().canMakePurchases()) << "no store: its request fails instead";
}

// Each case starts a fresh run, scripts one sheet outcome, then waits out the sheet plus the
// case's wait. A payment approved after quitting is never seen in this run, so it stays waiting
// and unfinished.
TEST_F(InAppPurchaseManagerTest, EachSheetOutcomeEndsThePaymentOnceAndGrantsOnlyWhatWasPaid) {
    const struct {
        const char* name;
        Step step;
        double wait;  // after the sheet
        int grants;
        int successes;
        int failures;
        std::optional<std::string> error;
    } cases[] = {
        {"approved", Step::Approve, 0.1, 1, 1, 0, std::nullopt},
        {"cancelled in the sheet", Step::Cancel, 0.1, 0, 0, 1, zel::KPDesktopStore::kCancelledError},
        {"failed", Step::Fail, 0.1, 0, 0, 1, zel::KPDesktopStore::kFailedError},
        {"deferred, then approved", Step::DeferThenApprove, zel::KPDesktopStore::kApprovalSeconds + 0.1, 1, 1, 0,
         std::nullopt},
        {"approved after the program quit", Step::ApproveAfterQuit, 5.0, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        store->setSheetScript({c.step});
        Purchase purchase;
        buy("lives", purchase);
        noteNewestTransaction();
        harness->advance(0.1);
        EXPECT_EQ(purchase.grants + purchase.successes + purchase.failures, 0) << "the sheet is up";
        harness->advance(zel::KPDesktopStore::kSheetSeconds + c.wait);
        EXPECT_EQ(purchase.grants, c.grants);
        EXPECT_EQ(purchase.successes, c.successes);
        EXPECT_EQ(purchase.failures, c.failures);
        EXPECT_EQ(purchase.error, c.error);
        // A payment has ended when it was granted or failed. Only then is its transaction finished
        // and its waiting payment gone, so the after-quit case keeps one of each.
        const bool ended = c.grants + c.failures > 0;
        EXPECT_EQ(store->unfinishedTransactions().empty(), ended) << "finished once ended";
        EXPECT_EQ(manager().waitingPaymentCount(), ended ? 0u : 1u);
        if (c.successes > 0) {
            EXPECT_EQ(purchase.order, (std::vector<std::string>{"grant", "success after the ledger"}));
        }
    }
}

// The approval lands after the run ends, so nothing is granted in it. The next start delivers the
// transaction with no buy waiting, and the catalogue grant fills the lives to the maximum.
TEST_F(InAppPurchaseManagerTest, APaymentKilledBeforeItsBoxIsGrantedOnceAtTheNextStarts) {
    store->setSheetScript({Step::ApproveAfterQuit});
    noLivesLeft();
    Purchase purchase;
    buy("lives", purchase);
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.5);
    ASSERT_EQ(lives(), 0);

    startRun();  // the store hands the approved payment; no buy of this run waits for it
    EXPECT_EQ(lives(), zel::KivoPuzzleLives::kMaximumLives) << "granted from the catalogue";
    EXPECT_TRUE(store->unfinishedTransactions().empty()) << "then finished";

    // With the lives emptied again, a further start shows the ledger at work: the finished
    // transaction grants nothing and tags no new Purchase Made event.
    noLivesLeft();
    const long purchases = eventCount("Purchase Made");
    startRun();
    EXPECT_EQ(lives(), 0) << "a second start grants nothing";
    EXPECT_EQ(eventCount("Purchase Made"), purchases);
}

TEST_F(InAppPurchaseManagerTest, APurchaseDeliveredAgainAsRestoredIsGrantedOnce) {
    Purchase purchase;
    buy("SmallSupplyCratesPack", purchase);
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.1);
    ASSERT_EQ(purchase.grants, 1);
    const int crates = player().supplyCrateQuantity();

    // The restore delivers the same purchase again; the ledger already has it, so it is only
    // finished.
    manager().restoreCompletedTransactions();
    harness->advance(0.1);
    EXPECT_EQ(purchase.grants, 1);
    EXPECT_EQ(player().supplyCrateQuantity(), crates) << "the catalogue grants nothing more";
    EXPECT_TRUE(store->unfinishedTransactions().empty()) << "the restored transaction is finished";
}

TEST_F(InAppPurchaseManagerTest, ARecordThatCannotBeSavedKeepsTheTransactionForTheNextStart) {
    noLivesLeft();
    // Fails only the rename step of the player archive's write, so the record holding the grant is
    // never saved, while the grant in memory still happens.
    plat::setWriteFaultInjector([](plat::WriteStep step, const std::string& path) {
        return step == plat::WriteStep::Rename && path.ends_with(zel::KivoPuzzlePlayerMe::kArchiveFileName);
    });
    Purchase purchase;
    buy("lives", purchase);
    harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.1);
    // Cleared here so that the next start can save.
    plat::setWriteFaultInjector(nullptr);
    EXPECT_EQ(purchase.grants, 1) << "the goods are in this run's record";
    ASSERT_EQ(store->unfinishedTransactions().size(), 1u) << "not finished: nothing saved holds the purchase";

    startRun();
    EXPECT_EQ(lives(), zel::KivoPuzzleLives::kMaximumLives) << "granted again: the saved record never had it";
    EXPECT_TRUE(store->unfinishedTransactions().empty());
}

// Each case leaves an approved transaction for the next start, with no buy waiting for it. Crate
// packs add their count (25 or 10), and the sum stops at INT_MAX. A power-up with no level waiting
// comes back as one crate, so 3 crates and PowerUpMovesAndBomb end at 4.
TEST_F(InAppPurchaseManagerTest, ATransactionNoBuyWaitsForIsGrantedFromTheCatalogue) {
    constexpr int kMostCrates = std::numeric_limits<int>::max();
    const struct {
        const char* productID;
        int cratesBefore;
        int lives;
        int crates;
    } cases[] = {
        {"lives", 0, zel::KivoPuzzleLives::kMaximumLives, 0},
        {"ExtraLargeSupplyCratesPack", 0, 0, 25},
        {"LargeSupplyCratesPack", 0, 0, 10},
        {"LargeSupplyCratesPack", kMostCrates, 0, kMostCrates},  // the count stops at its bound
        {"powerUpMoves", 0, 0, 1},  // no level waits for it: given back as a crate
        {"PowerUpMovesAndBomb", 3, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.productID) + " from " + std::to_string(c.cratesBefore) + " crates");
        startRun();
        noLivesLeft();
        player().setSupplyCrateQuantity(c.cratesBefore);
        store->setSheetScript({Step::ApproveAfterQuit});
        Purchase purchase;
        buy(c.productID, purchase);
        harness->advance(zel::KPDesktopStore::kSheetSeconds + 0.1);
        // Saves the archive so the next start begins from these lives and crates.
        player().archiveMe();
        const long purchases = eventCount("Purchase Made");
        startRun();
        EXPECT_EQ(lives(), c.lives);
        EXPECT_EQ(player().supplyCrateQuantity(), c.crates);
        // One Purchase Made event for the one transaction granted at that start.
        EXPECT_EQ(eventCount("Purchase Made"), purchases + 1);
        EXPECT_TRUE(store->unfinishedTransactions().empty());
    }
}

}  // namespace
}  // namespace zeltest
