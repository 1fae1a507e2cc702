#pragma once
// Screen geometry for every panel, pop-up, slide and scene background: the screen's size and
// centre, where a node rests at a screen side (active) and where it waits just beyond it
// (inactive), rows and columns of nodes, corner alignment, moving an anchor to an edge without
// moving the node, and the band a little larger than the screen that the map's scrolling items
// compare their positions with.
//
// W and H are the director's view in points. Bounding boxes (bw, bh) are in the parent's space,
// so they include the node's scale.
#include <memory>
#include <vector>

#include "fw/Geometry.h"

namespace fw {
class Node;
}

namespace zel {

// Where a node sits. 1-4 rest flush inside the top, left, bottom or right edge; 5-8 wait just
// beyond the same edges. Any other code means the screen centre.
enum KPScreenSide : int {
    kScreenSideCenter = 0,
    kScreenSideTop = 1,
    kScreenSideLeft = 2,
    kScreenSideBottom = 3,
    kScreenSideRight = 4,
    kScreenSideAboveTop = 5,
    kScreenSideBeyondLeft = 6,
    kScreenSideBelowBottom = 7,
    kScreenSideBeyondRight = 8,
};

// The edge an anchor moves to.
enum KPAnchorEdge : int {
    kAnchorEdgeBottom = 0,
    kAnchorEdgeTop = 1,
    kAnchorEdgeLeft = 2,
    kAnchorEdgeRight = 3,
};

class KPPositionHelper {
public:
    KPPositionHelper() = delete;

    static float getScreenWidth();
    static float getScreenHeight();
    static fw::Vec2 getCenterPoint();
    // The point that centres a scaled node on the screen.
    static fw::Vec2 getCenterPointWithObject(const fw::Node& node);

    // Resting points for codes 1-4; the centre for any other code (5-8 included).
    static fw::Vec2 getActivePosition(int side, const fw::Node& node);
    // Resting points inside a parent, relative to the parent's centre; (0, 0) for other codes.
    static fw::Vec2 getActivePosition(int side, const fw::Node& node, const fw::Node& parent);
    // Waiting points for codes 5-8; the centre for any other code (1-4 included).
    static fw::Vec2 getInactivePosition(int side, const fw::Node& node);

    // A column, top to bottom in list order, `padding` points apart, centred on the parent's
    // origin; TrueType labels are raised by 5 % of their font size. A parent without a size
    // takes the column's size and anchor (0, 0). `zOrders` holds one z order per node (missing
    // ones count as 0).
    static void verticallyAlignSpritesFromArray(const std::vector<std::shared_ptr<fw::Node>>& nodes, int padding,
                                                fw::Node& parent, const std::vector<int>& zOrders = {});
    // A row, left to right in list order, centred horizontally on the parent's origin; each node
    // keeps its own y.
    static void horizontallyAlignSpritesFromArray(const std::vector<std::shared_ptr<fw::Node>>& nodes, int padding,
                                                  fw::Node& parent, const std::vector<int>& zOrders = {});

    // Adds the sprite to a parent whose origin is its centre, `top` and `right` in from that
    // corner.
    static void alignSpriteToTopAndRight(const std::shared_ptr<fw::Node>& sprite, float top, float right,
                                         fw::Node& parent);
    // Adds the sprite to a parent whose origin is its bottom-left corner, `top` and `left` in.
    static void alignSpriteToTopAndLeft(const std::shared_ptr<fw::Node>& sprite, float top, float left,
                                        fw::Node& parent);

    // H + 150 on a phone, H + 300 on an iPad; -150 and -300 below. Worked out once, on first use.
    static float getScreenTopWithThreshold();
    static float getScreenBottomWithThreshold();

    // Moves a centre-anchored node's anchor to the middle of an edge and shifts its position so
    // it stays put (at scale 1). Other codes change nothing.
    static void adjustAnchorAndPosition(int edge, fw::Node& node);
    static void adjustAnchorAndPositionWithPoint(fw::Vec2 anchor, fw::Node& node);
};

}  // namespace zel
