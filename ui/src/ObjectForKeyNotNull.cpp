/*
 * Looks up a key in a dictionary value and returns empty both when the key is absent and when it
 * holds null; otherwise it returns a copy of the stored value.
 */
#include "ui/ObjectForKeyNotNull.h"

namespace zel {

std::optional<plat::Value> objectForKeyNotNull(const plat::Value& dictionary, const std::string& key) {
    const plat::Value* stored = dictionary.find(key);
    if (stored == nullptr || stored->isNull()) return std::nullopt;
    return *stored;
}

}  // namespace zel
