#pragma once
// The JSON form of registered levels printed by zelvane-levels.
#include <nlohmann/json.hpp>
#include <string>

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zel {

// One level: "global", "pack", "type", "spawn", "rows", "cols", "dot_layout", "tile_layout" (rows, the
// bottom row first), "goals" ([type, target] pairs), "moves", "bonus", "exclude" (null when none),
// "tutorial" (null when none), "stars" (thresholds 1 to 3 in force) and "star4".
nlohmann::ordered_json levelJson(const KivoPuzzle& puzzle, const std::string& packName);
// Every level of the registry in global order.
nlohmann::ordered_json registryJson(const KivoPuzzlePackFactory& registry);
// The array as text, one level per line.
std::string registryJsonText(const KivoPuzzlePackFactory& registry);

}  // namespace zel
