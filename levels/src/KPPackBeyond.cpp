/*
 * Builds the beyond world from "beyond.levels", either as the registry's pack or as lists of five
 * levels. Its extras come from a separate set file. Each call parses the data again and builds new
 * levels.
 */
#include "levels/KPPackBeyond.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackBeyond::packData() { return LevelContent::packData("beyond.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackBeyond::getPackBeyond() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackBeyond::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

// This is a set that no pack registers: it takes no global numbers, and its levels are numbered
// from 1.
KivoPuzzlePack::PuzzleList KPPackBeyond::getPackExtras() {
    return LevelContent::buildLevelSet(LevelContent::packData("beyond_extras.levels"));
}

}  // namespace zel
