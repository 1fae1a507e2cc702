#pragma once
// A stable 64-bit hash of a resource name (FNV-1a). Colours, shapes, pitches and timbres of
// the stand-in assets come from it, so a name always looks and sounds the same on every
// machine and every run.
#include <cstdint>
#include <string_view>

namespace assetgen {

std::uint64_t nameHash(std::string_view name);

// A value in [0, 1) taken from bits of the hash; `salt` picks independent values.
double hashUnit(std::uint64_t hash, unsigned salt);

}  // namespace assetgen
