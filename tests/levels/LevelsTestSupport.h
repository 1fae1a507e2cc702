#pragma once
// Shared helpers of the level content tests.
#include <memory>
#include <string>
#include <vector>

#include "FallModel.h"
#include "levels/LevelData.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zel::test {

// A registry of the built-in packs of its own, built once for the whole test binary. Tests that change
// levels build their own registry instead.
const KivoPuzzlePackFactory& builtInRegistry();

struct RegisteredLevel {
    std::shared_ptr<KivoPuzzle> puzzle;
    std::string packName;
};
// Every level of builtInRegistry() in global order.
std::vector<RegisteredLevel> registeredLevels();

LevelGrid intGrid(const LayoutRef& layout);
FallModel fallModel(const KivoPuzzle& puzzle);

// The built-in data file the pack of that name comes from.
std::string dataFileOfPack(const std::string& packName);

}  // namespace zel::test
