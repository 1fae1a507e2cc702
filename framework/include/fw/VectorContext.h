#pragma once
// An off-screen image drawn with paths: the way shape textures (circles, rounded rectangles,
// polygons, strokes) are generated. Coordinates are in points, y pointing down from the top-left,
// as image contexts do; the context renders at `scale` pixels per point.
#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"

namespace fw {

class VectorContext {
public:
    virtual ~VectorContext() = default;

    virtual void moveTo(Vec2 p) = 0;
    virtual void lineTo(Vec2 p) = 0;
    virtual void curveTo(Vec2 control1, Vec2 control2, Vec2 end) = 0;
    virtual void arc(Vec2 centre, float radius, float startRadians, float endRadians, bool clockwise) = 0;
    virtual void closePath() = 0;
    virtual void addEllipse(const Rect& box) = 0;
    // Corner mask: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
    virtual void addRoundedRect(const Rect& box, float radius, unsigned cornerMask) = 0;
    virtual void newPath() = 0;

    virtual void fill(Color4F color) = 0;         // keeps the path
    virtual void stroke(Color4F color, float lineWidth) = 0;  // keeps the path

    // The image so far (pixel size = point size × scale, rounded up).
    virtual PixelBuffer image() const = 0;
};

}  // namespace fw
