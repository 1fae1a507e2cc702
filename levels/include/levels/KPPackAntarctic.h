#pragma once
// Antarctic, the third world: levels 36 to 60, the pack "packNameAntarctic".
// Its levels are the data file levels/data/antarctic.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackAntarctic {
public:
    static constexpr const char* kPackName = "packNameAntarctic";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackAntarctic();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();

    KPPackAntarctic() = delete;
};

}  // namespace zel
