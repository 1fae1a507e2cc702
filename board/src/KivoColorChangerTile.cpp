#include "board/KivoColorChangerTile.h"

#include "PieceArt.h"
#include "fw/Actions.h"

namespace zel {

std::shared_ptr<KivoColorChangerTile> KivoColorChangerTile::tileWithColorChangerWithColorIndex(int colorIndex) {
    auto tile = std::make_shared<KivoColorChangerTile>();
    tile->showPicture("boardTile.png");
    tile->setScoreValue(0);
    tile->setIsJumpableByDot(true);
    tile->setIsReadyToBeCleared(false);
    tile->setIsBlockingBoardSpace(false);
    tile->colorIndex_ = colorIndex;
    tile->setTileTypes({});
    tile->setContentSize(cellSize());
    tile->renderMyColor();
    return tile;
}

void KivoColorChangerTile::renderMyColor() {
    const auto color = getDotColorFromIndex(colorIndex_);
    if (!color) return;
    // A zero-length tint: it lands on the first scheduler step, so the colour is fixed when made.
    // Setting it now as well keeps a tile that is not yet running from showing untinted.
    setColor(color->toColor3B());
    runAction(fw::Sequence::create(fw::TintTo::create(0.0, color->toColor3B())));
}

}  // namespace zel
