#pragma once
// The purchase ledger: each store purchase is granted once, by its transaction id, and saved with
// the goods in the local player's record. The store's transaction may be finished only once that
// record is saved; until then the store hands it again at the next start, and the ledger tells
// whether its goods were already given.
#include <functional>
#include <string>

namespace zel {

class KPPurchaseLedger {
public:
    // Runs `grant` unless the record already holds the purchase, records the purchase and saves the
    // record. True when the saved record holds it: the transaction may be finished.
    static bool grantOnce(const std::string& purchaseID, const std::function<void()>& grant);
};

}  // namespace zel
