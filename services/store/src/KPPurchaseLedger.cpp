#include "services/KPPurchaseLedger.h"

#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Log.h"

namespace zel {

bool KPPurchaseLedger::grantOnce(const std::string& purchaseID, const std::function<void()>& grant) {
    const auto& player = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!player) return false;
    if (player->hasGrantedPurchase(purchaseID)) {
        plat::logInfo("store: purchase {} was granted before; not again", purchaseID);
    } else {
        if (grant) grant();
        player->recordGrantedPurchase(purchaseID);
        plat::logInfo("store: purchase {} granted", purchaseID);
    }
    // Saved again even when known: an earlier save of this purchase may have failed.
    return player->archiveMe();
}

}  // namespace zel
