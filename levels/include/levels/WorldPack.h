#pragma once
// What every world class shares: its pack's name, its levels as data and its level lists of five
// levels, all read from the world's one embedded data file (levels/data/). A world class derives from
// WorldPack with its row (WorldPackInfo) and adds only what is its own: the registry's pack getter,
// named after the world, and the level sets that no pack registers.
#include <memory>

#include "levels/LevelContent.h"
#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

struct WorldPackInfo {
    const char* packName;  // the KivoPuzzlePack's name, e.g. "packNameAntarctic"
    const char* dataFile;  // the embedded data file, e.g. "antarctic.levels"
    int levelLists;        // getPack1 to getPack<levelLists>, five levels each (1 to 5)
};

template <const WorldPackInfo& World>
class WorldPack {
public:
    static constexpr const char* kPackName = World.packName;

    // The world's levels as data, before they are built (for the start-up checks and tools).
    static PackData packData() { return LevelContent::packData(World.dataFile); }
    // The world's levels five at a time, each call building new levels.
    static KivoPuzzlePack::PuzzleList getPack1() requires(World.levelLists >= 1) { return levelList(1); }
    static KivoPuzzlePack::PuzzleList getPack2() requires(World.levelLists >= 2) { return levelList(2); }
    static KivoPuzzlePack::PuzzleList getPack3() requires(World.levelLists >= 3) { return levelList(3); }
    static KivoPuzzlePack::PuzzleList getPack4() requires(World.levelLists >= 4) { return levelList(4); }
    static KivoPuzzlePack::PuzzleList getPack5() requires(World.levelLists >= 5) { return levelList(5); }

    WorldPack() = delete;

protected:
    // A new pack holding the world's levels in play order; the registry calls the world's getter once.
    static std::shared_ptr<KivoPuzzlePack> buildPack() { return LevelContent::buildPack(packData()); }
    // The levels of a set that no pack registers, from its own data file, new on every call.
    static KivoPuzzlePack::PuzzleList levelSet(const char* dataFile) {
        return LevelContent::buildLevelSet(LevelContent::packData(dataFile));
    }

private:
    static KivoPuzzlePack::PuzzleList levelList(int listNumber) {
        return LevelContent::buildLevelList(packData(), listNumber);
    }
};

}  // namespace zel
