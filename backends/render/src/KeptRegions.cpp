/*
 * Keeps texture regions in a hash map keyed by texture, generation and box, each stamped with the
 * last frame that asked for it; region reads on a miss, find only looks, and beginFrame drops
 * stale entries.
 */
#include "KeptRegions.h"

namespace render {

std::size_t KeptRegions::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.texture);
    for (const std::uint64_t part : {k.generation, std::uint64_t(unsigned(k.x)), std::uint64_t(unsigned(k.y)),
                                     std::uint64_t(unsigned(k.w)), std::uint64_t(unsigned(k.h))}) {
        h ^= std::hash<std::uint64_t>()(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

const fw::PixelBuffer& KeptRegions::region(const Key& key, std::uint64_t frame,
                                           const std::function<fw::PixelBuffer()>& read) {
    // Only a new key calls read; the map is node-based, so a returned reference survives later
    // insertions.
    const auto [it, added] = kept_.try_emplace(key);
    if (added) it->second.pixels = read();
    it->second.lastFrame = frame;
    return it->second.pixels;
}

const fw::PixelBuffer* KeptRegions::find(const Key& key, std::uint64_t frame) {
    const auto it = kept_.find(key);
    if (it == kept_.end()) return nullptr;
    it->second.lastFrame = frame;
    return &it->second.pixels;
}

void KeptRegions::beginFrame(std::uint64_t frame) {
    if (kept_.empty()) return;
    // With frame 10 beginning, an entry last asked for in 9 stays (9 + 1 < 10 is false); one last
    // asked for in 8 goes.
    std::erase_if(kept_, [frame](const auto& entry) { return entry.second.lastFrame + 1 < frame; });
}

}  // namespace render
