#pragma once
// Fire forest, the fourth world: levels 61 to 85, the pack "packNameFireForest".
// Its levels are the data file levels/data/fire_forest.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackFireForest {
public:
    static constexpr const char* kPackName = "packNameFireForest";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackFireForest();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();
    // Three further sets that no pack registers (six, four and fourteen levels; data files
    // fire_forest_pack6.levels, fire_forest_pack7.levels and fire_forest_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPack6();
    static KivoPuzzlePack::PuzzleList getPack7();
    static KivoPuzzlePack::PuzzleList getFireExtras();

    KPPackFireForest() = delete;
};

}  // namespace zel
