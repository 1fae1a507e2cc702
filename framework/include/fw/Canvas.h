#pragma once
// What a node tree draws onto: the frame of the screen, or a render texture.
// Coordinates passed to the drawing calls are in the current transform's space (a node's
// own points); the canvas maps them to pixels. The backend renderer implements it.
#include <vector>

#include "fw/Geometry.h"

namespace fw {

class Texture;

enum class BlendMode {
    Normal,    // source over, premultiplied
    Additive,  // source added to destination (glows, particles)
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int pixelsWide() const = 0;
    virtual int pixelsHigh() const = 0;

    // Transform and clip state; restore() undoes everything since the matching save().
    virtual void save() = 0;
    virtual void restore() = 0;
    // Sets the node-to-points transform; the canvas applies its own points-to-pixels mapping.
    virtual void setTransform(const AffineTransform& nodeToPoints) = 0;
    // Intersects the clip with a rectangle given in the current transform's space.
    virtual void clipRect(const Rect& rect) = 0;
    // True when the clip leaves nothing of the target visible (a clipped subtree wholly off the
    // canvas): what would be drawn until the matching restore() can be skipped. A canvas that
    // cannot tell says false.
    virtual bool clipIsEmpty() const { return false; }
    // True when nothing drawn inside `rect` (in the space `toPoints` maps to points) can reach a
    // visible pixel of the target under the current clip: a subtree inside it can be skipped. A
    // canvas that cannot tell says false.
    virtual bool missesVisibleArea(const AffineTransform& toPoints, const Rect& rect) const {
        (void)toPoints;
        (void)rect;
        return false;
    }

    virtual void clear(Color4F color) = 0;

    // An image about to be drawn (a sheet just decoded for what comes into view): a canvas that
    // prepares its images ahead makes it ready; false when it has no time left for it now (asked
    // again later). Other canvases do nothing.
    virtual bool prepareTexture(const Texture& texture) {
        (void)texture;
        return true;
    }

    // Draws the part `sourcePixels` of the texture (pixel rectangle, y down from the top-left of
    // the image) into `destination` (current transform's space, y up). `tint` multiplies the
    // colour channels; its alpha is the opacity.
    virtual void drawTexture(const Texture& texture, const Rect& sourcePixels, const Rect& destination,
                             Color4F tint, bool flipX, bool flipY, BlendMode blend) = 0;

    virtual void fillRect(const Rect& rect, Color4F color) = 0;
    // Linear gradient from `start` at `from` to `end` at `to`, filling `rect`.
    virtual void fillGradient(const Rect& rect, Color4F start, Color4F end, Vec2 from, Vec2 to) = 0;
    virtual void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F border) = 0;
    virtual void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) = 0;
    virtual void drawDot(Vec2 centre, float radius, Color4F color) = 0;

    // Stencil clipping: everything drawn between beginClippedContent() and beginStencil() is kept
    // only where the stencil drawn between beginStencil() and endStencil() has alpha above the
    // threshold (or, inverted, where it has not).
    virtual void beginClippedContent() = 0;
    virtual void beginStencil() = 0;
    virtual void endStencil(float alphaThreshold, bool inverted) = 0;
};

}  // namespace fw
