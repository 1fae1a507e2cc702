#pragma once
// Desert, the fifth world: levels 86 to 110, the pack "packNameDesert".
// Its levels are the data file levels/data/desert.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackDesert {
public:
    static constexpr const char* kPackName = "packNameDesert";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackDesert();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();
    // Eighteen further levels that no pack registers (data file desert_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPackExtras();

    KPPackDesert() = delete;
};

}  // namespace zel
