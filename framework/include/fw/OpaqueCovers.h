#pragma once
// What opaque pictures drawn later hide. A node's per-frame update that moves things only inside
// the node's reach (Node::reachExtent) changes no pixel on screen while that reach lies wholly
// under pictures that replace every pixel they cover and are drawn after the node: sprites drawn
// upright, unfaded and blended normally from a region of their texture whose every pixel has full
// alpha, outside any clip. The reach is grown, and each cover shrunk, by kMarginPixels target
// pixels on every side: copies round their edges to whole pixels, painted sprites antialias them,
// and a node drawn on whole pixels lands up to half a pixel from where it lies.
//
// Such an update may answer Node::updateIsResting with hide(): a window then sleeps. Only one
// that moves nothing but its own subtree (covers are looked for after the node's subtree; a node
// that moves a sibling may have it drawn over them) and does no other work (rules, sound).
//
// Asked about the running scene as it is now (a scene in transition hides nothing), so a cover
// that moves, fades or goes stops hiding from the frame that changes it on.
#include "fw/DrawExtent.h"

namespace fw {

class Node;
class Sprite;

class OpaqueCovers {
public:
    static constexpr float kMarginPixels = 2.0f;

    // Whether `reach` (the node's own points) lies wholly under opaque sprites drawn after `node`
    // and its subtree in the running scene. False when the node is not drawn in it.
    static bool hide(const Node& node, const DrawExtent& reach);

    // The rectangle (world points, through `toWorld`) whose pixels `sprite` surely replaces with
    // its own opaque ones, shrunk by the margin; nothing when it replaces none surely.
    static DrawExtent coverOf(const Sprite& sprite, const AffineTransform& toWorld);
};

}  // namespace fw
