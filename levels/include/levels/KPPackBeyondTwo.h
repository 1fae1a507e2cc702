#pragma once
// Beyond two, the eighth world: levels 161 to 185, the pack "packNameBeyondTwo".
// Its levels are the data file levels/data/beyond_two.levels.
#include <memory>

#include "levels/KPPackBeyond.h"
#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kBeyondTwoWorld{"packNameBeyondTwo", "beyond_two.levels", 5};

class KPPackBeyondTwo : public WorldPack<kBeyondTwoWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackBeyondTwo() { return buildPack(); }
    // The beyond world's three extra levels, equal in every field, new on every call; no pack registers them.
    static KivoPuzzlePack::PuzzleList getPackExtras() { return KPPackBeyond::getPackExtras(); }
};

}  // namespace zel
