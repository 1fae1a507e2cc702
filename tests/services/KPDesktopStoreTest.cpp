// The desktop store keeps unfinished transactions in the data folder and hands them again at the
// next start, as a platform store does.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace zel
