// The desktop store keeps unfinished transactions in the data folder and hands them again at the
// next start, as a platform store does.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "../platform/UnreadableFiles.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "services/KPDesktopStore.h"

namespace zel {
namespace {

using State = InAppPurchaseManager::TransactionState;
using Step = KPDesktopStore::SheetStep;

class KPDesktopStoreTest : public ::testing::Test {
protected:
    // A store observed as the wrapper would, recording what it hands over.
    std::shared_ptr<KPDesktopStore> observedStore() {
        auto store = KPDesktopStore::create();
        store->setTransactionObserver([this](const std::vector<InAppPurchaseManager::Transaction>& update) {
            for (const auto& transaction : update) seen.push_back({transaction.productID, transaction.state});
        });
        return store;
    }
    struct Seen {
        std::string productID;
        State state;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& each, std::ostream* out) {
            *out << each.productID << " in state " << static_cast<int>(each.state);
        }
    };

    plat::TestSandbox sandbox;
    std::vector<Seen> seen;
};

TEST_F(KPDesktopStoreTest, UnfinishedTransactionsComeBackAtTheNextStart) {
    auto store = observedStore();
    store->setSheetScript({Step::Approve, Step::ApproveAfterQuit, Step::Fail});
    store->addPayment("lives");
    store->addPayment("powerUpBomb");
    store->addPayment("PowerUpTime");
    sandbox.advance(KPDesktopStore::kSheetSeconds + 0.1, 0.05);
    EXPECT_EQ(seen.back(), (Seen{"PowerUpTime", State::Failed}));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), Seen{"powerUpBomb", State::Purchased}), 0)
        << "approved in the file only";
    store->finishTransaction(store->unfinishedTransactions().front().transactionID);
    store->addPayment("powerUpMoves");  // still in the sheet when the program ends
    seen.clear();
    store.reset();
    plat::RunLoop::main().reset();

    store = observedStore();
    sandbox.advance(0.1, 0.05);
    EXPECT_EQ(seen, (std::vector<Seen>{{"powerUpBomb", State::Purchased},
                                       {"PowerUpTime", State::Failed},
                                       {"powerUpMoves", State::Failed}}))
        << "the approved one purchased, the rest failed with their sheets gone";
    const auto left = store->unfinishedTransactions();
    for (const auto& transaction : left) store->finishTransaction(transaction.transactionID);
    store.reset();
    seen.clear();
    store = observedStore();
    sandbox.advance(0.1, 0.05);
    EXPECT_TRUE(seen.empty()) << "finished transactions stay finished";
}

TEST_F(KPDesktopStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    ASSERT_TRUE(plat::writeFileAtomically(plat::joinPath(plat::dataDirectory(), KPDesktopStore::kFileName), "{oops"));
    auto store = observedStore();
    sandbox.advance(0.1, 0.05);
    EXPECT_TRUE(store->unfinishedTransactions().empty());
    EXPECT_FALSE(plat::fileExists(plat::joinPath(plat::dataDirectory(), KPDesktopStore::kFileName)));
}

// The store file written over at the next save lost the paid, ungranted purchases it held. Kept
// unread, it can keep no payment either: none is taken until the next start.
TEST_F(KPDesktopStoreTest, AFileThatCannotBeReadIsKeptAndNoPaymentIsTakenWhileItIs) {
    for (const auto& form : zeltest::unreadableForms()) {
        SCOPED_TRACE(form.name);
        const zeltest::DataFolderOfItsOwn folder(sandbox);  // a kept file stays kept for the run
        const std::string file = plat::joinPath(plat::dataDirectory(), KPDesktopStore::kFileName);
        form.make(file);
        const std::string before = zeltest::describePath(file);
        plat::LogCapture log;
        seen.clear();
        auto store = observedStore();
        store->setSheetSeconds(0.0);
        store->setSheetScript({Step::Approve, Step::Cancel});
        store->addPayment("lives");
        store->addPayment("powerUpBomb");
        sandbox.advance(0.1, 0.05);
        EXPECT_EQ(seen, (std::vector<Seen>{{"lives", State::Failed}, {"powerUpBomb", State::Failed}}))
            << "refused before the sheet";
        for (const auto& transaction : store->unfinishedTransactions()) {
            EXPECT_EQ(transaction.error, std::string(KPDesktopStore::kUnrecordedError));
        }
        const auto left = store->unfinishedTransactions();
        for (const auto& transaction : left) store->finishTransaction(transaction.transactionID);
        EXPECT_EQ(zeltest::describePath(file), before) << "never written over";
        EXPECT_EQ(zeltest::linesNaming(log, file), 1) << "said once";
        store = observedStore();  // a new store in the same run: the file is still kept
        EXPECT_TRUE(store->unfinishedTransactions().empty());
        EXPECT_EQ(zeltest::linesNaming(log, file), 1);
    }
}

