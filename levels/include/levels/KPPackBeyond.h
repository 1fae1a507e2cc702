#pragma once
// Beyond, the seventh world: levels 136 to 160, the pack "packNameBeyond".
// Its levels are the data file levels/data/beyond.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kBeyondWorld{"packNameBeyond", "beyond.levels", 5};

class KPPackBeyond : public WorldPack<kBeyondWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackBeyond() { return buildPack(); }
    // Three further levels that no pack registers (data file beyond_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPackExtras() { return levelSet("beyond_extras.levels"); }
};

}  // namespace zel
