#include "levels/KPPackSpace.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::placeholderData(KPPackSpace::kPackName, 25); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackSpace::getPackSpace() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackSpace::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackSpace::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
