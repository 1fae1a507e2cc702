#pragma once
// The board's rules for special zezu and tiles: bombs that a square makes and takes back, the fire
// clusters a clearing looks at, the ice tint under the zezu, gap shadows and the portal lookups.
// It owns nothing on the board: it reads and changes the zezu and tiles through its grid, which it
// holds weakly (every operation does nothing once the grid is gone).
//
// The move pipeline asks it to hit the tiles a cleared dot touches, whether the refill may bring an
// anchor or a magnet, and for the special passes that run once everything has landed.
#include <memory>
#include <optional>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoPortalTile.h"
#include "board/KivoSidedBlockTile.h"
#include "board/KivoSpecialMoveFireCluster.h"

namespace zel {

class KivoGameBoardGrid;

class KivoGameBoardSuperZezu {
public:
    explicit KivoGameBoardSuperZezu(const std::shared_ptr<KivoGameBoardGrid>& grid);
    static std::shared_ptr<KivoGameBoardSuperZezu> initWithGameBoard(const std::shared_ptr<KivoGameBoardGrid>& grid);

    // ---- bombs --------------------------------------------------------------------------------
    // The bombs on the board that are ready to be cleared, in the board's dot order.
    std::vector<DotPtr> getActiveBombs() const;
    // Puts the bomb in the dot's cell (the dot leaves the board); the bomb remembers the dot's
    // code, goal kinds and score. Nothing when the dot is itself a bomb.
    void placeABomb(const DotPtr& bomb, const DotPtr& dot);
    // Every active bomb becomes a fresh dot of the code it remembers.
    void resetBombs();

    // ---- fire ---------------------------------------------------------------------------------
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
    void explodeBombs(const std::vector<DotPtr>& bombs);
    // Turns at most one dot next to the given fire into fire; the list shrinks as fire is tried.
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
    void hitSidedBlockFromDot(const std::shared_ptr<KivoSidedBlockTile>& block, const Dot& dot);

    std::weak_ptr<KivoGameBoardGrid> grid_;
    std::optional<std::vector<KivoSpecialMoveFireClusterPtr>> fireClusters_;
    bool shouldForceAnchorSpawn_ = false;
    bool isReadyToForceSpawnAnchor_ = false;
};

using KivoGameBoardSuperZezuPtr = std::shared_ptr<KivoGameBoardSuperZezu>;

}  // namespace zel
