/*
 * Builds a see-through gap cell with its own gap background and draws soft shadows where the gap
 * meets solid cells. tileWithGap creates the tile and keeps the background sprite so later calls
 * can change its opacity or fade it. createShadowWithNeighboringGaps updates eight neighbour flags
 * that only ever turn on, discards the old shadow sprites through removeShadows and places up to
 * four quarter sprites chosen by shadowPictures. resetParameters and the opacity setters reapply
 * the theme's values, and shrinkAndRemoveWithDelay fades the background before it detaches the
 * tile.
 */
#include "board/KivoGapTile.h"

#include <algorithm>

#include "PieceArt.h"
#include "fw/Actions.h"

namespace zel {

namespace {

// Upper serves both top quarters, because the top-right one is the top-left picture placed
// mirrored.
enum class Quarter { Upper, LowerLeft, LowerRight };

// One quarter's picture from its vertical (V), horizontal (H) and diagonal (D) neighbours, true
// meaning solid. The lower-right quarter swaps the light and dark edge for a solid bottom beside a
// gap, since its picture is the lower-left one mirrored.
std::optional<std::string> quarterPicture(Quarter q, bool v, bool h, bool d) {
    const bool upper = q == Quarter::Upper;
    // A corner is drawn when both edges are solid, and d picks dark or light. For example, an
    // upper quarter with v and h true and d false gets TCornerLight.png.
    if (v && h) {
        if (upper) return d ? "TCornerDark.png" : "TCornerLight.png";
        return d ? "BCornerDark.png" : "BCornerLight.png";
    }
    if (v) {
        if (upper) return d ? "TEdgeDark.png" : "TEdgeLight.png";
        if (q == Quarter::LowerLeft) return d ? "BEdgeDark.png" : "BEdgeLight.png";
        return d ? "BEdgeLight.png" : "BEdgeDark.png";
    }
    if (h) {
        // When only the side is solid, just an upper quarter with an open diagonal gets the light
        // side picture. Every other such quarter gets EdgeDark.png.
        if (upper && !d) return "EdgeTLight.png";
        return "EdgeDark.png";
    }
    if (d) return upper ? "TRoundEdge.png" : "BRoundEdge.png";
    // With all three neighbours open there is no picture, and place() then adds no sprite for that
    // quarter.
    return std::nullopt;
}

}  // namespace

std::shared_ptr<KivoGapTile> KivoGapTile::tileWithGap() {
    auto tile = std::make_shared<KivoGapTile>();
    tile->showPicture("transparentTile.png");
    tile->setScoreValue(0);
    tile->setIsJumpableByDot(true);
    tile->setIsReadyToBeCleared(false);
    tile->setIsBlockingBoardSpace(false);
    tile->setTileTypes({});
    tile->setContentSize(cellSize());
    // The background is a separate child held in gapBackground_, so opacity changes and the fade
    // reach it without touching the shadows.
    tile->gapBackground_ = art::sprite("gapTile.png");
    // Anchored at the origin and sized to the tile, so it covers the whole cell from its
    // bottom-left corner.
    tile->gapBackground_->setAnchorPoint({0.0f, 0.0f});
    tile->gapBackground_->setContentSize(tile->contentSize());
    tile->addChild(tile->gapBackground_);
    return tile;
}

GapShadowPictures KivoGapTile::shadowPictures(bool top, bool bottom, bool left, bool right, bool topLeft, bool topRight,
                                              bool bottomLeft, bool bottomRight) {
    // The fields are in the order top-left, top-right, bottom-left, bottom-right. Each quarter
    // reads the vertical edge on its own side, the horizontal edge on its own side and the
    // diagonal between them.
    return {quarterPicture(Quarter::Upper, top, left, topLeft), quarterPicture(Quarter::Upper, top, right, topRight),
            quarterPicture(Quarter::LowerLeft, bottom, left, bottomLeft),
            quarterPicture(Quarter::LowerRight, bottom, right, bottomRight)};
}

GapShadowPictures KivoGapTile::shadowPictures() const {
    return shadowPictures(top_, bottom_, left_, right_, topLeft_, topRight_, bottomLeft_, bottomRight_);
}

void KivoGapTile::createShadowWithNeighboringGaps(const std::vector<GridOffset>& neighbouringGaps) {
    setBackgroundOpacity(art::theme().gapTileOpacity);
    // A list with kNeighbourCount entries returns here, after only the background opacity has been
    // set. The flags and any shadows already placed stay as they are.
    if (neighbouringGaps.size() == kNeighbourCount) return;

    // A neighbour counts as solid when its (row, column) offset is missing from the gap list. Row
    // +1 is taken as the top, so rows grow upwards.
    auto solid = [&](int dRow, int dCol) {
        return std::find(neighbouringGaps.begin(), neighbouringGaps.end(), GridOffset{dRow, dCol}) == neighbouringGaps.end();
    };
    // Flags only ever turn on.
    top_ = top_ || solid(1, 0);
    bottom_ = bottom_ || solid(-1, 0);
    left_ = left_ || solid(0, -1);
    right_ = right_ || solid(0, 1);
    topLeft_ = topLeft_ || solid(1, -1);
    topRight_ = topRight_ || solid(1, 1);
    bottomLeft_ = bottomLeft_ || solid(-1, -1);
    bottomRight_ = bottomRight_ || solid(-1, 1);

    // Old sprites go before new ones are placed, so calling this again replaces the shadows
    // instead of stacking them.
    removeShadows();
    const GapShadowPictures pictures = shadowPictures();
    const float w = contentSize().width;
    const float h = contentSize().height;
    // Sprites anchor at their bottom-left corner. A mirrored one flips about that point, so
    // placing it at x = w lays the flipped picture back over the cell's right half.
    auto place = [&](const std::optional<std::string>& picture, fw::Vec2 at, bool mirrored) -> fw::SpritePtr {
        if (!picture) return nullptr;
        auto s = art::sprite(*picture);
        s->setAnchorPoint({0.0f, 0.0f});
        s->setPosition(at);
        if (mirrored) s->setScaleX(-1.0f);
        addChild(s);
        return s;
    };
    // The upper quarters sit at half the height and the lower ones at the bottom edge.
    topLeftShadow_ = place(pictures.topLeft, {0.0f, h / 2}, false);
    topRightShadow_ = place(pictures.topRight, {w, h / 2}, true);
    bottomLeftShadow_ = place(pictures.bottomLeft, {0.0f, 0.0f}, false);
    bottomRightShadow_ = place(pictures.bottomRight, {w, 0.0f}, true);
    // This runs after placing, so the new sprites take the theme's shadow opacity; a quarter
    // without a picture is skipped.
    setShadowOpacity(art::theme().gapTileShadowOpacity);
}

void KivoGapTile::removeShadows() {
    // Each entry points at a stored sprite pointer, so reset() empties the stored pointer and not
    // a copy.
    for (fw::SpritePtr* s : shadows()) {
        if (*s) (*s)->removeFromParent();
        s->reset();
    }
}

void KivoGapTile::setBackgroundOpacity(float opacity) {
    if (gapBackground_) gapBackground_->setOpacity(opacity);
}

void KivoGapTile::setShadowOpacity(float opacity) {
    for (fw::SpritePtr* s : shadows()) {
        if (*s) (*s)->setOpacity(opacity);
    }
}

void KivoGapTile::shrinkAndRemoveWithDelay(double delay) {
    // The delayed callback holds only a weak pointer. If the tile has already gone when the fade
    // ends, the callback does nothing.
    std::weak_ptr<KivoGapTile> weakSelf = std::static_pointer_cast<KivoGapTile>(shared_from_this());
    // Only the background fades, over kFadeDuration after the delay; the whole tile is then
    // detached from its parent.
    gapBackground_->runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::FadeTo::create(kFadeDuration, 0.0f),
                                                   fw::CallFunc::create([weakSelf] {
                                                       if (auto self = weakSelf.lock()) self->removeFromParent();
                                                   })));
}

void KivoGapTile::resetParameters() {
    setBackgroundOpacity(art::theme().gapTileOpacity);
    setShadowOpacity(art::theme().gapTileShadowOpacity);
}

}  // namespace zel
