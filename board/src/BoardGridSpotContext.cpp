/*
 * Builds the spot context of a grid cell and keeps its shared list of animation steps, where a
 * step in the same direction as the last one takes its place.
 */
#include "board/BoardGridSpotContext.h"

namespace zel {

BoardGridSpotContext BoardGridSpotContext::spotContextWithCol(int col, int row) {
    return spotContextWithCol(col, row, nullptr);
}

BoardGridSpotContext BoardGridSpotContext::spotContextWithCol(int col, int row, AnimationDirectionsPtr directions) {
    BoardGridSpotContext spot;
    spot.col = col;
    spot.row = row;
    spot.portalChainRowIndex = row;
    // A context made without a list gets a fresh empty one of its own.
    spot.animationDirections = directions ? std::move(directions) : std::make_shared<AnimationDirections>();
    return spot;
}

void BoardGridSpotContext::addAnimationDirrection(const AnimationContext& step) {
    auto& steps = *animationDirections;
    // Example: steps down, down, left leave two entries, the second down and the left.
    if (!steps.empty() && steps.back().direction == step.direction) {
        steps.pop_back();
    }
    steps.push_back(step);
}

}  // namespace zel
