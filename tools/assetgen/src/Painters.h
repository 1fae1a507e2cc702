#pragma once
// Which painter draws which picture. Each family of the game's art (zezu, tiles, effects,
// controls and icons, scenery) registers painters by exact name or by name prefix (numbered
// runs, the pictures of one world); the longest matching prefix wins over shorter ones, an exact
// name over every prefix.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ArtKit.h"

namespace assetgen::art {

using Painter = void (*)(cairo_t*, const Picture&);

class PainterTable {
public:
    void add(const std::string& name, Painter painter) { exact_[name] = painter; }
    void addPrefix(const std::string& prefix, Painter painter) { prefixes_.emplace_back(prefix, painter); }
    // nullptr when no painter knows the name.
    Painter find(const std::string& name) const;

private:
    std::map<std::string, Painter> exact_;
    std::vector<std::pair<std::string, Painter>> prefixes_;
};

// Every painter of the game's art, built once.
const PainterTable& painters();

void addZezuPainters(PainterTable& table);
void addTilePainters(PainterTable& table);
void addEffectPainters(PainterTable& table);
void addIconPainters(PainterTable& table);
void addSceneryPainters(PainterTable& table);
void addWorldItemPainters(PainterTable& table);
// The beyond band's other pieces: its tinted star, ring, arc and dial line, its edge and path.
void addBeyondItemPainters(PainterTable& table);
// The beyond band's four flat shapes, white for tinting (exact names, over the band's prefix).
void addShapesItemPainters(PainterTable& table);
void addIceItemPainters(PainterTable& table);
void addFireItemPainters(PainterTable& table);
void addDesertItemPainters(PainterTable& table);
void addTopItemPainters(PainterTable& table);
void addSeaItemPainters(PainterTable& table);
void addSpaceItemPainters(PainterTable& table);
// The beyond-two band's beams, stairs and lines (exact names over the world items' prefix).
void addBeyondTwoItemPainters(PainterTable& table);

}  // namespace assetgen::art
