/*
 * Builds the space world from "space.levels", either as the registry's pack or as lists of five
 * levels. Its extras come from a set file of their own that no pack registers. Every call parses
 * again and builds new levels.
 */
#include "levels/KPPackSpace.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackSpace::packData() { return LevelContent::packData("space.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackSpace::getPackSpace() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackSpace::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

KivoPuzzlePack::PuzzleList KPPackSpace::getPackExtras() {
    return LevelContent::buildLevelSet(LevelContent::packData("space_extras.levels"));
}

}  // namespace zel
