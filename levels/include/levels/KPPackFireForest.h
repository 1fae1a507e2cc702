#pragma once
// Fire forest, the fourth world: levels 61 to 85, the pack "packNameFireForest".
// Its levels are the data file levels/data/fire_forest.levels.
#include <memory>

#include "levels/WorldPack.h"

namespace zel {

inline constexpr WorldPackInfo kFireForestWorld{"packNameFireForest", "fire_forest.levels", 5};

class KPPackFireForest : public WorldPack<kFireForestWorld> {
public:
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackFireForest() { return buildPack(); }
    // Three further sets that no pack registers (six, four and fourteen levels; data files
    // fire_forest_pack6.levels, fire_forest_pack7.levels and fire_forest_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPack6() { return levelSet("fire_forest_pack6.levels"); }
    static KivoPuzzlePack::PuzzleList getPack7() { return levelSet("fire_forest_pack7.levels"); }
    static KivoPuzzlePack::PuzzleList getFireExtras() { return levelSet("fire_forest_extras.levels"); }
};

}  // namespace zel
