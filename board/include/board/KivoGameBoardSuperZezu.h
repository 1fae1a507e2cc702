#pragma once
// The board's special-dot service: bombs (placed, taken back, exploded with their lasers), anchors
// and magnets (spawn questions, sinking, facing pairs), fire (clusters, spread), the tiles a cleared
// dot hits, the ice tint under the zezu, gap shadows and the portal lookups. The rules themselves
// are planned by SpecialZezuPlanner over a view of the grid; this object carries the plans out and
// animates them. It owns nothing on the board: it reads and changes the zezu and tiles through its
// grid, which it holds weakly (every operation does nothing once the grid is gone).
//
// Seams of the move pipeline (performPostAnimationActions): getFacingMagnets / removeMagnets, then
// getAnchorsOnTheBottom / removeAnchors, then getActiveBombs / explodeBombs, then at the end of the
// move spreadFireFromClusters. Power-ups place bombs with placeABomb and set them off with
// explodeBombs; the end-of-level bonus uses makeRandomBomb.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoPortalTile.h"
#include "board/KivoSidedBlockTile.h"
#include "board/KivoSpecialMoveFireCluster.h"
#include "board/SpecialZezuPlanner.h"

namespace zel {

class GridBoardView;
class KivoGameBoardGrid;

class KivoGameBoardSuperZezu : public std::enable_shared_from_this<KivoGameBoardSuperZezu> {
public:
    explicit KivoGameBoardSuperZezu(const std::shared_ptr<KivoGameBoardGrid>& grid);
    static std::shared_ptr<KivoGameBoardSuperZezu> initWithGameBoard(const std::shared_ptr<KivoGameBoardGrid>& grid);

    // ---- bombs --------------------------------------------------------------------------------
    // The bombs on the board that are ready to be cleared, in the board's dot order.
    std::vector<DotPtr> getActiveBombs() const;
    // Puts the bomb in the dot's cell (the dot leaves the board); the bomb remembers the dot's
    // code, goal kinds and score. Nothing when the dot is itself a bomb.
    void placeABomb(const DotPtr& bomb, const DotPtr& dot);
    // The same for a square's preview: the bomb is remembered as the preview's own.
    void placePreviewBomb(const DotPtr& bomb, const DotPtr& dot);
    // Every active bomb that the square's preview placed becomes a fresh dot of the code it
    // remembers; other bombs stay.
    void resetBombs();
    // The move was made with the square: its bombs are bombs for good.
    void keepPreviewBombs();
    // A random dot that is not a bomb becomes one (nothing when every dot is a bomb).
    void makeRandomBomb();
    // Every listed bomb that is ready goes off: lasers now, and 0.35 s later the blocks around it
    // break, it and the zezu around it are removed and the columns refill. Bombs never set each
    // other off.
    void explodeBombs(const std::vector<DotPtr>& bombs);
    // The look of one bomb going off; marks the bomb and everything it hits ready to be cleared.
    void animateBombExplosionWithBomb(const DotPtr& bomb, const std::vector<DotPtr>& hitDots,
                                      const std::vector<KivoBoardTilePtr>& hitBlocks);
    void removeBoardTiles(const std::vector<KivoBoardTilePtr>& tiles);
    void removeAllDeadZezu(const std::vector<DotPtr>& zezu);
    void fillIncompleteColumns();

    // ---- fire ---------------------------------------------------------------------------------
    // Each listed cluster turns at most one dot next to it into fire, in order; the spreading sound
    // plays once per move.
    void spreadFireFromClusters(const std::vector<std::vector<DotPtr>>& clusters);
    // Replaces fireClusters by the groups of touching fire zezu now on the board.
    void checkForFireClusters();
    // The fire zezu next to the cluster that are not in it.
    std::vector<DotPtr> getNeighboringFireZezuOfFireCluster(const KivoSpecialMoveFireCluster& cluster) const;
    // None between moves.
    const std::optional<std::vector<KivoSpecialMoveFireClusterPtr>>& fireClusters() const { return fireClusters_; }
    void setFireClusters(std::optional<std::vector<KivoSpecialMoveFireClusterPtr>> clusters) {
        fireClusters_ = std::move(clusters);
    }

