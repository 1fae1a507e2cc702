#include "levels/KPPackAntarctic.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::packData("antarctic.levels"); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackAntarctic::getPackAntarctic() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackAntarctic::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
