#pragma once
// Antarctic, the third world: levels 36 to 60, the pack "packNameAntarctic".
// Its levels are the data file levels/data/antarctic.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kAntarcticWorld{"packNameAntarctic", "antarctic.levels", 5};

class KPPackAntarctic : public WorldPack<kAntarcticWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackAntarctic() { return buildPack(); }
};

}  // namespace zel
