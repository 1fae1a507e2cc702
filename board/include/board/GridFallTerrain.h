#pragma once
// The fall rules' view of a live grid: tiles from the grid's tile list, zezu by their current and
// target cells, portal pairs through the special-dot helper.
#include "board/FallTerrain.h"

namespace zel {

class KivoGameBoardGrid;

class GridFallTerrain : public FallTerrain {
public:
    explicit GridFallTerrain(KivoGameBoardGrid& grid) : grid_(grid) {}

    int numberOfRows() const override;
    int numberOfColumns() const override;
    FallTile tileAt(int row, int col) const override;
    bool hasDotStandingAt(int row, int col) const override;
    bool hasDotHeadingFor(int row, int col) const override;
    void markRampChecked(int row, int col) override;
    std::optional<GridCell> otherSideOfPortalAt(int row, int col) const override;

private:
    KivoGameBoardGrid& grid_;
};

}  // namespace zel
