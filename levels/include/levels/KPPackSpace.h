#pragma once
// Space, the sixth world: levels 111 to 135, the pack "packNameSpace".
// Its levels are the data file levels/data/space.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kSpaceWorld{"packNameSpace", "space.levels", 5};

class KPPackSpace : public WorldPack<kSpaceWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackSpace() { return buildPack(); }
    // Thirty-one further levels that no pack registers (data file space_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPackExtras() { return levelSet("space_extras.levels"); }
};

}  // namespace zel
