#pragma once
// Spare textures kept for later pictures or composites stay within a budget: the largest go first
// (one large spare holds the memory of many small ones, and small boxes are the common ones).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace render {

// Drops the largest of `spares` until what they hold (`bytesOf` of each) is at most `bytes`.
template <class Spare, class BytesOf>
void keepWithinBytes(std::vector<Spare>& spares, std::int64_t bytes, const BytesOf& bytesOf) {
    std::int64_t held = 0;
    for (const Spare& spare : spares) held += bytesOf(spare);
    if (held <= bytes) return;
    std::sort(spares.begin(), spares.end(), [&](const Spare& a, const Spare& b) { return bytesOf(a) > bytesOf(b); });
    auto first = spares.begin();
    while (held > bytes && first != spares.end()) held -= bytesOf(*first++);
    spares.erase(spares.begin(), first);
}

}  // namespace render
