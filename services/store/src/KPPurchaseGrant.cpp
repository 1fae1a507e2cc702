#include "services/KPPurchaseGrant.h"

#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Log.h"
#include "services/KPPurchaseLedger.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {
namespace {

// Every crate pack of the catalogue, the large one that nothing offers included.
bool isSupplyCratePack(const std::string& productID) {
    return productID == "SmallSupplyCratesPack" || productID == "LargeSupplyCratesPack" ||
           productID == "ExtraLargeSupplyCratesPack" || productID == "SuperLargeSupplyCratesPack";
}

}  // namespace

bool KPPurchaseGrant::grantFromCatalogue(const std::string& productID, std::shared_ptr<const KivoPuzzle> puzzle) {
    const auto item = KPPurchaseItem::purchaseItemWithProductID(productID);
    const auto& player = KivoPuzzlePlayerManager::sharedManager().playerMe();
    bool granted = false;
    if (player && productID == "lives") {
        // Bought lives spend the free refill too: the record says so with the lives, and the
        // refill's flag (the user defaults) follows the record's save.
        player->refillLivesToMaximum();
        player->useFreeLives();
        granted = true;
    } else if (player && isSupplyCratePack(productID)) {
        player->addSupplyCrates(item->quantity());
        granted = true;
    } else if (player) {
        // A power-up: no level waits for it (paid in a run that ended, or after its level was left).
        player->giveBackPowerUps(1, "\"" + productID + "\" was paid with no level waiting for it");
        granted = true;
    } else {
        plat::logWarning("store: \"{}\" paid with no player record to put it in", productID);
    }
    // The purchase totals are settings: counted once the record holds the goods, never twice.
    KPPurchaseLedger::afterGrantSaved([item, puzzle = std::move(puzzle)] {
        LocalyticsEventsManager::sharedManager().tagEventPurchaseItem(*item, puzzle.get());
    });
    return granted;
}

}  // namespace zel
