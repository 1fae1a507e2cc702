/*
 * Builds the fire forest world from "fire_forest.levels", either as the registry's pack or as five
 * lists of five levels. Its sixth and seventh lists and its extras are not part of the registered
 * pack. Each of them is a set of its own file, numbered from 1, and every call parses the data
 * again and builds new levels.
 */
#include "levels/KPPackFireForest.h"

#include "levels/LevelContent.h"

namespace zel {

PackData KPPackFireForest::packData() { return LevelContent::packData("fire_forest.levels"); }

std::shared_ptr<KivoPuzzlePack> KPPackFireForest::getPackFireForest() { return LevelContent::buildPack(packData()); }

KivoPuzzlePack::PuzzleList KPPackFireForest::getPack1() { return LevelContent::buildLevelList(packData(), 1); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack2() { return LevelContent::buildLevelList(packData(), 2); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack3() { return LevelContent::buildLevelList(packData(), 3); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack4() { return LevelContent::buildLevelList(packData(), 4); }
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack5() { return LevelContent::buildLevelList(packData(), 5); }

// Unlike getPack1 to getPack5, this reads a set file rather than a slice of the pack.
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack6() {
    return LevelContent::buildLevelSet(LevelContent::packData("fire_forest_pack6.levels"));
}
KivoPuzzlePack::PuzzleList KPPackFireForest::getPack7() {
    return LevelContent::buildLevelSet(LevelContent::packData("fire_forest_pack7.levels"));
}
KivoPuzzlePack::PuzzleList KPPackFireForest::getFireExtras() {
    return LevelContent::buildLevelSet(LevelContent::packData("fire_forest_extras.levels"));
}

}  // namespace zel
