#pragma once
// Where drawing can reach, in the points of one space: nothing, a rectangle, or anywhere (a node
// whose drawing no rectangle can promise to hold). Used to skip subtrees whose drawing misses the
// visible part of a canvas.
#include "fw/Geometry.h"

namespace fw {

class DrawExtent {
public:
    static DrawExtent nothing() { return DrawExtent(Kind::Nothing, {}); }
    static DrawExtent anywhere() { return DrawExtent(Kind::Anywhere, {}); }
    // A rectangle of any sign of size; a rectangle that is not finite is anywhere.
    static DrawExtent of(const Rect& rect);

    bool isNothing() const { return kind_ == Kind::Nothing; }
    bool isAnywhere() const { return kind_ == Kind::Anywhere; }
    // The rectangle (positive size) when the extent is neither nothing nor anywhere.
    const Rect& rect() const { return rect_; }

    // Grows to hold `other` as well.
    void add(const DrawExtent& other);
    // The axis-aligned bounds of this extent carried through `t` (anywhere when t is not finite).
    DrawExtent through(const AffineTransform& t) const;
    // Where this extent can be once moved by any offset within `moves` (a rectangle of offsets).
    DrawExtent swept(const Rect& moves) const;

private:
    enum class Kind { Nothing, Rect, Anywhere };
    DrawExtent(Kind kind, Rect rect) : kind_(kind), rect_(rect) {}

    Kind kind_;
    Rect rect_;
};

}  // namespace fw
