#include "game/LivesRefill.h"

#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {
namespace {

void markRefillExplained() {
    if (const auto refill = KivoPuzzlePowerUp::powerUpWithType(kPowerUpLivesRefill)) refill->setTutorialWatched();
}

}  // namespace

void grantFreeLivesRefill(KivoPuzzlePlayerMe& player) {
    markRefillExplained();
    player.refillLivesToMaximum();
    player.useFreeLives();
    player.archiveMe();
}

void grantPurchasedLivesRefill(KivoPuzzlePlayerMe& player) {
    markRefillExplained();
    LocalyticsEventsManager::sharedManager().tagEventPurchaseItem(*KPPurchaseItem::purchaseItemWithProductID("lives"),
                                                                  nullptr);
    player.refillLivesToMaximum();
    player.archiveMe();
}

}  // namespace zel
