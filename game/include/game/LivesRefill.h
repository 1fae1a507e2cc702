#pragma once
// Filling the player's lives, the same wherever the player asks for it (the map or a level).
// Either way the lives-refill power-up counts as explained from then on, and the player is saved
// at once so a quit right after loses nothing.

namespace zel {

class KivoPuzzlePlayerMe;

// The one free refill: the player can take it only once.
void grantFreeLivesRefill(KivoPuzzlePlayerMe& player);
// A refill the store has just sold: reported as the "lives" purchase.
void grantPurchasedLivesRefill(KivoPuzzlePlayerMe& player);

}  // namespace zel
