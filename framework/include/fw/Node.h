#pragma once
// The element of every scene graph: a transformable, drawable node that owns its children.
//
// Coordinates: points, y up. A node's own space has its origin at the bottom-left of its content
// rectangle (0,0)-(contentSize); the anchor point (fractions of the content size) is the pivot of
// scale and rotation and the point that sits at `position` in the parent's space. With
// ignoreAnchorPointForPosition the bottom-left sits at `position` instead (the anchor stays the pivot).
// Rotation is in degrees, clockwise.
//
// Ownership: nodes live in std::shared_ptr (create them with create() or std::make_shared); a parent
// owns its children; parent() is a plain back pointer that is cleared when the parent lets go.
//
// Life cycle: a node is running while it is in the running scene's tree (onEnter .. onExit). Actions
// and scheduled callbacks of a node that is not running wait (they are paused, not lost).
// cleanup() stops them for good; removeFromParent() calls it unless told otherwise.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/DrawExtent.h"
#include "fw/Geometry.h"

namespace fw {

class Action;
class Canvas;
class NodeTouchResponder;
class Touch;

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kInvalidTag = -1;

    static std::shared_ptr<Node> create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- Geometry --------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position) {
        position_ = position;
        drawExtentChanged();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

    // Fractions of the content size: (0,0) bottom-left, (0.5,0.5) centre.
    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchor) {
        anchorPoint_ = anchor;
        drawExtentChanged();
    }
    // The anchor in the node's own points.
    Vec2 anchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size) {
        contentSize_ = size;
        drawExtentChanged();
    }

    bool ignoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchorPointForPosition_ = ignore;
        drawExtentChanged();
    }

    // scale() reads scaleX; setScale sets both.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        drawExtentChanged();
    }
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) {
        rotation_ = degrees;
        drawExtentChanged();
    }

    // Drawn with its origin on a whole pixel of the target, less than half a pixel from where it
    // lies (its position keeps its fractions). A node that glides by parts of a pixel under a
    // turned parent then lands each picture of its subtree on the pixels it took before, moved by
    // whole pixels, so a turned picture is painted once and copied after; what its subtree draws
    // keeps its place relative to the node to the bit.
    bool isDrawnOnWholePixels() const { return drawnOnWholePixels_; }
    void setDrawnOnWholePixels(bool onWholePixels) { drawnOnWholePixels_ = onWholePixels; }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) {
        visible_ = visible;
        drawExtentChanged();
    }

    // Drawing order among siblings: lower first; equal z keeps the order of arrival (addChild or
    // the latest reorder). Children with z below 0 draw before their parent.
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Anything the owner wants to hang on the node.
    const std::any& userObject() const { return userObject_; }
    std::any& userObject() { return userObject_; }
    void setUserObject(std::any object) { userObject_ = std::move(object); }

    // ---- Colour and opacity ------------------------------------------------------------------
    // Opacity 0..1 (clamped). The displayed values multiply in the parent's displayed values while
    // the parent cascades (the default), so fading a node fades its whole subtree.
    float opacity() const { return opacity_; }
    virtual void setOpacity(float opacity);
    float displayedOpacity() const;
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B displayedColor() const;
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }

    // ---- Hierarchy ---------------------------------------------------------------------------
    Node* parent() const { return parent_; }
    // In drawing order once sorted (visit sorts; sortAllChildren() sorts on demand).
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    std::size_t childrenCount() const { return children_.size(); }

    // Adding a child that already has a parent, or an ancestor of this node, throws std::logic_error.
    // A child added to a running node enters at once.
    void addChild(const std::shared_ptr<Node>& child);
    void addChild(const std::shared_ptr<Node>& child, int z);
    void addChild(const std::shared_ptr<Node>& child, int z, int tag);
    void addChild(const std::shared_ptr<Node>& child, int z, const std::string& name);

    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);
    void sortAllChildren();

    // The first child (in current order) with that tag / name, or nullptr. Recursively, the whole
    // subtree is searched depth first: each child, then that child's subtree, then the next child.
    std::shared_ptr<Node> getChildByTag(int tag) const;
    std::shared_ptr<Node> getChildByName(const std::string& name, bool recursively = false) const;
    template <class T>
    std::shared_ptr<T> getChildByTag(int tag) const { return std::dynamic_pointer_cast<T>(getChildByTag(tag)); }

    // ---- Transforms and conversions ----------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    // World = the root's space (the scene's parent space: view points).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    // The content rectangle in the parent's space (axis-aligned bounds of the transformed corners).
    Rect boundingBox() const;

    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The AR variants measure node points from the anchor point instead of the bottom-left.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch& touch) const;

    // ---- Life cycle --------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Overrides must call the base version.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this subtree's actions and scheduled callbacks for good.
    virtual void cleanup();

    // ---- Drawing -----------------------------------------------------------------------------
    // Draws the node's own content in its own space; the canvas transform is already set to
    // `nodeToWorld`. The base node draws nothing.
    virtual void draw(Canvas& canvas, const AffineTransform& nodeToWorld);
    // Draws the subtree: children with z < 0, then the node, then the other children.
    // Invisible nodes draw nothing, children included.
    virtual void visit(Canvas& canvas, const AffineTransform& parentToWorld);

    // Where draw() paints, in the node's own points. The base answer is the content rectangle. A
    // node that paints outside it answers here, and calls drawExtentChanged() whenever the answer
    // changes for a reason other than the node's geometry (position, size, anchor, scale, rotation,
    // visibility), which the node tracks itself.
    virtual DrawExtent drawExtent() const;
    // Everything the subtree paints, in the node's own points: its own extent and those of its
    // visible children. Kept until something in the subtree changes. During a visit a child whose
    // subtree extent misses the visible part of the canvas is skipped, subtree and all.
    const DrawExtent& subtreeExtent() const;
    // Where this node's own per-frame update can make things draw from now on, while the node and
    // its ancestors stay where they are, in the node's own points. By default what the subtree
    // draws now; a node whose update moves things (particles, swaying leaves, a body elsewhere in
    // the tree) answers with every place they can reach, so that holding it still while that place
    // is out of view hides nothing.
    virtual DrawExtent reachExtent() const { return subtreeExtent(); }

    // ---- Actions -----------------------------------------------------------------------------
    // Starts the action on this node; it steps from the next scheduler update on (paused while the
    // node is not running). An action instance runs on one node at a time; clone() it to share
    // (running an instance that is already running runs a copy). Returns the action that runs.
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    std::shared_ptr<Action> getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // ---- Touches -----------------------------------------------------------------------------
    // A node with user interaction enabled is a touch responder while it is running: it registers
    // with the director's touch dispatcher at its touch priority, bound to itself, so that among
    // equal priorities the node drawn on top hears a touch first. A touch is offered only when
    // hitTest passes and the node and its ancestors are visible; touchBegan returns true to claim
    // it (then the node hears its moves and exactly one end or cancel). A claiming node swallows the
    // touch unless told otherwise. Leaving the stage, or switching interaction off, cancels the
    // touches the node holds.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);
    int touchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows);
    // A node that must hear a touch before the controls inside it (a scroll view deciding whether a
    // touch is a drag) goes ahead of its own descendants, whatever their drawing order; it never
    // goes ahead of other nodes drawn above it.
    bool touchesAheadOfDescendants() const { return touchesAheadOfDescendants_; }
    void setTouchesAheadOfDescendants(bool ahead) { touchesAheadOfDescendants_ = ahead; }
    // With multiple touches off (the default) a node holding a touch is not offered another.
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    // Points added on every side of the content rectangle for hit tests (in the node's own space).
    float hitAreaExpansion() const { return hitAreaExpansion_; }
    void setHitAreaExpansion(float points) { hitAreaExpansion_ = points; }
    // Whether a world point falls on the node: its content rectangle grown by the hit area expansion.
    virtual bool hitTest(Vec2 worldPoint) const;
    // The base node claims nothing.
    virtual bool touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);

    // ---- Scheduling --------------------------------------------------------------------------
    // Per-frame update: calls update(dt) every scheduler update while the node runs.
    // Lower priorities run first; equal priorities in order of scheduling.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(double dt);
    // True while update() has nothing to move: the update then keeps no frames coming (a window
    // sleeps until input, a timer or an action is due) and still runs in every frame that runs.
    virtual bool updateIsResting() const { return false; }
    // A named timer: fn(dt) every `interval` seconds (0 = every frame), first after `delay` when
    // it is above 0, otherwise after one interval. Scheduling an existing key replaces it.
    void schedule(const std::string& key, std::function<void(double)> fn, double interval = 0.0, double delay = 0.0);
    // fn runs once, `delay` seconds from now (scheduler time). Returns the key it got.
    std::string scheduleOnce(std::function<void()> fn, double delay, std::string key = {});
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Removes the per-frame update and every timer of this node.
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    // A node held still keeps its actions, updates and timers, and those of its whole subtree
    // (including ones started or scheduled later), paused while it runs, until it is let go.
    void setHeldStill(bool held);
    bool isHeldStill() const { return heldStill_; }
    // Held by itself or by an ancestor.
    bool isHeldStillInTree() const;

