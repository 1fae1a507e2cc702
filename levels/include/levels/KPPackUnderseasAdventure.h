#pragma once
// Undersea, the second world: levels 11 to 35, the pack "packNameUnderseas".
// Its levels are the data file levels/data/undersea.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kUnderseaWorld{"packNameUnderseas", "undersea.levels", 5};

class KPPackUnderseasAdventure : public WorldPack<kUnderseaWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackUnderseasAdventure() { return buildPack(); }
};

}  // namespace zel
