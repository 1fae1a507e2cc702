#include "levels/KPPackUnderseasAdventure.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::packData("undersea.levels"); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackUnderseasAdventure::getPackUnderseasAdventure() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackUnderseasAdventure::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