    // ---- ice and gaps -------------------------------------------------------------------------
    std::shared_ptr<KivoIceTile> getIceTileViaRow(int row, int col) const;
    // Tints the ice under the dot's target cell with the dot's colour, after the dot's fall delay.
    void changeIceTileTintViaDot(const DotPtr& dot);
    // Ice that no dot is headed for goes back to the empty-ice colour.
    void clearIceTintForEmptyIce();
    // Every gap tile draws its shadows from the gaps around it.
    void createShadowsForAllGapTiles();

    // ---- portals ------------------------------------------------------------------------------
    // The portal paired with this one (tile code 10 apart), or none.
    std::shared_ptr<KivoPortalTile> getOtherSideOfPortal(const KivoPortalTile& portal) const;
    // In reverse tile-list order.
    std::vector<std::shared_ptr<KivoPortalTile>> getExitsPortalTiles() const;
    std::vector<std::shared_ptr<KivoPortalTile>> getEntrancesPortalTiles() const;
    // The nearest entrance at or below (exit at or above) the cell in its column, or none.
    std::shared_ptr<KivoPortalTile> getPortalEntranceBelowRow(int row, int col) const;
    std::shared_ptr<KivoPortalTile> getPortalExitOverRow(int row, int col) const;

    // ---- tiles a cleared dot hits (KivoGameBoardSuperZezuTileHits.cpp) -------------------------
    // The ice on the dot's current cell takes one hit.
    void breakIceBoardTileWithDot(const DotPtr& dot);
    // One hit with its sound (the crack, or the shatter when it breaks; each once per move).
    void breakIceBoardTile(const std::shared_ptr<KivoIceTile>& ice);
    // The blocks beside the dot break (a one-sided block only from its open side, else it flashes
    // the side facing the dot). Anchors and fire break nothing.
    void breakBlockBoardTileNearDot(const DotPtr& dot);
    // One hit with its sound (once per move).
    void breakBlockBoardTile(const KivoBoardTilePtr& block);

    // ---- refill questions and special passes (KivoGameBoardSuperZezuPasses.cpp) ----------------
    // May the dot the refill adds now be an anchor; draws from the shared sequence.
    bool shouldSpawnAnchor();
    void anchorWasSpawned();
    // The end of every fall pass.
    void gameBoardMadeAMove();
    // The magnet code (10 or 12) that may top this column now, or 0; draws from the shared sequence.
    int shouldSpawnMagnet(int column);
    std::vector<DotPtr> getAnchorsOnTheBottom() const;
    std::vector<DotPtr> getFacingMagnets() const;
    void removeAnchors(const std::vector<DotPtr>& anchors);
    void removeMagnets(const std::vector<DotPtr>& magnets);
    // Turns at most one dot next to the given fire into fire (the list is used up).
    void createNewFireNearFires(std::vector<DotPtr>& fires);

    // ---- flags of the pipeline ----------------------------------------------------------------
    bool shouldForceAnchorSpawn() const { return shouldForceAnchorSpawn_; }
    void setShouldForceAnchorSpawn(bool v) { shouldForceAnchorSpawn_ = v; }
    bool isReadyToForceSpawnAnchor() const { return isReadyToForceSpawnAnchor_; }
    void setIsReadyToForceSpawnAnchor(bool v) { isReadyToForceSpawnAnchor_ = v; }

    std::shared_ptr<KivoGameBoardGrid> gameBoardGrid() const { return grid_.lock(); }
    void setGameBoardGrid(const std::shared_ptr<KivoGameBoardGrid>& grid) { grid_ = grid; }

private:
    std::vector<std::shared_ptr<KivoPortalTile>> portalsOfType(int portalType) const;
    std::vector<TileHit> planTileHits(const DotPtr& dot, const GridBoardView& board) const;
    static void flashSide(KivoSidedBlockTile& block, BlockSide side);
    void shootLaser(Dot& bomb, fw::Vec2 target, int order, std::function<void()> colourHit);

    std::weak_ptr<KivoGameBoardGrid> grid_;
    std::optional<std::vector<KivoSpecialMoveFireClusterPtr>> fireClusters_;
    bool shouldForceAnchorSpawn_ = false;
    bool isReadyToForceSpawnAnchor_ = false;
    // The bombs the open square's preview placed.
    std::vector<std::weak_ptr<Dot>> previewBombs_;
};

using KivoGameBoardSuperZezuPtr = std::shared_ptr<KivoGameBoardSuperZezu>;

}  // namespace zel
