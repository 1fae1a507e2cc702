#include "levels/KPPackFireForest.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::placeholderData(KPPackFireForest::kPackName, 25); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackFireForest::getPackFireForest() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackFireForest::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack2() { return LevelContent::buildLevelList(data(), 2); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack3() { return LevelContent::buildLevelList(data(), 3); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack4() { return LevelContent::buildLevelList(data(), 4); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack5() { return LevelContent::buildLevelList(data(), 5); }

}  // namespace zel
