#include "levels/KPPackHomeBase.h"

#include "levels/LevelContent.h"

namespace zel {
namespace {

PackData data() { return LevelContent::packData("home_base.levels"); }

}  // namespace

std::shared_ptr<KivoPuzzlePack> KPPackHomeBase::getPackHomeBase() { return LevelContent::buildPack(data()); }

KivoPuzzlePack::PuzzleList KPPackHomeBase::getPack1() { return LevelContent::buildLevelList(data(), 1); }
KivoPuzzlePack::PuzzleList KPPackHomeBase::getPack2() { return LevelContent::buildLevelList(data(), 2); }

}  // namespace zel
