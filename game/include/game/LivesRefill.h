#pragma once
// The free lives refill, the same wherever the player asks for it (the map or a level): the
// lives-refill power-up counts as explained from then on, and the player is saved at once so a
// quit right after loses nothing. A bought refill is the store's grant (KPPurchaseGrant).

namespace zel {

class KivoPuzzlePlayerMe;

// The one free refill: the player can take it only once.
void grantFreeLivesRefill(KivoPuzzlePlayerMe& player);

}  // namespace zel
