#pragma once
// The tile under (or instead of) a dot in every cell of the board: a sprite made from its tile
// code by tileViaIndex(). The base class is the plain tile, which draws nothing (opacity 0); the
// kinds (ice, blocks, gaps, portals, ramps, colour changers) are subclasses. The board tests kinds
// exactly: see PieceKinds.h.
//
// A tile does not pass its colour on to its children by cascade: layered tiles colour each layer
// themselves. Ice and one-sided blocks also keep their layers' opacities apart from their own.
#include <memory>
#include <optional>
#include <vector>

#include "board/BoardGeneration.h"
#include "board/Dot.h"
#include "board/PieceKinds.h"
#include "fw/Sprite.h"
#include "model/PieceCodes.h"

namespace zel {

// Tile codes, by the names the tile classes use (the table is model/PieceCodes.h).
enum TileCode : int {
    kTileIceFirst = piececodes::kIceFirst,
    kTileIceLast = piececodes::kIceLast,
    kTileGap = piececodes::kGap,
    kTilePlainCell = piececodes::kPlainTile,
    kTileBlock = piececodes::kBlockTile,
    kTileColorChangerFirst = piececodes::kColorChangerFirst,
    kTileColorChangerLast = piececodes::kColorChangerLast,
    kTileRampFirst = piececodes::kRampFirst,
    kTileRampLast = piececodes::kRampLast,
    kTileSidedBlockFirst = piececodes::kSidedBlockOpenTop,
    kTileSidedBlockLast = piececodes::kSidedBlockOpenLeft,
    kTilePortalEntranceFirst = piececodes::kPortalEntranceFirst,
    kTilePortalEntranceLast = piececodes::kPortalEntranceLast,
    kTilePortalExitFirst = piececodes::kPortalExitFirst,
    kTilePortalExitLast = piececodes::kPortalExitLast,
};

class KivoBoardTile : public fw::Sprite {
public:
    static constexpr double kShrinkDuration = 0.25;  // seconds
    static constexpr float kCellSide = 39.0f;        // points; twice that on an iPad

    KivoBoardTile();
    ~KivoBoardTile() override;

    // A new plain tile: "boardTile.png", 39 points (78 on an iPad), opacity 0, nothing set.
    static std::shared_ptr<KivoBoardTile> tileWithTile();
    // The tile of a tile code with classIndex set to the code; a plain tile for every code
    // outside the named ranges.
    static std::shared_ptr<KivoBoardTile> tileViaIndex(int tileCode);

    virtual TileKind kind() const { return TileKind::Plain; }

    // Empty hooks with the names of the zezu's touch-over operations.
    void onOver() {}
    void onOut() {}

    virtual void shrinkAndRemove();
    // Waits, scales to 0 in 0.25 s and removes itself from its parent.
    virtual void shrinkAndRemoveWithDelay(double delay);
    // Brings the look in line with the theme in force (after a colour-blind switch); nothing here.
    virtual void resetParameters();

    // The theme colour of a dot colour index (none for indexes the theme does not colour).
    static std::optional<fw::Color4F> getDotColorFromIndex(int colorIndex);

    // ---- fields -----------------------------------------------------------------------------
    bool isJumpableByDot() const { return isJumpableByDot_; }
    void setIsJumpableByDot(bool v) { isJumpableByDot_ = v; }
    bool isReadyToBeCleared() const { return isReadyToBeCleared_; }
    void setIsReadyToBeCleared(bool v) { isReadyToBeCleared_ = v; }
    bool isBlockingBoardSpace() const { return isBlockingBoardSpace_; }
    void setIsBlockingBoardSpace(bool v) { isBlockingBoardSpace_ = v; }
    int row() const { return row_; }
    void setRow(int v) { changeRuleField(row_, v); }
    int col() const { return col_; }
    void setCol(int v) { changeRuleField(col_, v); }
    int classIndex() const { return classIndex_; }
    void setClassIndex(int v) { changeRuleField(classIndex_, v); }
    int scoreValue() const { return scoreValue_; }
    void setScoreValue(int v) { scoreValue_ = v; }
    const GoalTags& tileTypes() const { return tileTypes_; }
    void setTileTypes(GoalTags tags) { tileTypes_ = std::move(tags); }
    // The goal types of tileTypes, in order.
    std::vector<int> goalTypes() const;
    fw::Vec2 idealPosition() const { return idealPosition_; }
    void setIdealPosition(fw::Vec2 p) { idealPosition_ = p; }
    fw::Color4F tileColor() const { return tileColor_; }
    void setTileColor(fw::Color4F c) { tileColor_ = c; }

protected:
    // Shows a picture of the sprite-frame cache (or the image file of that name).
    void showPicture(const std::string& name);
    // Content size of one cell: 39 points, 78 on an iPad.
    static fw::Size cellSize();

private:
    bool isJumpableByDot_ = false;
    bool isReadyToBeCleared_ = false;
    bool isBlockingBoardSpace_ = false;
    int row_ = 0;
    int col_ = 0;
    int classIndex_ = 0;
    int scoreValue_ = 0;
    GoalTags tileTypes_;
    fw::Vec2 idealPosition_;
    fw::Color4F tileColor_;
};

using KivoBoardTilePtr = std::shared_ptr<KivoBoardTile>;

}  // namespace zel
