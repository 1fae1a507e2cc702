/*
 * Builds the antarctic world from its embedded data file "antarctic.levels", either as the
 * registry's whole pack or as one list of five levels. Every call parses the file again and builds
 * new levels, so no two calls share a puzzle.
 */
#include "levels/KPPackAntarctic.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackAntarctic::packData() { return LevelContent::packData("antarctic.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackAntarctic::getPackAntarctic() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

}  // namespace zel
