#pragma once
// Draws itself and its children only inside a rectangle of its own space: by default its content
// rectangle (0, 0, content size). The rectangle follows the node's transform, so it moves, scales
// and turns with the node. Touches on the hidden parts do not reach the children either.
#include <memory>
#include <optional>

#include "fw/Node.h"
#include "fw/TouchClipping.h"

namespace fw {

class ClippingRectangleNode : public Node, public TouchClipping {
public:
    static std::shared_ptr<ClippingRectangleNode> create() { return std::make_shared<ClippingRectangleNode>(); }
    static std::shared_ptr<ClippingRectangleNode> create(const Rect& region);

    // The clip in the node's own points.
    Rect clippingRegion() const { return region_.value_or(Rect({0.0f, 0.0f}, contentSize())); }
    void setClippingRegion(const Rect& region) { region_ = region; }
    // Back to the content rectangle.
    void clipToContentRect() { region_.reset(); }
    bool isClippingEnabled() const { return enabled_; }
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }

    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;
    bool passesTouchAt(Vec2 worldPoint) const override;

private:
    std::optional<Rect> region_;
    bool enabled_ = true;
};

}  // namespace fw
