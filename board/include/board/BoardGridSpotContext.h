#pragma once
// A cell under consideration while a dot's fall is planned, with the route steps taken to reach
// it. Every spot of one route shares one step list, so a step added through any of them is part
// of the route.
#include <memory>
#include <vector>

#include "board/AnimationContext.h"

namespace zel {

using AnimationDirections = std::vector<AnimationContext>;
using AnimationDirectionsPtr = std::shared_ptr<AnimationDirections>;

class BoardGridSpotContext {
public:
    BoardGridSpotContext() = default;

    // A spot with its own new, empty step list; portalChainRowIndex starts at the row.
    static BoardGridSpotContext spotContextWithCol(int col, int row);
    // A spot sharing `directions` (a new empty list when there is none).
    static BoardGridSpotContext spotContextWithCol(int col, int row, AnimationDirectionsPtr directions);

    // Appends a step. When the last step has the same direction it is dropped first, so a run of
    // equal steps collapses into one step to the run's final cell.
    void addAnimationDirrection(const AnimationContext& step);

    bool isSameCell(const BoardGridSpotContext& other) const { return col == other.col && row == other.row; }

    int col = 0;
    int row = 0;
    // The cell's row in the virtual column that its portal chain forms.
    int portalChainRowIndex = 0;
    AnimationDirectionsPtr animationDirections = std::make_shared<AnimationDirections>();
};

}  // namespace zel
