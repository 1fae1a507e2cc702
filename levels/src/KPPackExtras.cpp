/*
 * Builds the extras levels from four set files that no pack registers. The registered extras pack
 * is assembled here rather than read from a pack file, and it holds only the third set's levels.
 */
#include "levels/KPPackExtras.h"

#include "levels/LevelContent.h"

namespace zel {

std::shared_ptr<KivoPuzzlePack> KPPackExtras::getPackExtras() {
    auto pack = std::make_shared<KivoPuzzlePack>();
    pack->setPackName(kPackName);
    // getPack3 builds new levels on every call, so moving them into the pack leaves nothing shared
    // with another caller.
    for (auto& level : getPack3()) pack->puzzles().push_back(std::move(level));
    return pack;
}

KivoPuzzlePack::PuzzleList KPPackExtras::getPack1() {
    return LevelContent::buildLevelSet(LevelContent::packData("extras_pack1.levels"));
}
KivoPuzzlePack::PuzzleList KPPackExtras::getPack2() {
    return LevelContent::buildLevelSet(LevelContent::packData("extras_pack2.levels"));
}
KivoPuzzlePack::PuzzleList KPPackExtras::getPack3() {
    return LevelContent::buildLevelSet(LevelContent::packData("extras_pack3.levels"));
}
KivoPuzzlePack::PuzzleList KPPackExtras::getPack4() {
    return LevelContent::buildLevelSet(LevelContent::packData("extras_pack4.levels"));
}

}  // namespace zel
