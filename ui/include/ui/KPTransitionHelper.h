#pragma once
// Slides a node onto the screen from a side, off the screen through a side, or to a new point,
// always as one action sequence on that node: an optional delay, then the move, then (where
// asked) removal from its parent.
//
// Motions: the elastic slide takes 1.5 s under EaseElasticOutKel; the gentle slide 2.25 s under
// a rate-3 ease-out; the exit 0.6 s under a rate-3 ease-out (ease-in through the bottom). A move
// starts from wherever the node is when it starts (after the delay); its target is fixed at the
// call. Unless an operation says otherwise it first stops every action running on the node, so a
// new slide cuts a running one off where it is. On-screen slides jump to their start point at
// the call, so the node waits off screen during the delay. Operations that answer an action
// answer the one they started, so that a caller can tag it and stop that slide alone later.
//
// Sizes are read from the node at the call: bw, bh its bounding box (already scaled), cw, ch its
// content size, s its scale; the side offsets multiply the bounding box by the scale once more.
#include <memory>

#include "fw/Geometry.h"

namespace fw {
class Action;
class Node;
}

namespace zel {

class KPTransitionHelper {
public:
    static constexpr double kElasticDuration = 1.5;
    static constexpr double kGentleDuration = 2.25;
    static constexpr double kExitDuration = 0.6;
    static constexpr double kEaseRate = 3.0;

    KPTransitionHelper() = delete;

    // From (-(bw·s), y) to (X, y), only moved left first when x > 0. The short form slides to the
    // screen centre's x (the x that centres a scaled node when s != 1).
    static std::shared_ptr<fw::Action> transitionOnScreenFromLeft(fw::Node& node, float x, float delay = 0.0f);
    static void transitionOnScreenFromLeft(fw::Node& node);
    // From (W + bw·s, y) to (X, y).
    static void transitionOnScreenFromRight(fw::Node& node, float x, float delay = 0.0f);
    static void transitionOnScreenFromRight(fw::Node& node);
    // From (x, H + ch·s) to (x, Y); gentle (no overshoot) when `nonBouncy`.
    static void transitionOnScreenFromTop(fw::Node& node, float y, float delay = 0.0f, bool nonBouncy = false);
    // From (x, -(bh·s)) to (x, Y).
    static void transitionOnScreenFromBottom(fw::Node& node, float y, float delay = 0.0f, bool nonBouncy = false);

    // To (x, H + bh·s).
    static void transitionOffScreenTop(fw::Node& node, float delay = 0.0f, bool remove = false);
    // To (x, -20 - bh·s), easing in.
    static void transitionOffScreenBottom(fw::Node& node, float delay = 0.0f);
    // To (cw·(s - 1)/2 - bw·s - 2, y).
    static void transitionOffScreenLeft(fw::Node& node, float delay = 0.0f, bool remove = false);
    // To (W + bw·s, y), never delayed.
    static void transitionOffScreenRight(fw::Node& node, bool remove = false);

    // Elastic slides to a point, an x or a y. Only the x form can leave running actions alone.
    static void transitionNode(fw::Node& node, fw::Vec2 position, float delay = 0.0f);
    static std::shared_ptr<fw::Action> transitionNodeToXPosition(fw::Node& node, float x, float delay = 0.0f,
                                                                 bool stopAllActions = true);
    static void transitionNodeToYPosition(fw::Node& node, float y, float delay = 0.0f);
};

}  // namespace zel