// An approval the disk could not take was lost with the program: paid, and at the next start no
// transaction to grant it. A payment is approved only once its approval is in the file.
TEST_F(KPDesktopStoreTest, APaymentIsApprovedOnlyOnceItIsRecorded) {
    struct Case {
        const char* name;
        Step step;
        int writesBeforeTheDiskFills;  // the store file's writes that go through
        State shownThisRun;            // the last state the run hands over
        int paidAtTheNextStart;
    };
    const Case cases[] = {
        {"full before the payment is kept", Step::Approve, 0, State::Failed, 0},
        {"full between the sheet and the approval", Step::Approve, 1, State::Failed, 0},
        {"full at an approval only the file sees", Step::ApproveAfterQuit, 1, State::Failed, 0},
        // The file holds it deferred: it stays so, and the next start approves it, recorded.
        {"full between the sheet and a deferred approval", Step::DeferThenApprove, 2, State::Deferred, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zeltest::DataFolderOfItsOwn folder(sandbox);
        seen.clear();
        int writes = 0;
        plat::setWriteFaultInjector([&](plat::WriteStep step, const std::string& path) {
            if (!path.ends_with(KPDesktopStore::kFileName)) return false;
            if (step == plat::WriteStep::Open) ++writes;
            return writes > c.writesBeforeTheDiskFills;
        });
        auto store = observedStore();
        store->setSheetSeconds(0.5);
        store->setSheetScript({c.step});
        store->addPayment("powerUpBomb");
        sandbox.advance(KPDesktopStore::kSheetSeconds + KPDesktopStore::kApprovalSeconds + 0.5, 0.05);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), (Seen{"powerUpBomb", c.shownThisRun})) << "what the player is told";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Seen{"powerUpBomb", State::Purchased}), 0) << "nothing approved";
        if (c.shownThisRun == State::Failed) {
            EXPECT_EQ(store->unfinishedTransactions().front().error, std::string(KPDesktopStore::kUnrecordedError));
            store->finishTransaction(store->unfinishedTransactions().front().transactionID);
        }

        // The next start, on whatever the file kept: nothing comes as paid.
        plat::setWriteFaultInjector(nullptr);
        store.reset();
        plat::RunLoop::main().reset();
        seen.clear();
        store = observedStore();
        sandbox.advance(0.1, 0.05);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Seen{"powerUpBomb", State::Purchased}), c.paidAtTheNextStart)
            << "paid at the next start";
    }
}

// A payment deferred and then cut off by the game's end stayed deferred in the file for ever,
// handed over at every start and never resolved.
TEST_F(KPDesktopStoreTest, APaymentLeftDeferredIsSettledAtTheNextStartAndHandedOverOnce) {
    const struct {
        const char* name;
        std::deque<Step> sheetAtNextStart;
        State settled;
    } cases[] = {
        {"no script: approved", {}, State::Purchased},
        {"the sheet approves", {Step::Approve}, State::Purchased},
        {"the sheet cancels", {Step::Cancel}, State::Failed},
        {"the sheet fails", {Step::Fail}, State::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        auto store = observedStore();
        store->setSheetScript({Step::DeferThenApprove});
        store->addPayment("SmallSupplyCratesPack");
        sandbox.advance(KPDesktopStore::kSheetSeconds + 0.1, 0.05);
        ASSERT_EQ(seen.back(), (Seen{"SmallSupplyCratesPack", State::Deferred}));
        store.reset();  // killed before the approval came
        plat::RunLoop::main().reset();

        seen.clear();
        store = KPDesktopStore::create();
        store->setSheetScript(c.sheetAtNextStart);
        store->setTransactionObserver([this, &store](const std::vector<InAppPurchaseManager::Transaction>& update) {
            for (const auto& transaction : update) {
                seen.push_back({transaction.productID, transaction.state});
                if (transaction.state != State::Deferred) store->finishTransaction(transaction.transactionID);
            }
        });
        sandbox.advance(KPDesktopStore::kApprovalSeconds + 0.5, 0.05);
        EXPECT_EQ(seen, (std::vector<Seen>{{"SmallSupplyCratesPack", c.settled}})) << "settled, handed over once";
        store.reset();
        plat::RunLoop::main().reset();

        seen.clear();
        store = observedStore();
        sandbox.advance(KPDesktopStore::kApprovalSeconds + 0.5, 0.05);
        EXPECT_TRUE(seen.empty()) << "the second start has nothing left";
        EXPECT_TRUE(store->unfinishedTransactions().empty());
        store.reset();
        plat::RunLoop::main().reset();
    }
}

}  // namespace
}  // namespace zel
