#include "game/LivesRefill.h"

#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"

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

}  // namespace zel
