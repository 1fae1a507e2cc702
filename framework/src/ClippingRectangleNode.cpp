#include "fw/ClippingRectangleNode.h"

#include "fw/Canvas.h"

namespace fw {

std::shared_ptr<ClippingRectangleNode> ClippingRectangleNode::create(const Rect& region) {
    auto node = create();
    node->setClippingRegion(region);
    return node;
}

void ClippingRectangleNode::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!enabled_) {
        Node::visit(canvas, parentToWorld);
        return;
    }
    canvas.save();
    canvas.setTransform(parentToWorld.after(nodeToParentTransform()));
    canvas.clipRect(clippingRegion());
    // A clip that misses the canvas hides the whole subtree: it is not visited.
    if (!canvas.clipIsEmpty()) Node::visit(canvas, parentToWorld);
    canvas.restore();
}

}  // namespace fw

namespace fw {

bool ClippingRectangleNode::passesTouchAt(Vec2 worldPoint) const {
    return !enabled_ || clippingRegion().containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace fw
