#include "levels/KPPackDesert.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::placeholderData(KPPackDesert::kPackName, 25); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackDesert::getPackDesert() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackDesert::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackDesert::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
