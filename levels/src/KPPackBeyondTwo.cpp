/*
 * Builds the second beyond world from "beyond_two.levels", either as the registry's pack or as
 * lists of five levels. Each call parses the file again and builds new levels. It has no extras
 * file of its own: its extras getter calls through to the beyond world's, so each call there
 * parses and builds afresh as well.
 */
#include "levels/KPPackBeyondTwo.h"

#include "levels/KPPackBeyond.h"
#include "levels/LevelContent.h"

namespace zel {

PackData KPPackBeyondTwo::packData() { return LevelContent::packData("beyond_two.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackBeyondTwo::getPackBeyondTwo() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

// The same three levels as the beyond world's extras, built from the same data.
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPackExtras() { return KPPackBeyond::getPackExtras(); }

}  // namespace zel
