#pragma once
// Nodes that show their subtree only inside some area (a scroll view's window) implement this, so
// touch responders below them ignore touches on the parts that cannot be seen.
#include "fw/Geometry.h"

namespace fw {

class Node;

class TouchClipping {
public:
    virtual ~TouchClipping() = default;

    // Whether a touch at this world point may reach the nodes below this one.
    virtual bool passesTouchAt(Vec2 worldPoint) const = 0;

    // Whether some ancestor of `node` that clips hides this world point from it.
    static bool isClippedAway(const Node& node, Vec2 worldPoint);
};

}  // namespace fw
