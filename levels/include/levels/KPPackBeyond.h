#pragma once
// Beyond, the seventh world: levels 136 to 160, the pack "packNameBeyond".
// Its levels are the data file levels/data/beyond.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackBeyond {
public:
    static constexpr const char* kPackName = "packNameBeyond";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackBeyond();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();
    // Three further levels that no pack registers (data file beyond_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPackExtras();

    KPPackBeyond() = delete;
};

}  // namespace zel
