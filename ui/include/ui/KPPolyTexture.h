#pragma once
// Plain white shapes generated at run time: circles, rectangles (optionally with rounded
// corners), pill-shaped button backgrounds and polygons. Sprites tint them, so one texture serves
// every colour. Each shape is drawn once at the screen's pixel density and kept in the framework's
// texture cache under a key that names everything that changes its pixels; the cache drops the
// ones nobody holds when the scene changes, and the next request draws them again.
//
// Sizes, stroke weights and radii are in points. A stroke is centred on the outline and drawn
// over the fill; the image then grows by the stroke weight on every side, so a w by h shape with
// stroke s is a (w + 2s) by (h + 2s) texture.
#include <memory>
#include <string>
#include <vector>

#include "fw/Geometry.h"
#include "fw/Texture.h"

namespace zel {

// Corners to round, in image orientation (y down): 1 top left, 2 top right, 4 bottom left,
// 8 bottom right.
enum KPRectCorner : unsigned {
    kCornerTopLeft = 1,
    kCornerTopRight = 2,
    kCornerBottomLeft = 4,
    kCornerBottomRight = 8,
    kAllCorners = 15,
};

class KPPolyTexture {
public:
    KPPolyTexture() = delete;

    // A white ellipse filling a w by h box, outlined in `strokeColor` when strokeWeight > 0.
    static std::shared_ptr<fw::Texture> makeCircleOfSize(fw::Size size, float strokeWeight, fw::Color4F strokeColor);
    // The same with a black outline.
    static std::shared_ptr<fw::Texture> makeCircleOfSize(fw::Size size, float strokeWeight);
    // A white rectangle with the masked corners rounded by `radius` (at most half the shorter
    // side), outlined in black when strokeWeight > 0.
    static std::shared_ptr<fw::Texture> makeRoundedRectOfSize(fw::Size size, float radius, float strokeWeight,
                                                              unsigned cornerMask);
    // A rounded rectangle of radius 0 and no rounded corner: shares that texture.
    static std::shared_ptr<fw::Texture> makeRectOfSize(fw::Size size, float strokeWeight);
    // A button background with fully round ends (asks for radius w / 2, drawn as h / 2 on a
    // landscape button).
    static std::shared_ptr<fw::Texture> makeButtonBackgroundOfSize(fw::Size size);
    // A white filled polygon through (x0, y0, x1, y1, ...), given relative to the centre of the
    // w by h box with y up. Cached under `uniqueId` as given, so two polygons with the same id
    // share the first one's texture whatever their vertices.
    static std::shared_ptr<fw::Texture> makePolygonWithVerts(const std::vector<float>& verts,
                                                             const std::string& uniqueId, fw::Size size);

    // Cache keys ("%f": six decimals). The circle's key carries the outline colour whenever an
    // outline is drawn, so differently outlined circles never share a texture.
    static std::string circleKey(fw::Size size, float strokeWeight, fw::Color4F strokeColor);
    static std::string roundedRectKey(fw::Size size, float radius, float strokeWeight, unsigned cornerMask);
};

}  // namespace zel
