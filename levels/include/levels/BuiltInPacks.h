#pragma once
// Installs the eight world packs, in map order, as the pack registry's content. Programs call it once at
// start-up, before the first KivoPuzzlePackFactory::sharedFactory().
#include <vector>

#include "model/KivoPuzzlePackFactory.h"

namespace zel {

std::vector<KivoPuzzlePackFactory::PackGetter> builtInPackGetters();
void installBuiltInPacks();

}  // namespace zel
