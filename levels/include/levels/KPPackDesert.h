#pragma once
// Desert, the fifth world: levels 86 to 110, the pack "packNameDesert".
// Its levels are the data file levels/data/desert.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kDesertWorld{"packNameDesert", "desert.levels", 5};

class KPPackDesert : public WorldPack<kDesertWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackDesert() { return buildPack(); }
    // Eighteen further levels that no pack registers (data file desert_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPackExtras() { return levelSet("desert_extras.levels"); }
};

}  // namespace zel
