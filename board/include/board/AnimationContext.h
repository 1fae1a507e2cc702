#pragma once
// One step of a dot's planned fall: where the step ends and how the dot gets there. A route is
// the list of steps from the dot's cell to its resting cell; the fall animator turns each step into
// actions (the direction decides which).
namespace zel {

// How a step moves the dot.
enum FallDirection : int {
    kFallPlain = 0,            // straight down into the cell below
    kFallTowardsEntrance = 1,  // down into a cell with a portal entrance at or below it
    kFallUnderExit = 2,        // down into a cell with a portal exit at or above it
    kSlideDownLeft = 3,        // past a ramp, one cell down and one to the left
    kSlideDownRight = 4,       // past a ramp, one cell down and one to the right
    kColorChange = 5,          // through a colour changer: the dot takes its colour, it does not move
    kTeleport = 6,             // from a portal entrance to its exit
};

struct AnimationContext {
    int targetCol = 0;
    int targetRow = 0;
    // The colour taken at a colour changer; -1 for every other step.
    int colorIndex = -1;
    int direction = kFallPlain;

    bool operator==(const AnimationContext&) const = default;
};

}  // namespace zel
