#pragma once
// A solid colour rectangle covering its content size (the view by default), in the node's colour
// and opacity (both cascade like any node's).
#include <memory>

#include "fw/Node.h"

namespace fw {

class LayerColor : public Node {
public:
    // Covers the director's view.
    static std::shared_ptr<LayerColor> create(Color3B color, float opacity = 1.0f);
    static std::shared_ptr<LayerColor> create(Color3B color, float opacity, Size size);

    LayerColor(Color3B color, float opacity, Size size);

    void changeWidth(float width) { setContentSize({width, contentSize().height}); }
    void changeHeight(float height) { setContentSize({contentSize().width, height}); }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) override;
};

using LayerColorPtr = std::shared_ptr<LayerColor>;

}  // namespace fw
