#pragma once
// The colour changer (tile codes 10 to 14): a cell zezu fall through that recolours them to its
// colour index (code - 10). Tinted with that theme colour when made; it keeps it through a
// colour-blind switch.
#include "board/KivoBoardTile.h"

namespace zel {

class KivoColorChangerTile : public KivoBoardTile {
public:
    static std::shared_ptr<KivoColorChangerTile> tileWithColorChangerWithColorIndex(int colorIndex);
    TileKind kind() const override { return TileKind::ColorChanger; }

    // Tints the tile with the theme colour of its colour index (a zero-length tint).
    void renderMyColor();

    int colorIndex() const { return colorIndex_; }
    void setColorIndex(int v) { colorIndex_ = v; }

private:
    int colorIndex_ = 0;
};

}  // namespace zel
