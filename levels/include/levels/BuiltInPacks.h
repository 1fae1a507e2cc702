#pragma once
// Installs the eight world packs, in map order, as the pack registry's content. Programs call it once at
// start-up, before the first KivoPuzzlePackFactory::sharedFactory(). Developer builds first check that
// the packs' level numbers follow on from one pack to the next (and stop, logged, when they do not).
#include <vector>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zel {

std::vector<KivoPuzzlePackFactory::PackGetter> builtInPackGetters();
// The eight packs' data in the same order, before building.
std::vector<PackData> builtInPackData();
void installBuiltInPacks();

}  // namespace zel
