/*
 * Builds the desert world from "desert.levels", either as the registry's pack or as lists of five
 * levels. Its extras come from a separate set file. Each call parses the data again and builds new
 * levels.
 */
#include "levels/KPPackDesert.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackDesert::packData() { return LevelContent::packData("desert.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackDesert::getPackDesert() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackDesert::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

// This is a set that no pack registers: it takes no global numbers, and its levels are numbered
// from 1.
KivoPuzzlePack::PuzzleList KPPackDesert::getPackExtras() {
    return LevelContent::buildLevelSet(LevelContent::packData("desert_extras.levels"));
}

}  // namespace zel
