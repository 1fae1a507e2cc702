#pragma once
// A rectangle filled with a linear gradient from a start colour to an end colour.
// `vector` points from the start colour to the end colour; the default (0, 1) puts the start colour
// along the bottom edge and the end colour along the top edge. The gradient spans the rectangle
// along that direction. The node's displayed colour tints both colours (white by default) and its
// displayed opacity multiplies both opacities.
#include <memory>

#include "fw/Node.h"

namespace fw {

class LayerGradient : public Node {
public:
    // Covers the director's view.
    static std::shared_ptr<LayerGradient> create(Color3B start, Color3B end, Vec2 vector = {0.0f, 1.0f});
    static std::shared_ptr<LayerGradient> create(Color3B start, float startOpacity, Color3B end, float endOpacity,
                                                 Vec2 vector = {0.0f, 1.0f});

    LayerGradient(Color3B start, float startOpacity, Color3B end, float endOpacity, Vec2 vector);

    Color3B startColor() const { return start_; }
    void setStartColor(Color3B color) { start_ = color; }
    Color3B endColor() const { return end_; }
    void setEndColor(Color3B color) { end_ = color; }
    float startOpacity() const { return startOpacity_; }
    void setStartOpacity(float opacity);
    float endOpacity() const { return endOpacity_; }
    void setEndOpacity(float opacity);
    Vec2 vector() const { return vector_; }
    void setVector(Vec2 vector) { vector_ = vector; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) override;

private:
    Color3B start_;
    Color3B end_;
    float startOpacity_;
    float endOpacity_;
    Vec2 vector_;
};

}  // namespace fw
