#pragma once
// What the power-up offers read of the scene that plays a level: the level, and whether the board
// still holds the targets of the bundles that need them. The gameplay scene answers it from its
// board; tests answer it directly.
namespace zel {

class KivoPuzzle;

class PowerUpOfferDirector {
public:
    virtual ~PowerUpOfferDirector() = default;

    // The level being played; none before one is.
    virtual const KivoPuzzle* puzzle() const = 0;
    // Some tile among the board's tiles is exactly an ice tile (not a kind built on one).
    virtual bool boardHoldsIceTile() const = 0;
    // Some dot among the board's zezu is exactly a fire dot.
    virtual bool boardHoldsFireDot() const = 0;
};

}  // namespace zel
