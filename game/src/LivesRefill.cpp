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
    player.refillLivesToMaximum();
    player.useFreeLives();
    player.archiveMe();
    // The user defaults are another file: written after the record that holds the lives, so a kill
    // in between leaves the refill spent only with its lives (the record's flag says it is used).
    markRefillExplained();
}

}  // namespace zel
