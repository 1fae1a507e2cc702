/*
 * Builds the home base world from "home_base.levels", either as the registry's pack or as its
 * first two lists of five levels. Every call parses the file again and builds new levels.
 */
#include "levels/KPPackHomeBase.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackHomeBase::packData() { return LevelContent::packData("home_base.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackHomeBase::getPackHomeBase() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackHomeBase::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackHomeBase::getPack2() { return LevelContent::buildLevelList(packData(), 2); }

}  // namespace zel
