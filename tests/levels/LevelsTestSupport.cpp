/*
 * Gives the level tests one shared registry of the built-in packs and a flat list of its levels
 * paired with their pack names. It also turns a puzzle's dot and tile layouts into integer grids
 * and a FallModel, and maps each built-in pack name to its data file.
 */
#include "LevelsTestSupport.h"

#include "levels/BuiltInPacks.h"

namespace zel::test {

const KivoPuzzlePackFactory& builtInRegistry() {
    // As a function-local static, the registry is built on the first call and reused afterwards,
    // and the returned reference stays valid for the rest of the run.
    static const KivoPuzzlePackFactory registry(builtInPackGetters());
    return registry;
}

// Packs are walked in registry order and each pack's puzzles in their own order, which gives
// global order because packs are numbered one after another.
std::vector<RegisteredLevel> registeredLevels() {
    std::vector<RegisteredLevel> levels;
    for (const auto& pack : builtInRegistry().getPacks()) {
        for (const auto& puzzle : pack->puzzles()) levels.push_back({puzzle, pack->packName()});
    }
    return levels;
}

LevelGrid intGrid(const LayoutRef& layout) {
    LevelGrid grid;
    // A null layout, such as a missing tile layout, gives an empty grid rather than failing.
    if (!layout) return grid;
    for (const auto& row : *layout) {
        std::vector<int> cells;
        for (const auto& cell : row) cells.push_back(cell.intValue());
        grid.push_back(std::move(cells));
    }
    return grid;
}

FallModel fallModel(const KivoPuzzle& puzzle) {
    // The dot grid goes first and the tile grid second.
    return FallModel(intGrid(puzzle.dotLayout()), intGrid(puzzle.tileLayout()));
}

std::string dataFileOfPack(const std::string& packName) {
    if (packName == "packNameHomeBase") return "home_base.levels";
    if (packName == "packNameUnderseas") return "undersea.levels";
    if (packName == "packNameAntarctic") return "antarctic.levels";
    if (packName == "packNameFireForest") return "fire_forest.levels";
    if (packName == "packNameDesert") return "desert.levels";
    if (packName == "packNameSpace") return "space.levels";
    if (packName == "packNameBeyond") return "beyond.levels";
    if (packName == "packNameBeyondTwo") return "beyond_two.levels";
    // Any other name, such as a pack a test adds itself, gets an empty string.
    return "";
}

}  // namespace zel::test
