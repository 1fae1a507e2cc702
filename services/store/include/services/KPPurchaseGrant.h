#pragma once
// What a store product gives when the catalogue alone decides: a purchase that no buy of this run
// waits for (paid in an earlier run, or restored), and the lives and crate packs wherever sold.
// The goods go into the local player's record without saving it: the purchase ledger saves the
// record together with the purchase. Every grant is reported as a purchase to analytics once that
// save is made (the purchase totals are settings, another file).
#include <memory>
#include <string>

namespace zel {

class KivoPuzzle;

class KPPurchaseGrant {
public:
    // Lives: refilled to the maximum, the free lives refill counted as used. Crate packs: their
    // quantity added to the supply crates. A power-up is given by the level that sold it; here no
    // level waits for it, so it is given back as a supply crate. False only without a player record.
    static bool grantFromCatalogue(const std::string& productID, std::shared_ptr<const KivoPuzzle> puzzle = nullptr);
};

}  // namespace zel
