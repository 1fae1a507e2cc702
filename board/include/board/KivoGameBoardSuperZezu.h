#pragma once
// The board's rules for special zezu and tiles: bombs that a square makes and takes back, the fire
// clusters a clearing looks at, the ice tint under the zezu, gap shadows and the portal lookups.
// It owns nothing on the board: it reads and changes the zezu and tiles through its grid, which it
// holds weakly (every operation does nothing once the grid is gone).
//
// The explosions, ice and block hits, anchors, magnets and the spreading of fire belong to the
// move pipeline and join this object with it.
#include <memory>
#include <optional>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoPortalTile.h"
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

    // ---- flags of the pipeline ----------------------------------------------------------------
    bool shouldForceAnchorSpawn() const { return shouldForceAnchorSpawn_; }
    void setShouldForceAnchorSpawn(bool v) { shouldForceAnchorSpawn_ = v; }
    bool isReadyToForceSpawnAnchor() const { return isReadyToForceSpawnAnchor_; }
    void setIsReadyToForceSpawnAnchor(bool v) { isReadyToForceSpawnAnchor_ = v; }

    std::shared_ptr<KivoGameBoardGrid> gameBoardGrid() const { return grid_.lock(); }
    void setGameBoardGrid(const std::shared_ptr<KivoGameBoardGrid>& grid) { grid_ = grid; }

private:
    std::vector<std::shared_ptr<KivoPortalTile>> portalsOfType(int portalType) const;

    std::weak_ptr<KivoGameBoardGrid> grid_;
    std::optional<std::vector<KivoSpecialMoveFireClusterPtr>> fireClusters_;
    bool shouldForceAnchorSpawn_ = false;
    bool isReadyToForceSpawnAnchor_ = false;
};

using KivoGameBoardSuperZezuPtr = std::shared_ptr<KivoGameBoardSuperZezu>;

}  // namespace zel
