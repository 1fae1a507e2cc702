#pragma once
// Home base, the first world: levels 1 to 10, the pack "packNameHomeBase".
// Its levels are the data file levels/data/home_base.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kHomeBaseWorld{"packNameHomeBase", "home_base.levels", 2};

class KPPackHomeBase : public WorldPack<kHomeBaseWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackHomeBase() { return buildPack(); }
};

}  // namespace zel
