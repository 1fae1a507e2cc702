#pragma once
// Undersea, the second world: levels 11 to 35, the pack "packNameUnderseas".
// Its levels are the data file levels/data/undersea.levels.
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KPPackUnderseasAdventure {
public:
    static constexpr const char* kPackName = "packNameUnderseas";

    // The world\'s levels as data, before they are built (for the start-up checks and tools).
    static PackData packData();
    // A new pack holding the world's levels in play order; the registry calls it once.
    static std::shared_ptr<KivoPuzzlePack> getPackUnderseasAdventure();
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1();
    static KivoPuzzlePack::PuzzleList getPack2();
    static KivoPuzzlePack::PuzzleList getPack3();
    static KivoPuzzlePack::PuzzleList getPack4();
    static KivoPuzzlePack::PuzzleList getPack5();

    KPPackUnderseasAdventure() = delete;
};

}  // namespace zel
