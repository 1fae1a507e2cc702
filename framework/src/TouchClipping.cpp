/*
 * A point is clipped away when any ancestor that clips touches, not the node itself, refuses it.
 */
#include "fw/TouchClipping.h"

#include "fw/Node.h"

namespace fw {

bool TouchClipping::isClippedAway(const Node& node, Vec2 worldPoint) {
    for (const Node* ancestor = node.parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        const auto* clipping = dynamic_cast<const TouchClipping*>(ancestor);
        if (clipping != nullptr && !clipping->passesTouchAt(worldPoint)) return true;
    }
    return false;
}

}  // namespace fw
