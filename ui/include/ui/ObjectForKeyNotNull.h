#pragma once
// Reading a parsed reply or description where a JSON null means the same as a missing key.
#include <optional>
#include <string>

#include "platform/Value.h"

namespace zel {

// The value under `key` of a map; none when the key is absent, when the stored value is null,
// or when `dictionary` is not a map. Every other value comes back as stored ("" stays "").
std::optional<plat::Value> objectForKeyNotNull(const plat::Value& dictionary, const std::string& key);

}  // namespace zel
