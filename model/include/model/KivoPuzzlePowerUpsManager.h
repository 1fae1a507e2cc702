#pragma once
// Which power-ups a level offers: the one the out-of-moves pop-up offers, and the supply crates the
// start-of-level spinner picks from. Holds no state; every list it answers is new and holds new
// definitions.
#include <memory>
#include <vector>

#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoPuzzle;
class PowerUpOfferDirector;

using PowerUpList = std::vector<std::shared_ptr<KivoPuzzlePowerUp>>;

class KivoPuzzlePowerUpsManager {
public:
    // The one manager, made on first use.
    static KivoPuzzlePowerUpsManager& sharedManager();

    // One definition: the level's bonus power-up, unless the board makes it useless (a bundle whose
    // ice or fire is gone) or the level names none or an unknown code: then extra moves, or extra
    // time on a timed level. A fixed board is offered neither (it counts no limiter): the list is
    // then empty and the level ends without an offer.
    PowerUpList getAvailablePowerUpsForDirector(const PowerUpOfferDirector& director) const;
    // The crates that suit the level, in the order they were added; empty when its exclusions
    // remove every one (the spinner then has nothing to spin).
    PowerUpList getSupplyCratesForPuzzle(const KivoPuzzle& puzzle) const;
    // The nine crate kinds in display order.
    PowerUpList getAllSupplyCrates() const;
};

}  // namespace zel
