#pragma once
// Beyond two, the eighth world: levels 161 to 185, the pack "packNameBeyondTwo".
// Its levels are the data file levels/data/beyond_two.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackBeyondTwo {
public:
    static constexpr const char* kPackName = "packNameBeyondTwo";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackBeyondTwo();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();
    // The beyond world's three extra levels, equal in every field, new on every call; no pack registers them.
    static KivoPuzzlePack::PuzzleList getPackExtras();

    KPPackBeyondTwo() = delete;
};

}  // namespace zel
