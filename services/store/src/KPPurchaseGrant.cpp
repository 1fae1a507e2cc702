#include "services/KPPurchaseGrant.h"

#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/Log.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {
namespace {

// Every crate pack of the catalogue, the large one that nothing offers included.
bool isSupplyCratePack(const std::string& productID) {
    return productID == "SmallSupplyCratesPack" || productID == "LargeSupplyCratesPack" ||
           productID == "ExtraLargeSupplyCratesPack" || productID == "SuperLargeSupplyCratesPack";
}

}  // namespace

bool KPPurchaseGrant::grantFromCatalogue(const std::string& productID, const KivoPuzzle* puzzle) {
    const auto item = KPPurchaseItem::purchaseItemWithProductID(productID);
    const auto& player = KivoPuzzlePlayerManager::sharedManager().playerMe();
    bool granted = false;
    if (player && productID == "lives") {
        if (const auto refill = KivoPuzzlePowerUp::powerUpWithType(kPowerUpLivesRefill)) refill->setTutorialWatched();
        player->refillLivesToMaximum();
        granted = true;
    } else if (player && isSupplyCratePack(productID)) {
        player->setSupplyCrateQuantity(player->supplyCrateQuantity() + item->quantity());
        granted = true;
    } else {
        plat::logWarning("store: \"{}\" has no level to be given in; only the purchase is reported", productID);
    }
    LocalyticsEventsManager::sharedManager().tagEventPurchaseItem(*item, puzzle);
    return granted;
}

}  // namespace zel
