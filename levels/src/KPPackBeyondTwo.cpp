#include "levels/KPPackBeyondTwo.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::placeholderData(KPPackBeyondTwo::kPackName, 25); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackBeyondTwo::getPackBeyondTwo() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackBeyondTwo::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