protected:
    // The subtree's extent must be found again (this node's and every ancestor's).
    void drawExtentChanged() {
        if (extentValid_) invalidateExtents();
    }

    // How far (in points) a point at `points` along an axis moves to lie on the nearest whole pixel
    // of the target at the director's content scale (0 where that is not finite).
    static float toWholePixel(float points);

private:
    void invalidateExtents();
    void visitChild(Node& child, Canvas& canvas, const AffineTransform& world);
    // Asks the processor for the memory of the fields a visit reads (a hint; reads nothing).
    void prefetchForVisit() const;
    void insertChild(const std::shared_ptr<Node>& child, int z);
    void detachChild(std::size_t index, bool cleanup);
    bool isAncestorOf(const Node* node) const;
    template <class Fn>
    void forEachChildSnapshot(Fn fn);
    void registerResponder();
    void unregisterResponder();

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    bool drawnOnWholePixels_ = false;
    bool ignoreAnchorPointForPosition_ = false;
    int zOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    std::any userObject_;

    float opacity_ = 1.0f;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    bool childrenNeedSort_ = false;
    // Work added to a node that is not running, or is held still, starts paused.
    bool startsPaused() const { return !running_ || isHeldStillInTree(); }
    static void applyHold(Node& node, bool held);

    bool running_ = false;
    bool heldStill_ = false;
    unsigned onceCounter_ = 0;

    bool userInteractionEnabled_ = false;
    bool swallowsTouches_ = true;
    bool touchesAheadOfDescendants_ = false;
    bool multipleTouchEnabled_ = false;
    int touchPriority_ = 0;
    float hitAreaExpansion_ = 0.0f;
    std::shared_ptr<NodeTouchResponder> responder_;

    // Invariant: a node whose extent is valid has valid descendants (so invalidating walks up only
    // until it meets an invalid node). extentInParent_ is the subtree's extent through the node's
    // transform, found by the parent; any change that could move it invalidates the node, so it
    // stays current until then and unchanged children cost the parent nothing.
    mutable bool extentValid_ = false;
    mutable bool extentInParentValid_ = false;
    mutable DrawExtent subtreeExtent_ = DrawExtent::nothing();
    mutable DrawExtent extentInParent_ = DrawExtent::nothing();
};

}  // namespace fw
