/*
 * Finds the painter for a picture name in one table that is filled once. An exact name wins
 * outright. Otherwise the longest registered prefix that starts the name wins, and the result is
 * nullptr when nothing matches.
 */
#include "Painters.h"

namespace assetgen::art {

Painter PainterTable::find(const std::string& name) const {
    if (auto it = exact_.find(name); it != exact_.end()) return it->second;
    Painter best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, painter] : prefixes_) {
        // The strict > keeps the first of two equal-length matching prefixes. For "world", the
        // prefixes "w" and "wo" both match and "wo" wins because it is longer.
        if (prefix.size() > bestLength && name.compare(0, prefix.size(), prefix) == 0) {
            best = painter;
            bestLength = prefix.size();
        }
    }
    return best;
}

const PainterTable& painters() {
    // The lambda runs once, on the first call. Because add writes into a map, a later registration
    // of the same exact name replaces an earlier one, so the order of these calls decides such
    // clashes.
    static const PainterTable table = [] {
        PainterTable t;
        addZezuPainters(t);
        addTilePainters(t);
        addEffectPainters(t);
        addIconPainters(t);
        addSceneryPainters(t);
        addWorldItemPainters(t);
        addBeyondItemPainters(t);
        addShapesItemPainters(t);
        addIceItemPainters(t);
        addFireItemPainters(t);
        addDesertItemPainters(t);
        addTopItemPainters(t);
        addSeaItemPainters(t);
        addSpaceItemPainters(t);
        addBeyondTwoItemPainters(t);
        return t;
    }();
    return table;
}

}  // namespace assetgen::art
