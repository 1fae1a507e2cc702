#pragma once
// Space, the sixth world: levels 111 to 135, the pack "packNameSpace".
// Its levels are the data file levels/data/space.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackSpace {
public:
    static constexpr const char* kPackName = "packNameSpace";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackSpace();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();
    // Thirty-one further levels that no pack registers (data file space_extras.levels), new on every call.
    static KivoPuzzlePack::PuzzleList getPackExtras();

    KPPackSpace() = delete;
};

}  // namespace zel
