#pragma once
// The key of a level in the per-level maps of the player records, the player archive and the score
// server's replies: "puzzle" followed by the level's global number ("puzzle12" for level 12).
#include <optional>
#include <string>

namespace zel {

std::string levelKey(int globalIndex);
// The global number of a key made by levelKey: "puzzle" and one to nine decimal digits, nothing
// else, naming a number from 1 up. None for any other text.
std::optional<int> globalIndexFromLevelKey(const std::string& key);

}  // namespace zel
