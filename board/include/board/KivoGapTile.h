#pragma once
// The gap (tile code 7): a hole in the board that zezu fall through, with shadows drawn along the
// edges it shares with solid cells (playing cells, other tiles, outside the board). The shadows
// are chosen once, when the board is laid, from which of the eight neighbours are gaps.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/KivoBoardTile.h"

namespace zel {

// A neighbouring cell as (row offset, column offset); rows count upwards.
using GridOffset = std::pair<int, int>;

// The picture of each quarter of a gap cell (none: no shadow in that quarter). The right-hand
// quarters show their pictures mirrored left-right.
struct GapShadowPictures {
    std::optional<std::string> topLeft;
    std::optional<std::string> topRight;
    std::optional<std::string> bottomLeft;
    std::optional<std::string> bottomRight;
    bool operator==(const GapShadowPictures&) const = default;
};

class KivoGapTile : public KivoBoardTile {
public:
    static constexpr int kNeighbourCount = 8;
    static constexpr double kFadeDuration = 0.25;

    static std::shared_ptr<KivoGapTile> tileWithGap();
    TileKind kind() const override { return TileKind::Gap; }

    // `neighbouringGaps`: the neighbouring cells that hold gaps. Sets the flags of the solid
    // neighbours (never back to false), takes the theme's gap opacity and draws the shadows;
    // a gap surrounded by eight gaps gets no shadows.
    void createShadowWithNeighboringGaps(const std::vector<GridOffset>& neighbouringGaps);
    void removeShadows();
    void setBackgroundOpacity(float opacity);
    void setShadowOpacity(float opacity);
    // The background fades out in 0.25 s after the delay, then the tile removes itself.
    void shrinkAndRemoveWithDelay(double delay) override;
    void resetParameters() override;

    // The shadow pictures for the solid-neighbour flags (true: that neighbour is not a gap).
    static GapShadowPictures shadowPictures(bool top, bool bottom, bool left, bool right, bool topLeft,
                                            bool topRight, bool bottomLeft, bool bottomRight);
    // The pictures this tile's flags give.
    GapShadowPictures shadowPictures() const;

    bool top() const { return top_; }
    bool bottom() const { return bottom_; }
    bool left() const { return left_; }
    bool right() const { return right_; }
    bool topLeft() const { return topLeft_; }
    bool topRight() const { return topRight_; }
    bool bottomLeft() const { return bottomLeft_; }
    bool bottomRight() const { return bottomRight_; }
    void setTop(bool v) { top_ = v; }
    void setBottom(bool v) { bottom_ = v; }
    void setLeft(bool v) { left_ = v; }
    void setRight(bool v) { right_ = v; }
    void setTopLeft(bool v) { topLeft_ = v; }
    void setTopRight(bool v) { topRight_ = v; }
    void setBottomLeft(bool v) { bottomLeft_ = v; }
    void setBottomRight(bool v) { bottomRight_ = v; }
    const fw::SpritePtr& gapBackground() const { return gapBackground_; }
    void setGapBackground(fw::SpritePtr s) { gapBackground_ = std::move(s); }
    const fw::SpritePtr& topLeftShadow() const { return topLeftShadow_; }
    const fw::SpritePtr& topRightShadow() const { return topRightShadow_; }
    const fw::SpritePtr& bottomLeftShadow() const { return bottomLeftShadow_; }
    const fw::SpritePtr& bottomRightShadow() const { return bottomRightShadow_; }

private:
    std::array<fw::SpritePtr*, 4> shadows() { return {&topLeftShadow_, &topRightShadow_, &bottomLeftShadow_, &bottomRightShadow_}; }

    bool top_ = false;
    bool bottom_ = false;
    bool left_ = false;
    bool right_ = false;
    bool topLeft_ = false;
    bool topRight_ = false;
    bool bottomLeft_ = false;
    bool bottomRight_ = false;
    fw::SpritePtr gapBackground_;
    fw::SpritePtr topLeftShadow_;
    fw::SpritePtr topRightShadow_;
    fw::SpritePtr bottomLeftShadow_;
    fw::SpritePtr bottomRightShadow_;
};

}  // namespace zel
