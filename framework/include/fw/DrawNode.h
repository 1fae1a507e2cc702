#pragma once
// A node that keeps a list of simple shapes (dots, segments, polygons) in its own points and draws
// them every frame until clear(). The node's displayed opacity multiplies every shape's alpha and
// its displayed colour tints them (white by default).
#include <memory>
#include <vector>

#include "fw/Node.h"

namespace fw {

class DrawNode : public Node {
public:
    static std::shared_ptr<DrawNode> create() { return std::make_shared<DrawNode>(); }

    void drawDot(Vec2 centre, float radius, Color4F color);
    // A line with round ends, `radius` half its width.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A filled polygon with an optional border (width 0: none).
    void drawPolygon(std::vector<Vec2> points, Color4F fill, float borderWidth, Color4F border);
    void clear() {
        shapes_.clear();
        drawExtentChanged();
    }
    std::size_t shapeCount() const { return shapes_.size(); }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) override;
    // The shapes' bounds, radii and borders included.
    DrawExtent drawExtent() const override;

private:
    enum class Kind { Dot, Segment, Polygon };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;
        float size = 0.0f;  // radius, or the border width
        Color4F color;
        Color4F border;
    };
    std::vector<Shape> shapes_;
};

}  // namespace fw
