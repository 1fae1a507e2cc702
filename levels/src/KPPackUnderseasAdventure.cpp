/*
 * Builds the undersea world from "undersea.levels", either as the registry's pack or as lists of
 * five levels. List n holds the pack's levels 5n-4 to 5n in file order, so getPack2 returns the
 * sixth to tenth levels. Every call parses again and builds new levels.
 */
#include "levels/KPPackUnderseasAdventure.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackUnderseasAdventure::packData() { return LevelContent::packData("undersea.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackUnderseasAdventure::getPackUnderseasAdventure() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

}  // namespace zel
