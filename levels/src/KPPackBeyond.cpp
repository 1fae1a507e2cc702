#include "levels/KPPackBeyond.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::placeholderData(KPPackBeyond::kPackName, 25); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackBeyond::getPackBeyond() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackBeyond::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackBeyond::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
