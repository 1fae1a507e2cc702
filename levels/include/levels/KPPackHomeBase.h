#pragma once
// Home base, the first world: levels 1 to 10, the pack "packNameHomeBase".
// Its levels are the data file levels/data/home_base.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackHomeBase {
public:
    static constexpr const char* kPackName = "packNameHomeBase";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackHomeBase();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();

    KPPackHomeBase() = delete;
};

}  // namespace zel
