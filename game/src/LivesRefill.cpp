#include "game/LivesRefill.h"

#include "model/KivoPuzzlePlayerMe.h"

namespace zel {

void grantFreeLivesRefill(KivoPuzzlePlayerMe& player) {
    player.refillLivesToMaximum();
    player.useFreeLives();
    // The refill's flag in the user defaults (another file) follows this save, and only once it
    // reached the disk: the refill is never spent there without its lives.
    player.archiveMe();
}

}  // namespace zel
