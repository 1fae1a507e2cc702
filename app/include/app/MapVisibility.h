#pragma once
// The band outside which the map's level buttons and friends' stacks hide themselves: a node
// whose vertical extent [y0, y1] (screen points) lies wholly outside (bottom, top) is not drawn.
// An edge exactly on a limit does not count as inside; an extent that spans the whole band does.
namespace zel {

inline bool isVerticalExtentVisible(float y0, float y1, float bottom, float top) {
    const auto inside = [&](float y) { return y > bottom && y < top; };
    return inside(y1) || inside(y0) || (y0 < bottom && y1 > top);
}

}  // namespace zel
